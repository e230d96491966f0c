#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace designer {

class DesignDocument;

// The code the template stores, read-only: its programs (report, component,
// event) above, the chosen one's source below. Programs that do not compile
// are marked, with the failing line highlighted. The preview runs this code;
// the designer offers no way to edit it.
class CodePanel : public QWidget
{
    Q_OBJECT
public:
    explicit CodePanel(QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    // Reads the programs and compiles them again.
    void refresh();

    QTreeWidget *programs() const { return m_programs; }
    QPlainTextEdit *source() const { return m_source; }
    // The line of the shown source marked as failing (1-based), or 0.
    int markedLine() const { return m_markedLine; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProgram(QTreeWidgetItem *item);
    void changed();

    QPointer<DesignDocument> m_doc;
    QTreeWidget *m_programs;
    QPlainTextEdit *m_source;
    int m_markedLine = 0;
    bool m_stale = true;
};

} // namespace designer
