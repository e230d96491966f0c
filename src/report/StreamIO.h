#pragma once

#include "report/Stream.h"

#include <QByteArray>

#include <memory>
#include <vector>

// Reading and writing the two forms of a component stream. Readers throw Error
// with a message naming what is wrong (and, for text, the line) on damaged,
// truncated or hostile input; lengths are bounded by the bytes that remain.
namespace report {

enum class StreamFormat { Binary, Text };

// Binary when the bytes start with "TPF0"; Text when, after an optional UTF-8
// byte order mark and white space, they start with object/inherited/inline.
// Throws Error when they are in neither form.
StreamFormat detectFormat(const QByteArray &bytes);

// Either form, detected by the first bytes. `format` receives the form.
std::unique_ptr<Object> readStream(const QByteArray &bytes, StreamFormat *format = nullptr);

// "TPF0", the root object, then the optional extra 0x00 byte templates end with.
std::unique_ptr<Object> readBinary(const QByteArray &bytes);
// "TPF0", the object, and the extra 0x00 byte that template files end with.
// Throws Error for what the binary form cannot hold: a class name that is not
// an identifier (isClassName) or, without a prefix byte, is 240 bytes or longer
// (its length byte would read as a prefix); a name or identifier longer than
// 255 bytes.
QByteArray writeBinary(const Object &root);

// One object in the text form. The bytes are UTF-8 when they are valid UTF-8,
// otherwise Windows-1252. Strings get the kind the product writes them with.
std::unique_ptr<Object> readText(const QByteArray &bytes);
// Any number of objects one after the other (the clipboard's form).
std::vector<std::unique_ptr<Object>> readTextObjects(const QByteArray &bytes);

// How the text form writes values whose type code plain text does not give.
enum class TextForm {
    // Every value as the reader infers it from plain text, as the product's own
    // text form: the text any reader of that form accepts. Type codes the text
    // does not carry change when it is read back (an Int32 that fits an Int8, a
    // UTF-8 string that reads back as a wide string, a Double as an Extended,
    // an identifier that is not a plain word as a string). Throws Error for a
    // value plain text cannot hold at all (a float that is not finite, a UTF-8
    // string whose bytes are not UTF-8).
    Standard,
    // Such values as casts, e.g. `Int32(5)` or `Utf8String('...')`, so that the
    // text reads back to the same tree and the same binary bytes. Only this
    // program reads the casts (clipboard, autosave).
    Exact,
};

// The text form, UTF-8 with CRLF line ends, laid out as the product's own text
// form. Throws Error for a class name that is not an identifier (isClassName).
QByteArray writeText(const Object &object, TextForm form = TextForm::Exact);

// `bytes`, a template in either form, in form `to`: the bytes writeBinary or
// writeText give for the tree read from them, converted in one pass without
// building the tree. Throws Error as the reader and the writer do; the result
// is not read back (see writeTemplate).
QByteArray convertStream(const QByteArray &bytes, StreamFormat to,
                         TextForm textForm = TextForm::Exact);

// A template file's bytes for `root`: the binary form, or the text form in
// `textForm`. The bytes are read back before they are returned and must give
// the same tree (type codes aside for the standard text form); otherwise, and
// when the form cannot hold the tree, this throws Error saying why.
QByteArray writeTemplate(const Object &root, StreamFormat format,
                         TextForm textForm = TextForm::Exact);

} // namespace report
