/*
 * Turns a bar-code component's stored properties into drawable bars. The stored type name is
 * normalised to an internal type, and `prepare` checks the value against that type's rules and
 * chooses a Zint symbology and option. `encodeBarcode` then runs Zint and converts its module grid
 * into bar rectangles in symbol units, giving wide runs the stored ratio. `placeBarcode` scales
 * those rectangles into the component's rectangle. It narrows wide bars and then all bars so that
 * a long linear symbol stays whole, and it applies orientation, alignment and the human-readable
 * line. Every failure returns a Portuguese message instead of bars, and no exception is thrown.
 */
#include "engine/Barcode.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace engine {

namespace {

// Unknown is the result for any stored name that matches no key in kTypes; `prepare` turns it into
// an error message.
enum class Type {
    Unknown,
    Code128,
    Code128A,
    Code128B,
    Code128C,
    Code39,
    Code39Extended,
    Code93,
    Codabar,
    Ean8,
    Ean13,
    UpcA,
    UpcE,
    Interleaved2of5,
    PostNet,
    QrCode,
    Pdf417,
    DataMatrix,
};

struct TypeName
{
    const char *key; // lower case, without "bc", "2d", '_' and '-'
    Type type;
};

// Several spellings map to one type. The keys are compared after `typeOf` has normalised the name,
// so they hold no prefixes or separators.
constexpr TypeName kTypes[] = {
    {"code128", Type::Code128},
    {"code128a", Type::Code128A},
    {"code128b", Type::Code128B},
    {"code128c", Type::Code128C},
    {"code39", Type::Code39},
    {"code39extended", Type::Code39Extended},
    {"code39ext", Type::Code39Extended},
    {"extcode39", Type::Code39Extended},
    {"extendedcode39", Type::Code39Extended},
    {"code93", Type::Code93},
    {"code93extended", Type::Code93},
    {"extcode93", Type::Code93},
    {"codabar", Type::Codabar},
    {"ean8", Type::Ean8},
    {"ean13", Type::Ean13},
    {"upca", Type::UpcA},
    {"upce", Type::UpcE},
    {"int2of5", Type::Interleaved2of5},
    {"interleaved2of5", Type::Interleaved2of5},
    {"i2of5", Type::Interleaved2of5},
    {"postnet", Type::PostNet},
    {"qrcode", Type::QrCode},
    {"qr", Type::QrCode},
    {"pdf417", Type::Pdf417},
    {"datamatrix", Type::DataMatrix},
};

// Lower-cases the name, strips one leading "bc" and then one "2d", and removes '_', '-' and
// spaces. For example, "bcCode_128-A" becomes "code128a", which is Code128A.
Type typeOf(const QByteArray &stored)
{
    QByteArray key = stored.toLower();
    if (key.startsWith("bc"))
        key.remove(0, 2);
    if (key.startsWith("2d"))
        key.remove(0, 2);
    key.replace('_', QByteArray()).replace('-', QByteArray()).replace(' ', QByteArray());
    for (const TypeName &t : kTypes) {
        if (key == t.key)
            return t.type;
    }
    return Type::Unknown;
}

// The display name used in messages and by `barcodeTypeName`; Unknown gives an empty string.
QString nameOf(Type t)
{
    switch (t) {
    case Type::Unknown:
        break;
    case Type::Code128:
        return QStringLiteral("Code 128");
    case Type::Code128A:
        return QStringLiteral("Code 128 A");
    case Type::Code128B:
        return QStringLiteral("Code 128 B");
    case Type::Code128C:
        return QStringLiteral("Code 128 C");
    case Type::Code39:
        return QStringLiteral("Code 39");
    case Type::Code39Extended:
        return QStringLiteral("Code 39 estendido");
    case Type::Code93:
        return QStringLiteral("Code 93");
    case Type::Codabar:
        return QStringLiteral("Codabar");
    case Type::Ean8:
        return QStringLiteral("EAN-8");
    case Type::Ean13:
        return QStringLiteral("EAN-13");
    case Type::UpcA:
        return QStringLiteral("UPC-A");
    case Type::UpcE:
        return QStringLiteral("UPC-E");
    case Type::Interleaved2of5:
        return QStringLiteral("2 de 5 intercalado");
    case Type::PostNet:
        return QStringLiteral("PostNet");
    case Type::QrCode:
        return QStringLiteral("QR Code");
    case Type::Pdf417:
        return QStringLiteral("PDF417");
    case Type::DataMatrix:
        return QStringLiteral("Data Matrix");
    }
    return {};
}

// Matrix types keep square modules in both directions, and `encodeBarcode` gives them no
// human-readable line.
bool isMatrix(Type t)
{
    return t == Type::QrCode || t == Type::Pdf417 || t == Type::DataMatrix;
}

// Types drawn with two bar widths, whose wide bars follow the stored ratio.
bool hasTwoWidths(Type t)
{
    return t == Type::Code39 || t == Type::Code39Extended || t == Type::Codabar ||
           t == Type::Interleaved2of5;
}

bool allDigits(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Builds the message for the EAN and UPC-A length checks: `without` digits, or one more when the
// value carries its check digit.
QString digitsWanted(Type t, int without)
{
    return QStringLiteral("o %1 pede %2 dígitos (%3 com o verificador)")
        .arg(nameOf(t))
        .arg(without)
        .arg(without + 1);
}

// Holds what `prepare` passes to `encodeBarcode`. When `prepare` returns an error, its content is
// not used.
struct ZintCall
{
    int symbology = BARCODE_CODE128;
    // 1 asks Zint to add a check digit for the types that set it from `spec.checkDigit`; 0 leaves
    // it off.
    int option2 = 0;
    QByteArray input;
};

// Checks what Zint would accept differently from the type (padding, lengths)
// and picks the symbology; the message says what is wrong otherwise.
QString prepare(Type t, const BarcodeSpec &spec, ZintCall &call)
{
    const QString &data = spec.data;
    // The input starts as the value's UTF-8 bytes. Only Codabar changes it, by wrapping it in
    // guard characters.
    call.input = data.toUtf8();
    const qsizetype n = data.size();
    auto onlyDigits = [&]() -> QString {
        return allDigits(data) ? QString()
                               : QStringLiteral("o %1 aceita só dígitos").arg(nameOf(t));
    };
    switch (t) {
    case Type::Unknown:
        return QStringLiteral("tipo de código de barras desconhecido: %1")
            .arg(QString::fromLatin1(spec.type));
    case Type::Code128:
        call.symbology = BARCODE_CODE128;
        return {};
    case Type::Code128A:
        // Zint picks the code sets itself; the characters must be those of set A.
        for (const QChar c : data) {
            if (c.unicode() > 95)
                return QStringLiteral("o Code 128 A aceita só maiúsculas, dígitos, sinais e "
                                      "caracteres de controle");
        }
        call.symbology = BARCODE_CODE128;
        return {};
    case Type::Code128B:
        for (const QChar c : data) {
            if (c.unicode() < 32 || c.unicode() > 127)
                return QStringLiteral("o Code 128 B aceita só caracteres ASCII visíveis");
        }
        call.symbology = BARCODE_CODE128B;
        return {};
    case Type::Code128C:
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        // The digit count must be even, so "1234567" is rejected while "12345678" passes.
        if (n % 2)
            return QStringLiteral("o Code 128 C pede um número par de dígitos");
        call.symbology = BARCODE_CODE128;
        return {};
    case Type::Code39:
        call.symbology = BARCODE_CODE39;
        call.option2 = spec.checkDigit ? 1 : 0;
        return {};
    case Type::Code39Extended:
        call.symbology = BARCODE_EXCODE39;
        call.option2 = spec.checkDigit ? 1 : 0;
        return {};
    case Type::Code93:
        call.symbology = BARCODE_CODE93;
        return {};
    case Type::Codabar: {
        // Start and stop characters A to D; A when the value has none.
        auto isGuard = [](QChar c) { return QStringLiteral("ABCDabcd").contains(c); };
        // A value that does not start with a guard character gets "A" at both ends, so "123" is
        // encoded as "A123A". A value that starts with a guard must also end with one.
        if (n == 0 || !isGuard(data.front()))
            call.input = "A" + call.input + "A";
        else if (n < 2 || !isGuard(data.back()))
            return QStringLiteral("o Codabar começa e termina com A, B, C ou D");
        call.symbology = BARCODE_CODABAR;
        call.option2 = spec.checkDigit ? 1 : 0;
        return {};
    }
    case Type::Ean8:
    case Type::Ean13: {
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        const int without = t == Type::Ean8 ? 7 : 12;
        if (n != without && n != without + 1)
            return digitsWanted(t, without);
        // Seven or twelve digits use EANX, with no check digit in the value; one digit more uses
        // EANX_CHK, where the value already carries it.
        call.symbology = n == without ? BARCODE_EANX : BARCODE_EANX_CHK;
        return {};
    }
    case Type::UpcA:
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        if (n != 11 && n != 12)
            return digitsWanted(t, 11);
        call.symbology = n == 11 ? BARCODE_UPCA : BARCODE_UPCA_CHK;
        return {};
    case Type::UpcE:
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        if (n < 6 || n > 8)
            return QStringLiteral("o UPC-E pede 6 ou 7 dígitos (8 com o verificador)");
        // Eight digits count as carrying the check digit; six or seven use plain UPCE.
        call.symbology = n == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
        return {};
    case Type::Interleaved2of5:
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        // The digits plus any added check digit must make an even count. For example, seven digits
        // pass with a check digit (7 + 1 = 8) and fail without one.
        if ((n + (spec.checkDigit ? 1 : 0)) % 2)
            return spec.checkDigit ? QStringLiteral("o 2 de 5 intercalado com dígito verificador "
                                                    "pede um número ímpar de dígitos")
                                   : QStringLiteral("o 2 de 5 intercalado pede um número par "
                                                    "de dígitos");
        call.symbology = BARCODE_C25INTER;
        call.option2 = spec.checkDigit ? 1 : 0;
        return {};
    case Type::PostNet:
        if (QString e = onlyDigits(); !e.isEmpty())
            return e;
        call.symbology = BARCODE_POSTNET;
        return {};
    case Type::QrCode:
        call.symbology = BARCODE_QRCODE;
        return {};
    case Type::Pdf417:
        call.symbology = BARCODE_PDF417;
        return {};
    case Type::DataMatrix:
        call.symbology = BARCODE_DATAMATRIX;
        return {};
    }
    return {};
}

// Maps Zint's error codes to messages; any other code, including a failed allocation, gets the
// generic one.
QString zintError(int code)
{
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        return QStringLiteral("o valor tem um tamanho que o tipo não aceita");
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("o valor tem caracteres que o tipo não aceita");
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("o dígito verificador do valor está errado");
    default:
        return QStringLiteral("o valor não pôde ser codificado nesse tipo");
    }
}

// Reads one module of Zint's encoded row as a bit: byte column/8, bit column%8.
bool moduleSet(const zint_symbol &s, int row, int column)
{
    return (s.encoded_data[row][column / 8] >> (column % 8)) & 1;
}

// Lets a unique_ptr free the Zint symbol on every return path of `encodeBarcode`.
struct ZintDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

BarcodeSpec BarcodeSpec::fromObject(const report::Object &o, const QString &data)
{
    const report::ConstElement e(&o);
    BarcodeSpec spec;
    spec.type = e.barCodeType();
    spec.data = data;
    spec.checkDigit = e.calcCheckDigit();
    spec.humanReadable = e.printHumanReadable();
    // The narrow bar is never narrower than 50 thousandths of a millimetre, whatever is stored.
    spec.barWidth = std::max(50, e.barWidth());
    // The stored ratio is scaled by 10000, so 25400 gives 2.54. It is then clamped to 2.0 to 3.0.
    spec.wideRatio = std::clamp(e.wideBarRatio() / 10000.0, 2.0, 3.0);
    spec.align = e.barCodeAlignment();
    const QByteArray orientation = e.barCodeOrientation();
    // Any other stored value, including an empty one, keeps the default LeftToRight.
    if (orientation == "orRightToLeft")
        spec.orientation = BarcodeOrientation::RightToLeft;
    else if (orientation == "orTopToBottom")
        spec.orientation = BarcodeOrientation::TopToBottom;
    else if (orientation == "orBottomToTop")
        spec.orientation = BarcodeOrientation::BottomToTop;
    // Forces the alpha to opaque, whatever alpha the stored colour has.
    spec.color = 0xFF000000u | e.barColor().rgb();
    return spec;
}

bool isKnownBarcodeType(const QByteArray &type)
{
    return typeOf(type) != Type::Unknown;
}

QString barcodeTypeName(const QByteArray &type)
{
    const Type t = typeOf(type);
    // An unknown type is shown as its stored name with a leading lower-case "bc" removed, so
    // "bcFoo" shows as "Foo".
    return t == Type::Unknown ? QString::fromLatin1(type.startsWith("bc") ? type.mid(2) : type)
                              : nameOf(t);
}

QString barcodeSampleValue(const QByteArray &type, bool checkDigit, int maxLength)
{
    // Digit values start with a non-zero digit, so a numeric field keeps them whole.
    const Type t = typeOf(type);
    QString value;
    switch (t) {
    case Type::Code128C:
        value = QStringLiteral("12345678");
        break;
    case Type::Interleaved2of5:
        value = checkDigit ? QStringLiteral("1234567") : QStringLiteral("12345678");
        break;
    case Type::Codabar:
        value = QStringLiteral("A123456A");
        break;
    case Type::Ean8:
        value = QStringLiteral("1234567");
        break;
    case Type::Ean13:
        value = QStringLiteral("789123456789");
        break;
    case Type::UpcA:
        value = QStringLiteral("12345678901");
        break;
    case Type::UpcE:
        value = QStringLiteral("123456"); // number system 0 is implied
        break;
    case Type::PostNet:
        value = QStringLiteral("12345");
        break;
    default:
        value = QStringLiteral("123456789");
        break;
    }
    // Zero or a negative maxLength means no limit; a value that already fits is returned as it is.
    if (maxLength <= 0 || value.size() <= maxLength)
        return value;
    // A shorter value where the type takes one; the fixed lengths stay as they are.
    switch (t) {
    case Type::Ean8:
    case Type::Ean13:
    case Type::UpcA:
    case Type::UpcE:
    case Type::PostNet:
        return value;
    case Type::Codabar:
        // Keeps the guards and trims the middle. For example, maxLength 6 gives 'A' + "1234" + 'A'
        // = "A1234A". Below 3 there is no room for a digit, so the full value stays.
        return maxLength < 3 ? value : u'A' + value.mid(1, maxLength - 2) + u'A';
    case Type::Code128C:
        // Rounds the length down to an even count, so maxLength 7 gives "123456".
        return maxLength < 2 ? value : value.left(maxLength & ~1);
    case Type::Interleaved2of5: {
        // Chooses an odd length with a check digit and an even one without, so the encoded count
        // stays even. For example, maxLength 6 with a check digit gives 5 digits, and maxLength 7
        // without one gives 6.
        const int n = (maxLength % 2 == 0) == checkDigit ? maxLength - 1 : maxLength;
        return n < 1 ? value : value.left(n);
    }
    default:
        return value.left(maxLength);
    }
}

BarcodeSymbol encodeBarcode(const BarcodeSpec &spec)
{
    BarcodeSymbol out;
    const Type t = typeOf(spec.type);
    ZintCall call;
    out.error = prepare(t, spec, call);
    // A value rejected by `prepare` never reaches Zint; the result holds only the message.
    if (!out.ok())
        return out;

    const std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        out.error = zintError(ZINT_ERROR_MEMORY);
        return out;
    }
    zint_symbol &s = *symbol;
    s.symbology = call.symbology;
    s.option_2 = call.option2;
    s.input_mode = UNICODE_MODE;
    const int code =
        ZBarcode_Encode(&s, reinterpret_cast<const unsigned char *>(call.input.constData()),
                        int(call.input.size()));
    // Zint codes below ZINT_ERROR are warnings and still produce a symbol. An empty grid is also
    // treated as a failure.
    if (code >= ZINT_ERROR || s.rows <= 0 || s.width <= 0) {
        out.error = zintError(code);
        return out;
    }

    out.matrix = isMatrix(t);
    // The human-readable line is Zint's own text, so a check digit that Zint added appears in it.
    out.text = out.matrix ? QString() : QString::fromUtf8(reinterpret_cast<const char *>(s.text));

    // x of each module edge: wide runs take the stored ratio.
    std::vector<double> edge(std::size_t(s.width) + 1);
    // Only single-row symbols of the two-width types get the ratio; every other symbol keeps one
    // unit per module.
    if (hasTwoWidths(t) && s.rows == 1) {
        double x = 0;
        for (int j = 0; j < s.width;) {
            int k = j;
            while (k < s.width && moduleSet(s, 0, k) == moduleSet(s, 0, j))
                ++k;
            // A run of equal modules longer than one counts as a wide element `wideRatio` units
            // wide, shared evenly among its modules. For example, with ratio 2.5, modules 1 1 1 0
            // 1 give edges 0, 0.83, 1.67, 2.5, 3.5 and a width of 4.5.
            const double w = k - j > 1 ? spec.wideRatio : 1.0;
            for (int m = j; m < k; ++m)
                edge[std::size_t(m)] = x + w * (m - j) / (k - j);
            x += w;
            j = k;
        }
        edge[std::size_t(s.width)] = x;
    } else {
        for (int j = 0; j <= s.width; ++j)
            edge[std::size_t(j)] = j;
    }
    out.width = edge.back();

    // Row heights: as Zint gives them, shared out evenly where it gives none.
    std::vector<double> rowHeight(std::size_t(s.rows));
    double fixed = 0;
    int unset = 0;
    for (int i = 0; i < s.rows; ++i) {
        rowHeight[std::size_t(i)] = s.row_height[i];
        fixed += s.row_height[i];
        unset += s.row_height[i] > 0 ? 0 : 1;
    }
    // Rows with no height from Zint share what remains of the symbol height, with at least one
    // unit each. For example, three unset rows with a symbol height of 50 get 50/3 each.
    const double total = std::max<double>(s.height, fixed);
    for (double &h : rowHeight) {
        if (h <= 0)
            h = unset ? std::max(total - fixed, double(unset)) / unset : 1.0;
    }
    double height = 0;
    for (const double h : rowHeight)
        height += h;
    // Linear bars are scaled to heights from 0 to 1, so `placeBarcode` can stretch them to the
    // rectangle; matrix rows stay in modules.
    const double yScale = out.matrix ? 1.0 : 1.0 / height;
    out.height = out.matrix ? height : 1.0;

    double y = 0;
    for (int i = 0; i < s.rows; ++i) {
        const double h = rowHeight[std::size_t(i)];
        // Each horizontal run of set modules in a row becomes one rectangle, from the edge of its
        // first module to the edge after its last.
        for (int j = 0; j < s.width;) {
            if (!moduleSet(s, i, j)) {
                ++j;
                continue;
            }
            int k = j;
            while (k < s.width && moduleSet(s, i, k))
                ++k;
            out.bars.emplace_back(edge[std::size_t(j)], y * yScale,
                                  edge[std::size_t(k)] - edge[std::size_t(j)], h * yScale);
            j = k;
        }
        y += h;
    }
    return out;
}

// Scales are thousandths of a millimetre per symbol unit. `along` follows the symbol's length and
// `across` its thickness, and the vertical orientations swap the rectangle's sides.
BarcodeGeometry placeBarcode(const BarcodeSpec &spec, const report::MmRect &r, int textHeight)
{
    BarcodeGeometry g;
    BarcodeSymbol symbol = encodeBarcode(spec);
    if (!symbol.ok()) {
        g.error = symbol.error;
        g.message = QStringLiteral("Código de barras inválido (%1)\n%2")
                        .arg(barcodeTypeName(spec.type), spec.data);
        return g;
    }
    const bool vertical = spec.orientation == BarcodeOrientation::TopToBottom ||
                          spec.orientation == BarcodeOrientation::BottomToTop;
    const bool reversed = spec.orientation == BarcodeOrientation::RightToLeft ||
                          spec.orientation == BarcodeOrientation::BottomToTop;
    const double length = vertical ? r.height : r.width;
    const double thickness = vertical ? r.width : r.height;

    // Symbol units to thousandths of a millimetre, along and across.
    double along = spec.barWidth, across = 0;
    if (!symbol.matrix && symbol.width * along > length && length > 0) {
        // A symbol cut at its box could read as another value: keep it whole,
        // with wide bars down to twice the narrow ones, then narrower bars.
        if (hasTwoWidths(typeOf(spec.type)) && spec.wideRatio > 2.0) {
            BarcodeSpec narrower = spec;
            narrower.wideRatio = 2.0;
            const BarcodeSymbol least = encodeBarcode(narrower);
            // Symbol width grows linearly with the ratio, so `perRatio` is the width each unit of
            // ratio adds. For example, widths of 60 at ratio 2.5 and 50 at 2.0 give 20. With
            // length/along = 54, the new ratio is 2 + (54 − 50) / 20 = 2.2.
            const double perRatio = (symbol.width - least.width) / (spec.wideRatio - 2.0);
            if (least.ok() && perRatio > 0) {
                narrower.wideRatio = std::clamp(2.0 + (length / along - least.width) / perRatio,
                                                2.0, spec.wideRatio);
                symbol = encodeBarcode(narrower);
            }
        }
        // If the symbol is still too long, which includes when the wide bars cannot narrow, every
        // bar shrinks by the same factor.
        if (symbol.width * along > length)
            along = length / symbol.width;
    }
    int textH = 0;
    if (symbol.matrix) {
        // Matrix modules are square and take the largest size at which both dimensions fit.
        along = across = std::min(length / symbol.width, thickness / symbol.height);
    } else {
        // The text line appears only in horizontal orientations and never takes more than half the
        // rectangle's height. The bars keep at least one thousandth of thickness.
        if (spec.humanReadable && !vertical && !symbol.text.isEmpty())
            textH = std::clamp(textHeight, 0, r.height / 2);
        across = std::max(1.0, thickness - textH);
    }
    const double symbolLength = symbol.width * along;
    const double symbolThickness = symbol.height * across;
    // Left alignment, and any unrecognised value, starts the symbol at offset 0.
    double start = 0;
    if (spec.align == "ahCenter")
        start = (length - symbolLength) / 2;
    else if (spec.align == "ahRight")
        start = length - symbolLength;
    // A reversed symbol is turned half a turn: its bars start from the far
    // side, and the text line goes above them.
    const double barsFrom = reversed && !vertical ? textH : 0;

    for (const QRectF &b : symbol.bars) {
        double u0 = b.left() * along, u1 = b.right() * along;
        double v0 = b.top() * across, v1 = b.bottom() * across;
        // A reversed symbol mirrors along its length; a horizontal one also mirrors across, so
        // bars and text swap sides.
        if (reversed) {
            std::tie(u0, u1) = std::pair(symbolLength - u1, symbolLength - u0);
            if (!vertical)
                std::tie(v0, v1) = std::pair(symbolThickness - v1, symbolThickness - v0);
        }
        // Bars are rounded to whole thousandths. Any bar that falls outside the length, or shrinks
        // to nothing after rounding, is dropped.
        const long a0 = std::lround(start + u0), a1 = std::lround(start + u1);
        const long c0 = std::lround(barsFrom + v0), c1 = std::lround(barsFrom + v1);
        if (a0 < 0 || a1 > long(length) || a1 <= a0 || c1 <= c0)
            continue;
        report::MmRect bar;
        if (vertical) {
            // A quarter turn: the symbol's top edge faces right when it runs
            // downwards and left when it runs upwards.
            bar.top = r.top + int(a0);
            bar.height = int(a1 - a0);
            // BottomToTop measures from the left edge and TopToBottom from the right, which gives
            // the two quarter turns.
            bar.left = reversed ? r.left + int(c0) : r.right() - int(c1);
            bar.width = int(c1 - c0);
        } else {
            bar.left = r.left + int(a0);
            bar.width = int(a1 - a0);
            bar.top = r.top + int(c0);
            bar.height = int(c1 - c0);
        }
        g.bars.push_back(bar);
    }
    if (textH > 0) {
        g.text = symbol.text;
        const int left = r.left + int(std::lround(std::max(0.0, start)));
        const int width = int(std::lround(std::min(symbolLength, length)));
        // The text spans the symbol's length, clipped to the rectangle. It lies below the bars, or
        // at the top when reversed, where `barsFrom` has pushed the bars down.
        g.textRect = {left, reversed ? r.top : r.top + int(std::lround(across)), width, textH};
    }
    return g;
}

} // namespace engine
