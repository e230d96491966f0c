// Report semantics on small layouts: groups and sub-reports kept together,
// group footers hidden after one detail, section and fixed sub-reports, the
// page style, column headers and footers, the outline; and the corpus
// templates that use them.
#include "EngineFixtures.h"
#include "platform/Error.h"
#include "engine/ReportEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <optional>
#include "TestFiles.h"

using namespace engine;
using namespace fixtures;
using datasets::FieldType;

namespace {

// Records with a category per run: `sizes` gives how many records each
// category ("A", "B", ...) has.
datasets::DataSet categories(std::initializer_list<int> sizes)
{
    // Each size in turn gets the next letter, and the names run on across categories:
    // categories({3, 2}) gives A item 1..3, then B item 4..5.
    datasets::DataSet data = table({{"CAT", FieldType::String}, {"NAME", FieldType::String}});
    int n = 0;
    char cat = 'A';
    for (int size : sizes) {
        for (int i = 0; i < size; ++i)
            data.appendRecord({QString(QLatin1Char(cat)), QStringLiteral("item %1").arg(++n)});
        // The letter advances even for a size of zero, so categories({1, 0, 1}) yields categories
        // A and C with no B.
        ++cat;
    }
    return data;
}

// Records "item 1".."item n" for a sub-report's pipeline.
datasets::DataSet items(int n)
{
    // One string field, so the child detail band's NAME field has a source; n = 0 gives an empty
    // table.
    datasets::DataSet data = table({{"NAME", FieldType::String}});
    for (int i = 1; i <= n; ++i)
        data.appendRecord({QStringLiteral("item %1").arg(i)});
    return data;
}

// The index of the first page that shows `text`, or -1.
int pageOf(const Document &doc, const QString &text)
{
    // Pages are scanned in order, so a text that repeats reports only its earliest page index,
    // which is zero-based.
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        if (findText(doc.pages[p], text))
            return int(p);
    }
    return -1;
}

// Counts whole-text matches across all pages, since QStringList::count compares each element for
// equality rather than searching substrings; the tests use it to prove nothing printed twice or
// got lost at a break.
int occurrences(const Document &doc, const QString &text)
{
    int n = 0;
    for (const Page &page : doc.pages)
        n += int(page.texts().count(text));
    return n;
}

// A sub-report in `band` whose child report prints "item n" per record of
// plSub in 6 mm detail bands.
Element subReport(LayoutBuilder &b, const report::Band &band, UmRect r,
                  const QByteArray &childBands = {})
{
    // The child report text is built with childBands ahead of the fixed detail band, so callers
    // can put printer setup properties and extra bands there; the detail band is 6000 units, which
    // the comments read as 6 mm.
    Element sub = b.layout.addElement(band, ElementKind::SubReport, r);
    sub.object()->appendChild(report::readText(
        "object ppChildReport1: TppChildReport\n"
        "  DataPipeline = plSub\n" +
        childBands + "  object ppDetailBand9: TppDetailBand\n    mmHeight = 6000\n  end\nend\n"));
    // The child is fetched after appendChild so the DBText lands in the child's own detail band,
    // reading NAME from plSub in a 40 x 5 mm box.
    report::Object *child = sub.childReport();
    b.data(report::Band(child->findChild("TppDetailBand")), ElementKind::DBText,
           QStringLiteral("NAME"), {0, 0, 40000, 5000}, QStringLiteral("plSub"));
    return sub;
}

// -- KeepTogether

struct KeepGroupCase
{
    // Also serves as the generated test name suffix through the name lambda in the instantiation.
    const char *name;
    bool keep;
    int recordsOfB;
    int pageOfB; // where group B's header prints
};

class KeepGroupTest : public ::testing::TestWithParam<KeepGroupCase>
{
};

// With three A records the group takes 46 of the 70 mm, leaving 24 mm; a three-record B also needs
// 46 mm, so a kept B moves to page 1 while an unkept B starts on page 0.
TEST_P(KeepGroupTest, KeptGroupStartsOnTheNextPageWhenItFitsThere)
{
    const KeepGroupCase &c = GetParam();
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    report::Group g = b.group(QStringLiteral("CAT"));
    // KeepTogether is set only in the kept cases, so the "flows" case runs with the group's
    // default.
    if (c.keep)
        g.setProperty("KeepTogether", Value::boolean(true));
    b.data(g.header(), ElementKind::DBText, QStringLiteral("CAT"));
    b.label(g.footer(), QStringLiteral("FIM"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    // 70 mm between header and footer: A takes 8 + 3 x 10 + 8 = 46 mm.
    b.setData(QStringLiteral("plItems"), categories({3, c.recordsOfB}));

    const Document doc = generateDocument(b.source());
    EXPECT_EQ(pageOf(doc, QStringLiteral("B")), c.pageOfB);
    // A always starts the report, so its first record stays on page 0 in every case.
    EXPECT_EQ(pageOf(doc, QStringLiteral("item 1")), 0);
    // Every record prints once, whatever the breaks.
    for (int i = 1; i <= 3 + c.recordsOfB; ++i)
        EXPECT_EQ(occurrences(doc, QStringLiteral("item %1").arg(i)), 1) << i;
    // One footer per group and two groups (A and B), whatever page each lands on.
    EXPECT_EQ(occurrences(doc, QStringLiteral("FIM")), 2);
}

// The lambda turns each case's name into the test name, so failures read as
// Groups/KeepGroupTest.Kept and so on.
INSTANTIATE_TEST_SUITE_P(
    Groups, KeepGroupTest,
    ::testing::Values(KeepGroupCase{"flows", false, 3, 0}, KeepGroupCase{"kept", true, 3, 1},
                      // 8 + 80 + 8 mm never fit on a page: it flows where it is.
                      KeepGroupCase{"tooTall", true, 8, 0}),
    [](const auto &info) { return info.param.name; });

struct KeepSubReportCase
{
    const char *name;
    bool keep;       // on the sub-report
    bool regionKept; // the sub-report sits in a KeepTogether region
    int firstPage;   // of "item 1"
};

class KeepSubReportTest : public ::testing::TestWithParam<KeepSubReportCase>
{
};

// The title is 40 mm and the sub-report sits in a 6 mm detail band, so only the sub-report's own
// rows can overflow the first page.
TEST_P(KeepSubReportTest, ChildSubReportFillsThePageUnlessKeptTogether)
{
    const KeepSubReportCase &c = GetParam();
    LayoutBuilder b;
    report::Band title = b.band(BandKind::Title);
    title.setHeight(40000);
    b.label(title, QStringLiteral("TITULO"));
    report::Band detail = b.band(BandKind::Detail);
    detail.setHeight(6000);
    Element sub = subReport(b, detail, {0, 0, 80000, 6000});
    // The region is as large as the sub-report and becomes its parent through moveElement, so
    // KeepTogether comes from the region rather than the sub-report; Stretch and a dynamic detail
    // PrintHeight are set with it in this case.
    if (c.regionKept) {
        Element region = b.layout.addElement(detail, ElementKind::Region, {0, 0, 80000, 6000});
        region.setProperty("KeepTogether", Value::boolean(true));
        region.setProperty("Stretch", Value::boolean(true));
        b.layout.moveElement(sub, region.object(), 0);
        detail.setProperty("PrintHeight", Value::ident("phDynamic"));
    }
    // In the "kept" case the property sits on the sub-report itself, with no region around it.
    if (c.keep)
        sub.setProperty("KeepTogether", Value::boolean(true));
    // 30 mm left under the title; the six records take 36 mm.
    b.setData(QStringLiteral("plSub"), items(6));

    const Document doc = generateDocument(b.source());
    // Every case needs exactly two pages: either the records split five and one, or they all move
    // to page 1.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(pageOf(doc, QStringLiteral("item 1")), c.firstPage);
    EXPECT_EQ(pageOf(doc, QStringLiteral("item 6")), 1);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(occurrences(doc, QStringLiteral("item %1").arg(i)), 1) << i;
    // Only the flowing case splits the records: 5 x 6 = 30 mm fills what the title leaves, and the
    // sixth record moves over.
    if (c.firstPage == 0) {
        // The first page is filled: five records under the title.
        EXPECT_EQ(pageOf(doc, QStringLiteral("item 5")), 0);
        // On page 1 the leftover record sits 10 mm under the top margin, the same offset the other
        // tests give the first printed band.
        EXPECT_EQ(findText(doc.pages[1], QStringLiteral("item 6"))->rect.top, kMargin + 10000);
    }
}

INSTANTIATE_TEST_SUITE_P(SubReports, KeepSubReportTest,
                         ::testing::Values(KeepSubReportCase{"flows", false, false, 0},
                                           KeepSubReportCase{"kept", true, false, 1},
                                           KeepSubReportCase{"inKeptRegion", false, true, 1}),
                         [](const auto &info) { return info.param.name; });

// -- HideWhenOneDetail

TEST(ReportSemantics, GroupFooterHidesAfterASingleDetailWhenAsked)
{
    // Both settings run on identical data, so the two expected lists differ only in the footers
    // being compared.
    for (const bool hide : {false, true}) {
        LayoutBuilder b;
        // A full A4 page keeps all three groups on one page, so the order of texts on page 0 shows
        // every footer.
        b.layout.pageSetup().setPaperDimensions(210000, 297000);
        b.drivenBy(QStringLiteral("plItems"));
        report::Group g = b.group(QStringLiteral("CAT"));
        b.data(g.header(), ElementKind::DBText, QStringLiteral("CAT"));
        g.footer().setProperty("HideWhenOneDetail", Value::boolean(hide));
        b.label(g.footer(), QStringLiteral("FIM"));
        b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
        // Categories of one, two and one record: with hiding on, A and C lose their footer while
        // B, with two details, keeps it.
        b.setData(QStringLiteral("plItems"), categories({1, 2, 1}));

        const Document doc = generateDocument(b.source());
        ASSERT_EQ(doc.pages.size(), 1u);
        const QStringList expected =
            hide ? QStringList{"A", "item 1", "B", "item 2", "item 3", "FIM", "C", "item 4"}
                 : QStringList{"A",      "item 1", "FIM", "B",      "item 2",
                               "item 3", "FIM",    "C",   "item 4", "FIM"};
        // Comparing texts top-down checks both which footers print and that each prints right
        // after its group's last detail.
        EXPECT_EQ(textsTopDown(doc.pages[0]), expected) << "hide " << hide;
    }
}

// -- Section and fixed sub-reports

TEST(ReportSemantics, SectionSubReportPrintsOnItsOwnPagesWithItsPageSetup)
{
    // Both runs share the layout; only ParentPrinterSetup differs, which decides whether the
    // child's 150 x 60 mm paper is used.
    for (const bool ownSetup : {true, false}) {
        LayoutBuilder b;
        b.label(b.band(BandKind::Header), QStringLiteral("CABECALHO"));
        b.label(b.band(BandKind::Title), QStringLiteral("TITULO"));
        report::Band detail = b.band(BandKind::Detail);
        // The child's extra text sets its paper and margins and adds an 8 mm header band, which
        // pbSection pages show in place of the parent's header.
        Element sub = subReport(b, detail, {0, 0, 80000, 6000},
                                "  PrinterSetup.mmPaperHeight = 60000\n"
                                "  PrinterSetup.mmPaperWidth = 150000\n"
                                "  PrinterSetup.mmMarginBottom = 5000\n"
                                "  PrinterSetup.mmMarginLeft = 5000\n"
                                "  PrinterSetup.mmMarginRight = 5000\n"
                                "  PrinterSetup.mmMarginTop = 5000\n"
                                "  object ppHeaderBand9: TppHeaderBand\n"
                                "    mmHeight = 8000\n  end\n");
        sub.setProperty("PrintBehavior", Value::ident("pbSection"));
        if (ownSetup)
            sub.setProperty("ParentPrinterSetup", Value::boolean(false));
        b.label(report::Band(sub.childReport()->findChild("TppHeaderBand")),
                QStringLiteral("CAB SECAO"));
        b.label(b.band(BandKind::Summary), QStringLiteral("RESUMO"));
        b.label(b.band(BandKind::Footer), QStringLiteral("RODAPE"));
        // 60 mm paper: 50 - 8 header = 42 mm, seven 6 mm details a page.
        b.setData(QStringLiteral("plSub"), items(10));

        const Document doc = generateDocument(b.source());
        const QString label = ownSetup ? QStringLiteral("own setup") : QStringLiteral("parent's");
        // With the child's paper, ten records at seven a page need two section pages; on the
        // parent's paper all ten fit on one.
        const int sectionPages = ownSetup ? 2 : 1;
        // Two report pages surround the section: the first with header, title and footer, the last
        // with the summary.
        ASSERT_EQ(int(doc.pages.size()), 2 + sectionPages) << label.toStdString();
        // The report's own first page ends before the section.
        EXPECT_EQ(doc.pages[0].texts(), (QStringList{"CABECALHO", "TITULO", "RODAPE"}));
        for (int p = 1; p <= sectionPages; ++p) {
            const Page &page = doc.pages[std::size_t(p)];
            // Section pages take the child's paper only when ParentPrinterSetup is false;
            // otherwise they keep the parent's kPaper size.
            EXPECT_EQ(page.width, ownSetup ? 150000 : kPaper) << p;
            EXPECT_EQ(page.height, ownSetup ? 60000 : kPaper) << p;
            EXPECT_TRUE(findText(page, QStringLiteral("CAB SECAO"))) << p;
            EXPECT_FALSE(findText(page, QStringLiteral("CABECALHO"))) << p;
            EXPECT_FALSE(findText(page, QStringLiteral("RODAPE"))) << p;
            // Page numbers are one-based and keep counting through the section, so section page
            // index p shows number p + 1.
            EXPECT_EQ(page.pageNo, p + 1);
        }
        EXPECT_EQ(pageOf(doc, QStringLiteral("item 1")), 1);
        EXPECT_EQ(pageOf(doc, QStringLiteral("item 10")), sectionPages);
        // The report goes on on a new page of its own.
        const Page &after = doc.pages.back();
        EXPECT_EQ(after.width, kPaper);
        // The title prints only on the report's first page, so the page after the section has the
        // header, summary and footer only.
        EXPECT_EQ(after.texts(), (QStringList{"CABECALHO", "RESUMO", "RODAPE"}));
    }
}

TEST(ReportSemantics, FixedSubReportKeepsItsDesignHeight)
{
    // The same 12 mm sub-report inside a 15 mm detail band, printed as pbChild and as pbFixed.
    for (const QByteArray behavior : {"pbChild", "pbFixed"}) {
        LayoutBuilder b;
        b.layout.pageSetup().setPaperDimensions(210000, 297000);
        report::Band detail = b.band(BandKind::Detail);
        detail.setHeight(15000);
        Element sub = subReport(b, detail, {0, 0, 80000, 12000});
        sub.setProperty("PrintBehavior", Value::ident(behavior));
        b.label(b.band(BandKind::Summary), QStringLiteral("RESUMO"));
        b.setData(QStringLiteral("plSub"), items(5));

        const Document doc = generateDocument(b.source());
        ASSERT_EQ(doc.pages.size(), 1u);
        const bool fixed = behavior == "pbFixed";
        // Fixed keeps the 12 mm design height, so two 6 mm rows fit and three are cut; a child
        // grows to all five.
        const int shown = fixed ? 2 : 5;
        // The page holds only the sub-report rows and RESUMO, hence one more text than shown rows.
        EXPECT_EQ(textsTopDown(doc.pages[0]).size(), shown + 1) << behavior.constData();
        EXPECT_EQ(bool(findText(doc.pages[0], QStringLiteral("item 3"))), !fixed);
        const int detailTop = kMargin + 10000;
        // The summary follows the detail band: at its 15 mm design height when fixed, or 5 x 6 =
        // 30 mm when the child grows.
        EXPECT_EQ(findText(doc.pages[0], QStringLiteral("RESUMO"))->rect.top,
                  detailTop + (fixed ? 15000 : 5 * 6000))
            << behavior.constData();
    }
}

// -- Page style

struct PageStyleCase
{
    const char *name;
    const char *properties;
    // Zero-based page indexes, while the style's StartPage, EndPage and SinglePage values in the
    // cases count from one.
    std::vector<int> pages; // that show the page style
};

class PageStyleTest : public ::testing::TestWithParam<PageStyleCase>
{
};

// Fifteen records at seven a page make three pages, so each case's page range can be checked
// against real breaks.
TEST_P(PageStyleTest, PageStyleIsDrawnBehindTheBandsOfItsPages)
{
    const PageStyleCase &c = GetParam();
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.label(b.band(BandKind::Header), QStringLiteral("CABECALHO"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    // The page style is added as a direct child of the report root, with the case's properties
    // before its 90 mm height.
    report::Object *style = b.layout.root().appendChild(
        report::readText(QByteArray("object ppPageStyle1: TppPageStyle\n") + c.properties +
                         "  mmHeight = 90000\nend\n"));
    // The label's rect is relative to the page style, so it should land 20 mm right and 40 mm down
    // from the printable corner.
    b.label(report::Band(style), QStringLiteral("MARCA"), {20000, 40000, 40000, 5000});
    b.setData(QStringLiteral("plItems"), categories({15})); // seven a page

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 3u);
    std::vector<int> shown;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const Page &page = doc.pages[p];
        const PageItem *mark = findText(page, QStringLiteral("MARCA"));
        // Pages without the mark are skipped here; which pages carry it is compared to the case at
        // the end.
        if (!mark)
            continue;
        shown.push_back(int(p));
        // Placed from the printable area's corner, and painted first.
        EXPECT_EQ(mark->rect.left, kMargin + 20000);
        EXPECT_EQ(mark->rect.top, kMargin + 40000);
        // The mark comes before CABECALHO in page order, which is how the test knows the style is
        // painted behind the bands.
        EXPECT_EQ(page.texts().first(), QStringLiteral("MARCA"));
        EXPECT_EQ(page.texts().count(QStringLiteral("MARCA")), 1);
    }
    EXPECT_EQ(shown, c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageStyleTest,
    ::testing::Values(
        PageStyleCase{"every", "  EndPage = 1\n  SinglePage = 0\n  StartPage = 0\n", {0, 1, 2}},
        PageStyleCase{"single", "  SinglePage = 2\n", {1}},
        PageStyleCase{"fromSecond", "  StartPage = 2\n  EndPage = 0\n", {1, 2}}),
    [](const auto &info) { return info.param.name; });

// -- Columns

class ColumnBandsTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ColumnBandsTest, EveryColumnHasItsHeaderAndFooter)
{
    // Two 45 mm columns share the page; the same layout runs with both traversal orders and must
    // give the same band positions.
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.layout.pageSetup().setColumns(2);
    report::setProperty(b.layout.root(), "mmColumnWidth", Value::integer(45000));
    report::Band detail = b.band(BandKind::Detail);
    detail.setHeight(20000);
    detail.setProperty("ColumnTraversal", Value::ident(GetParam()));
    // The field starts 1 mm into the detail, so item lefts differ from the column header's left
    // edge.
    b.data(detail, ElementKind::DBText, QStringLiteral("NAME"), {1000, 0, 30000, 5000});
    b.band(BandKind::ColumnHeader).setHeight(5000);
    b.label(b.band(BandKind::ColumnHeader), QStringLiteral("COL"));
    b.band(BandKind::ColumnFooter).setHeight(5000);
    b.label(b.band(BandKind::ColumnFooter), QStringLiteral("FIMCOL"));
    // 90 - 2 x 10 - 2 x 5 = 60 mm: three details per column, six a page.
    b.setData(QStringLiteral("plItems"), categories({6}));

    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    // Lefts are collected in page item order, so the expected vectors also require the left
    // column's bands to come first.
    std::vector<int> headerLefts, footerLefts;
    for (const PageItem &item : doc.pages[0].items) {
        if (item.text == QLatin1String("COL")) {
            headerLefts.push_back(item.rect.left);
            EXPECT_EQ(item.rect.top, kMargin + 10000);
        } else if (item.text == QLatin1String("FIMCOL")) {
            footerLefts.push_back(item.rect.left);
            // Each column footer sits under the 5 mm column header and three 20 mm details: 10 + 5
            // + 60 mm below the margin.
            EXPECT_EQ(item.rect.top, kMargin + 10000 + 5000 + 3 * 20000);
        }
    }
    // The second column starts one column width (45 mm) right of the first.
    const std::vector<int> lefts{kMargin, kMargin + 45000};
    EXPECT_EQ(headerLefts, lefts);
    EXPECT_EQ(footerLefts, lefts);
    // Details start under the column header in both columns.
    for (int i = 1; i <= 6; ++i) {
        const PageItem *item = findText(doc.pages[0], QStringLiteral("item %1").arg(i));
        ASSERT_TRUE(item) << i;
        // Every detail must fall in the 60 mm between the column header and footer, whichever
        // column it took.
        EXPECT_GE(item->rect.top, kMargin + 15000) << i;
        EXPECT_LT(item->rect.top, kMargin + 15000 + 60000) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Traversals, ColumnBandsTest,
                         ::testing::Values("ctTopToBottom", "ctLeftToRight"));

// -- Outline

// Node texts with their page indexes, nested in brackets.
QString describe(const std::vector<OutlineNode> &nodes)
{
    // Gives a flat string so a whole tree compares in one EXPECT_EQ, e.g. "A@0[Ano 1@0]" for a
    // category node with one child on page 0.
    QStringList parts;
    for (const OutlineNode &n : nodes) {
        QString s = QStringLiteral("%1@%2").arg(n.text).arg(n.page);
        if (!n.children.empty())
            s += QStringLiteral("[%1]").arg(describe(n.children));
        parts << s;
    }
    return parts.join(QStringLiteral(", "));
}

TEST(ReportSemantics, OutlineListsGroupsAndTheirPagesWhenTurnedOn)
{
    struct Case
    {
        const char *settings; // OutlineSettings of the report
        bool yearNodes;       // OutlineSettings.CreateNode of the inner group
        const char *outline;
    };
    // Expected outlines show that CreateNode adds a root node named after DocumentName,
    // CreatePageNodes adds "Página n" leaves with one-based numbers but zero-based page indexes,
    // and Visible=False still builds the tree.
    const Case cases[] = {
        {"", true, ""}, // the settings of a new layout: off
        {"Enabled=False Visible=True", true, ""},
        {"Enabled=True Visible=True CreateNode=False CreatePageNodes=False", true,
         "A@0[Ano 1@0], B@1[Ano 2@1], C@1[Ano 3@1]"},
        {"Enabled=True Visible=False CreateNode=False CreatePageNodes=True", true,
         "A@0[Ano 1@0[Página 1@0, Página 2@1]], B@1[Ano 2@1[Página 2@1]], "
         "C@1[Ano 3@1[Página 2@1]]"},
        {"Enabled=True Visible=True CreateNode=False CreatePageNodes=True", false,
         "A@0[Página 1@0, Página 2@1], B@1[Página 2@1], C@1[Página 2@1]"},
        {"Enabled=True Visible=True CreateNode=True CreatePageNodes=False", true,
         "Lista@0[A@0[Ano 1@0], B@1[Ano 2@1], C@1[Ano 3@1]]"},
    };
    for (const Case &c : cases) {
        LayoutBuilder b;
        b.drivenBy(QStringLiteral("plItems"));
        report::setProperty(b.layout.root(), "PrinterSetup.DocumentName",
                            Value::string(QStringLiteral("Lista")));
        // SkipEmptyParts makes the empty first case set no property at all, so it tests the
        // defaults of a new layout.
        const QStringList settings =
            QString::fromLatin1(c.settings).split(u' ', Qt::SkipEmptyParts);
        for (const QString &setting : settings) {
            const QStringList kv = setting.split(u'=');
            // Each pair becomes a boolean OutlineSettings property; any value other than "True",
            // such as "False", becomes false.
            report::setProperty(b.layout.root(), "OutlineSettings." + kv[0].toLatin1(),
                                Value::boolean(kv[1] == QLatin1String("True")));
        }
        report::Group outer = b.group(QStringLiteral("CAT"), 5000, 0);
        b.data(outer.header(), ElementKind::DBText, QStringLiteral("CAT"));
        report::Group inner = b.group(QStringLiteral("YEAR"), 5000, 0);
        b.data(inner.header(), ElementKind::DBText, QStringLiteral("YEAR"));
        // With year nodes off, page nodes attach straight under the category nodes, as the fifth
        // case expects.
        inner.setProperty("OutlineSettings.CreateNode", Value::boolean(c.yearNodes));
        b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
        datasets::DataSet data = table(
            {{"CAT", FieldType::String}, {"YEAR", FieldType::String}, {"NAME", FieldType::String}});
        // A: 8 records, six on the first page; B and C: one each, on the
        // second page.
        for (int i = 1; i <= 8; ++i)
            data.appendRecord(
                {QStringLiteral("A"), QStringLiteral("Ano 1"), QStringLiteral("item %1").arg(i)});
        data.appendRecord({QStringLiteral("B"), QStringLiteral("Ano 2"), QStringLiteral("b")});
        data.appendRecord({QStringLiteral("C"), QStringLiteral("Ano 3"), QStringLiteral("c")});
        b.setData(QStringLiteral("plItems"), std::move(data));

        const Document doc = generateDocument(b.source());
        // All cases share one data set, so all must break into the same two pages for the page
        // indexes to compare.
        ASSERT_EQ(doc.pages.size(), 2u) << c.settings;
        EXPECT_EQ(describe(doc.outline.nodes), QString::fromUtf8(c.outline))
            << c.settings << " years " << c.yearNodes;
        // Visibility is expected only when both Enabled=True and Visible=True are in the settings,
        // whatever nodes were built.
        EXPECT_EQ(doc.outline.visible, settings.contains(QLatin1String("Enabled=True")) &&
                                           settings.contains(QLatin1String("Visible=True")))
            << c.settings;
    }
}

// -- Corpus

// Made-up data for every pipeline a template names: each field it reads, and
// group break fields whose values change every one, two or three records.
ReportSource withMadeUpData(report::ReportLayout layout)
{
    // One entry per distinct pipeline: component holds the DataPipeline identifier, user the
    // DataPipelineName string, names the DataField values and breaks the group BreakName values.
    struct Fields
    {
        QString component, user;
        QStringList names, breaks;
    };
    std::vector<Fields> pipelines;
    // Returns null for objects naming no pipeline; otherwise it matches an entry on either name,
    // and a new entry fills whichever name is missing with the other so both are set.
    auto pipelineOf = [&](const report::Object &o) -> Fields * {
        const report::Value *ident = o.find("DataPipeline");
        const report::Value *user = o.find("DataPipelineName");
        QString component =
            ident && ident->type() == report::ValueType::Ident ? ident->toString() : QString();
        QString userName = user && user->isString() ? user->toString() : QString();
        if (component.isEmpty() && userName.isEmpty())
            return nullptr;
        for (Fields &f : pipelines) {
            if ((!component.isEmpty() && f.component == component) ||
                (!userName.isEmpty() && f.user == userName))
                return &f;
        }
        pipelines.push_back({component.isEmpty() ? userName : component,
                             userName.isEmpty() ? component : userName,
                             {},
                             {}});
        return &pipelines.back();
    };
    const report::Object &root = layout.root();
    // Walks every object of the layout once, sorting it as a group, a data-aware element or some
    // other object.
    root.forEach([&](const report::Object &o) {
        if (o.className == "TppGroup") {
            const report::Object *holder = &o;
            // A group that names no pipeline takes its parent's, so its break field goes to the
            // data that drives it; a root-level group has no parent and adds nothing.
            if (!o.has("DataPipeline") && !o.has("DataPipelineName"))
                holder = o.parent();
            if (Fields *f = holder ? pipelineOf(*holder) : nullptr)
                f->breaks << report::Value(o.value("BreakName")).toString();
        } else if (o.has("DataField")) {
            if (Fields *f = pipelineOf(o))
                f->names << report::Value(o.value("DataField")).toString();
        } else {
            // Objects that only name a pipeline still register it, so a pipeline with no fields
            // read still gets a table.
            pipelineOf(o);
        }
        return true;
    });
    ReportSource source(std::move(layout));
    for (const Fields &f : pipelines) {
        // A field used both for a break and for display appears once, and empty names from missing
        // values are dropped.
        QStringList all = f.names + f.breaks;
        all.removeDuplicates();
        all.removeAll(QString());
        datasets::DataSet data;
        QList<datasets::FieldDef> defs;
        for (const QString &name : all) {
            datasets::FieldDef d;
            d.name = name;
            d.type = FieldType::String;
            d.size = 40;
            defs << d;
        }
        data.setFieldDefs(defs);
        // Break values change in runs of 2, 3 and 1 records in turn: a break field CAT reads "CAT
        // 1", "CAT 1", "CAT 2", "CAT 2", "CAT 2", "CAT 3" and so on over the 30 records.
        int run = 0, left = 1;
        for (int i = 0; i < 30; ++i) {
            if (--left == 0) {
                ++run;
                left = run % 3 + 1;
            }
            datasets::Record record;
            for (const QString &name : all)
                record << (f.breaks.contains(name) ? QStringLiteral("%1 %2").arg(name).arg(run)
                                                   : QStringLiteral("%1 %2").arg(name).arg(i + 1));
            data.appendRecord(record);
        }
        // The table is opened before it is handed over, and registered under both names so either
        // lookup finds it.
        data.open();
        source.setData(f.component, f.user, std::move(data));
    }
    return source;
}

TEST(ReportSemantics, CorpusTemplatesWithTheseFeaturesGenerate)
{
    // The corpus lives outside the repository, so its absence skips the test instead of failing
    // it.
    const QString root = testfiles::corpusTemplatesDir();
    if (!QDir(root).exists())
        GTEST_SKIP() << "corpus not found: " << root.toStdString();
    QHash<QString, int> templatesWith;
    QDirIterator it(root, {QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::optional<report::ReportLayout> layout;
        try {
            // A file that does not parse as a layout throws Error and is passed over.
            layout.emplace(report::ReportLayout::fromBytes(f.readAll()));
        } catch (const Error &) {
            continue; // notes and lists of sources, not templates
        }
        QStringList features;
        bool outline = false;
        // Marks each feature the template uses; KeepTogether counts only when it is true,
        // HideWhenOneDetail whenever the property is present.
        layout->root().forEach([&](const report::Object &o) {
            if (boolOf(o, "KeepTogether", false))
                features << QStringLiteral("KeepTogether");
            if (o.has("HideWhenOneDetail"))
                features << QStringLiteral("HideWhenOneDetail");
            if (o.className == "TppPageStyle")
                features << QStringLiteral("PageStyle");
            if (o.className == "TppColumnHeaderBand" || o.className == "TppColumnFooterBand")
                features << QStringLiteral("ColumnBands");
            return true;
        });
        const report::Object &root = layout->root();
        outline = boolOf(root, "OutlineSettings.Enabled", false);
        // Nodes come from the report itself, its pages or its groups.
        const bool nodes = boolOf(root, "OutlineSettings.CreateNode", true) ||
                           boolOf(root, "OutlineSettings.CreatePageNodes", true) ||
                           root.findChild("TppGroup");
        if (outline)
            features << QStringLiteral("Outline");
        features.removeDuplicates();
        // Templates with none of these features are not generated, which keeps the run to the ones
        // under test.
        if (features.isEmpty())
            continue;
        for (const QString &feature : features)
            ++templatesWith[feature];
        const std::string name = QFileInfo(path).fileName().toStdString();

        // Generation runs on made-up data, so the check is that it finishes and stays consistent,
        // not what it prints.
        const Document doc = generateDocument(withMadeUpData(std::move(*layout)));
        ASSERT_GE(doc.pages.size(), 1u) << name;
        for (const QString &notice : doc.notices)
            EXPECT_FALSE(notice.contains(QStringLiteral("geração parou"))) << name;
        if (outline) {
            // Outline enabled but with no node sources must give an empty outline; with any
            // source, a non-empty one.
            EXPECT_EQ(doc.outline.isEmpty(), !nodes) << name;
            // Walks the whole tree so every nested node's page index is checked to be a real page
            // of the document.
            std::function<void(const std::vector<OutlineNode> &)> check =
                [&](const std::vector<OutlineNode> &nodes) {
                    for (const OutlineNode &n : nodes) {
                        EXPECT_GE(n.page, 0) << name << ": " << n.text.toStdString();
                        EXPECT_LT(n.page, int(doc.pages.size())) << name;
                        check(n.children);
                    }
                };
            check(doc.outline.nodes);
        }
    }
    // Each listed feature must occur in at least one corpus template; ColumnBands is counted but
    // not required.
    for (const char *feature : {"KeepTogether", "HideWhenOneDetail", "PageStyle", "Outline"})
        EXPECT_GE(templatesWith.value(QString::fromLatin1(feature)), 1) << feature;
}

} // namespace
