/*
 * Failed assertions print a QString as quoted text and a QByteArray as its size and the hex of its
 * first 64 bytes.
 */
#pragma once

// Readable QString/QByteArray output in GoogleTest failure messages.
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "QByteArray(" << b.size() << " bytes: " << b.left(64).toHex().toStdString() << ")";
}
