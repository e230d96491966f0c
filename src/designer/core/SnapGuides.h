#pragma once

#include <optional>
#include <vector>

// Snapping a drag to the edges and centres of the components around it, with
// the guide lines that show what it caught. Lengths in thousandths of a mm.
namespace report {
class Object;
}

namespace designer {

// A guide placed from a ruler for the design session: a vertical line at a
// page x (across every band), or a horizontal one at a y of one band.
struct RulerGuide
{
    bool vertical = true;
    const report::Object *band = nullptr; // horizontal guides only
    int position = 0;
    bool operator==(const RulerGuide &) const = default;
};

// A line something can snap to on one axis, and how far it reaches across
// the other axis (for drawing the guide).
struct SnapLine
{
    int position = 0;
    int from = 0;
    int to = 0;
};

// What one axis of a drag became.
struct AxisSnap
{
    int delta = 0;                    // the move to apply
    std::optional<SnapLine> guide;    // the line it caught, if any
    int movingFrom = 0, movingTo = 0; // the dragged box across the other axis
};

// The candidate lines of one axis: the start, centre and end of each
// neighbour (and of the band or page as a whole).
class SnapAxis
{
public:
    // A neighbour spanning [start, end] on this axis and [from, to] across it.
    void addBox(int start, int end, int from, int to);
    // A single line (a ruler guide) at `position`, reaching [from, to] across.
    void addLine(int position, int from, int to);
    const std::vector<SnapLine> &lines() const { return m_lines; }

    // Moves the span [start, end] by `delta`, then catches the nearest line
    // within `tolerance` of its start, centre or end; without one,
    // `gridOrigin` (the grabbed component's start) lands on the grid (none
    // when `grid` is 0). `from`/`to` is the span across, for the guide.
    AxisSnap snap(int start, int end, int delta, int tolerance, int grid, int gridOrigin, int from,
                  int to) const;
    // The same for one moving edge (a resize).
    AxisSnap snapEdge(int edge, int delta, int tolerance, int grid, int from, int to) const;

private:
    AxisSnap snapPoints(const std::vector<int> &points, int delta, int tolerance, int grid,
                        int from, int to) const;
    std::vector<SnapLine> m_lines;
};

} // namespace designer
