// Where pasted components go in a band, as plain geometry, and the document's
// paste keeping them inside a shorter band as one undo step.
#include "designer/core/PastePlacement.h"

#include "DesignerTestSupport.h"

#include <algorithm>
#include <functional>

using designer::arrange::placedInBand;
using report::UmRect;

namespace {

TEST(PastePlacement, TheBlockMovesWholeIntoTheBandWhichGrowsForIt)
{
    const QList<UmRect> two{{1000, 2000, 10000, 4000}, {15000, 1000, 5000, 3000}};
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
        const QPoint at(c.nearRightEdge ? width - 5000 : 2000, height + 1000);
        const QList<report::Object *> added = c.add(*f.doc, header, at);
        ASSERT_FALSE(added.isEmpty());
        int left = width, right = 0, bottom = 0;
        for (report::Object *o : added) {
            const UmRect r = report::Element(o).rect();
            EXPECT_EQ(r.top, at.y());
            left = std::min(left, r.left);
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
        }
        if (c.nearRightEdge) {
            EXPECT_EQ(right, width);
        } else {
            EXPECT_EQ(left, at.x());
        }
        EXPECT_EQ(report::Band(header).height(), bottom);
        EXPECT_EQ(f.undo().count(), 1);
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
    }
}

} // namespace
