#pragma once

#include "report/ReportModel.h"

#include <QPointer>
#include <QTreeWidget>

namespace designer {

class DesignCanvas;
class DesignDocument;

// The findings of the layout check on the report being designed: errors
// (references to pipelines that are not there, fields a pipeline lacks) and
// warnings (components outside their band or the page) apart, or "No
// problems found". Clicking a finding selects its component and scrolls the
// canvas to it. The list is what the last run found; a component deleted
// since then can no longer be picked from it.
class LayoutCheckPanel : public QTreeWidget
{
    Q_OBJECT
public:
    explicit LayoutCheckPanel(DesignCanvas *canvas, QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    // Checks the document's report as it is now and lists the findings.
    void runCheck();

    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    // The object a finding's node points at (null for headings and for
    // components that are gone).
    static report::Object *objectOf(const QTreeWidgetItem *item);
    // Selects the finding's component and brings it into view.
    void showFinding(QTreeWidgetItem *item);

private:
    void forget(const QList<report::Object *> &objects);

    DesignCanvas *m_canvas;
    QPointer<DesignDocument> m_doc;
    int m_errors = 0;
    int m_warnings = 0;
};

} // namespace designer
