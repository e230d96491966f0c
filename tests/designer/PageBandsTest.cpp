// Page setup, the optional bands and groups through the document: each
// edit is one undo step that gives back the bytes that were read.
#include "DesignerTestSupport.h"
#include "designer/core/PageGeometry.h"
#include "designer/core/PageSettings.h"
#include "designer/core/Units.h"

#include <QDir>

#include <cctype>
#include <functional>

using designer::DesignDocument;
using designer::PageSettings;
using report::Band;
using report::BandKind;
using report::Element;
using report::Group;
using report::UmRect;
using report::Object;
using report::PageSetup;

namespace {

QString fixturePath()
{
    return testData("clientes.rtm");
}

// Collects band object names in layout.bands() order, which the tests below treat as print order.
QByteArrayList bandNames(const report::ReportLayout &layout)
{
    QByteArrayList names;
    for (const Band &b : layout.bands())
        names << b.object()->name;
    return names;
}

// Counts the document's bandsChanged signals (what makes the canvas re-lay out).
struct BandsSpy
{
    int count = 0;
    explicit BandsSpy(DesignDocument &doc)
    {
        // Each emission increments count. Tests compare count after each edit, undo and redo to
        // see how many times bands changed.
        QObject::connect(&doc, &DesignDocument::bandsChanged, [this] { ++count; });
    }
};

// Searches commonPapers linearly by name. An unknown name records a failure and returns the first
// paper, so the case runs on instead of crashing.
const designer::Paper &paperNamed(const char *name)
{
    for (const designer::Paper &p : designer::commonPapers()) {
        if (p.name == QLatin1String(name))
            return p;
    }
    ADD_FAILURE() << name;
    return designer::commonPapers().front();
}

// change edits the settings, check inspects the written PageSetup, and printableWidth is the
// expected width in the layout's units, compared with PageSetup::printableWidth and, through
// umToPx, with PageGeometry.
struct PageCase
{
    const char *name;
    std::function<void(PageSettings &)> change;
    std::function<void(const PageSetup &)> check;
    int printableWidth;
};

// Lets gtest print a case by its name in failure messages instead of dumping raw bytes.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageSetupEdits : public ::testing::TestWithParam<PageCase>
{
};

} // namespace

// Each case makes one setPageSetup call and expects one undo step and one bandsChanged. Undo
// restores the original bytes and emits again (count 2); redo restores the edited bytes (count 3).
TEST_P(PageSetupEdits, ApplyUndoRedo)
{
    const PageCase &c = GetParam();
    DesignFixture f(fixturePath());
    BandsSpy spy(*f.doc);
    PageSettings s = PageSettings::of(f.layout().pageSetup());
    c.change(s);
    f.doc->setPageSetup(s);
    ASSERT_EQ(f.undo().count(), 1);
    const PageSetup page = f.layout().pageSetup();
    c.check(page);
    // Reading the written setup back into PageSettings must give the same settings, so nothing set
    // is lost on the way.
    EXPECT_EQ(PageSettings::of(page), s);
    EXPECT_EQ(page.printableWidth(), c.printableWidth);
    // A fresh PageGeometry updated from the layout must report the printable width converted with
    // umToPx.
    designer::PageGeometry geometry;
    geometry.update(f.layout());
    EXPECT_DOUBLE_EQ(geometry.width(), designer::umToPx(c.printableWidth));
    EXPECT_EQ(spy.count, 1);
    const QByteArray edited = f.bytes();

    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
    EXPECT_EQ(spy.count, 2) << "the page redraws after undo";
    f.undo().redo();
    EXPECT_EQ(f.bytes(), edited);
    EXPECT_EQ(spy.count, 3);
}

INSTANTIATE_TEST_SUITE_P(
    PageBands, PageSetupEdits,
    ::testing::Values(PageCase{"A3", [](PageSettings &s) { s.setPaper(paperNamed("A3")); },
                               [](const PageSetup &p) {
                                   // A3 is 297000 wide. Minus the 6350 left and right margins this
                                   // case expects, the printable width is 284300.
                                   EXPECT_EQ(p.paperName(), QStringLiteral("A3"));
                                   EXPECT_EQ(p.paperSize(), 8);
                                   EXPECT_EQ(p.paperWidth(), 297000);
                                   EXPECT_EQ(p.paperHeight(), 420000);
                               },
                               297000 - 2 * 6350},
                      PageCase{"custom size",
                               [](PageSettings &s) { s.setCustomSize(110000, 46000); },
                               [](const PageSetup &p) {
                                   // A custom size is written as paper name Custom. Its printable
                                   // width is 110000 - 12700 = 97300, and it stays portrait.
                                   EXPECT_EQ(p.paperName(), QStringLiteral("Custom"));
                                   EXPECT_EQ(p.paperSize(), 256);
                                   EXPECT_EQ(p.paperWidth(), 110000);
                                   EXPECT_EQ(p.paperHeight(), 46000);
                                   EXPECT_FALSE(p.landscape());
                               },
                               110000 - 2 * 6350},
                      PageCase{"landscape Letter",
                               [](PageSettings &s) {
                                   s.setPaper(paperNamed("Letter"));
                                   s.setLandscape(true);
                               },
                               [](const PageSetup &p) {
                                   // Landscape is written as the poLandscape identifier, and the
                                   // width becomes the longer side, 279400 against 215900. The
                                   // printable width is 279400 - 12700 = 266700.
                                   EXPECT_TRUE(p.landscape());
                                   EXPECT_EQ(p.object()->value("PrinterSetup.Orientation").bytes(),
                                             "poLandscape");
                                   EXPECT_EQ(p.paperSize(), 1);
                                   EXPECT_EQ(p.paperWidth(), 279400);
                                   EXPECT_EQ(p.paperHeight(), 215900);
                               },
                               279400 - 2 * 6350},
                      PageCase{"margins",
                               [](PageSettings &s) {
                                   // With these margins the printable width is the fixture's
                                   // 210000 minus 10000 left and 8000 right, which gives 192000;
                                   // top and bottom do not enter it.
                                   s.marginLeft = 10000;
                                   s.marginTop = 12000;
                                   s.marginRight = 8000;
                                   s.marginBottom = 5000;
                               },
                               [](const PageSetup &p) {
                                   EXPECT_EQ(p.marginLeft(), 10000);
                                   EXPECT_EQ(p.marginTop(), 12000);
                                   EXPECT_EQ(p.marginRight(), 8000);
                                   EXPECT_EQ(p.marginBottom(), 5000);
                               },
                               210000 - 18000},
                      PageCase{"three columns", [](PageSettings &s) { s.columns = 3; },
                               [](const PageSetup &p) {
                                   // The column width is the printable width split evenly: 197300
                                   // / 3 = 65766 in integer division. Here 197300 is 210000 - 2 *
                                   // 6350, and no ColumnPositions are written.
                                   EXPECT_EQ(p.columns(), 3);
                                   EXPECT_EQ(p.object()->value("mmColumnWidth").toInteger(),
                                             197300 / 3);
                                   EXPECT_FALSE(p.object()->has("ColumnPositions.Strings"));
                               },
                               197300}),
    [](const ::testing::TestParamInfo<PageCase> &info) {
        // Test names may hold only letters, digits and underscores, so "landscape Letter" becomes
        // landscape_Letter. The cast to unsigned char keeps isalnum defined for negative chars.
        std::string name = info.param.name;
        for (char &ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(PageBands, PageSetupWritesOnlyWhatChangedAndTheProductsDefaults)
{
    DesignFixture f(fixturePath());
    // The same setup is no step at all.
    f.doc->setPageSetup(PageSettings::of(f.layout().pageSetup()));
    // Applying settings identical to the current ones pushes no undo step.
    EXPECT_EQ(f.undo().count(), 0);

    // Landscape and back: portrait is not written, so the bytes are the original ones.
    PageSettings s = PageSettings::of(f.layout().pageSetup());
    s.setLandscape(true);
    f.doc->setPageSetup(s);
    s.setLandscape(false);
    f.doc->setPageSetup(s);
    // Each call that changes something is its own step, here 2, yet the net bytes equal the
    // original ones.
    EXPECT_EQ(f.undo().count(), 2);
    EXPECT_EQ(f.bytes(), f.original);

    // One column again after three: no Columns, column width back to 0.
    s.columns = 3;
    f.doc->setPageSetup(s);
    s.columns = 1;
    f.doc->setPageSetup(s);
    // Going back from three columns to one drops Columns and writes 0 as mmColumnWidth.
    EXPECT_FALSE(f.layout().root().has("Columns"));
    EXPECT_EQ(f.layout().root().value("mmColumnWidth").toInteger(), 0);

    // Papers are recognised by code and size, also turned and as drivers round them.
    PageSettings letter;
    letter.paperName = QStringLiteral("Carta");
    letter.paperCode = 1;
    letter.width = 279401;
    letter.height = 216000;
    ASSERT_TRUE(letter.paper());
    EXPECT_EQ(letter.paper()->name, QStringLiteral("Letter"));
    // A custom 220800 x 184600 size matches no common paper, so paper() returns null.
    letter.setCustomSize(220800, 184600);
    EXPECT_FALSE(letter.paper());
}

TEST(PageBands, TitleAndSummaryBandsShowAndHideWithTheirComponents)
{
    for (const BandKind kind : {BandKind::Title, BandKind::Summary}) {
        SCOPED_TRACE(int(kind));
        DesignFixture f(fixturePath());
        BandsSpy spy(*f.doc);
        // The fixture starts with neither band, so each pass begins by showing one.
        ASSERT_FALSE(f.layout().band(kind));
        f.doc->setBandShown(kind, true);
        const Band band = f.layout().band(kind);
        ASSERT_TRUE(band);
        EXPECT_EQ(spy.count, 1);
        // Where the product writes it: title first, summary after the footer.
        const Object &root = f.layout().root();
        // The title band becomes root child 0; the summary band goes directly after the footer
        // band.
        if (kind == BandKind::Title)
            EXPECT_EQ(root.indexOfChild(band.object()), 0);
        else
            EXPECT_EQ(root.indexOfChild(band.object()),
                      root.indexOfChild(f.band(BandKind::Footer)) + 1);

        // The new label's BandType equals the integer value of the band's kind.
        const Element label = f.doc->addElement(band.object(), report::ElementKind::Label,
                                                UmRect{1000, 1000, 20000, 5000});
        ASSERT_TRUE(label);
        EXPECT_EQ(label.property("BandType").toInteger(), int(kind));
        // The move adds a third step after showing the band and adding the label, so the undo
        // chain below has four steps.
        f.doc->moveElements({label.object()}, 3000, 0);
        // Both the label and the band are selected, so hiding can be checked to clear all of them.
        f.doc->setSelection({label.object(), band.object()});
        const QByteArray shown = f.bytes();

        // Hiding in one step removes the band, its label, and both from the selection.
        f.doc->setBandShown(kind, false);
        EXPECT_FALSE(f.layout().band(kind));
        EXPECT_FALSE(f.layout().findElement(label.object()->name));
        EXPECT_TRUE(f.doc->selection().isEmpty()) << "what left the report leaves the selection";
        EXPECT_EQ(spy.count, 2);

        // The first undo brings back the band with the label at 4000. The second undoes the move,
        // back to 1000. The third and fourth remove the label and the band, which gives the
        // original bytes.
        f.undo().undo();
        // Band equality shows that undo restores the same band object rather than a new one.
        EXPECT_EQ(f.layout().band(kind), band) << "the same band comes back";
        EXPECT_EQ(f.bytes(), shown);
        // Earlier steps on the component still apply to it.
        f.undo().undo();
        EXPECT_EQ(label.rect().left, 1000);
        f.undo().undo();
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
        // Redoing all four steps ends hidden; one undo then must give the shown bytes again.
        while (f.undo().canRedo())
            f.undo().redo();
        EXPECT_FALSE(f.layout().band(kind));
        f.undo().undo();
        EXPECT_EQ(f.bytes(), shown);
    }
}

TEST(PageBands, PageAndColumnHeadersAndFootersToggleAsOneStepEach)
{
    // The fixture has a page header and footer and no column bands.
    const BandKind kinds[] = {BandKind::Header, BandKind::Footer, BandKind::ColumnHeader,
                              BandKind::ColumnFooter};
    for (const BandKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        DesignFixture f(fixturePath());
        // had is true for the page header and footer and false for the column bands, as the EXPECT
        // below checks.
        const bool had = bool(f.layout().band(kind));
        EXPECT_EQ(had, kind == BandKind::Header || kind == BandKind::Footer);
        f.doc->setBandShown(kind, !had);
        ASSERT_EQ(bool(f.layout().band(kind)), !had);
        EXPECT_EQ(f.undo().count(), 1);
        // Asking for the state the band is already in pushes no second step.
        f.doc->setBandShown(kind, !had); // already so: no step
        EXPECT_EQ(f.undo().count(), 1);
        if (!had) {
            // In print order: the column header before the detail, its footer after.
            const QByteArrayList names = bandNames(f.layout());
            const qsizetype at = names.indexOf(f.band(kind)->name);
            const qsizetype detail = names.indexOf(f.band(BandKind::Detail)->name);
            EXPECT_EQ(at < detail, kind == BandKind::ColumnHeader) << names.join(' ').constData();
        }
        const QByteArray toggled = f.bytes();
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
        f.undo().redo();
        EXPECT_EQ(f.bytes(), toggled);
    }
}

TEST(PageBands, NewGroupIsWrittenAsTheProductWritesOne)
{
    DesignFixture f(fixturePath());
    BandsSpy spy(*f.doc);
    // The pipeline pair is written as DataPipeline plClientes and DataPipelineName Clientes in the
    // text below.
    const Group g = f.doc->addGroup({QStringLiteral("plClientes"), QStringLiteral("Clientes")},
                                    QStringLiteral("CIDADE"));
    ASSERT_TRUE(g);
    EXPECT_EQ(f.undo().count(), 1);
    EXPECT_EQ(spy.count, 1);
    // Carriage returns are stripped so the comparison does not depend on the line endings
    // writeText produces.
    EXPECT_EQ(QString::fromUtf8(report::writeText(*g.object())).remove(u'\r'),
              QStringLiteral("object ppGroup1: TppGroup\n"
                             "  BreakName = 'CIDADE'\n"
                             "  DataPipeline = plClientes\n"
                             "  GroupFileSettings.NewFile = False\n"
                             "  GroupFileSettings.EmailFile = False\n"
                             "  OutlineSettings.CreateNode = True\n"
                             "  StartOnOddPage = False\n"
                             "  UserName = 'Group1'\n"
                             "  mmNewColumnThreshold = 0\n"
                             "  mmNewPageThreshold = 0\n"
                             "  DataPipelineName = 'Clientes'\n"
                             "  NewFile = False\n"
                             "  object ppGroupHeaderBand1: TppGroupHeaderBand\n"
                             "    Background.Brush.Style = bsClear\n"
                             "    mmBottomOffset = 0\n"
                             "    mmHeight = 13229\n"
                             "    mmPrintPosition = 0\n"
                             "  end\n"
                             "  object ppGroupFooterBand1: TppGroupFooterBand\n"
                             "    Background.Brush.Style = bsClear\n"
                             "    HideWhenOneDetail = False\n"
                             "    mmBottomOffset = 0\n"
                             "    mmHeight = 13229\n"
                             "    mmPrintPosition = 0\n"
                             "  end\n"
                             "end\n"));
    // After the bands, before the layers.
    const Object &root = f.layout().root();
    // The group object goes right after the footer among root children, while its header and
    // footer bands are listed around the detail band.
    EXPECT_EQ(root.indexOfChild(g.object()), root.indexOfChild(f.band(BandKind::Footer)) + 1);
    EXPECT_EQ(bandNames(f.layout()),
              QByteArrayList({"ppHeaderBand1", "ppGroupHeaderBand1", "ppDetailBand1",
                              "ppGroupFooterBand1", "ppFooterBand1"}));
    // The header caption includes the break field name.
    EXPECT_EQ(designer::bandCaption(g.header()), QStringLiteral("Group header: CIDADE"));
    const QByteArray added = f.bytes();

    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
    EXPECT_TRUE(f.layout().groups().empty());
    EXPECT_EQ(spy.count, 2);
    f.undo().redo();
    EXPECT_EQ(f.bytes(), added);
    ASSERT_EQ(f.layout().groups().size(), 1u);
    // Group equality shows that redo restores the same objects rather than copies.
    EXPECT_EQ(f.layout().groups().front(), g) << "redo brings back the same objects";
}

TEST(PageBands, GroupsRoundTripThroughBothFormsInPrintOrder)
{
    DesignFixture f(fixturePath());
    // outer is added first and inner second, so their groups are numbered 0 and 1.
    const Group outer = f.doc->addGroup({QStringLiteral("plClientes"), QStringLiteral("Clientes")},
                                        QStringLiteral("UF"));
    const Group inner = f.doc->addGroup({QStringLiteral("plClientes"), QStringLiteral("Clientes")},
                                        QStringLiteral("CIDADE"));
    ASSERT_TRUE(outer && inner);
    const Element inHeader = f.doc->addElement(inner.header().object(), report::ElementKind::Label,
                                               UmRect{0, 0, 10000, 4000});
    const Element inFooter = f.doc->addElement(outer.footer().object(), report::ElementKind::Line,
                                               UmRect{0, 0, 10000, 500});
    // The label in inner's header carries GroupNo 1 and the line in outer's footer carries GroupNo
    // 0, each its group's index. BandType also tells header from footer.
    EXPECT_EQ(inHeader.property("BandType").toInteger(), 3);
    EXPECT_EQ(inHeader.property("GroupNo").toInteger(), 1);
    EXPECT_EQ(inFooter.property("BandType").toInteger(), 5);
    EXPECT_EQ(inFooter.property("GroupNo").toInteger(), 0);
    // Groups nest: headers run outer then inner before the detail, footers run inner then outer
    // after it.
    const QByteArrayList printOrder = {"ppHeaderBand1", "ppGroupHeaderBand1", "ppGroupHeaderBand2",
                                       "ppDetailBand1", "ppGroupFooterBand2", "ppGroupFooterBand1",
                                       "ppFooterBand1"};
    EXPECT_EQ(bandNames(f.layout()), printOrder);

    // The layout is reread from both the binary bytes and the text form. Each must equal the live
    // tree, and the text converted back to binary must give the same bytes.
    const report::ReportLayout fromBinary = report::ReportLayout::fromBytes(f.bytes());
    const report::ReportLayout fromText = report::ReportLayout::fromBytes(f.layout().toText());
    for (const report::ReportLayout *read : {&fromBinary, &fromText}) {
        EXPECT_TRUE(read->root() == f.layout().root());
        EXPECT_EQ(bandNames(*read), printOrder);
        ASSERT_EQ(read->groups().size(), 2u);
        EXPECT_EQ(read->groups()[0].breakName(), QStringLiteral("UF"));
        EXPECT_EQ(read->groups()[1].breakName(), QStringLiteral("CIDADE"));
        EXPECT_EQ(read->groups()[1].dataPipeline(), QStringLiteral("plClientes"));
        EXPECT_EQ(read->groups()[1].header().groupNo(), 1);
    }
    EXPECT_EQ(fromText.toBinary(), f.bytes());
}

TEST(PageBands, RemovingAGroupTakesItsComponentsAndRenumbersTheRest)
{
    DesignFixture f(fixturePath());
    const designer::PipelineRef pipe{QStringLiteral("plClientes"), QStringLiteral("Clientes")};
    const Group outer = f.doc->addGroup(pipe, QStringLiteral("UF"));
    const Group inner = f.doc->addGroup(pipe, QStringLiteral("CIDADE"));
    const Element gone = f.doc->addElement(outer.header().object(), report::ElementKind::Label,
                                           UmRect{0, 0, 10000, 4000});
    const Element kept = f.doc->addElement(inner.footer().object(), report::ElementKind::DBCalc,
                                           UmRect{0, 0, 10000, 4000});
    // ResetGroup names ppGroup1, the outer group, and that reference must be cleaned up when the
    // outer group is removed.
    f.doc->editElements({kept.object()}, QStringLiteral("reset"), [](const Element &e) {
        e.setProperty("ResetGroup", report::Value::ident("ppGroup1"));
    });
    EXPECT_EQ(kept.property("GroupNo").toInteger(), 1);
    f.doc->setSelection({gone.object(), kept.object()});
    const QByteArray before = f.bytes();

    // Removing outer takes its header label with it, renumbers inner's components to GroupNo 0,
    // and drops the ResetGroup reference. ppGroupHeaderBand2 keeps its name.
    f.doc->removeGroup(outer.object());
    ASSERT_EQ(f.layout().groups().size(), 1u);
    EXPECT_EQ(f.layout().groups().front(), inner);
    EXPECT_FALSE(f.layout().findElement(gone.object()->name));
    EXPECT_EQ(kept.property("GroupNo").toInteger(), 0) << "the inner group is now the first";
    EXPECT_FALSE(kept.object()->has("ResetGroup")) << "no reference to the removed group";
    EXPECT_EQ(f.doc->selection(), QList<Object *>{kept.object()});
    EXPECT_EQ(bandNames(f.layout()),
              QByteArrayList({"ppHeaderBand1", "ppGroupHeaderBand2", "ppDetailBand1",
                              "ppGroupFooterBand2", "ppFooterBand1"}));
    const QByteArray removed = f.bytes();

    // Undo restores the bytes from before the removal, including GroupNo 1 on the kept component.
    f.undo().undo();
    EXPECT_EQ(f.bytes(), before);
    EXPECT_EQ(kept.property("GroupNo").toInteger(), 1);
    f.undo().redo();
    EXPECT_EQ(f.bytes(), removed);
    while (f.undo().canUndo())
        f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(PageBands, ChangingTheBreakFieldIsOneStep)
{
    DesignFixture f(fixturePath());
    // With an empty pipeline reference no DataPipeline is written and the name stays empty.
    const Group g = f.doc->addGroup({}, QStringLiteral("UF"));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g.object()->has("DataPipeline")) << "no pipeline: the report's own";
    EXPECT_EQ(g.dataPipelineName(), QString());
    // BreakType is inserted directly as the second property, outside the undo stack. The snapshot
    // below includes it, and setGroupBreak must remove it.
    g.object()->properties.insert(g.object()->properties.begin() + 1,
                                  {"BreakType", report::Value::ident("btCustomField")});
    const QByteArray added = f.bytes();
    // The spy is created after addGroup, so it counts only setGroupBreak's emission.
    BandsSpy spy(*f.doc);
    f.doc->setGroupBreak(g.object(), {QStringLiteral("plClientes"), QStringLiteral("Clientes")},
                         QStringLiteral("CIDADE"));
    EXPECT_EQ(g.breakName(), QStringLiteral("CIDADE"));
    EXPECT_EQ(g.dataPipeline(), QStringLiteral("plClientes"));
    EXPECT_EQ(g.dataPipelineName(), QStringLiteral("Clientes"));
    EXPECT_FALSE(g.object()->has("BreakType")) << "a field break is the default";
    EXPECT_EQ(spy.count, 1) << "the band captions follow";
    f.undo().undo();
    EXPECT_EQ(f.bytes(), added);
}

// A band or the report can be picked with components; component edits
// (moves, nudges, the inspector's and toolbars' edits) leave them alone.
TEST(PageBands, ComponentEditsLeaveAPickedBandAndTheReportAlone)
{
    DesignFixture f(fixturePath());
    Object *detail = f.band(BandKind::Detail);
    Object *root = &f.layout().root();
    Object *shape = f.element("ppShape1");
    const UmRect before = Element(shape).rect();
    // Only the shape moves by 1000 and 500; the band and the report root get no mmLeft.
    f.doc->moveElements({detail, root, shape}, 1000, 500);
    EXPECT_EQ(Element(shape).rect().left, before.left + 1000);
    f.doc->editElements({root, detail, shape}, QStringLiteral("edit"),
                        [](const Element &e) { e.setVisible(false); });
    EXPECT_FALSE(Element(shape).visible());
    for (Object *o : {detail, root}) {
        EXPECT_FALSE(o->has("mmLeft"));
        EXPECT_FALSE(o->has("Visible"));
    }
    // With only the band and the root listed, neither the move nor the delete pushes a step, so
    // the count stays at 2 and the detail band remains.
    f.doc->moveElements({detail, root}, 1000, 0);
    f.doc->deleteElements({detail, root});
    EXPECT_EQ(f.undo().count(), 2) << "nothing to do without components";
    EXPECT_TRUE(f.band(BandKind::Detail));
    // Index 0 undoes the move and the edit together.
    f.undo().setIndex(0);
    EXPECT_EQ(f.bytes(), f.original);
}

// On real templates: page, band and group edits, undone completely, give back
// the bytes that were read, and redo gives the edited ones again.
TEST(PageBands, CorpusTemplatesComeBackAfterPageBandAndGroupEdits)
{
    const QStringList files = corpusTemplates();
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus templates under " << testfiles::corpusTemplatesDir().toStdString();
    int groupsRemoved = 0;
    for (const QString &path : std::as_const(files)) {
        SCOPED_TRACE(path.toStdString());
        DesignFixture f(path);
        DesignDocument &doc = *f.doc;
        // Each band is toggled to the opposite of whatever the template has.
        for (const BandKind kind : {BandKind::Title, BandKind::Summary})
            doc.setBandShown(kind, !f.layout().band(kind));
        PageSettings s = PageSettings::of(f.layout().pageSetup());
        s.setLandscape(!s.landscape);
        s.marginLeft += 1000;
        // Columns flip between 1 and 2, so the column setting always changes.
        s.columns = s.columns == 1 ? 2 : 1;
        doc.setPageSetup(s);
        // The first existing group is removed when there is one; the final check needs at least
        // two templates where this happened.
        if (!f.layout().groups().empty()) {
            doc.removeGroup(f.layout().groups().front().object());
            ++groupsRemoved;
        }
        const Group g = doc.addGroup({QStringLiteral("plTeste"), QStringLiteral("Teste")},
                                     QStringLiteral("CAMPO"));
        ASSERT_TRUE(g);
        // The new group's break is changed again with an empty pipeline, adding another step on
        // top.
        doc.setGroupBreak(g.object(), {}, QStringLiteral("OUTRO"));
        EXPECT_EQ(f.layout().groups().back(), g);
        // The new group is last, so its header's groupNo equals the group count minus one.
        EXPECT_EQ(g.header().groupNo(), int(f.layout().groups().size()) - 1);
        const QByteArray changed = f.bytes();
        EXPECT_NE(changed, f.original);

        // Index 0 undoes everything, index count redoes everything, and index 0 again must return
        // the original bytes.
        f.undo().setIndex(0);
        EXPECT_EQ(f.bytes(), f.original);
        f.undo().setIndex(f.undo().count());
        EXPECT_EQ(f.bytes(), changed);
        f.undo().setIndex(0);
        EXPECT_EQ(f.bytes(), f.original);
    }
    // At least two templates must have had a group, so group removal was exercised on real files.
    EXPECT_GE(groupsRemoved, 2);
}
