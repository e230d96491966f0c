/*
 * Prepares snapping for a drag inside one band. begin gathers the dragged block's bounding box
 * and, per axis, the band's edges and centre, the ruler guides that cross the band and every
 * staying component with its descendants. snapMove snaps y first, then x with the y-shifted span.
 * guides turns the caught lines into scene segments offset by the band's top.
 */
#include "designer/tools/DragSnap.h"

#include "designer/core/DesignDocument.h"
#include "designer/core/PageGeometry.h"
#include "designer/core/Units.h"

#include <algorithm>

namespace designer {

using report::Element;
using report::UmRect;
using report::Object;

int DragSnap::tolerance(double zoom)
{
    // At zoom 1, 5 px gives round(5 × 25400 / 96) = 1323 um. At zoom 2, 2.5 px gives 661.
    return pxToUm(5.0 / zoom);
}

void DragSnap::begin(const QList<Object *> &moving, Object *band, const PageGeometry &geometry,
                     const std::vector<RulerGuide> &rulerGuides)
{
    // Reset first, so an early return leaves empty axes and an empty box.
    m_x = SnapAxis();
    m_y = SnapAxis();
    m_box = UmRect();
    const BandSlot *slot = geometry.slotOf(band);
    if (!slot || moving.isEmpty())
        return;
    m_bandTop = slot->top;
    bool first = true;
    for (Object *o : moving) {
        const UmRect r = Element(o).rect();
        if (first) {
            m_box = r;
            first = false;
            continue;
        }
        // UmRect takes left, top, width and height, so the union's size is rebuilt from its far
        // edges.
        const int left = std::min(m_box.left, r.left), top = std::min(m_box.top, r.top);
        m_box = {left, top, std::max(m_box.right(), r.right()) - left,
                 std::max(m_box.bottom(), r.bottom()) - top};
    }
    const int width = pxToUm(geometry.width());
    const int height = report::Band(band).height();
    m_x.addBox(0, width, 0, height);
    m_y.addBox(0, height, 0, width);
    // Vertical guides cross every band; horizontal ones only the band they were placed in.
    for (const RulerGuide &g : rulerGuides) {
        if (g.vertical)
            m_x.addLine(g.position, 0, height);
        else if (g.band == band)
            m_y.addLine(g.position, 0, width);
    }
    // Descendants of dragged components move with them, so they are not snap targets.
    const QList<Object *> dragged = DesignDocument::withDescendants(moving);
    for (const Element &e : report::Band(band).elements()) {
        for (Object *o : DesignDocument::withDescendants({e.object()})) {
            if (dragged.contains(o))
                continue;
            const UmRect r = Element(o).rect();
            m_x.addBox(r.left, r.right(), r.top, r.bottom());
            m_y.addBox(r.top, r.bottom(), r.left, r.right());
        }
    }
}

std::pair<AxisSnap, AxisSnap> DragSnap::snapMove(QPointF total, const UmRect &grabOrigin, int grid,
                                                 int tolerance) const
{
    const UmRect &box = m_box;
    // An axis the pointer has not moved along stays where it is: a purely
    // sideways drag keeps the top, whatever grid or neighbour is near.
    AxisSnap sy = total.y() == 0.0 ? AxisSnap{}
                                   : m_y.snap(box.top, box.bottom(), int(total.y()), tolerance,
                                              grid, grabOrigin.top, box.left, box.right());
    // x uses the y-snapped top and bottom as its across-span.
    AxisSnap sx = total.x() == 0.0
                      ? AxisSnap{}
                      : m_x.snap(box.left, box.right(), int(total.x()), tolerance, grid,
                                 grabOrigin.left, box.top + sy.delta, box.bottom() + sy.delta);
    // Set again after both axes, so each guide spans the block at its final place, even on an axis
    // that did not snap.
    sx.movingFrom = box.top + sy.delta;
    sx.movingTo = box.bottom() + sy.delta;
    sy.movingFrom = box.left + sx.delta;
    sy.movingTo = box.right() + sx.delta;
    return {sx, sy};
}

std::vector<QLineF> DragSnap::guides(const AxisSnap &x, const AxisSnap &y) const
{
    std::vector<QLineF> guides;
    if (x.guide) {
        const double at = umToPx(x.guide->position);
        // The guide stretches to cover both the caught line's reach and the moving block.
        guides.emplace_back(at, m_bandTop + umToPx(std::min(x.guide->from, x.movingFrom)), at,
                            m_bandTop + umToPx(std::max(x.guide->to, x.movingTo)));
    }
    if (y.guide) {
        const double at = m_bandTop + umToPx(y.guide->position);
        guides.emplace_back(umToPx(std::min(y.guide->from, y.movingFrom)), at,
                            umToPx(std::max(y.guide->to, y.movingTo)), at);
    }
    return guides;
}

} // namespace designer
