// Alignment, size, spacing and order tools on three components: each is one
// undo step that gives back the bytes it started from.
#include "DesignerTestSupport.h"

#include <functional>

using designer::DesignDocument;
using report::BandKind;
using report::Element;
using report::UmRect;
using report::Object;

namespace {

// Three shapes in the detail band, picked in this order (the first leads).
struct ArrangeFixture : DesignFixture
{
    // The three shapes in picking order; index 0 leads every alignment and size match.
    QList<Object *> picked;
    // The layout bytes once the shapes are added, which undoing a tool must give back exactly.
    QByteArray start;

    ArrangeFixture() : DesignFixture(testData("clientes.rtm"))
    {
        Object *detail = band(BandKind::Detail);
        // Values are in units where 1000 is 1 mm, as the case comments show; 50 mm leaves room
        // below the lowest shape (9 + 7 mm) for vertical centring.
        doc->setBandHeight(detail, 50000);
        for (const UmRect &r : {UmRect{10000, 2000, 20000, 5000}, UmRect{40000, 20000, 10000, 3000},
                                UmRect{70000, 9000, 30000, 7000}})
            picked << doc->addElement(detail, report::ElementKind::Shape, r).object();
        // Taken after the band height change and the three adds, so those steps already lie below
        // the count each test starts from.
        start = bytes();
    }
};

struct ArrangeCase
{
    const char *name;
    std::function<void(DesignDocument &, const QList<Object *> &)> tool;
    // Expected rectangles of picked[0], picked[1] and picked[2] after the tool.
    UmRect a, b, c; // where the three end
};

using Align = DesignDocument::Align;
using Size = DesignDocument::Size;

// Worked numbers: the leader's right edge is 30000, so rights puts b at 30000 - 10000 = 20000 and
// c at 0; its bottom is 7000, so bottoms gives b the top 4000 and c the top 0; across the band,
// (197300 - 90000) / 2 = 53650 is the block's new left, a shift of 43650 for all three.
const ArrangeCase kArrangeCases[] = {
    {"lefts",
     [](DesignDocument &d, const QList<Object *> &p) { d.alignElements(p, Align::Lefts); },
     {10000, 2000, 20000, 5000},
     {10000, 20000, 10000, 3000},
     {10000, 9000, 30000, 7000}},
    {"rights",
     [](DesignDocument &d, const QList<Object *> &p) { d.alignElements(p, Align::Rights); },
     {10000, 2000, 20000, 5000},
     {20000, 20000, 10000, 3000},
     {0, 9000, 30000, 7000}},
    {"tops",
     [](DesignDocument &d, const QList<Object *> &p) { d.alignElements(p, Align::Tops); },
     {10000, 2000, 20000, 5000},
     {40000, 2000, 10000, 3000},
     {70000, 2000, 30000, 7000}},
    {"bottoms",
     [](DesignDocument &d, const QList<Object *> &p) { d.alignElements(p, Align::Bottoms); },
     {10000, 2000, 20000, 5000},
     {40000, 4000, 10000, 3000},
     {70000, 0, 30000, 7000}},
    {"horizontal centres",
     [](DesignDocument &d, const QList<Object *> &p) {
         // The leader's centre is 10000 + 10000 = 20000, giving b 20000 - 5000 = 15000 and c 20000
         // - 15000 = 5000.
         d.alignElements(p, Align::HorizontalCentres);
     },
     {10000, 2000, 20000, 5000},
     {15000, 20000, 10000, 3000},
     {5000, 9000, 30000, 7000}},
    {"vertical centres",
     [](DesignDocument &d, const QList<Object *> &p) {
         // The leader's middle is 2000 + 2500 = 4500, giving b the top 4500 - 1500 = 3000 and c
         // 4500 - 3500 = 1000.
         d.alignElements(p, Align::VerticalCentres);
     },
     {10000, 2000, 20000, 5000},
     {40000, 3000, 10000, 3000},
     {70000, 1000, 30000, 7000}},
    {"same width",
     [](DesignDocument &d, const QList<Object *> &p) { d.makeSameSize(p, Size::Width); },
     {10000, 2000, 20000, 5000},
     {40000, 20000, 20000, 3000},
     {70000, 9000, 20000, 7000}},
    {"same height",
     [](DesignDocument &d, const QList<Object *> &p) { d.makeSameSize(p, Size::Height); },
     {10000, 2000, 20000, 5000},
     {40000, 20000, 10000, 5000},
     {70000, 9000, 30000, 5000}},
    {"same size",
     [](DesignDocument &d, const QList<Object *> &p) { d.makeSameSize(p, Size::Both); },
     {10000, 2000, 20000, 5000},
     {40000, 20000, 20000, 5000},
     {70000, 9000, 20000, 5000}},
    // Span 10..100 mm holding 60 mm of shapes: two gaps of 15 mm.
    {"horizontal spacing",
     [](DesignDocument &d, const QList<Object *> &p) { d.spaceEvenly(p, Qt::Horizontal); },
     {10000, 2000, 20000, 5000},
     {45000, 20000, 10000, 3000},
     {70000, 9000, 30000, 7000}},
    // In top order a, c, b; span 2..23 mm holding 15 mm: two gaps of 3 mm.
    {"vertical spacing",
     [](DesignDocument &d, const QList<Object *> &p) { d.spaceEvenly(p, Qt::Vertical); },
     {10000, 2000, 20000, 5000},
     {40000, 20000, 10000, 3000},
     {70000, 10000, 30000, 7000}},
    // The block 10..100 mm across the 197.3 mm printable width of A4.
    {"centre across the band",
     [](DesignDocument &d, const QList<Object *> &p) { d.centreInBand(p, Qt::Horizontal); },
     {53650, 2000, 20000, 5000},
     {83650, 20000, 10000, 3000},
     {113650, 9000, 30000, 7000}},
    // The block 2..23 mm in the 50 mm band.
    {"centre in the band's height",
     [](DesignDocument &d, const QList<Object *> &p) { d.centreInBand(p, Qt::Vertical); },
     {10000, 14500, 20000, 5000},
     {40000, 32500, 10000, 3000},
     {70000, 21500, 30000, 7000}},
};

// Empty fixture carrying the parameter type; each test builds its own `ArrangeFixture`.
class DesignerArrange : public ::testing::TestWithParam<ArrangeCase>
{
};

TEST_P(DesignerArrange, IsOneStepThatUndoesToTheStart)
{
    ArrangeFixture f;
    const ArrangeCase &c = GetParam();
    // Counted after the fixture's own edits, so only the tool's step is measured.
    const int steps = f.undo().count();
    c.tool(*f.doc, f.picked);
    // Asserted so that the undo below reverts the tool's step and not a setup step.
    ASSERT_EQ(f.undo().count(), steps + 1);
    // Reused after the redo, since redo must put every rectangle back, not just bytes that match.
    const auto check = [&] {
        EXPECT_EQ(Element(f.picked[0]).rect(), c.a);
        EXPECT_EQ(Element(f.picked[1]).rect(), c.b);
        EXPECT_EQ(Element(f.picked[2]).rect(), c.c);
    };
    check();
    const QByteArray edited = f.bytes();
    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.start);
    f.undo().redo();
    EXPECT_EQ(f.bytes(), edited);
    check();
}

// Same name cleaning as the maths cases, walking the C string directly.
INSTANTIATE_TEST_SUITE_P(Tools, DesignerArrange, ::testing::ValuesIn(kArrangeCases),
                         [](const ::testing::TestParamInfo<ArrangeCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Aligning a region moves what it holds by the same amount, all in one undo step.
TEST(DesignerArrange, ARegionTakesWhatItHoldsAlong)
{
    DesignFixture f(testData("clientes.rtm"));
    Object *region = f.element("ppRegion1");
    Object *memo = f.element("ppMemo1");
    ASSERT_EQ(memo->parent(), region);
    Object *shape = f.element("ppShape1");
    const UmRect memoBefore = Element(memo).rect();
    // Taken before the align because the shape, picked first, leads, and the region's left moves
    // by exactly this much.
    const int dx = Element(shape).rect().left - Element(region).rect().left;
    f.doc->alignElements({shape, region}, DesignDocument::Align::Lefts);
    EXPECT_EQ(Element(region).rect().left, Element(shape).rect().left);
    EXPECT_EQ(Element(memo).rect().left, memoBefore.left + dx);
    EXPECT_EQ(f.undo().count(), 1);
    f.undo().undo();
    // One undo restores the original bytes for the region and the memo together.
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(DesignerArrange, TooFewComponentsLeaveNoStep)
{
    ArrangeFixture f;
    const int steps = f.undo().count();
    // One component cannot be aligned, and spacing two leaves both where they are, so neither adds
    // a step.
    f.doc->alignElements({f.picked[1]}, DesignDocument::Align::Lefts);
    f.doc->spaceEvenly({f.picked[0], f.picked[1]}, Qt::Horizontal);
    // Already aligned: the step would change nothing.
    f.doc->alignElements({f.picked[0], f.picked[0]}, DesignDocument::Align::Tops);
    EXPECT_EQ(f.undo().count(), steps);
    EXPECT_EQ(f.bytes(), f.start);
}

// Locked components are never moved by a tool, but a locked leader still sets the line the others
// meet.
TEST(DesignerArrange, LockedComponentsStayButMayLead)
{
    ArrangeFixture f;
    Object *a = f.picked[0], *b = f.picked[1], *c = f.picked[2];
    const int steps = f.undo().count();
    // The count at the end (steps + 2) shows that locking itself adds no undo step.
    f.doc->setLocked({a, c}, true);
    EXPECT_TRUE(f.doc->isLocked(c));
    const UmRect cBefore = Element(c).rect();

    f.doc->alignElements(f.picked, DesignDocument::Align::Lefts);
    // a is locked but leads, so b takes a's left of 10000.
    EXPECT_EQ(Element(b).rect().left, Element(a).rect().left);
    EXPECT_EQ(Element(c).rect(), cBefore);

    // Moves and resizes by mouse or keys pass them over.
    f.doc->moveElements({a, b, c}, 1000, 1000);
    EXPECT_EQ(Element(c).rect(), cBefore);
    // After the align, b's left is 10000, and the move adds 1000; a and c are locked, so they
    // stay.
    EXPECT_EQ(Element(b).rect().left, 11000);
    f.doc->setElementRect(c, {0, 0, 1000, 1000});
    EXPECT_EQ(Element(c).rect(), cBefore);
    f.doc->centreInBand({c}, Qt::Horizontal);
    EXPECT_EQ(Element(c).rect(), cBefore);
    // The ignored `setElementRect` and `centreInBand` on c leave no step behind.
    EXPECT_EQ(f.undo().count(), steps + 2); // the align and the move of b

    f.doc->setLocked({c}, false);
    f.doc->setElementRect(c, {0, 0, 1000, 1000});
    // Once unlocked, the same call that was ignored now applies.
    EXPECT_EQ(Element(c).rect(), (UmRect{0, 0, 1000, 1000}));
}

// Locking a region locks everything inside it.
TEST(DesignerArrange, ALockedRegionHoldsWhatIsInIt)
{
    DesignFixture f(testData("clientes.rtm"));
    Object *region = f.element("ppRegion1");
    Object *memo = f.element("ppMemo1");
    f.doc->setLocked({region}, true);
    EXPECT_TRUE(f.doc->isLocked(memo));
    f.doc->moveElements({memo}, 500, 0);
    // The bytes still equal the original after locking, so the locked state is not written to the
    // layout bytes, and the memo move was refused.
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(DesignerArrange, FrontAndBackReorderTheBand)
{
    ArrangeFixture f;
    // The picked shapes in the band's element order, where the last element is the frontmost.
    const auto order = [&] {
        QList<Object *> out;
        for (const Element &e : report::Band(f.band(BandKind::Detail)).elements()) {
            if (f.picked.contains(e.object()))
                out << e.object();
        }
        return out;
    };
    Object *a = f.picked[0], *b = f.picked[1], *c = f.picked[2];
    const std::vector<Element> before = report::Band(f.band(BandKind::Detail)).elements();
    // c was added last, so it starts frontmost.
    ASSERT_EQ(before.back().object(), c);

    f.doc->bringToFront({a});
    EXPECT_EQ(order(), (QList<Object *>{b, c, a}));
    EXPECT_EQ(report::Band(f.band(BandKind::Detail)).elements().back().object(), a);

    // The two go to the back in their existing relative order (b before c), not in the order they
    // were passed, so the order of the three stays b, c, a.
    f.doc->sendToBack({c, b});
    EXPECT_EQ(report::Band(f.band(BandKind::Detail)).elements().front().object(), b);
    EXPECT_EQ(order(), (QList<Object *>{b, c, a}));
    const QByteArray edited = f.bytes();

    // Bringing to front and sending to back are two steps, so two undos reach the start.
    f.undo().undo();
    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.start);
    f.undo().redo();
    f.undo().redo();
    EXPECT_EQ(f.bytes(), edited);
}

} // namespace
