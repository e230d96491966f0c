/*
 * Holds one axis's candidate snap lines, each box adding three (start, centre, end), and finds the
 * nearest to a moving span or edge. A catch widens its guide to cover every line at that position.
 */
#include "designer/core/SnapGuides.h"

#include "designer/core/Grid.h"

#include <algorithm>
#include <cstdlib>

namespace designer {

void SnapAxis::addBox(int start, int end, int from, int to)
{
    // The centre uses integer division: a box 0..5 puts it at 2.
    for (int p : {start, start + (end - start) / 2, end})
        m_lines.push_back({p, from, to});
}

void SnapAxis::addLine(int position, int from, int to)
{
    m_lines.push_back({position, from, to});
}

AxisSnap SnapAxis::snap(int start, int end, int delta, int tolerance, int grid, int gridOrigin,
                        int from, int to) const
{
    AxisSnap s = snapPoints({start, start + (end - start) / 2, end}, delta, tolerance, 0, from, to);
    // With nothing caught, the grid applies to gridOrigin rather than the span. snapPoints got
    // grid 0, so its default delta was left raw.
    if (!s.guide && grid > 0)
        s.delta = snappedDelta(gridOrigin, delta, grid);
    return s;
}

AxisSnap SnapAxis::snapEdge(int edge, int delta, int tolerance, int grid, int from, int to) const
{
    return snapPoints({edge}, delta, tolerance, grid, from, to);
}

AxisSnap SnapAxis::snapPoints(const std::vector<int> &points, int delta, int tolerance, int grid,
                              int from, int to) const
{
    AxisSnap best;
    // The result when no line is within tolerance. For snapEdge, the grid applies to the edge
    // itself.
    best.delta = grid > 0 ? snappedDelta(points.front(), delta, grid) : delta;
    best.movingFrom = from;
    best.movingTo = to;
    // Starting at tolerance + 1 lets a distance equal to tolerance catch. Strict < keeps the first
    // line on ties. With tolerance 50, line at 1000, point 900 and delta 120: distance 20, so
    // delta becomes 100.
    int bestDistance = tolerance + 1;
    for (const SnapLine &line : m_lines) {
        for (int p : points) {
            const int distance = std::abs(line.position - (p + delta));
            if (distance >= bestDistance)
                continue;
            bestDistance = distance;
            best.delta = line.position - p;
            best.guide = line;
        }
    }
    // Every line at the caught position joins the guide.
    if (best.guide) {
        for (const SnapLine &line : m_lines) {
            if (line.position == best.guide->position) {
                best.guide->from = std::min(best.guide->from, line.from);
                best.guide->to = std::max(best.guide->to, line.to);
            }
        }
    }
    return best;
}

} // namespace designer
