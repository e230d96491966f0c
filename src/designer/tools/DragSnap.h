#pragma once

#include "designer/core/SnapGuides.h"
#include "report/ReportModel.h"

#include <QLineF>
#include <QList>

#include <utility>
#include <vector>

namespace designer {

class PageGeometry;

// What a drag of some components in one band may snap to (the band's edges
// and centre, every component of it that stays, and the ruler guides that
// cross it), and the guide lines of what it caught. Lengths in thousandths
// of a mm, guides in scene units.
class DragSnap
{
public:
    void begin(const QList<report::Object *> &moving, report::Object *band,
               const PageGeometry &geometry, const std::vector<RulerGuide> &rulerGuides = {});

    // The moved components' box when the drag started.
    const report::UmRect &box() const { return m_box; }
    const SnapAxis &x() const { return m_x; }
    const SnapAxis &y() const { return m_y; }

    // The dragged block moved by `total` catches the neighbours' edges and
    // centres, or else `grabOrigin` (the grabbed component) lands on the grid.
    // An axis along which `total` is zero does not snap.
    std::pair<AxisSnap, AxisSnap> snapMove(QPointF total, const report::UmRect &grabOrigin,
                                           int grid, int tolerance) const;
    std::vector<QLineF> guides(const AxisSnap &x, const AxisSnap &y) const;

    // Five screen pixels at `zoom`.
    static int tolerance(double zoom);

private:
    SnapAxis m_x, m_y;
    report::UmRect m_box;
    double m_bandTop = 0; // scene units
};

} // namespace designer
