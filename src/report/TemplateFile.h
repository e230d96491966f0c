#pragma once

#include "report/StreamIO.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Template files on disk: reading one in either form, telling its form, and
// writing one in a form. Every failure throws Error with one message that
// names the file and the cause; the texts are translatable (context
// "TemplateFile").
namespace report {

class ReportLayout;

struct TemplateFileContent
{
    QByteArray bytes; // the file as read
    StreamFormat format = StreamFormat::Binary;
    std::unique_ptr<Object> root;
};

// The file's bytes. Throws when no name is given, or the file is missing, not a
// file or cannot be read.
QByteArray readTemplateBytes(const QString &path);
// The form of a template file, told by its first bytes.
StreamFormat templateFileFormat(const QString &path);
// The file read in either form.
TemplateFileContent readTemplateFile(const QString &path);
// The file read as a report layout; `format` receives the form.
ReportLayout readLayoutFile(const QString &path, StreamFormat *format = nullptr);

// Writes `root` to `path` in `format`, creating or replacing the file
// atomically. The bytes are read back first (writeTemplate); nothing is
// touched when they do not give the same tree, when the folder is missing or
// when an existing file is read-only or not a file.
void writeTemplateFile(const QString &path, const Object &root, StreamFormat format,
                       TextForm textForm = TextForm::Exact);

// Converts the template file `in` into `out` in one pass (convertStream), in
// form `to`, or the other form than the input's without one. Nothing is
// touched when `in` cannot be read or is damaged, or the output form cannot
// hold a value. Returns the input's form.
StreamFormat convertTemplateFile(const QString &in, const QString &out,
                                 std::optional<StreamFormat> to = std::nullopt,
                                 TextForm textForm = TextForm::Exact);

} // namespace report
