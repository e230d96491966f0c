// Page generation from small layouts with sample records: band order, page
// breaks and numbers, stretching memos, groups and totals, images from
// blobs, sub-reports, columns and what the engine says it leaves out.
#include "EngineFixtures.h"
#include "engine/PagePainter.h"
#include "engine/ReportEngine.h"

#include "component/Data.h"
#include "component/Forms.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace engine;
using namespace fixtures;
using datasets::FieldType;

namespace {

// Builds a CAT, NAME, VALUE table. Record i gets category(i), "item i+1" and i+1, so with i = 0 it
// gets "item 1" and 1.0.
datasets::DataSet namesAndCategories(int count, const std::function<QString(int)> &category)
{
    datasets::DataSet data = table(
        {{"CAT", FieldType::String}, {"NAME", FieldType::String}, {"VALUE", FieldType::Float}});
    for (int i = 0; i < count; ++i)
        data.appendRecord({category(i), QStringLiteral("item %1").arg(i + 1), double(i + 1)});
    return data;
}

// Keeps the pages generatePages streams so they can be compared with generateDocument's.
class CollectingSink : public PageSink
{
public:
    void addPage(Page &&page) override { pages.push_back(std::move(page)); }
    std::vector<Page> pages;
};

// Three records, two in category A and one in B, make two group runs. Each run must print its
// header, its details and its footer between the title and the summary.
TEST(PageLayout, BandsPrintInReportOrder)
{
    LayoutBuilder b;
    b.layout.pageSetup().setPaperDimensions(210000, 297000);
    b.drivenBy(QStringLiteral("plItems"));
    b.label(b.band(BandKind::Header), QStringLiteral("CABECALHO"));
    b.label(b.band(BandKind::Title), QStringLiteral("TITULO"));
    const report::Group g = b.group(QStringLiteral("CAT"));
    b.data(g.header(), ElementKind::DBText, QStringLiteral("CAT"));
    b.label(g.footer(), QStringLiteral("FIM DO GRUPO"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    b.label(b.band(BandKind::Summary), QStringLiteral("RESUMO"));
    b.label(b.band(BandKind::Footer), QStringLiteral("RODAPE"));
    b.setData(QStringLiteral("plItems"), namesAndCategories(3, [](int i) {
                  return i < 2 ? QStringLiteral("A") : QStringLiteral("B");
              }));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(textsTopDown(doc.pages[0]),
              (QStringList{"CABECALHO", "TITULO", "A", "item 1", "item 2", "FIM DO GRUPO", "B",
                           "item 3", "FIM DO GRUPO", "RESUMO", "RODAPE"}));
    // The page header starts at the top margin, the footer ends at the bottom one.
    EXPECT_EQ(findText(doc.pages[0], QStringLiteral("CABECALHO"))->rect.top, kMargin);
    // The footer band is 10 mm tall, so its top is 10 mm above the bottom margin of the 297 mm
    // sheet.
    EXPECT_EQ(findText(doc.pages[0], QStringLiteral("RODAPE"))->rect.top, 297000 - kMargin - 10000);
    // The notices are printed only if the check fails.
    EXPECT_TRUE(doc.notices.isEmpty()) << doc.notices.join(u'\n').toStdString();
}

TEST(PageLayout, DetailsBreakOntoNewPagesWithTheirNumbers)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.systemVariable(b.band(BandKind::Header), "vtPageSetDesc");
    b.label(b.band(BandKind::Title), QStringLiteral("TITULO"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    b.systemVariable(b.band(BandKind::Footer), "vtPageNo");
    const int records = 20;
    b.setData(QStringLiteral("plItems"),
              namesAndCategories(records, [](int) { return QString(); }));

    // 90 mm less a 10 mm header and a 10 mm footer leave room for 7 details
    // of 10 mm; the title takes one of them on the first page.
    const int perPage = (kPaper - 2 * kMargin - 2 * 10000) / 10000;
    // With 7 per page, as the comment above works out, the first page holds 6. The remaining 14
    // give two pages of 7, so expected is {6, 7, 7}.
    std::vector<int> expected{perPage - 1};
    for (int left = records - (perPage - 1); left > 0; left -= perPage)
        expected.push_back(std::min(left, perPage));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), expected.size());
    // Record numbers run on across pages, so a skipped or repeated detail breaks the order check.
    int next = 1;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const Page &page = doc.pages[p];
        const QString n = QString::number(p + 1);
        EXPECT_EQ(page.pageNo, int(p) + 1);
        // The page-set description reads "Página n de total", with the total taken from the
        // finished document.
        EXPECT_TRUE(findText(page, QStringLiteral("Página %1 de %2").arg(n).arg(doc.pages.size())))
            << "page " << n.toStdString() << ": " << page.texts().join(u'|').toStdString();
        // vtPageNo prints the bare number in the footer.
        ASSERT_TRUE(findText(page, n));
        EXPECT_EQ(findText(page, n)->rect.top, kPaper - kMargin - 10000);
        int details = 0;
        for (const QString &t : textsTopDown(page)) {
            // Only detail texts count; header, title and footer texts are skipped.
            if (!t.startsWith(QLatin1String("item ")))
                continue;
            EXPECT_EQ(t, QStringLiteral("item %1").arg(next++));
            ++details;
        }
        EXPECT_EQ(details, expected[p]) << "page " << n.toStdString();
    }
    // After the loop every one of the 20 records must have been printed exactly once.
    EXPECT_EQ(next, records + 1);

    // Streamed pages, laid out twice for the count, read the same.
    CollectingSink sink;
    // generatePages lays out twice, as noted above, and its page count must match the document's.
    const GenerateResult result = generatePages(b.source(), sink);
    EXPECT_EQ(result.pageCount, int(doc.pages.size()));
    ASSERT_EQ(sink.pages.size(), doc.pages.size());
    for (std::size_t p = 0; p < doc.pages.size(); ++p)
        EXPECT_EQ(sink.pages[p].texts(), doc.pages[p].texts());
}

class StretchTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(StretchTest, MemoGrowsItsDynamicBandAndShiftsWhatIsBelow)
{
    const bool dynamic = GetParam();
    LayoutBuilder b;
    b.layout.pageSetup().setPaperDimensions(210000, 297000);
    b.drivenBy(QStringLiteral("plItems"));
    report::Band detail = b.band(BandKind::Detail);
    // Only the dynamic run lets the band take the memo's grown height; the static run keeps its
    // design height.
    if (dynamic)
        detail.setProperty("PrintHeight", Value::ident("phDynamic"));
    // The memo sits 1 mm into the band, 30 mm wide and 5 mm tall as designed.
    Element memo =
        b.data(detail, ElementKind::DBMemo, QStringLiteral("NOTE"), {0, 1000, 30000, 5000});
    memo.setStretch(true);
    // The label starts at 7 mm, 1 mm under the memo's design bottom, and follows the memo's
    // growth.
    Element below = b.label(detail, QStringLiteral("ABAIXO"), {0, 7000, 30000, 2000});
    below.setProperty("ShiftRelativeTo", Value::ident(memo.object()->name));
    datasets::DataSet data = table({{"NOTE", FieldType::Memo}});
    // Sixty words cannot fit in 5 mm at 30 mm wide, so the memo must wrap onto more than three
    // lines.
    const QString longText = QStringLiteral("palavra ").repeated(60).trimmed();
    data.appendRecord({longText});
    data.appendRecord({QStringLiteral("curto")});
    b.setData(QStringLiteral("plItems"), std::move(data));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page &page = doc.pages[0];
    const PageItem *first = nullptr;
    std::vector<const PageItem *> labels;
    // One ABAIXO label prints per record, so two are expected. Only the first record's memo text
    // starts with "palavra".
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Text && item.text.startsWith(QLatin1String("palavra")))
            first = &item;
        if (item.kind == PageItem::Kind::Text && item.text == QLatin1String("ABAIXO"))
            labels.push_back(&item);
    }
    ASSERT_TRUE(first);
    ASSERT_EQ(labels.size(), 2u);
    const int detailTop = kMargin + 10000; // under the page header
    EXPECT_EQ(first->rect.top, detailTop + 1000);
    // Wrapping puts newlines into the item text, so line count is newlines plus one.
    const int lines = int(first->text.count(u'\n')) + 1;
    EXPECT_GT(lines, 3);
    // Every word is still there, in order.
    EXPECT_EQ(QString(first->text).replace(u'\n', u' '), longText);
    const PageItem *second = findText(page, QStringLiteral("curto"));
    ASSERT_TRUE(second);
    if (dynamic) {
        // The growth is the height beyond the memo's 5 mm design height.
        const int growth = first->rect.height - 5000;
        EXPECT_EQ(first->rect.height, lines * first->format->lineHeight);
        EXPECT_FALSE(first->clip);
        EXPECT_EQ(labels[0]->rect.top, detailTop + 7000 + growth);
        // The band ends under the shifted label; the next record follows.
        EXPECT_EQ(second->rect.top, detailTop + 9000 + growth + 1000);
        // The second label sits 7 mm into its band with no extra shift, because "curto" needs no
        // growth.
        EXPECT_EQ(labels[1]->rect.top, detailTop + 9000 + growth + 7000);
    } else {
        // A static band keeps its height and cuts the text.
        EXPECT_TRUE(first->clip);
        // The label moves by whatever height beyond 5 mm the memo item was given, but the band
        // stays 10 mm, so the next record starts 10 mm down.
        EXPECT_EQ(labels[0]->rect.top, detailTop + 7000 + (first->rect.height - 5000));
        EXPECT_EQ(second->rect.top, detailTop + 10000 + 1000);
    }
}

// Test names get a Dynamic or Static suffix from the parameter.
INSTANTIATE_TEST_SUITE_P(Bands, StretchTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Dynamic" : "Static"; });

TEST(PageLayout, MemoTallerThanAPageGoesOnOverTheNextPages)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    report::Band detail = b.band(BandKind::Detail);
    detail.setProperty("PrintHeight", Value::ident("phDynamic"));
    // The memo is 80 mm wide at the band's top, and one record carries all sixty lines.
    b.data(detail, ElementKind::DBMemo, QStringLiteral("NOTE"), {0, 0, 80000, 5000})
        .setStretch(true);
    b.label(b.band(BandKind::Footer), QStringLiteral("RODAPE"));
    QStringList lines;
    // The lines are joined with newlines, so each one stays one line unless it is cut across
    // pages.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("linha %1").arg(i);
    b.setData(QStringLiteral("plItems"), table({{"NOTE", FieldType::Memo}}, {{lines.join(u'\n')}}));

    const Document doc = generateDocument(b.source());
    ASSERT_GT(doc.pages.size(), 1u);
    QStringList printed;
    for (const Page &page : doc.pages) {
        // The page footer must print on every page the memo runs onto.
        EXPECT_TRUE(findText(page, QStringLiteral("RODAPE")));
        for (const PageItem &item : page.items) {
            if (item.kind != PageItem::Kind::Text || !item.text.startsWith(QLatin1String("linha")))
                continue;
            // Nothing runs into the page footer.
            EXPECT_LE(item.rect.top + int(item.text.count(u'\n') + 1) * item.format->lineHeight,
                      kPaper - kMargin - 10000);
            // Lines are gathered from all pages; comparing them with the source shows none was
            // lost, repeated or reordered at a cut.
            printed << item.text.split(u'\n');
        }
    }
    EXPECT_EQ(printed, lines);
}

TEST(PageLayout, GroupFootersTotalTheirRecords)
{
    LayoutBuilder b;
    b.layout.pageSetup().setPaperDimensions(210000, 297000);
    b.drivenBy(QStringLiteral("plItems"));
    const report::Group g = b.group(QStringLiteral("CAT"));
    b.data(g.header(), ElementKind::DBText, QStringLiteral("CAT"));
    // Adds a DBCalc on VALUE, 30 mm wide at `left`. With resetWithGroup it is tied to the group,
    // so it starts again for each CAT; summary totals cover all records.
    auto total = [&](const report::Band &band, const char *type, bool resetWithGroup, int left) {
        Element e =
            b.data(band, ElementKind::DBCalc, QStringLiteral("VALUE"), {left, 0, 30000, 5000});
        e.setProperty("DBCalcType", Value::ident(type));
        // The expected strings use "." for thousands and "," for decimals.
        e.setDisplayFormat(QStringLiteral("#,0.00"));
        if (resetWithGroup)
            e.setProperty("ResetGroup", Value::ident(g.object()->name));
    };
    total(g.footer(), "dcSum", true, 0);
    total(g.footer(), "dcCount", true, 40000);
    total(g.footer(), "dcMax", true, 80000);
    total(b.band(BandKind::Summary), "dcSum", false, 0);
    total(b.band(BandKind::Summary), "dcAverage", false, 40000);
    // Worked totals: A sums 10 + 1020.5 = 1030.5 with count 2 and max 1020.5. B gives 5, 1 and 5.
    // The summary sums 1035.5 and averages 1035.5 / 3 = 345.166…, shown as 345,17.
    datasets::DataSet data = table({{"CAT", FieldType::String}, {"VALUE", FieldType::Float}},
                                   {{"A", 10.0}, {"A", 1020.5}, {"B", 5.0}});
    b.setData(QStringLiteral("plItems"), std::move(data));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(textsTopDown(doc.pages[0]),
              (QStringList{"A", "1.030,50", "2,00", "1.020,50", "B", "5,00", "1,00", "5,00",
                           "1.035,50", "345,17"}));
}

TEST(PageLayout, GroupOnNewPagesRestartsPageNumbersAndRepeatsItsHeader)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    report::Group g = b.group(QStringLiteral("CAT"));
    // NewPage plus ResetPageNo makes each category its own page set, numbered from 1.
    g.setProperty("NewPage", Value::boolean(true));
    g.setProperty("ResetPageNo", Value::boolean(true));
    b.data(g.header(), ElementKind::DBText, QStringLiteral("CAT"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    b.systemVariable(b.band(BandKind::Footer), "vtPageSetDesc");
    // A: 10 records (6 fit under the header and the group header), B: 3.
    b.setData(QStringLiteral("plItems"), namesAndCategories(13, [](int i) {
                  return i < 10 ? QStringLiteral("A") : QStringLiteral("B");
              }));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 3u);
    // A's two pages form one set and B's page forms a set of one.
    const QStringList footers{"Página 1 de 2", "Página 2 de 2", "Página 1 de 1"};
    const QStringList groups{"A", "A", "B"};
    for (std::size_t p = 0; p < 3; ++p) {
        const QStringList texts = textsTopDown(doc.pages[p]);
        // Page 2 must also begin with "A", because the group header prints again there.
        EXPECT_EQ(texts.first(), groups[qsizetype(p)]) << "page " << p + 1;
        EXPECT_EQ(texts.last(), footers[qsizetype(p)]) << "page " << p + 1;
        // The header prints exactly once per page, never once per record.
        EXPECT_EQ(texts.count(groups[qsizetype(p)]), 1) << "page " << p + 1;
    }
    // Six A details fit on page 1, so items 7 to 10 are on page 2; item 10 is checked.
    EXPECT_TRUE(findText(doc.pages[1], QStringLiteral("item 10")));
    EXPECT_TRUE(findText(doc.pages[2], QStringLiteral("item 11")));
}

TEST(PageLayout, LogoIsDrawnFromItsBlobOnEveryPage)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    report::Band header = b.band(BandKind::Header);
    // An image bound to LOGO of the plLogo pipeline, placed 1 mm into the header, 20 by 8 mm.
    Element logo = b.data(header, ElementKind::DBImage, QStringLiteral("LOGO"),
                          {1000, 1000, 20000, 8000}, QStringLiteral("plLogo"));
    logo.setProperty("MaintainAspectRatio", Value::boolean(false));
    // A picture stored in the template itself, beside it.
    Element picture = b.layout.addElement(header, ElementKind::Image, {30000, 1000, 20000, 8000});
    // A 30 by 12 blue PNG stored in the layout, placed 30 to 50 mm across the header.
    picture.setPicture(report::Picture::fromFile(pngBytes(30, 12, Qt::blue)));
    picture.setProperty("MaintainAspectRatio", Value::boolean(false));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    // Twelve details take two pages, so the header with both images prints twice.
    b.setData(QStringLiteral("plItems"), namesAndCategories(12, [](int) { return QString(); }));
    // One record holds a 40 by 20 red PNG as a graphic blob.
    b.setData(QStringLiteral("plLogo"),
              table({{"LOGO", FieldType::Graphic}}, {{graphicBlob(pngBytes(40, 20, Qt::red))}}));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 2u);
    for (const Page &page : doc.pages) {
        std::vector<const PageItem *> images;
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Image)
                images.push_back(&item);
        }
        ASSERT_EQ(images.size(), 2u);
        // The item keeps the decoded image at its own pixel size; the rect gives the printed size.
        EXPECT_EQ(images[0]->image->size(), QSize(40, 20));
        // Element offsets are inside the band, so the page rect adds the margin.
        EXPECT_EQ(images[0]->rect, (UmRect{kMargin + 1000, kMargin + 1000, 20000, 8000}));

        // Painted at 100 dpi: the logo is red, the picture blue, the rest white.
        QImage image(int(kPaper * 100 / 25400), int(kPaper * 100 / 25400), QImage::Format_RGB32);
        image.fill(Qt::white);
        // 3937 dots per metre is 100 dots per inch, matching the scale used below.
        image.setDotsPerMeterX(3937);
        image.setDotsPerMeterY(3937);
        {
            QPainter p(&image);
            paintPage(p, page, scaleForDpi(100));
        }
        // Maps a layout position to the pixel painted there.
        auto at = [&](int x, int y) {
            return image.pixelColor(int(x * 100 / 25400.0), int(y * 100 / 25400.0));
        };
        // 11 mm lies inside the logo's 1 to 21 mm span and 40 mm lies inside the picture's 30 to
        // 50 mm span. 25 mm lies in the gap between them.
        EXPECT_EQ(at(kMargin + 11000, kMargin + 5000), QColor(Qt::red));
        EXPECT_EQ(at(kMargin + 40000, kMargin + 5000), QColor(Qt::blue));
        EXPECT_EQ(at(kMargin + 25000, kMargin + 5000), QColor(Qt::white));
    }
    // One decoded picture serves every page.
    EXPECT_EQ(doc.pages[0].items[0].image.get(), doc.pages[1].items[0].image.get());
}

TEST(PageLayout, SubReportPrintsItsRecordsInsideItsBand)
{
    LayoutBuilder b;
    b.layout.pageSetup().setPaperDimensions(210000, 297000);
    report::Band detail = b.band(BandKind::Detail);
    b.label(detail, QStringLiteral("ANTES"), {0, 0, 40000, 5000});
    Element sub = b.layout.addElement(detail, ElementKind::SubReport, {0, 5000, 100000, 5000});
    // The child report, driven by plSub, gets 6 mm title, detail and summary bands.
    sub.object()->appendChild(
        report::readText("object ppChildReport1: TppChildReport\n"
                         "  DataPipeline = plSub\n"
                         "  object ppTitleBand9: TppTitleBand\n    mmHeight = 6000\n  end\n"
                         "  object ppDetailBand9: TppDetailBand\n    mmHeight = 6000\n  end\n"
                         "  object ppSummaryBand9: TppSummaryBand\n    mmHeight = 6000\n  end\n"
                         "end\n"));
    const report::Object *child = sub.childReport();
    ASSERT_TRUE(child);
    auto childBand = [&](const char *cls) {
        // The child pointer is const, so it is cast to get a band that labels can be added to.
        return report::Band(const_cast<report::Object *>(child)->findChild(cls));
    };
    b.label(childBand("TppTitleBand"), QStringLiteral("TITULO SUB"));
    b.data(childBand("TppDetailBand"), ElementKind::DBText, QStringLiteral("NAME"),
           {0, 0, 40000, 5000}, QStringLiteral("plSub"));
    b.label(childBand("TppSummaryBand"), QStringLiteral("RESUMO SUB"));
    // DEPOIS shares ANTES's top at 50 mm across, so it comes before the child's bands in top-down
    // order.
    b.label(detail, QStringLiteral("DEPOIS"), {50000, 0, 40000, 5000});
    b.label(b.band(BandKind::Summary), QStringLiteral("RESUMO"));
    // Only plSub has records. The main report drives no pipeline, so its detail band prints once.
    b.setData(QStringLiteral("plSub"), namesAndCategories(3, [](int) { return QString(); }));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(textsTopDown(doc.pages[0]),
              (QStringList{"ANTES", "DEPOIS", "TITULO SUB", "item 1", "item 2", "item 3",
                           "RESUMO SUB", "RESUMO"}));
    // The child's bands stack from the sub-report's top; the report's summary
    // comes after the stretched detail band.
    const int subTop = kMargin + 10000 + 5000;
    // The title comes first, then 3 details, then the child summary, each 6 mm. So item 3 is at
    // subTop + 3 × 6 mm and the report summary is at subTop + 5 × 6 mm.
    EXPECT_EQ(findText(doc.pages[0], QStringLiteral("TITULO SUB"))->rect.top, subTop);
    EXPECT_EQ(findText(doc.pages[0], QStringLiteral("item 3"))->rect.top, subTop + 3 * 6000);
    EXPECT_EQ(findText(doc.pages[0], QStringLiteral("RESUMO"))->rect.top, subTop + 5 * 6000);
}

struct ColumnCase
{
    const char *traversal;
    // Column (0 or 1) and row of records 1 to 4.
    int column[4];
    int row[4];
};

class ColumnTest : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(ColumnTest, DetailsFillTheColumnsInTraversalOrder)
{
    const ColumnCase &c = GetParam();
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    // Two 45 mm columns; the element's 1 mm left offset is added within each column.
    b.layout.pageSetup().setColumns(2);
    report::setProperty(b.layout.root(), "mmColumnWidth", Value::integer(45000));
    report::Band detail = b.band(BandKind::Detail);
    // Detail bands are 35 mm, so two rows fit in each column and all four records fit on one page.
    detail.setHeight(35000);
    detail.setProperty("ColumnTraversal", Value::ident(c.traversal));
    b.data(detail, ElementKind::DBText, QStringLiteral("NAME"), {1000, 0, 30000, 5000});
    b.setData(QStringLiteral("plItems"), namesAndCategories(4, [](int) { return QString(); }));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        const PageItem *item = findText(doc.pages[0], QStringLiteral("item %1").arg(i + 1));
        ASSERT_TRUE(item) << i + 1;
        EXPECT_EQ(item->rect.left, kMargin + c.column[i] * 45000 + 1000) << "item " << i + 1;
        EXPECT_EQ(item->rect.top, kMargin + 10000 + c.row[i] * 35000) << "item " << i + 1;
    }
}

// Top-to-bottom fills column 0's two rows first. Left-to-right fills both columns of row 0 first.
INSTANTIATE_TEST_SUITE_P(Traversals, ColumnTest,
                         ::testing::Values(ColumnCase{"ctTopToBottom", {0, 0, 1, 1}, {0, 1, 0, 1}},
                                           ColumnCase{
                                               "ctLeftToRight", {0, 1, 0, 1}, {0, 0, 1, 1}}));

TEST(PageLayout, EmptyPipelinePrintsTheFrameWithoutDetails)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.label(b.band(BandKind::Title), QStringLiteral("TITULO"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    b.label(b.band(BandKind::Detail), QStringLiteral("LINHA"), {50000, 0, 30000, 5000});
    b.label(b.band(BandKind::Summary), QStringLiteral("RESUMO"));
    // With zero records no detail prints, while the title and summary still do.
    b.setData(QStringLiteral("plItems"), namesAndCategories(0, [](int) { return QString(); }));
    Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(textsTopDown(doc.pages[0]), (QStringList{"TITULO", "RESUMO"}));

    // Without any pipeline the detail band prints once.
    LayoutBuilder unbound;
    unbound.label(unbound.band(BandKind::Detail), QStringLiteral("LINHA"));
    doc = generateDocument(unbound.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{"LINHA"});
}

TEST(PageLayout, SystemVariablesShowThePrintDateAndTheDocument)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"vtDate", "05/03/2024"},
        {"vtTime", "14:07:09"},
        {"vtDateTime", "05/03/2024 14:07:09"},
        {"vtPrintDateTime", "05/03/2024 14:07:09"},
        {"vtDocumentName", "Vendas do mês"},
        {"vtPageNoDesc", "Página 1"},
        {"vtPageSet", "1 de 1"},
        {"vtPageCount", "1"},
    };
    LayoutBuilder b;
    report::setProperty(b.layout.root(), "PrinterSetup.DocumentName",
                        Value::string("Vendas do mês"));
    // Each variable gets its own 5 mm row in the title, and the title is then made 40 mm tall to
    // hold all eight.
    int top = 0;
    for (const auto &[type, expected] : cases) {
        b.systemVariable(b.band(BandKind::Title), type, {0, top, 60000, 5000});
        top += 5000;
    }
    b.band(BandKind::Title).setHeight(top);
    Element formatted = b.systemVariable(b.band(BandKind::Summary), "vtPrintDateTime");
    // Quoted parts print as literal text; mmmm is the month's name and nn the minutes.
    formatted.setDisplayFormat(QStringLiteral("dd \"de\" mmmm \"às\" hh:nn"));
    GenerateOptions options;
    // A fixed print time makes every date and time text predictable.
    options.printDateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    const Document doc = generateDocument(b.source(), options);
    ASSERT_EQ(doc.pages.size(), 1u);
    QStringList expected;
    for (const auto &c : cases)
        expected << c.second;
    expected << QStringLiteral("05 de março às 14:07");
    EXPECT_EQ(textsTopDown(doc.pages[0]), expected);
}

TEST(PageLayout, NoticesSayOnceWhatThePreviewDoesNotRun)
{
    LayoutBuilder plain;
    plain.label(plain.band(BandKind::Detail), QStringLiteral("x"));
    // A layout with only a label and no code or unknown components gets no notices.
    EXPECT_TRUE(generateDocument(plain.source()).notices.isEmpty());

    LayoutBuilder b;
    report::Object &root = b.layout.root();
    b.layout.insertObject(&root, root.childCount(), report::readText(kLabelCodeModule));
    // The module defines no method of this name, so the event handler cannot run and a notice
    // reports it.
    b.band(BandKind::Detail).setProperty("BeforePrint", Value::ident("ppDetailBand1BeforePrint"));
    report::Object *detail = b.band(BandKind::Detail).object();
    // Two components of the same unknown class still give only one notice, as the count below
    // checks.
    detail->appendChild(report::readText("object myCheck1: TmyCheckBox\n  mmLeft = 0\nend\n"));
    detail->appendChild(report::readText("object myCheck2: TmyCheckBox\n  mmLeft = 0\nend\n"));
    ASSERT_EQ(b.label(b.band(BandKind::Detail), QStringLiteral("ainda impresso")).userName(),
              QStringLiteral("Label1"));
    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    // The template's own code runs; the method of the program that owned it cannot.
    EXPECT_TRUE(findText(doc.pages[0], QStringLiteral("ainda impresso (calculado)")));
    // Exactly two notices: one for the event handler and one for the component class.
    ASSERT_EQ(doc.notices.size(), 2) << doc.notices.join(u'\n').toStdString();
    EXPECT_TRUE(doc.notices[0].contains(QStringLiteral("BeforePrint = ppDetailBand1BeforePrint")))
        << doc.notices[0].toStdString();
    EXPECT_TRUE(doc.notices[1].endsWith(QLatin1String(": TmyCheckBox.")));
}

TEST(ReportSource, CapturesTheBoundPipelinesAndMakesUpSampleRecords)
{
    TForm form(nullptr);
    form.setName(QStringLiteral("frmEngineTest"));
    auto *dataSet = new TClientDataSet(&form);
    // Two A records for plItems, read through a data source by pipeline name.
    dataSet->data() = namesAndCategories(2, [](int) { return QStringLiteral("A"); });
    auto *dataSource = new TDataSource(&form);
    dataSource->setDataSet(dataSet);
    auto *pipeline = new TppDBPipeline(&form);
    pipeline->setName(QStringLiteral("plItems"));
    pipeline->setDataSource(dataSource);
    auto *empty = new TClientDataSet(&form);
    // A pipeline with fields but no records, used below to show made-up sample records.
    empty->data() = table({{"CODE", FieldType::Integer}, {"WHEN", FieldType::Date}});
    auto *emptySource = new TDataSource(&form);
    emptySource->setDataSet(empty);
    auto *emptyPipeline = new TppDBPipeline(&form);
    emptyPipeline->setName(QStringLiteral("plEmpty"));
    emptyPipeline->setDataSource(emptySource);

    LayoutBuilder b;
    b.layout.pageSetup().setPaperDimensions(210000, 297000);
    b.drivenBy(QStringLiteral("plItems"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    b.data(b.band(BandKind::Summary), ElementKind::DBText, QStringLiteral("CODE"),
           {0, 0, 40000, 5000}, QStringLiteral("plEmpty"));
    auto *report = new TppReport(&form);
    // The report gets a clone of the layout, so its use here leaves the builder's layout
    // untouched.
    report->setLayout(b.layout.clone());

    const ReportSource source = ReportSource::capture(*report);
    // The copy no longer depends on the components.
    delete report;
    // The records are emptied after capture, yet both items still print from the captured copy.
    dataSet->data().emptyDataSet();
    Document doc = generateDocument(source);
    ASSERT_EQ(doc.pages.size(), 1u);
    // The summary's CODE field shows nothing, because plEmpty has no record.
    EXPECT_EQ(textsTopDown(doc.pages[0]), (QStringList{"item 1", "item 2"}));

    doc = generateDocument(source.withSampleRecords(3));
    // The pipeline with records keeps them; the empty one shows made-up ones.
    EXPECT_EQ(textsTopDown(doc.pages[0]), (QStringList{"item 1", "item 2", "1"}));
}

} // namespace
