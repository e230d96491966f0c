#pragma once

#include "designer/WidgetSupport.h"
#include "report/TemplateDiff.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QTreeWidget;

namespace designer {

class DesignDocument;

// Keeps a copy of the layout the document starts with; changesSinceOpened
// compares the document's layout with it.
void keepOpenedLayout(DesignDocument &document);
// What changed since the document was opened (nothing when no copy was kept).
report::TemplateDiff changesSinceOpened(const DesignDocument &document);

// Relatório › Alterações: a read-only list of what changed in the layout since
// it was opened, one entry per component (band, group, the report) with its
// details below. It stays open beside the page and follows every edit.
class ChangesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ChangesDialog(QWidget *parent = nullptr);

    void setDocument(DesignDocument *document);
    // The list as shown: entry headings, their details indented by two spaces.
    QStringList lines();

    // Shows the window's one list of changes for `document`, creating it on
    // first use.
    static ChangesDialog *showFor(DesignDocument &document, QWidget *window);

private:
    void refresh();

    QPointer<DesignDocument> m_document;
    QLabel *m_summary;
    QTreeWidget *m_list;
    DeferredCall m_refresh{this, [this] { refresh(); }};
};

} // namespace designer
