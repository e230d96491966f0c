/*
 * Lists every program in a report's code modules and shows the selected one's source, read-only.
 * refresh builds the list from codeModules and marks programs that have compile errors from
 * compileErrors. A module that fails as a whole becomes a single row holding its error. Each row
 * stores its source, error line and error column in item data roles, and showProgram reads them
 * back to show the text and highlight the error line. Document signals rebuild the list only while
 * the panel is visible; otherwise a stale flag defers the rebuild to the next show.
 */
#include "designer/CodePanel.h"

#include "report/CodeModule.h"
#include "designer/core/DesignDocument.h"
#include "reportcomponent/Report.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace designer {

namespace {

// Custom roles above Qt::UserRole; all of them are stored on column 0.
enum Role { SourceRole = Qt::UserRole + 1, LineRole, ColumnRole };

} // namespace

CodePanel::CodePanel(QWidget *parent)
    : QWidget(parent), m_programs(new QTreeWidget), m_source(new QPlainTextEdit)
{
    m_programs->setObjectName(QStringLiteral("codePrograms"));
    m_programs->setColumnCount(3);
    m_programs->setHeaderLabels({tr("Report"), tr("Component"), tr("Event")});
    m_programs->setRootIsDecorated(false);
    m_programs->setUniformRowHeights(true);
    m_programs->header()->setStretchLastSection(true);
    m_source->setObjectName(QStringLiteral("codeSource"));
    m_source->setReadOnly(true);
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_programs);
    split->addWidget(m_source);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    connect(m_programs, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { showProgram(item); });
}

void CodePanel::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    if (m_doc) {
        // Renames move event bindings and change what compiles.
        connect(m_doc, &DesignDocument::objectsChanged, this, &CodePanel::changed);
        // Only insertions trigger a rebuild; a change that removes objects and inserts none is
        // ignored.
        connect(m_doc, &DesignDocument::structureChanged, this, [this](const QList<report::Object *> &,
                                                                       const QList<report::Object *> &inserted) {
            if (!inserted.isEmpty())
                changed();
        });
        connect(m_doc, &DesignDocument::layoutReset, this, &CodePanel::changed);
    }
    refresh();
}

void CodePanel::changed()
{
    // Compiling every program on each edit is wasted while the panel is hidden.
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

void CodePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on edits made while the panel was hidden.
    if (m_stale)
        refresh();
}

void CodePanel::refresh()
{
    m_stale = false;
    // The selection is kept across the rebuild by the key "component.event", for example
    // "Label1.OnPrint". The report column is not part of the key, so when several reports match,
    // the last matching row wins.
    const QString current = m_programs->currentItem() ? m_programs->currentItem()->text(1) + u'.' +
                                                            m_programs->currentItem()->text(2)
                                                      : QString();
    m_programs->clear();
    m_source->clear();
    m_markedLine = 0;
    if (!m_doc)
        return;
    const TppReport &report = m_doc->report();
    const report::Object &root = report.layout().root();
    const std::vector<report::ScriptError> errors =
        report::compileErrors(root, report.codePipelineNames());
    QTreeWidgetItem *select = nullptr;
    for (const report::CodeModule &m : report::codeModules(root)) {
        const QString reportName = m.report ? report::reportDisplayName(*m.report) : QString();
        // A module error row has no LineRole, so showProgram shows the error text with no line
        // marked.
        if (!m.error.isEmpty()) {
            auto *item = new QTreeWidgetItem(m_programs, {reportName, QString(), QString()});
            item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxCritical));
            item->setToolTip(0, m.error);
            item->setData(0, SourceRole, m.error);
            continue;
        }
        for (const report::Program &p : m.programs) {
            auto *item =
                new QTreeWidgetItem(m_programs, {reportName, p.componentName,
                                                 p.eventName.isEmpty() ? p.name : p.eventName});
            item->setData(0, SourceRole, p.source);
            // Errors are matched by report, component and event. Only the first matching error is
            // attached to a row.
            for (const report::ScriptError &e : errors) {
                if (e.report == m.report && e.component == p.componentName &&
                    e.event == p.eventName) {
                    item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxCritical));
                    item->setToolTip(0, e.text());
                    item->setToolTip(1, e.text());
                    // The line is 1-based; showProgram reads 0, or a missing value, as no error
                    // line.
                    item->setData(0, LineRole, e.line);
                    item->setData(0, ColumnRole, e.column);
                    break;
                }
            }
            if (item->text(1) + u'.' + item->text(2) == current)
                select = item;
        }
    }
    for (int c = 0; c < m_programs->columnCount(); ++c)
        m_programs->resizeColumnToContents(c);
    // With no earlier selection to restore, the first row is selected.
    if (!select && m_programs->topLevelItemCount() > 0)
        select = m_programs->topLevelItem(0);
    m_programs->setCurrentItem(select);
    // Called directly so the source pane is filled, or cleared when the list is empty, even when
    // no signal fires.
    showProgram(select);
}

void CodePanel::showProgram(QTreeWidgetItem *item)
{
    m_markedLine = 0;
    if (!item) {
        m_source->clear();
        return;
    }
    m_source->setPlainText(item->data(0, SourceRole).toString());
    const int line = item->data(0, LineRole).toInt();
    QList<QTextEdit::ExtraSelection> marks;
    if (line > 0) {
        const QTextBlock block = m_source->document()->findBlockByNumber(line - 1);
        // A line past the end of the text gives an invalid block, and nothing is marked.
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.format.setBackground(QColor(255, 210, 210));
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            mark.format.setToolTip(item->toolTip(0));
            mark.cursor = QTextCursor(block);
            marks << mark;
            // m_markedLine is set only when a mark is actually placed.
            m_markedLine = line;
            m_source->setTextCursor(mark.cursor);
            m_source->centerCursor();
        }
    }
    // An empty list removes the mark of the previously shown program.
    m_source->setExtraSelections(marks);
}

} // namespace designer
