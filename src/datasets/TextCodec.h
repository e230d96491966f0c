#pragma once

#include <QByteArray>
#include <QString>

namespace datasets {

// Bytes read as Windows-1252, the ANSI code page of the files' writers.
QString decodeWindows1252(const QByteArray &bytes);

// Bytes read as UTF-16 little-endian (an odd last byte is dropped).
QString decodeUtf16Le(const QByteArray &bytes);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const QByteArray &bytes);

} // namespace datasets
