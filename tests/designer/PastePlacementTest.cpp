// Where pasted and inserted components go in a band, as plain geometry, and
// the document's paste and inserts keeping them inside the band (and clear of
// what is there) as one undo step.
#include "designer/core/PastePlacement.h"

#include "DesignerTestSupport.h"
#include "report/StreamIO.h"

#include <QSet>

#include <algorithm>
#include <functional>

using designer::arrange::firstFreePlace;
using designer::arrange::placedInBand;
using report::UmRect;

namespace {

TEST(PastePlacement, TheBlockMovesWholeIntoTheBandWhichGrowsForIt)
{
    // Together the two rects span 1000..20000 across and 1000..6000 down, and the expected offsets
    // below follow from these bounds.
    const QList<UmRect> two{{1000, 2000, 10000, 4000}, {15000, 1000, 5000, 3000}};
    // Traces: moved 10000 down, the bottom is 16000, past 12000, so the band grows to 16000. Moved
    // 5000 up, the top would be -4000, so dy becomes -1000 to start at 0. With dx 90000 the right
    // end is 110000, so dx drops to 80000 to end at 100000. The block is 19000 wide in a 10000
    // band, so dx -1000 puts it at the left.
    const struct
    {
        const char *name;
        QList<UmRect> rects;
        int dx, dy, bandHeight, width;
        int wantDx, wantDy, wantHeight;
    } cases[] = {
        {"fits as moved", two, 1000, 1000, 20000, 100000, 1000, 1000, 20000},
        {"reaches below: the band grows", two, 0, 10000, 12000, 100000, 0, 10000, 16000},
        {"above the band: starts at its top", two, 0, -5000, 20000, 100000, 0, -1000, 20000},
        {"left of the band: starts at its left", two, -4000, 0, 20000, 100000, -1000, 0, 20000},
        {"past the width: shifted back", two, 90000, 0, 20000, 100000, 80000, 0, 20000},
        {"wider than the band: at its left", two, 0, 0, 20000, 10000, -1000, 0, 20000},
        {"a taller block in a short band", {{0, 0, 1000, 30000}}, 0, 0, 5000, 100000, 0, 0, 30000},
        {"nothing pasted", {}, 3, 4, 5000, 100000, 3, 4, 5000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // placedInBand returns the offsets to apply and the band height needed; an empty list
        // keeps dx, dy and the height as given.
        const auto p = placedInBand(c.rects, c.dx, c.dy, c.bandHeight, c.width);
        EXPECT_EQ(p.dx, c.wantDx);
        EXPECT_EQ(p.dy, c.wantDy);
        EXPECT_EQ(p.bandHeight, c.wantHeight);
    }
}

TEST(PastePlacement, PasteIntoAShorterBandGrowsItInTheSameStep)
{
    DesignFixture f(testData("clientes.rtm"));
    report::Object *header = f.band(report::BandKind::Header);
    const int height = report::Band(header).height();
    report::Object *text = f.element("ppDBText1");
    const UmRect original = report::Element(text).rect();
    // Far below the header's end: the copy goes to its bottom, the band grows.
    const int dy = height + 10000;
    const QList<report::Object *> pasted =
        f.doc->paste(header, designer::DesignDocument::copyText({text}), 0, dy);
    ASSERT_EQ(pasted.size(), 1);
    const UmRect r = report::Element(pasted.first()).rect();
    EXPECT_EQ(r.top, original.top + dy);
    EXPECT_EQ(report::Band(header).height(), r.bottom());
    EXPECT_EQ(f.undo().count(), 1);
    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(PastePlacement, AddedComponentsStayInsideTheirBandWhichGrowsInTheSameStep)
{
    // A click on a band's divider (or Enter at a band of no height) must not
    // leave the new component hanging out of its band, unseen; a drop near
    // the right edge must not run off the page.
    using Add = std::function<QList<report::Object *>(designer::DesignDocument &,
                                                      report::Object *, QPoint at)>;
    const designer::PipelineRef pipeline{QStringLiteral("plClientes"), QStringLiteral("Clientes")};
    // Each Add returns the new objects; the label and the field are 20 x 4 mm at the given point.
    const Add palette = [](designer::DesignDocument &doc, report::Object *band, QPoint at) {
        return QList<report::Object *>{
            doc.addElement(band, report::ElementKind::Label, {at.x(), at.y(), 20000, 4000})
                .object()};
    };
    const Add field = [&](designer::DesignDocument &doc, report::Object *band, QPoint at) {
        return QList<report::Object *>{
            doc.addDataField(band, {at.x(), at.y(), 20000, 4000}, pipeline, QStringLiteral("NOME"))
                .object()};
    };
    // Three fields placed from one point with their captions; the result holds every object added.
    const Add fields = [&](designer::DesignDocument &doc, report::Object *band, QPoint at) {
        return doc.addDataFields(band, at,
                                 {{pipeline, QStringLiteral("NOME")},
                                  {pipeline, QStringLiteral("CEP")},
                                  {pipeline, QStringLiteral("CIDADE")}},
                                 true);
    };
    const struct
    {
        const char *name;
        Add add;
        bool nearRightEdge;
    } cases[] = {
        {"palette, below the band", palette, false},
        {"palette, at the right edge", palette, true},
        {"data field, below the band", field, false},
        {"three fields with captions, below the band", fields, false},
        {"three fields with captions, at the right edge", fields, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesignFixture f(testData("clientes.rtm"));
        report::Object *header = f.band(report::BandKind::Header);
        const int height = report::Band(header).height();
        const int width = f.layout().pageSetup().printableWidth();
        // y is 1 mm below the header's end. x is either 2 mm in, or 5 mm short of the printable
        // width, where a 20 mm block would run 15 mm off the page.
        const QPoint at(c.nearRightEdge ? width - 5000 : 2000, height + 1000);
        const QList<report::Object *> added = c.add(*f.doc, header, at);
        ASSERT_FALSE(added.isEmpty());
        // Builds the bounding box of what was added: left starts at the width and right at 0, so
        // the first rect sets both.
        int left = width, right = 0, bottom = 0;
        for (report::Object *o : added) {
            const UmRect r = report::Element(o).rect();
            // The y asked for is kept: the block is not moved up into the band, and the band grows
            // instead.
            EXPECT_EQ(r.top, at.y());
            left = std::min(left, r.left);
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
        }
        if (c.nearRightEdge) {
            // At the right edge, the group is moved left until its right end is exactly the
            // printable width; elsewhere, its left edge stays where asked.
            EXPECT_EQ(right, width);
        } else {
            EXPECT_EQ(left, at.x());
        }
        // The header grows exactly to the lowest bottom; for the label that is height + 1000 +
        // 4000.
        EXPECT_EQ(report::Band(header).height(), bottom);
        EXPECT_EQ(f.undo().count(), 1);
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
    }
}

// A band 100 mm wide and 20 mm high; new blocks 20 x 5 mm, 1 mm apart.
TEST(PastePlacement, TheFirstFreePlaceIsFoundRowByRowElseUnderTheLowest)
{
    const UmRect leftLabel{0, 3000, 30000, 5000};
    const UmRect rightLabel{70000, 3000, 30000, 5000};
    const UmRect middle{31000, 0, 38000, 20000};
    // Traces: beside leftLabel (0..30000 across, 3000..8000 down) the first x is 30000 + 1000 =
    // 31000 at the top. Adding middle (31000..69000, full height) fills the top row, so the block
    // goes 1 mm under 8000, at 9000. Under the 16000-high block it goes to 17000, ends at 22000
    // and the band grows. The gap 40000..60500 is skipped because a block starting at 41000 would
    // end at 61000.
    const struct
    {
        const char *name;
        QList<UmRect> taken;
        QPoint want;
    } cases[] = {
        {"empty band: its top left", {}, {0, 0}},
        {"beside a label, level with the band's top", {leftLabel}, {31000, 0}},
        {"between two labels", {leftLabel, rightLabel}, {31000, 0}},
        {"a row full: under it", {leftLabel, middle, rightLabel}, {0, 9000}},
        {"no room anywhere: under the lowest, the band grows",
         {{0, 0, 100000, 16000}},
         {0, 17000}},
        {"a gap too narrow is skipped",
         {{0, 0, 40000, 5000}, {60500, 0, 39500, 5000}},
         {0, 6000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = firstFreePlace(c.taken, 20000, 5000, 20000, 100000, 1000);
        EXPECT_EQ(at, c.want) << at.x() << "," << at.y();
        // Wherever it lands, it overlaps nothing.
        const UmRect placed{at.x(), at.y(), 20000, 5000};
        // Touching edges count as clear here, just as in overlaps below.
        for (const UmRect &r : c.taken)
            EXPECT_TRUE(placed.right() <= r.left || placed.left >= r.right() ||
                        placed.bottom() <= r.top || placed.top >= r.bottom());
    }
}

// Uses strict comparisons, so rects that only share an edge do not overlap.
bool overlaps(const UmRect &a, const UmRect &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// What the keyboard inserts lands clear of the band's components, selected
// as one undo step: a palette kind, fields with their captions, sub-reports.
TEST(PastePlacement, InsertsGoToAFreePlaceOfTheBandInOneStep)
{
    const designer::PipelineRef pipeline{QStringLiteral("plClientes"), QStringLiteral("Clientes")};
    using Insert = std::function<QList<report::Object *>(designer::DesignDocument &,
                                                         report::Object *)>;
    const Insert label = [](designer::DesignDocument &doc, report::Object *band) {
        return QList<report::Object *>{
            doc.insertElement(band, report::ElementKind::Label).object()};
    };
    const Insert fields = [&](designer::DesignDocument &doc, report::Object *band) {
        // No point is given, so the fields go to a free place found in the band.
        return doc.addDataFields(band, std::nullopt,
                                 {{pipeline, QStringLiteral("NOME")},
                                  {pipeline, QStringLiteral("CIDADE")}},
                                 true);
    };
    const Insert subReport = [&](designer::DesignDocument &doc, report::Object *band) {
        return QList<report::Object *>{
            doc.insertSubReport(band, designer::DesignDocument::SubReportStyle::Stretching,
                                pipeline)
                .object()};
    };
    const struct
    {
        const char *name;
        Insert insert;
        report::BandKind band;
    } cases[] = {
        {"a label into the header", label, report::BandKind::Header},
        {"a label into the detail band", label, report::BandKind::Detail},
        {"two fields into the detail band", fields, report::BandKind::Detail},
        {"a page-wide sub-report into the header", subReport, report::BandKind::Header},
        {"a label into the empty footer", label, report::BandKind::Footer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesignFixture f(testData("clientes.rtm"));
        report::Object *band = f.band(c.band);
        // Records the rects of the band's components before the insert; each new component must
        // lie inside the band and clear of all of them.
        QList<UmRect> before;
        for (const report::Element &e : report::Band(band).elements())
            before << e.rect();
        const QList<report::Object *> added = c.insert(*f.doc, band);
        ASSERT_FALSE(added.isEmpty());
        const int width = f.layout().pageSetup().printableWidth();
        for (report::Object *o : added) {
            ASSERT_TRUE(o);
            EXPECT_EQ(o->parent(), band);
            const UmRect r = report::Element(o).rect();
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right(), width);
            EXPECT_LE(r.bottom(), report::Band(band).height());
            for (const UmRect &old : before)
                EXPECT_FALSE(overlaps(r, old)) << r.left << "," << r.top;
        }
        // In an empty band the insert starts at the band's top.
        if (before.isEmpty())
            EXPECT_EQ(report::Element(added.first()).rect().top, 0);
        // Everything the insert writes, including any growth of the band, is one undo step.
        EXPECT_EQ(f.undo().count(), 1);
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
    }
}

// A sub-report comes with its child report reading the chosen pipeline, in
// each print behaviour, with names unique in the template, and survives the
// binary form.
TEST(PastePlacement, ASubReportComesWithItsChildReport)
{
    using Style = designer::DesignDocument::SubReportStyle;
    const designer::PipelineRef pipeline{QStringLiteral("plClientes"), QStringLiteral("Clientes")};
    const struct
    {
        Style style;
        const char *behaviour;
        // pageWide holds for the stretching and section styles, which take the whole printable
        // width; the fixed style does not.
        bool pageWide;
    } cases[] = {
        {Style::Fixed, "pbFixed", false},
        {Style::Stretching, "pbChild", true},
        {Style::Section, "pbSection", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.behaviour);
        DesignFixture f(testData("clientes.rtm"));
        const report::Element sub =
            f.doc->insertSubReport(f.band(report::BandKind::Detail), c.style, pipeline);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub.kind(), report::ElementKind::SubReport);
        EXPECT_EQ(sub.printBehavior(), QByteArray(c.behaviour));
        EXPECT_EQ(sub.rect().width == f.layout().pageSetup().printableWidth(), c.pageWide);
        // The child report reads the chosen pipeline by component name and user name, and it holds
        // a single detail band.
        const report::Object *child = sub.childReport();
        ASSERT_TRUE(child);
        EXPECT_EQ(child->value("DataPipeline").toString(), pipeline.componentName);
        EXPECT_EQ(child->value("DataPipelineName").toString(), pipeline.userName);
        ASSERT_EQ(child->children().size(), 1u);
        EXPECT_EQ(report::Band(child->children().front().get()).kind(), report::BandKind::Detail);
        // Every name once in the whole template.
        QSet<QByteArray> names;
        // Names are compared in lower case, so two names that differ only in case count as a
        // clash.
        bool unique = true;
        std::as_const(f.layout().root()).forEach([&](const report::Object &o) {
            unique = unique && !names.contains(o.name.toLower());
            names.insert(o.name.toLower());
            return true;
        });
        EXPECT_TRUE(unique);
        // Read back from the binary form, the child report is there.
        const report::ReportLayout back(report::readBinary(f.bytes()));
        const report::Element again = back.findElement(sub.object()->name);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again.childReport());
        // One undo removes the sub-report together with its child report.
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
    }
}

} // namespace
