/*
 * Shows what changed in a document's layout since a reference copy of it was taken.
 * keepOpenedLayout stores a clone of the layout as a named child object of the document, so the
 * copy is destroyed with the document and replaced on the next call. changesSinceOpened diffs that
 * copy against the current layout. ChangesDialog lists the diff as headings with detail rows, and
 * schedules a rebuild on each undo step or layout reset. showFor reuses one dialog per window.
 */
#include "designer/ChangesDialog.h"

#include "dialogs/Dialogs.h"

#include "designer/core/DesignDocument.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace designer {

namespace {

// The object name is how openedLayout finds the copy among the document's children.
const char kOpenedLayoutName[] = "openedLayout";

// The copy lives with the document, so it goes when another layout is opened.
class OpenedLayout : public QObject
{
public:
    OpenedLayout(report::ReportLayout layout, QObject *parent)
        : QObject(parent), layout(std::move(layout))
    {
        setObjectName(QLatin1String(kOpenedLayoutName));
    }
    report::ReportLayout layout;
};

const OpenedLayout *openedLayout(const DesignDocument &document)
{
    // Only direct children are searched. The cast yields null if some other child bears the same
    // name.
    return dynamic_cast<const OpenedLayout *>(document.findChild<QObject *>(
        QLatin1String(kOpenedLayoutName), Qt::FindDirectChildrenOnly));
}

} // namespace

void keepOpenedLayout(DesignDocument &document)
{
    // The old copy is deleted first so that the lookup finds only the new one; deleting null does
    // nothing.
    delete openedLayout(document);
    new OpenedLayout(document.layout().clone(), &document);
}

report::TemplateDiff changesSinceOpened(const DesignDocument &document)
{
    const OpenedLayout *opened = openedLayout(document);
    // Without a kept copy the diff is empty, and the summary reports no changes.
    if (!opened)
        return {};
    return report::diffTemplates(opened->layout.root(), document.layout().root());
}

ChangesDialog::ChangesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("changesDialog"));
    setWindowTitle(tr("Changes"));
    m_summary = new QLabel;
    m_summary->setWordWrap(true);
    m_list = new QTreeWidget;
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 480);
}

void ChangesDialog::setDocument(DesignDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        // Every edit of the document is a step of its undo stack.
        connect(m_document->undoStack(), &QUndoStack::indexChanged, this,
                [this] { m_refresh.schedule(); });
        connect(m_document, &DesignDocument::layoutReset, this, [this] { m_refresh.schedule(); });
        // The dialog closes when its document is destroyed; the QPointer is null from then on.
        connect(m_document, &QObject::destroyed, this, &QDialog::close);
    }
    refresh();
}

void ChangesDialog::refresh()
{
    // This runs the rebuild directly, so any scheduled rebuild is marked done first.
    m_refresh.done();
    m_list->clear();
    const report::TemplateDiff diff =
        m_document ? changesSinceOpened(*m_document) : report::TemplateDiff();
    m_summary->setText(diff.isEmpty() ? tr("No changes since the layout was opened.")
                                      : tr("%n change(s) since the layout was opened.", nullptr,
                                           int(diff.changes.size())));
    for (const report::TemplateChange &c : diff.changes) {
        auto *item = new QTreeWidgetItem(m_list, {report::describeHeading(c)});
        for (const QString &detail : report::describeDetails(c))
            new QTreeWidgetItem(item, {detail});
    }
    m_list->expandAll();
}

QStringList ChangesDialog::lines()
{
    // An edit may have only scheduled a rebuild. Rebuilding here makes the returned lines reflect
    // the latest edit.
    if (m_refresh.pending())
        refresh();
    QStringList out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        out << item->text(0);
        for (int j = 0; j < item->childCount(); ++j)
            out << QStringLiteral("  ") + item->child(j)->text(0);
    }
    return out;
}

ChangesDialog *ChangesDialog::showFor(DesignDocument &document, QWidget *window)
{
    // One dialog per window, found as a direct child. Later calls only point it at the document
    // and bring it to the front.
    auto *dialog = window->findChild<ChangesDialog *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new ChangesDialog(window);
        // Beside the page, which it describes.
        placement::placeWhenShown(dialog, window,
                                  window->findChild<QWidget *>(QStringLiteral("canvas")));
    }
    dialog->setDocument(&document);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

} // namespace designer
