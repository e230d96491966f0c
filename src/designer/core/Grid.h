#pragma once

#include <cmath>

// The design grid: lengths in thousandths of a millimetre, like the model.
namespace designer {

// The grid step new preferences start with.
constexpr int kDefaultGridSize = 2500;

// The grid line nearest to `value`; `value` itself when there is no grid.
inline int snapToGrid(int value, int grid)
{
    if (grid <= 0)
        return value;
    return int(std::lround(double(value) / grid)) * grid;
}

// The move that brings `origin` moved by `delta` onto the grid.
inline int snappedDelta(int origin, int delta, int grid)
{
    return snapToGrid(origin + delta, grid) - origin;
}

} // namespace designer
