/*
 * Converts report value types to and from the form the template stores. TColor swaps between
 * 0xRRGGBB and the stored BGR order, names colours through the script's colour constants, and
 * resolves system colours through a table of defaults. Picture splits and rebuilds the graphic
 * class prefix and the length-framed file bytes, and chooses a graphic class from an image file's
 * signature.
 */
#include "report/ValueTypes.h"

#include "platform/Error.h"
#include "script/Script.h"

#include <QCoreApplication>

#include <cstring>

namespace report {

namespace {

// Usual Windows defaults of the system colours, as 0xRRGGBB, by index.
constexpr quint32 kSystemRgb[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

} // namespace

// -- TColor

TColor TColor::fromRgb(quint32 rrggbb)
{
    const quint32 r = rrggbb >> 16 & 0xFF, g = rrggbb >> 8 & 0xFF, b = rrggbb & 0xFF;
    // Swaps red and blue into stored order: 0x112233 becomes 0x332211.
    return TColor{qint32(b << 16 | g << 8 | r)};
}

TColor TColor::fromValue(const Value &v, TColor fallback)
{
    if (v.isInteger())
        return TColor{qint32(v.toInteger())};
    if (v.type() == ValueType::Ident) {
        for (const script::ColorConstant &c : script::colorConstants()) {
            // Identifiers match the constant names case-insensitively, so clblack and clBlack give
            // the same colour.
            if (v.bytes().compare(c.name, Qt::CaseInsensitive) == 0)
                return TColor{qint32(c.value)};
        }
    }
    return fallback;
}

Value TColor::toValue() const
{
    for (const script::ColorConstant &c : script::colorConstants()) {
        // The first constant with an equal value gives the identifier; otherwise the plain integer
        // is written.
        if (qint32(c.value) == value)
            return Value::ident(c.name);
    }
    return Value::integer(value);
}

quint32 TColor::rgb() const
{
    quint32 bgr = quint32(value);
    if (isSystemColor()) {
        // For a system colour, the low 24 bits are a table index, and an index past the table
        // gives 0.
        const quint32 index = bgr & 0xFFFFFF;
        return index < std::size(kSystemRgb) ? kSystemRgb[index] : 0;
    }
    bgr &= 0xFFFFFF;
    // Swaps back from stored order: 0x0000FF becomes 0xFF0000.
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// -- Picture

Picture Picture::fromData(const QByteArray &data)
{
    Picture p;
    if (data.isEmpty())
        return p;
    // The first byte is the class name's length, followed by the name.
    const int n = quint8(data[0]);
    if (data.size() < 1 + n)
        throw Error(QCoreApplication::translate("report", "Damaged picture data"));
    p.graphicClass = data.mid(1, n);
    const QByteArray rest = data.mid(1 + n);
    qint32 length = -1;
    if (rest.size() >= 4)
        std::memcpy(&length, rest.constData(), 4);
    // The bytes count as file bytes only when the leading 32-bit length equals exactly what
    // follows it. A rest of 104 bytes starting with 100 qualifies; anything else, including fewer
    // than 4 bytes, is kept as raw data.
    if (length >= 0 && length == rest.size() - 4)
        p.fileBytes = rest.mid(4);
    else
        p.rawData = rest;
    return p;
}

QByteArray Picture::toData() const
{
    if (isNull())
        return {};
    QByteArray d;
    d.append(char(graphicClass.size()));
    d.append(graphicClass);
    // File bytes are written back with their length prefix, and raw data is written as it was
    // read.
    if (!fileBytes.isEmpty()) {
        const qint32 n = qint32(fileBytes.size());
        d.append(reinterpret_cast<const char *>(&n), 4);
        d.append(fileBytes);
    } else {
        d.append(rawData);
    }
    return d;
}

Picture Picture::fromFile(const QByteArray &bytes)
{
    Picture p;
    // The class is chosen by the file's leading signature bytes, and anything else throws.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        p.graphicClass = "TJPEGImage";
    else if (bytes.startsWith("BM"))
        p.graphicClass = "TBitmap";
    else if (bytes.startsWith("GIF8"))
        p.graphicClass = "TGIFImage";
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        p.graphicClass = "TPngImage";
    else
        throw Error(QCoreApplication::translate("report", "The picture is not a JPEG, BMP, GIF or PNG file"));
    p.fileBytes = bytes;
    return p;
}

} // namespace report
