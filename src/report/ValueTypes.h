#pragma once

// Value types of the report model's views: geometry, colours, fonts, borders
// and pictures as the template stores them.

#include "report/Stream.h"

#include <QByteArray>
#include <QString>

namespace report {

// A rectangle in micrometres (thousandths of a millimetre), as the template
// stores it in mmLeft, mmTop, mmWidth and mmHeight: "mm" in a stored name
// means micrometres, in a C++ name it means millimetres.
struct UmRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const UmRect &) const = default;
};

// A colour as the template stores it: $00BBGGRR, or a system colour
// ($80000000 | index), written as an identifier (clBlack) when it has a name.
struct TColor
{
    qint32 value = 0;

    static TColor fromRgb(quint32 rrggbb);
    // Identifier or integer; `fallback` when the value is neither.
    static TColor fromValue(const Value &v, TColor fallback);
    // The identifier (clBlack, clWindowText, ...) when the colour has one.
    Value toValue() const;
    bool isSystemColor() const { return quint32(value) >> 24 == 0x80; }
    // 0xRRGGBB; system colours resolve to their usual Windows defaults.
    quint32 rgb() const;
    bool operator==(const TColor &) const = default;
};
constexpr TColor clBlack{0x000000};
constexpr TColor clWhite{0xFFFFFF};
constexpr TColor clWindowText{qint32(0x80000008)};

struct Font
{
    QString name = QStringLiteral("Arial");
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clBlack;
    QByteArray charset = "DEFAULT_CHARSET";
    bool operator==(const Font &) const = default;
};

struct Border
{
    bool visible = false;
    bool left = false, top = false, right = false, bottom = false; // BorderPositions
    TColor color = clBlack;
    QByteArray style = "psSolid";
    double weight = 1.0;
    bool operator==(const Border &) const = default;
};

// An image's Picture.Data: the graphic class name, then the graphic's own data.
// For the common classes (TJPEGImage, TBitmap, TGIFImage, TPngImage) that is a
// 32-bit length and the file's bytes; other classes keep their data as is.
struct Picture
{
    QByteArray graphicClass; // empty: no picture
    QByteArray fileBytes;    // the image file (JPEG, BMP, GIF, PNG) when known
    QByteArray rawData;      // for other classes: everything after the class name
    bool isNull() const { return graphicClass.isEmpty(); }

    static Picture fromData(const QByteArray &pictureData);
    QByteArray toData() const;
    // From an image file's bytes; the class follows the file's signature.
    // Throws Error for a format the template cannot hold.
    static Picture fromFile(const QByteArray &fileBytes);
    // The image file's bytes (also for classes that store them without a length).
    QByteArray imageBytes() const { return fileBytes.isEmpty() ? rawData : fileBytes; }
    bool operator==(const Picture &) const = default;
};

} // namespace report
