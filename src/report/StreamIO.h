#pragma once

#include "Stream.h"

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
QByteArray writeBinary(const Object &root);

// One object in the text form. The bytes are UTF-8 when they are valid UTF-8,
// otherwise Windows-1252. Strings get the kind the product writes them with.
std::unique_ptr<Object> readText(const QByteArray &bytes);
// Any number of objects one after the other (the clipboard's form).
std::vector<std::unique_ptr<Object>> readTextObjects(const QByteArray &bytes);

// The text form, UTF-8 with CRLF line ends, laid out as the product's own text
// form. A value whose type the text reader would not infer from the plain
// text (e.g. an Int32 that fits an Int8, a UTF-8 string longer than its UTF-16
// form) is written as a cast such as `Int32(5)` or `Utf8String('...')`, so the
// text reads back to the same tree and the same binary bytes.
QByteArray writeText(const Object &object);

} // namespace report
