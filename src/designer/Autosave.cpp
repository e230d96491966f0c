#include "designer/Autosave.h"

#include "component/AppState.h"
#include "designer/core/DesignDocument.h"
#include "dialogs/Dialogs.h"
#include "reportcomponent/Report.h"
#include "report/TemplateFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QWidget>

namespace designer {

namespace {

// A layout's bytes, to tell whether it changed: its binary form, or its text
// form when the binary form cannot hold it; empty when neither can.
QByteArray bytesOf(const report::ReportLayout &layout)
{
    try {
        return layout.toBinary();
    } catch (const std::exception &) {
    }
    try {
        return layout.toText();
    } catch (const std::exception &) {
        return {};
    }
}

const QByteArray kRecordStart = QByteArrayLiteral("VORN-AUTOSAVE SHA-256 ");

QByteArray templateRecord(const QByteArray &templateBytes)
{
    return kRecordStart + QCryptographicHash::hash(templateBytes, QCryptographicHash::Sha256).toHex() +
           '\n';
}

} // namespace

Autosave::Autosave(Dialogs &dialogs, QWidget *window)
    : QObject(window), m_dialogs(dialogs), m_window(window)
{
    m_periodic.setInterval(kDefaultInterval);
    m_afterEdit.setInterval(kDefaultPause);
    m_afterEdit.setSingleShot(true);
    connect(&m_periodic, &QTimer::timeout, this, &Autosave::writeNow);
    connect(&m_afterEdit, &QTimer::timeout, this, &Autosave::writeNow);
}

QString Autosave::sideFilePath(const QString &templatePath)
{
    // Not ending in the template's or a dataset's extension: the working
    // folder's rules pick those up.
    return templatePath + QStringLiteral(".autosave");
}

QByteArray Autosave::sideFileContent(const QByteArray &templateBytes, const QByteArray &layout)
{
    return templateRecord(templateBytes) + layout;
}

std::optional<QByteArray> Autosave::sideFileLayout(const QByteArray &content,
                                                   const QByteArray &templateBytes)
{
    const QByteArray record = templateRecord(templateBytes);
    if (!content.startsWith(record))
        return std::nullopt;
    return content.mid(record.size());
}

namespace {

// The layout a side file holds when it was based on `templateBytes`.
std::optional<report::ReportLayout> readSideFile(const QString &path,
                                                 const QByteArray &templateBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> layout =
        Autosave::sideFileLayout(file.readAll(), templateBytes);
    if (!layout)
        return std::nullopt;
    try {
        return report::ReportLayout::fromBytes(*layout);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void Autosave::setInterval(std::chrono::milliseconds interval)
{
    m_periodic.setInterval(interval);
}

void Autosave::setPause(std::chrono::milliseconds pause)
{
    m_afterEdit.setInterval(pause);
}

void Autosave::start(TppReport *report, DesignDocument *doc)
{
    if (m_report)
        discard();
    if (m_doc)
        disconnect(m_doc->undoStack(), nullptr, this, nullptr);
    m_report = report;
    m_doc = doc;
    m_sideFile.clear();
    m_lastBytes.clear();
    if (!m_report || !m_doc || m_report->Template.FileName.isEmpty())
        return;
    m_sideFile = sideFilePath(m_report->Template.FileName);
    readTemplate();
    m_lastBytes = currentBytes();
    offerDiscardedEdits(offerRecovery());
    connect(m_doc->undoStack(), &QUndoStack::indexChanged, this, [this] { m_afterEdit.start(); });
    m_periodic.start();
}

QByteArray Autosave::currentBytes() const
{
    return bytesOf(m_report->layout());
}

void Autosave::readTemplate()
{
    // The form the template was read in; a template not (yet) on disk gets
    // the one it would be saved in, and an empty record.
    m_format = m_report->Template.Format == ftBinary ? report::StreamFormat::Binary
                                                     : report::StreamFormat::Text;
    m_templateBytes.clear();
    try {
        m_templateBytes = report::readTemplateBytes(m_report->Template.FileName);
        m_format = report::detectFormat(m_templateBytes.left(4096));
    } catch (const std::exception &) {
        // Missing or unreadable: the layout on screen is the default one; keep
        // the saving form.
    }
}

bool Autosave::offerRecovery()
{
    const QFileInfo side(m_sideFile);
    if (!side.isFile())
        return false;
    // Only a copy of this very template is offered: one based on other
    // template bytes (a layout unpacked since, a template saved since)
    // would overwrite a layout it was never made from.
    std::optional<report::ReportLayout> recovered = readSideFile(m_sideFile, m_templateBytes);
    // A copy of another template, one that cannot be read, or one that holds
    // what the template holds recovers nothing.
    if (!recovered || bytesOf(*recovered) == m_lastBytes) {
        QFile::remove(m_sideFile);
        return false;
    }
    const QString question =
        tr("The layout of %1 was saved automatically on %2 and not saved afterwards.\n"
           "Recover the automatically saved layout?\n\n"
           "Yes: the recovered layout is shown as changed (Undo goes back to the template).\n"
           "No: the automatically saved copy is deleted.")
            .arg(QDir::toNativeSeparators(m_report->Template.FileName),
                 QLocale().toString(side.lastModified(), QLocale::ShortFormat));
    const Dialogs::Answer answer = m_dialogs.ask(m_window, question, tr("Recover layout"), false);
    if (answer == Dialogs::Answer::Yes) {
        m_doc->replaceLayout(std::move(*recovered), tr("Recover automatically saved layout"));
        // The copy now matches the screen; the next change writes it again.
        m_lastBytes = currentBytes();
        return true;
    }
    QFile::remove(m_sideFile);
    return false;
}


bool Autosave::keepDiscardedEdits(const TppReport &report)
{
    const QString templatePath = report.Template.FileName;
    if (templatePath.isEmpty())
        return false;
    QByteArray templateBytes;
    report::StreamFormat format = report.Template.Format == ftBinary
                                      ? report::StreamFormat::Binary
                                      : report::StreamFormat::Text;
    try {
        templateBytes = report::readTemplateBytes(templatePath);
        format = report::detectFormat(templateBytes.left(4096));
    } catch (const std::exception &) {
        // No template on disk: the copy is based on none.
    }
    QByteArray data = bytesOf(report.layout());
    if (data.isEmpty())
        return false;
    if (format != report::StreamFormat::Binary) {
        try {
            data = report.layout().toText();
        } catch (const std::exception &) {
        }
    }
    const QByteArray content = sideFileContent(templateBytes, data);
    QSaveFile file(discardedEditsPath(templatePath));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

void Autosave::offerDiscardedEdits(bool recovered)
{
    const QString path = discardedEditsPath(m_report->Template.FileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    // Offered once: the file goes whatever the answer. A crash copy just
    // recovered is newer than edits discarded before it.
    std::optional<report::ReportLayout> edits =
        recovered ? std::nullopt : readSideFile(path, m_templateBytes);
    const QDateTime when = info.lastModified();
    QFile::remove(path);
    if (!edits || bytesOf(*edits) == m_lastBytes)
        return;
    const QString question =
        tr("The changes to %1 were discarded when the designer was closed on %2 without "
           "saving.\n"
           "Recover the discarded changes?\n\n"
           "Yes: the changes are shown again, not saved (Undo goes back to the template).\n"
           "No: they are deleted.")
            .arg(QDir::toNativeSeparators(m_report->Template.FileName),
                 QLocale().toString(when, QLocale::ShortFormat));
    if (m_dialogs.ask(m_window, question, tr("Recover the discarded changes"), false) !=
        Dialogs::Answer::Yes)
        return;
    m_doc->replaceLayout(std::move(*edits), tr("Recover the discarded changes"));
    // A crash from here on keeps them too.
    writeNow();
}

bool Autosave::writeNow()
{
    if (!m_report || !m_doc || m_sideFile.isEmpty())
        return false;
    const QByteArray bytes = currentBytes();
    if (bytes.isEmpty() || bytes == m_lastBytes)
        return false;
    QByteArray data = bytes;
    if (m_format != report::StreamFormat::Binary) {
        try {
            data = m_report->layout().toText();
        } catch (const std::exception &) {
            // Kept in the form that holds it.
        }
    }
    const QByteArray content = sideFileContent(m_templateBytes, data);
    QSaveFile file(m_sideFile);
    // A copy that cannot be written is tried again at the next change or tick.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit())
        return false;
    m_lastBytes = bytes;
    return true;
}

void Autosave::layoutSaved()
{
    if (!m_report)
        return;
    m_afterEdit.stop();
    if (!m_sideFile.isEmpty())
        QFile::remove(m_sideFile);
    // Saved under another name: the side file follows it.
    m_sideFile = m_report->Template.FileName.isEmpty() ? QString()
                                                       : sideFilePath(m_report->Template.FileName);
    if (!m_sideFile.isEmpty())
        QFile::remove(m_sideFile);
    readTemplate(); // later copies are based on the template as saved
    m_lastBytes = currentBytes();
}

void Autosave::discard()
{
    m_periodic.stop();
    m_afterEdit.stop();
    if (!m_sideFile.isEmpty())
        QFile::remove(m_sideFile);
    m_sideFile.clear();
    m_report = nullptr;
}

} // namespace designer
