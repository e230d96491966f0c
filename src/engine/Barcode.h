#pragma once

// Bar codes of the report's bar-code components, encoded with Zint: the
// linear types (Code 128, Code 39, Code 93, Codabar, EAN, UPC, Interleaved
// 2 of 5, PostNet) and the 2D ones (QR Code, PDF417, Data Matrix).
//
//   BarcodeSpec spec = BarcodeSpec::fromObject(object, value);
//   BarcodeGeometry g = placeBarcode(spec, rect, textHeight);
//
// The geometry is the same for the engine's pages and the designer's page.

#include "report/ReportModel.h"

#include <QByteArray>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <vector>

namespace engine {

enum class BarcodeOrientation { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

// What a bar-code component stores about its symbol.
struct BarcodeSpec
{
    QByteArray type = "bcCode39"; // BarCodeType as stored
    QString data;
    bool checkDigit = false;     // CalcCheckDigit
    bool humanReadable = true;   // PrintHumanReadable
    int barWidth = 254;          // narrow bar, thousandths of a millimetre (mmBarWidth)
    double wideRatio = 2.54;     // wide to narrow, types with two bar widths
    QByteArray align = "ahLeft"; // AlignBarCode: along the symbol's length
    BarcodeOrientation orientation = BarcodeOrientation::LeftToRight;
    QRgb color = 0xFF000000; // BarColor

    // The stored properties of a TppBarCode or TppDBBarCode and the value to encode.
    static BarcodeSpec fromObject(const report::Object &o, const QString &data);
};

// True for a BarCodeType this code knows (whatever the value).
bool isKnownBarcodeType(const QByteArray &type);
// The type's usual name ("EAN-13", "Code 128 C"); the stored name when unknown.
QString barcodeTypeName(const QByteArray &type);

// A value the type encodes (with or without an added check digit), for
// showing a data-bound bar code without its data ("789123456789" for EAN-13).
// With `maxLength`, no longer than that where the type takes a shorter value.
QString barcodeSampleValue(const QByteArray &type, bool checkDigit, int maxLength = 0);

// A symbol as encoded, before it is placed. Linear symbols count x in narrow
// bars (a wide bar is `wideRatio` wide) and y in parts of the bar height
// (0 to 1); 2D symbols count both in modules.
struct BarcodeSymbol
{
    QString error; // why the value cannot be encoded (Portuguese); empty when it can
    QString text;  // the human-readable line, check digits included; empty for 2D
    bool matrix = false;
    double width = 0;
    double height = 0;
    std::vector<QRectF> bars;

    bool ok() const { return error.isEmpty(); }
};

BarcodeSymbol encodeBarcode(const BarcodeSpec &spec);

// A symbol placed in a component's rectangle, in thousandths of a millimetre.
struct BarcodeGeometry
{
    QString error;   // not encoded: a framed message goes in the rectangle
    QString message; // the message's text
    std::vector<report::MmRect> bars;
    QString text; // the human-readable line, when printed
    report::MmRect textRect;

    bool ok() const { return error.isEmpty(); }
};

// Places the symbol for `spec` in `r`: linear bars `barWidth` wide along the
// orientation, aligned by `align`, the human-readable line `textHeight` high
// below them (horizontal orientations only); 2D symbols as large as fits.
// A linear symbol longer than the rectangle is narrowed to fit it whole: its
// wide bars first (down to twice the narrow ones), then every bar.
BarcodeGeometry placeBarcode(const BarcodeSpec &spec, const report::MmRect &r, int textHeight);

} // namespace engine
