/*
 * Reads and writes template files on disk, turning each failure into an Error whose message names
 * the path with native separators. Reading goes through readTemplateBytes and then format
 * detection or stream parsing. Writing checks the target path, builds the bytes in memory and only
 * then replaces the file through QSaveFile, so a failure to build them leaves the existing file as
 * it was. convertTemplateFile combines both steps and picks the opposite form when no target is
 * given.
 */
#include "report/TemplateFile.h"

#include "platform/Error.h"
#include "report/ReportModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace report {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void noName()
{
    throw Error(QCoreApplication::translate("TemplateFile", "No template file name is set"));
}

[[noreturn]] void cannotRead(const QString &path, const QString &why)
{
    throw Error(QCoreApplication::translate("TemplateFile", "Cannot read the template %1: %2")
                    .arg(shown(path), why));
}

[[noreturn]] void cannotSave(const QString &path, const QString &why)
{
    throw Error(QCoreApplication::translate("TemplateFile", "Cannot save the template %1: %2")
                    .arg(shown(path), why));
}

} // namespace

QByteArray readTemplateBytes(const QString &path)
{
    if (path.isEmpty())
        noName();
    const QFileInfo info(path);
    // A missing file gets its own message instead of the generic read failure.
    if (!info.exists())
        throw Error(QCoreApplication::translate("TemplateFile", "Template file not found: %1")
                        .arg(shown(path)));
    if (!info.isFile())
        cannotRead(path, QCoreApplication::translate("TemplateFile", "it is not a file"));
    QFile file(path);
    // When the file is not readable, "permission denied" is reported instead of the device's error
    // text.
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(path, info.isReadable() ? file.errorString()
                                           : QCoreApplication::translate(
                                                 "TemplateFile", "permission denied"));
    QByteArray bytes = file.readAll();
    // An error during readAll is reported even though some bytes may have been read.
    if (file.error() != QFileDevice::NoError)
        cannotRead(path, file.errorString());
    return bytes;
}

StreamFormat templateFileFormat(const QString &path)
{
    // The form shows in the first bytes; the text form may start with white space.
    const QByteArray bytes = readTemplateBytes(path);
    try {
        // Only the first 4096 bytes are passed to detection.
        return detectFormat(bytes.left(4096));
    } catch (const Error &e) {
        // A detection error is rethrown with the path in its message.
        cannotRead(path, e.message());
    }
}

TemplateFileContent readTemplateFile(const QString &path)
{
    TemplateFileContent content;
    content.bytes = readTemplateBytes(path);
    try {
        // The detected format is stored in the content next to the tree.
        content.root = readStream(content.bytes, &content.format);
    } catch (const Error &e) {
        cannotRead(path, e.message());
    }
    return content;
}

ReportLayout readLayoutFile(const QString &path, StreamFormat *format)
{
    TemplateFileContent content = readTemplateFile(path);
    // The format is reported only when the caller passes a place for it.
    if (format)
        *format = content.format;
    return ReportLayout(std::move(content.root));
}

namespace {

// Checks that `path` can take a template before anything is written.
void checkSavePath(const QString &path)
{
    if (path.isEmpty())
        noName();
    const QFileInfo info(path);
    // An existing path that is not a regular file, such as a folder, is refused.
    if (info.exists() && !info.isFile())
        cannotSave(path, QCoreApplication::translate("TemplateFile", "it is not a file"));
    // An atomic replace would go through a read-only file silently; the
    // permission bits are checked too, since an administrator may write anyway.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
        cannotSave(path, QCoreApplication::translate("TemplateFile", "the file is read-only"));
    // QSaveFile needs the target folder to exist.
    if (!info.absoluteDir().exists())
        cannotSave(path, QCoreApplication::translate("TemplateFile", "the folder does not exist"));
}

void saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all end in the error; until commit succeeds,
    // the old file is not replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotSave(path, file.errorString());
}

} // namespace

void writeTemplateFile(const QString &path, const Object &root, StreamFormat format,
                       TextForm textForm)
{
    // The path is checked before the template is serialised, so a bad path fails without any
    // serialising work.
    checkSavePath(path);
    // The bytes are read back before anything replaces the file.
    QByteArray bytes;
    try {
        bytes = writeTemplate(root, format, textForm);
    } catch (const Error &e) {
        cannotSave(path, e.message());
    }
    saveBytes(path, bytes);
}

StreamFormat convertTemplateFile(const QString &in, const QString &out,
                                 std::optional<StreamFormat> to, TextForm textForm)
{
    QByteArray bytes = readTemplateBytes(in);
    StreamFormat from = StreamFormat::Binary;
    try {
        // Here the whole input is passed to detection, not just its first bytes.
        from = detectFormat(bytes);
    } catch (const Error &e) {
        cannotRead(in, e.message());
    }
    checkSavePath(out);
    const StreamFormat target =
        to ? *to : from == StreamFormat::Text ? StreamFormat::Binary : StreamFormat::Text;
    QByteArray converted;
    try {
        converted = convertStream(bytes, target, textForm);
    } catch (const Error &e) {
        // A damaged input is a read failure; a value the target form cannot hold, a save failure.
        try {
            // Parsing the input again decides whether the failure was in reading or in writing.
            readStream(bytes);
        } catch (const Error &readError) {
            cannotRead(in, readError.message());
        }
        cannotSave(out, e.message());
    }
    bytes = QByteArray(); // the input's memory goes before the output is written
    saveBytes(out, converted);
    // Returns the detected source form, not the target form.
    return from;
}

} // namespace report
