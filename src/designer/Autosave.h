#pragma once

#include "report/StreamIO.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class Dialogs;
class QWidget;
class TppReport;

namespace designer {

class DesignDocument;

// Keeps a copy of the layout being designed in a side file next to its
// template ("<template file name>.autosave"): every few minutes and a few
// seconds after the last edit, when the layout differs from the one last saved
// or copied. The side file starts with a line that records the hash of the
// template's bytes the copy was based on, followed by the layout in the
// template's own form. A session that starts on the very template a side file
// was based on offers to recover it (one undoable step); a side file of other
// template bytes, or one that cannot be read, is removed without asking. The
// side file goes when the layout is saved and when the session ends normally.
//
// A session closed without saving leaves its edits in a second side file
// (discardedEditsPath, same record); the next session on the same template
// bytes offers them once, as one undoable step, and the file goes either way.
class Autosave : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{2 * 60 * 1000};
    static constexpr std::chrono::milliseconds kDefaultPause{3000};

    Autosave(Dialogs &dialogs, QWidget *window);

    // The side file of a template.
    static QString sideFilePath(const QString &templatePath);

    // A side file's content: the record of the template's bytes, then the layout.
    static QByteArray sideFileContent(const QByteArray &templateBytes, const QByteArray &layout);
    // The layout part of a side file's content, when its record names
    // `templateBytes`; nothing for another template's or a damaged record.
    static std::optional<QByteArray> sideFileLayout(const QByteArray &content,
                                                    const QByteArray &templateBytes);

    // Starts on a session (null: none). A side file of the session before
    // this one is discarded; a newer side file of this template is offered.
    void start(TppReport *report, DesignDocument *doc);
    // The layout was saved: the side file goes and the saved layout is the
    // one later copies are compared with.
    void layoutSaved();
    // The session ends normally: no more copies, the side file goes.
    void discard();

    // Keeps the layout of a session closed without saving beside its
    // template, based on the template's bytes on disk now; false when it
    // could not be written.
    static bool keepDiscardedEdits(const TppReport &report);

    // Writes the side file now when the layout changed since the last save
    // or copy; true when it wrote.
    bool writeNow();

    QString sideFile() const { return m_sideFile; }
    report::StreamFormat format() const { return m_format; }

    // Periodic copies and the pause after the last edit (tests shorten them).
    void setInterval(std::chrono::milliseconds interval);
    void setPause(std::chrono::milliseconds pause);
    std::chrono::milliseconds interval() const { return m_periodic.intervalAsDuration(); }
    std::chrono::milliseconds pause() const { return m_afterEdit.intervalAsDuration(); }

private:
    bool offerRecovery();
    void offerDiscardedEdits(bool recovered);
    void readTemplate();
    QByteArray currentBytes() const;

    Dialogs &m_dialogs;
    QWidget *m_window;
    TppReport *m_report = nullptr;
    QPointer<DesignDocument> m_doc;
    QString m_sideFile;
    report::StreamFormat m_format = report::StreamFormat::Binary;
    QByteArray m_lastBytes;     // the layout as last saved or copied
    QByteArray m_templateBytes; // the template file as the session found or saved it
    QTimer m_periodic;
    QTimer m_afterEdit;
};

} // namespace designer
