#pragma once

#include "report/ReportModel.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace designer {

class DesignDocument;

// A bar under the page that finds components by name, user name, caption or
// data field (any part, any case), in the report and its sub-reports. Next
// and previous go round from the selected component and select the match.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    QLineEdit *lineEdit() const { return m_edit; }
    // Shows the bar with its text picked for typing over.
    void activate();
    // Selects the next (or previous) match; null when nothing matches.
    report::Object *findNext(bool forward = true);

    // The components of `layout` that `text` matches, in the outline's order.
    static QList<report::Object *> matches(const report::ReportLayout &layout, const QString &text);

signals:
    // A match is about to be selected (it may sit in a sub-report), then was.
    void aboutToSelect(report::Object *element);
    void found(report::Object *element);
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<DesignDocument> m_doc;
    QLineEdit *m_edit;
    QLabel *m_status;
};

} // namespace designer
