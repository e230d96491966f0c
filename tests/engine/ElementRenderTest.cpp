// Components turned into page items and painted: text cut at its box unless
// the box follows it (never through its descent), hatched fills, justified
// lines, the same lines at every scale, rich text with its mail-merge fields,
// lines snapped to whole pixels.
#include "engine/ElementRender.h"
#include "EngineFixtures.h"
#include "engine/PagePainter.h"
#include "engine/ReportEngine.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace engine;
using namespace fixtures;
using datasets::FieldType;

namespace {

// Values straight from the components' own texts.
class OwnTexts : public ValueSource
{
public:
    Text text(const Element &e) override { return {e.text()}; }
    QString mergeField(const Element &, const QString &field, const QString &) override
    {
        return field.toUpper();
    }
    std::shared_ptr<const QImage> image(const Element &) override { return nullptr; }
    bool checked(const Element &) override { return false; }
    QString barcodeData(const Element &) override { return {}; }
};

struct Rendered
{
    std::vector<PageItem> items;
    const PageItem *text() const
    {
        for (const PageItem &item : items) {
            if (item.kind == PageItem::Kind::Text)
                return &item;
        }
        return nullptr;
    }
};

Rendered render(const Element &e)
{
    static OwnTexts values;
    static ElementRenderer renderer(&values);
    Rendered r;
    renderer.render(e, report::styleOf(e), e.rect(), r.items);
    return r;
}

// The items painted on white at `dpi`, the page's top left at the image's;
// with a cache, as the designer paints them.
QImage paint(const std::vector<PageItem> &items, int widthUm, int heightUm, double dpi,
             TextCache *cache = nullptr)
{
    const double scale = scaleForDpi(dpi);
    QImage image(int(std::ceil(widthUm * scale)), int(std::ceil(heightUm * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintItems(painter, items, scale, {}, cache);
    return image;
}

bool isInk(QRgb c)
{
    return qGray(c) < 160;
}

// The rightmost inked column between rows top and bottom, or -1.
int rightInk(const QImage &image, int top, int bottom)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            if (isInk(image.pixel(x, y)))
                return x;
        }
    }
    return -1;
}

const QString kLong = QStringLiteral(
    "Pelo presente instrumento particular de confissao de divida eu pagarei a quantia "
    "combinada ate a data do vencimento indicada abaixo, acrescida dos encargos previstos "
    "neste contrato, sem prejuizo das demais condicoes");

struct ClipCase
{
    const char *name;
    ElementKind kind;
    QString text;
    bool autoSize;
    report::HAlign align;
    MmRect box;
    bool clip;       // the text item is cut at the box
    bool inkOutside; // something is painted right of the box
};

TEST(ElementRender, TextIsCutAtItsBoxUnlessTheBoxFollowsIt)
{
    const ClipCase cases[] = {
        {"short label",
         ElementKind::Label,
         QStringLiteral("Vencimento"),
         false,
         report::HAlign::Left,
         {0, 0, 30000, 5000},
         false,
         false},
        {"long label",
         ElementKind::Label,
         kLong,
         false,
         report::HAlign::Left,
         {0, 0, 30000, 5000},
         true,
         false},
        {"long label, right aligned",
         ElementKind::Label,
         kLong,
         false,
         report::HAlign::Right,
         {20000, 0, 30000, 5000},
         true,
         false},
        {"auto-sized label",
         ElementKind::Label,
         kLong,
         true,
         report::HAlign::Left,
         {0, 0, 30000, 5000},
         false,
         true},
        {"memo taller than its box",
         ElementKind::Memo,
         kLong,
         false,
         report::HAlign::Left,
         {0, 0, 30000, 5000},
         true,
         false},
        {"memo that fits",
         ElementKind::Memo,
         QStringLiteral("Obs"),
         false,
         report::HAlign::Left,
         {0, 0, 30000, 5000},
         false,
         false},
    };
    for (const ClipCase &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutBuilder b;
        Element e = b.layout.addElement(b.band(BandKind::Detail), c.kind, c.box);
        e.setText(c.text);
        e.setAutoSize(c.autoSize);
        e.setTextAlignment(c.align);
        const Rendered r = render(e);
        ASSERT_NE(r.text(), nullptr);
        EXPECT_EQ(r.text()->clip, c.clip);
        if (c.autoSize) {
            EXPECT_GT(r.text()->rect.width, c.box.width); // drawn at its real width
            EXPECT_EQ(r.text()->rect.width, r.text()->textWidth);
        } else {
            EXPECT_EQ(r.text()->rect, c.box);
        }
        // Painted: nothing outside the box unless the box follows the text.
        for (double dpi : {96.0, 150.0, 300.0}) {
            SCOPED_TRACE(dpi);
            const QImage image = paint(r.items, 120000, 20000, dpi);
            const double scale = scaleForDpi(dpi);
            const int boxRight = int(std::ceil(c.box.right() * scale));
            const int boxBottom = int(std::ceil(c.box.bottom() * scale));
            EXPECT_EQ(rightInk(image, 0, image.height()) > boxRight, c.inkOutside);
            if (c.kind == ElementKind::Memo) {
                EXPECT_EQ(rightInk(image, boxBottom + 1, image.height()), -1);
            }
        }
    }
}

// "NOME_CLIENTE" cut at its box, by its width (the box as high as the text)
// or by its height (a small text in a box a little lower than its line, as
// boxes are drawn in the designer). Painted at the preview's page-width zooms,
// the PDF's 100 dpi and the designer's 96 (shaped once, as it paints): the
// box's columns look as if nothing were cut, underscore included.
TEST(ElementRender, CutTextKeepsTheFontsFullDescent)
{
    struct Case
    {
        const char *name;
        int points;
        int width;
        int lower; // how much lower than the text the box is
    };
    const Case cases[] = {
        {"cut at its width", 10, 20000, 0},
        {"6 pt in a lower box", 6, 40000, 300},
        {"8 pt in a lower box", 8, 40000, 500},
    };
    const QString text = QStringLiteral("NOME_CLIENTE");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutBuilder b;
        Element e = b.layout.addElement(b.band(BandKind::Detail), ElementKind::Label,
                                        {2000, 2000, c.width, 5000});
        e.setText(text);
        e.setAutoSize(false);
        report::Font font;
        font.size = c.points;
        e.setFont(font);
        OwnTexts values;
        ElementRenderer renderer(&values);
        const MeasuredFont &mf = renderer.font(report::styleOf(e).font);
        MmRect box = e.rect();
        box.height = mf.height() - c.lower;
        e.setRect(box);
        const Rendered r = render(e);
        ASSERT_NE(r.text(), nullptr);
        ASSERT_TRUE(r.text()->clip);
        std::vector<PageItem> uncut = r.items;
        for (PageItem &item : uncut)
            item.clip = false;
        // The underscore's columns, and the baseline.
        const int underscoreLeft = box.left + mf.width(QStringLiteral("NOME"));
        const int underscoreRight = box.left + mf.width(QStringLiteral("NOME_"));
        const int baseline = box.top + mf.ascent();
        for (double dpi : {72.0, 85.0, 96.0, 100.0, 133.0, 150.0}) {
            for (bool cached : {false, true}) {
                SCOPED_TRACE(dpi);
                SCOPED_TRACE(cached ? "shaped once" : "shaped on each paint");
                const double scale = scaleForDpi(dpi);
                TextCache cache, uncutCache;
                const QImage cut = paint(r.items, 60000, 12000, dpi, cached ? &cache : nullptr);
                const QImage whole =
                    paint(uncut, 60000, 12000, dpi, cached ? &uncutCache : nullptr);
                // The underscore is there at all: ink from the baseline's row down.
                bool underscore = false;
                for (int x = int(std::ceil(underscoreLeft * scale));
                     x < int(underscoreRight * scale); ++x) {
                    for (int y = int(baseline * scale); y < whole.height(); ++y)
                        underscore = underscore || qGray(whole.pixel(x, y)) < 230; // faint at 6 px
                }
                ASSERT_TRUE(underscore);
                int differing = 0;
                for (int x = int(std::ceil(box.left * scale)); x < int(box.right() * scale); ++x) {
                    for (int y = 0; y < cut.height(); ++y)
                        differing += cut.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
                }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

// Hatched brushes draw their lines, not a solid fill: inside a shape, ink
// and paper both, in rows, columns or diagonals as the style says.
TEST(ElementRender, HatchedFillsDrawTheirLines)
{
    struct Case
    {
        const char *style;
        QPoint along; // a step that stays on the same line (none for a grid)
    };
    const Case cases[] = {
        {"bsHorizontal", {1, 0}}, {"bsVertical", {0, 1}}, {"bsFDiagonal", {1, 1}},
        {"bsBDiagonal", {-1, 1}}, {"bsCross", {}},        {"bsDiagCross", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        LayoutBuilder b;
        Element shape =
            b.layout.addElement(b.band(BandKind::Detail), ElementKind::Shape, {0, 0, 20000, 20000});
        shape.setProperty("Brush.Style", Value::ident(c.style));
        shape.setProperty("Brush.Color", Value::ident("clBlack"));
        shape.setProperty("Pen.Style", Value::ident("psClear"));
        const Rendered r = render(shape);
        for (double dpi : {96.0, 300.0}) {
            SCOPED_TRACE(dpi);
            const QImage image = paint(r.items, 20000, 20000, dpi);
            // Well inside the shape, away from its edges.
            const QRect inside = image.rect().adjusted(4, 4, -4, -4);
            int ink = 0, total = 0, broken = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    const bool on = qGray(image.pixel(x, y)) < 128;
                    ink += on ? 1 : 0;
                    ++total;
                    const QPoint next = QPoint(x, y) + c.along;
                    if (on && !c.along.isNull() && inside.contains(next))
                        broken += qGray(image.pixel(next)) < 128 ? 0 : 1;
                }
            }
            EXPECT_GT(ink, total / 20);
            EXPECT_LT(ink, total / 2);
            EXPECT_LE(broken, ink / 20); // antialiased diagonal edges aside
        }
    }
}

// A memo of several lines in a 90 mm box, painted at `dpi`: the rightmost
// ink of each line, in pixels at 96 per inch.
std::vector<double> lineEnds(const Element &memo, double dpi, bool cached = false)
{
    const Rendered r = render(memo);
    const PageItem *text = r.text();
    const double scale = scaleForDpi(dpi);
    TextCache cache;
    const QImage image =
        paint(r.items, 100000, memo.rect().bottom() + 1000, dpi, cached ? &cache : nullptr);
    const int lines = int(text->text.count(u'\n')) + 1;
    std::vector<double> ends;
    for (int i = 0; i < lines; ++i) {
        const int top = int((text->rect.top + i * text->format->lineHeight) * scale) + 1;
        const int bottom = int((text->rect.top + (i + 1) * text->format->lineHeight) * scale) - 1;
        ends.push_back(rightInk(image, top, bottom) * 96.0 / dpi);
    }
    return ends;
}

Element longMemo(LayoutBuilder &b, report::HAlign align)
{
    Element memo =
        b.layout.addElement(b.band(BandKind::Detail), ElementKind::Memo, {0, 0, 90000, 30000});
    memo.setText(kLong);
    memo.setTextAlignment(align);
    return memo;
}

TEST(ElementRender, JustifiedLinesReachBothEdgesButTheLastOne)
{
    LayoutBuilder b;
    const Element justified = longMemo(b, report::HAlign::Justify);
    const Element left = longMemo(b, report::HAlign::Left);
    const double boxRight = 90000 * 96.0 / 25400;
    for (double dpi : {96.0, 200.0}) {
        SCOPED_TRACE(dpi);
        const std::vector<double> spread = lineEnds(justified, dpi);
        const std::vector<double> ragged = lineEnds(left, dpi);
        ASSERT_GE(spread.size(), 3u);
        ASSERT_EQ(spread.size(), ragged.size());
        for (std::size_t i = 0; i + 1 < spread.size(); ++i)
            EXPECT_NEAR(spread[i], boxRight, 3) << "line " << i; // less the last letter's bearing
        EXPECT_LT(spread.back(), boxRight - 20);
        // Left aligned, at least one line ends visibly short of the edge.
        EXPECT_LT(*std::min_element(ragged.begin(), ragged.end() - 1), boxRight - 3);
    }
    // The words stay those of the left-aligned lines.
    QString spreadText = render(justified).text()->text;
    spreadText.replace(QLatin1String(" \n"), QLatin1String("\n"));
    EXPECT_EQ(spreadText, render(left).text()->text);
}

TEST(ElementRender, LinesEndAtTheSamePlaceAtEveryScale)
{
    LayoutBuilder b;
    for (const report::HAlign align : {report::HAlign::Left, report::HAlign::Right}) {
        SCOPED_TRACE(int(align));
        const Element memo = longMemo(b, align);
        const std::vector<double> base = lineEnds(memo, 96.0);
        for (double dpi : {72.0, 96.0, 120.0, 144.0, 192.0, 300.0, 600.0}) {
            for (bool cached : {false, true}) {
                SCOPED_TRACE(dpi);
                SCOPED_TRACE(cached ? "shaped once" : "shaped on each paint");
                const std::vector<double> ends = lineEnds(memo, dpi, cached);
                ASSERT_EQ(ends.size(), base.size());
                // Within the ink's pixel steps; hinted widths drift by several pixels.
                for (std::size_t i = 0; i < ends.size(); ++i)
                    EXPECT_NEAR(ends[i], base[i], 2.0) << "line " << i;
            }
        }
    }
}

TEST(ElementRender, BordersAreWholePixelsOfTheirColour)
{
    LayoutBuilder b;
    Element label = b.label(b.band(BandKind::Detail), QString(), {2000, 2000, 30000, 10000});
    label.setBorder(
        {true, true, true, true, true, report::TColor::fromRgb(0xFF0000), "psSolid", 1.0});
    const Rendered r = render(label);
    for (double dpi : {96.0, 110.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const QImage image = paint(r.items, 40000, 15000, dpi);
        // Down a column through the top border: only pure red or white.
        const int x = image.width() / 2;
        int red = 0;
        for (int y = 0; y < image.height() / 2; ++y) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(255, 0, 0))
                ++red;
            else
                EXPECT_EQ(c, qRgb(255, 255, 255)) << "row " << y;
        }
        EXPECT_EQ(red, std::max(1, int(std::lround(pointsToUm(1.0) * scaleForDpi(dpi)))));
    }
}

TEST(ElementRender, RichTextFillsItsMailMergeFieldsFromTheRecord)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    // No pipeline of its own: the fields come from the report's.
    Element rich =
        b.layout.addElement(b.band(BandKind::Detail), ElementKind::RichText, {0, 0, 80000, 8000});
    rich.setText(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\b\\fs20 Obs\\b0 : <dbtext>OBS</dbtext> em "
        "<dbtext displayformat='dd/mm/yyyy'>WHEN</dbtext>\\par\r\n}\r\n"));
    report::setProperty(*rich.object(), "MailMerge", report::Value::boolean(true));
    b.setData(QStringLiteral("plItems"),
              table({{"OBS", FieldType::String}, {"WHEN", FieldType::Date}},
                    {{QStringLiteral("entregue"), QDate(2024, 3, 5)},
                     {QStringLiteral("pendente"), QDate(2024, 12, 31)}}));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(textsTopDown(doc.pages[0]),
              (QStringList{"Obs: entregue em 05/03/2024", "Obs: pendente em 31/12/2024"}));
    // The rich text paints: bold "Obs" and the value in the first line.
    const QImage image = paint(doc.pages[0].items, kPaper, 20000, 150);
    EXPECT_GT(rightInk(image, 0, image.height()), int(20000 * scaleForDpi(150)));
}

} // namespace
