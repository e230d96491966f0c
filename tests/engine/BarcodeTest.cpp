// Bar codes on generated pages: each type painted to a PNG and read back with
// zbarimg (zbar-tools) where zbar reads it, or compared module by module with
// Zint's own raster where it does not (PDF417, Data Matrix, PostNet); values a
// type cannot encode.
#include "engine/Barcode.h"
#include "designer/core/ElementPainter.h"
#include "EngineFixtures.h"
#include "engine/PagePainter.h"
#include "engine/ReportEngine.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>

using namespace engine;
using namespace fixtures;

namespace {

// Resolution for every rendered image here; both zbar decoding and module sampling need enough
// pixels per bar.
constexpr double kDpi = 300;

// Zbar saves the image and compares the decoded text; ZintRaster compares our pixels with Zint's
// own grid of modules.
enum class Check { Zbar, ZintRaster };

struct Case
{
    const char *name;
    QByteArray type;
    QString data;
    QString expected; // what zbar reads, or the Zint symbology to compare with
    Check check = Check::Zbar;
    // Read only by ZintRaster cases, as the Zint symbology constant.
    int zintSymbology = 0;
    QByteArray orientation = "orLeftToRight";
    bool checkDigit = false;
    // Default element box for linear codes; the square and vertical cases give their own.
    MmRect rect = {0, 0, 80000, 15000};
};

// One bar code alone in the title band of an otherwise empty report.
Page pageWith(const QByteArray &type, const QString &data, const MmRect &rect,
              const QByteArray &orientation = "orLeftToRight", bool checkDigit = false,
              QStringList *notices = nullptr)
{
    LayoutBuilder b;
    report::Band title = b.band(BandKind::Title);
    // The label below the symbol ends at bottom + 500 + 1500, exactly the 2000 added here, and the
    // band never goes below 20000.
    title.setHeight(std::max(20000, rect.bottom() + 2000));
    Element e = b.layout.addElement(title, ElementKind::BarCode, rect);
    e.setText(data);
    e.setProperty("BarCodeType", report::Value::ident(type));
    e.setProperty("Orientation", report::Value::ident(orientation));
    e.setProperty("CalcCheckDigit", report::Value::boolean(checkDigit));
    // A text placed after the bar code; finding it on the page shows that generation went on past
    // the symbol.
    b.label(title, QStringLiteral("depois"), {0, rect.bottom() + 500, 30000, 1500});
    const Document doc = generateDocument(b.source());
    if (notices)
        *notices = doc.notices;
    // With no page generated, an empty Page comes back and the later lookups fail instead of
    // crashing.
    return doc.pages.empty() ? Page{} : doc.pages.front();
}

QImage render(const Page &page)
{
    const double scale = scaleForDpi(kDpi);
    // Page size times the scale gives the image size in pixels; the white fill stands for paper,
    // so unpainted areas read as blank.
    QImage image(int(page.width * scale), int(page.height * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, page, scale);
    // Ending the painter before returning completes all drawing into the image.
    p.end();
    return image;
}

QString zbarRead(const QImage &image, const QString &dir)
{
    const QString file = dir + QStringLiteral("/code.png");
    // Marker strings are returned instead of failing here, so the comparison in the test prints
    // what went wrong.
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    QProcess p;
    // The quiet zone zbar wants comes from the blank page around the symbol.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // The 60-second limit keeps a stuck zbarimg from holding the test forever.
    if (!p.waitForFinished(60000))
        return QStringLiteral("<zbarimg hung>");
    // With --raw only the decoded value is printed; trimming drops the trailing newline.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Zint's own raster of the value, one pixel per module (scale 0.5), as rows of 0/1.
std::vector<std::vector<bool>> zintRaster(int symbology, const QString &data)
{
    // The custom deleter frees the symbol through Zint on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    s->scale = 0.5f;
    const QByteArray bytes = data.toUtf8();
    // Warnings below ZINT_ERROR still leave a bitmap; only errors give an empty raster, which the
    // caller asserts against.
    if (ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char *>(bytes.data()),
                                   int(bytes.size()), 0) >= ZINT_ERROR)
        return {};
    std::vector<std::vector<bool>> rows(std::size_t(s->bitmap_height));
    for (int y = 0; y < s->bitmap_height; ++y) {
        for (int x = 0; x < s->bitmap_width; ++x) {
            // The bitmap holds three bytes per pixel, row after row; a first channel under 128
            // counts as a dark module.
            const unsigned char *px = s->bitmap + 3 * (y * s->bitmap_width + x);
            rows[std::size_t(y)].push_back(px[0] < 128);
        }
    }
    return rows;
}

// Our rendering sampled on the same grid as `zint`, over the ink's box.
std::vector<std::vector<bool>> sampled(const QImage &image, const QRect &box, int columns, int rows)
{
    std::vector<std::vector<bool>> out(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        // Each cell is read at its centre: with a 300-pixel box and 100 columns, column 0 samples
        // left + 1 and column 1 samples left + 4, away from module edges.
        const int y = box.top() + int((r + 0.5) * box.height() / rows);
        for (int c = 0; c < columns; ++c) {
            const int x = box.left() + int((c + 0.5) * box.width() / columns);
            out[std::size_t(r)].push_back(qGray(image.pixel(x, y)) < 128);
        }
    }
    return out;
}

// expected is what the reader reports, which can differ from data: a computed check digit (seven
// EAN-8 digits read back as eight), the Code 39 check character when checkDigit is set, or zbar's
// own expansion. ZintRaster cases leave it empty and name the symbology instead.
const Case kCases[] = {
    {"Code128Auto", "bcCode128", "Pedido 4711/A", "Pedido 4711/A"},
    {"Code128A", "bcCode128A", "LOTE-42", "LOTE-42"},
    {"Code128B", "bcCode128B", "lote b 7", "lote b 7"},
    {"Code128C", "bcCode128C", "12345678", "12345678"},
    {"Code39", "bcCode39", "ABC-123", "ABC-123"},
    {"Code39CheckDigit", "bcCode39", "ABC", "ABCX", Check::Zbar, 0, "orLeftToRight", true},
    {"Code39Extended", "bcCode39Extended", "abc+1", "+A+B+C/K1"}, // zbar shows the pairs
    {"Code93", "bcCode93", "CODE 93", "CODE 93"},
    {"Codabar", "bcCodabar", "A40156B", "A40156B"},
    {"Ean8", "bcEAN_8", "9638507", "96385074"},
    {"Ean13", "bcEAN_13", "590123412345", "5901234123457"},
    {"Ean13WithCheckDigit", "bcEAN_13", "5901234123457", "5901234123457"},
    {"UpcA", "bcUPC_A", "03600029145", "0036000291452"},
    {"UpcE", "bcUPC_E", "0123456", "0012345000065"}, // zbar expands it to EAN-13
    {"Interleaved2of5", "bcInt2of5", "12345678901234", "12345678901234"},
    // A bank slip's 44 digits in a box shorter than the symbol at the stored bar widths:
    // narrowed to fit whole, never cut to a shorter value.
    {"Interleaved2of5LongerThanItsBox",
     "bcInt2of5",
     "23791100000000123453381260007827139500006330",
     "23791100000000123453381260007827139500006330",
     Check::Zbar,
     0,
     "orLeftToRight",
     false,
     {0, 0, 80000, 15000}},
    {"QrCode",
     "bcQRCode",
     "Relatório nº 7",
     "Relatório nº 7",
     Check::Zbar,
     0,
     "orLeftToRight",
     false,
     {0, 0, 30000, 30000}},
    {"TopToBottom",
     "bcCode128",
     "VERTICAL 1",
     "VERTICAL 1",
     Check::Zbar,
     0,
     "orTopToBottom",
     false,
     {0, 0, 15000, 60000}},
    {"BottomToTop",
     "bcCode39",
     "UP-2",
     "UP-2",
     Check::Zbar,
     0,
     "orBottomToTop",
     false,
     {0, 0, 15000, 60000}},
    {"RightToLeft", "bcEAN_13", "590123412345", "5901234123457", Check::Zbar, 0, "orRightToLeft"},
    {"Pdf417",
     "bcPDF417",
     "PDF 417 exemplo",
     "",
     Check::ZintRaster,
     BARCODE_PDF417,
     "orLeftToRight",
     false,
     {0, 0, 80000, 30000}},
    {"DataMatrix",
     "bcDataMatrix",
     "Data Matrix 2D",
     "",
     Check::ZintRaster,
     BARCODE_DATAMATRIX,
     "orLeftToRight",
     false,
     {0, 0, 25000, 25000}},
    {"PostNet", "bcPostnet", "12345", "", Check::ZintRaster, BARCODE_POSTNET},
};

class BarcodeFamily : public testing::TestWithParam<Case>
{
};

TEST_P(BarcodeFamily, PrintsASymbolThatReadsBackAsTheValue)
{
    const Case &c = GetParam();
    // Only zbar cases need the tool; raster cases run without it.
    if (c.check == Check::Zbar &&
        QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QStringList notices;
    const Page page = pageWith(c.type, c.data, c.rect, c.orientation, c.checkDigit, &notices);
    // A value the type can encode must raise no notices.
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    ASSERT_NE(findText(page, QStringLiteral("depois")), nullptr);
    const QImage image = render(page);

    if (c.check == Check::Zbar) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        EXPECT_EQ(zbarRead(image, dir.path()), c.expected);
        return;
    }
    // The symbol alone: the box of its bars.
    MmRect bars;
    // Every filled rectangle is a bar, and their union is the symbol's extent; a width of 0 marks
    // the box as not yet started.
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Rectangle && item.hasFill) {
            const MmRect &r = item.rect;
            bars = bars.width == 0
                       ? r
                       : MmRect{std::min(bars.left, r.left), std::min(bars.top, r.top),
                                std::max(bars.right(), r.right()) - std::min(bars.left, r.left),
                                std::max(bars.bottom(), r.bottom()) - std::min(bars.top, r.top)};
        }
    }
    const double scale = scaleForDpi(kDpi);
    // Rounded to pixels at the same scale the page was rendered with.
    const QRect box(int(std::lround(bars.left * scale)), int(std::lround(bars.top * scale)),
                    int(std::lround(bars.width * scale)), int(std::lround(bars.height * scale)));
    const auto zint = zintRaster(c.zintSymbology, c.data);
    ASSERT_FALSE(zint.empty());
    // Zint's raster fixes the grid, one row and one column per module, so our box is cut into
    // exactly as many cells.
    const int rows = int(zint.size()), columns = int(zint.front().size());
    const auto ours = sampled(image, box, columns, rows);
    int differing = 0;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col)
            differing +=
                ours[std::size_t(r)][std::size_t(col)] != zint[std::size_t(r)][std::size_t(col)];
    }
    // A single differing module fails the case, and the message gives how many modules were
    // checked.
    EXPECT_EQ(differing, 0) << "of " << rows * columns << " modules";
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Types, BarcodeFamily, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

TEST(Barcode, ValueTheTypeCannotEncodePrintsAFramedMessageAndANotice)
{
    struct Invalid
    {
        QByteArray type;
        QString data;
    };
    // Each entry pairs a type with a value it must reject; the loop checks all of them the same
    // way.
    const Invalid cases[] = {
        {"bcEAN_13", QStringLiteral("12AB")},         {"bcEAN_8", QStringLiteral("123")},
        {"bcInt2of5", QStringLiteral("12345")},       {"bcCode128C", QStringLiteral("123")},
        {"bcUPC_A", QStringLiteral("1234567890123")}, {"bcCodabar", QStringLiteral("A123")},
        {"bcMaxiCode", QStringLiteral("1")},
    };
    for (const Invalid &c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.data.toStdString());
        QStringList notices;
        const MmRect rect{0, 0, 60000, 12000};
        const Page page = pageWith(c.type, c.data, rect, "orLeftToRight", false, &notices);
        // The report goes on after it.
        EXPECT_NE(findText(page, QStringLiteral("depois")), nullptr);
        // The frame is a pen-only rectangle of the element's full size, drawn in place of the
        // symbol.
        const auto frame =
            std::find_if(page.items.begin(), page.items.end(), [&](const PageItem &i) {
                return i.kind == PageItem::Kind::Rectangle && i.hasPen && !i.hasFill &&
                       i.rect.width == rect.width && i.rect.height == rect.height;
            });
        EXPECT_NE(frame, page.items.end());
        // No filled item on the page means no bar was drawn.
        const auto filled = std::count_if(page.items.begin(), page.items.end(),
                                          [](const PageItem &i) { return i.hasFill; });
        EXPECT_EQ(filled, 0);
        // The message names the type through barcodeTypeName and shows the rejected value on a
        // second line.
        const QString message = QStringLiteral("Código de barras inválido (%1)\n%2")
                                    .arg(barcodeTypeName(c.type), c.data);
        EXPECT_NE(findText(page, message), nullptr) << page.texts().join(u'|').toStdString();
        // The notice must quote the value, so the data that broke the code can be found.
        const bool noticed = std::any_of(notices.begin(), notices.end(), [&](const QString &n) {
            return n.contains(QStringLiteral("\"%1\"").arg(c.data));
        });
        EXPECT_TRUE(noticed) << notices.join(u'\n').toStdString();
    }
}

TEST(Barcode, BarWidthRatioAndHumanReadableTextAsStored)
{
    const MmRect r{0, 0, 150000, 20000};
    // checkDigit is off, so lengths depend only on the given characters.
    auto spec = [](const QByteArray &type, const QString &data) {
        BarcodeSpec s;
        s.type = type;
        s.data = data;
        s.checkDigit = false;
        return s;
    };
    auto length = [&](const BarcodeSpec &s) {
        // 3000 is the height given to the human-readable line.
        const BarcodeGeometry g = placeBarcode(s, r, 3000);
        EXPECT_TRUE(g.ok()) << g.error.toStdString();
        // Length runs from the first bar's left edge to the last bar's right edge, and is 0 when
        // there are no bars.
        return g.bars.empty() ? 0 : g.bars.back().right() - g.bars.front().left;
    };

    // Code 128: 11 modules a character; twice the bar width, twice the length.
    BarcodeSpec code128 = spec("bcCode128", QStringLiteral("ABC"));
    code128.barWidth = 254;
    const int narrow = length(code128);
    code128.barWidth = 508;
    // A tolerance of 2 allows for rounding of bar positions.
    EXPECT_NEAR(length(code128), 2 * narrow, 2);
    // Start, three characters and the check character of 11 modules, the stop of 13.
    EXPECT_NEAR(narrow, (5 * 11 + 13) * 254, 2);

    // Code 39: the wide bars follow the ratio; a character is 6 narrow and 3 wide elements.
    BarcodeSpec code39 = spec("bcCode39", QStringLiteral("A"));
    code39.wideRatio = 2.0;
    const int at2 = length(code39);
    code39.wideRatio = 3.0;
    const int at3 = length(code39);
    // Three characters (*A*), three wide elements each, one more bar width each.
    EXPECT_NEAR(at3 - at2, 3 * 3 * 254, 3);

    // EAN-13: the line below shows the check digit; none without PrintHumanReadable.
    BarcodeSpec ean = spec("bcEAN_13", QStringLiteral("590123412345"));
    BarcodeGeometry g = placeBarcode(ean, r, 3000);
    // The 12 given digits come back with a computed 13th.
    EXPECT_EQ(g.text, QStringLiteral("5901234123457"));
    EXPECT_EQ(g.textRect.height, 3000);
    // The text line sits at the bottom of the box, and every bar ends above it.
    EXPECT_EQ(g.textRect.top, r.bottom() - 3000);
    for (const MmRect &bar : g.bars)
        EXPECT_LE(bar.bottom(), g.textRect.top);
    ean.humanReadable = false;
    g = placeBarcode(ean, r, 3000);
    EXPECT_TRUE(g.text.isEmpty());
    // Without the text line, the bars take the element's full height.
    EXPECT_EQ(g.bars.front().height, r.height);

    // Alignment along the symbol: centred leaves the same room on both sides.
    BarcodeSpec centred = spec("bcCode128", QStringLiteral("ABC"));
    centred.align = "ahCenter";
    g = placeBarcode(centred, r, 0);
    // r.right() minus the last bar's right edge is the room after the symbol; with r 150000 wide,
    // centring must leave both rooms nearly equal.
    EXPECT_NEAR(g.bars.front().left - r.left, r.right() - g.bars.back().right(), 254 * 2 + 2);
}

TEST(Barcode, DesignerDrawsTheSymbolThePagePrints)
{
    LayoutBuilder b;
    report::Band title = b.band(BandKind::Title);
    const MmRect rect{10000, 1000, 70000, 8000};
    // A fixed-text EAN-13, centred in its box, compared between the generated page and the
    // designer's look.
    Element fixed = b.layout.addElement(title, ElementKind::BarCode, rect);
    fixed.setText(QStringLiteral("789123456789"));
    fixed.setProperty("BarCodeType", report::Value::ident("bcEAN_13"));
    fixed.setProperty("AlignBarCode", report::Value::ident("ahCenter"));

    // Filled rectangles (bars) and texts, the bars counted from their first one.
    const auto symbol = [](const std::vector<PageItem> &items, QStringList *texts) {
        std::vector<QRectF> bars;
        for (const PageItem &item : items) {
            if (item.kind == PageItem::Kind::Rectangle && item.hasFill)
                bars.emplace_back(item.rect.left, item.rect.top, item.rect.width,
                                  item.rect.height);
            else if (item.kind == PageItem::Kind::Text && texts)
                *texts << item.text;
        }
        if (!bars.empty()) {
            const QPointF origin = bars.front().topLeft();
            for (QRectF &bar : bars)
                bar.translate(-origin);
        }
        return bars;
    };
    const Page page = generateDocument(b.source()).pages.front();
    const designer::ElementLook look = designer::lookOf(fixed);
    QStringList designTexts;
    const std::vector<QRectF> designed = symbol(look.items, &designTexts);
    ASSERT_FALSE(designed.empty());
    // Once aligned, the bars' positions and sizes must match exactly.
    EXPECT_EQ(symbol(page.items, nullptr), designed);
    // Designer and page both show the value with its check digit.
    ASSERT_TRUE(designTexts.contains(QStringLiteral("7891234567895")));
    EXPECT_NE(findText(page, QStringLiteral("7891234567895")), nullptr);

    // A data-bound bar code shows a sample value of its type, not its field's name.
    Element bound = b.data(title, ElementKind::DBBarCode, QStringLiteral("CODIGO"), rect);
    bound.setProperty("BarCodeType", report::Value::ident("bcInt2of5"));
    bound.setProperty("CalcCheckDigit", report::Value::boolean(false));
    QStringList sampleTexts;
    // The symbol must still have bars, so the sample value encodes as interleaved 2 of 5 without a
    // check digit.
    EXPECT_FALSE(symbol(designer::lookOf(bound).items, &sampleTexts).empty());
    EXPECT_FALSE(sampleTexts.contains(QStringLiteral("CODIGO")));
}

} // namespace
