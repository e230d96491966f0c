#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QPoint>

namespace designer::arrange {

// Where a block of pasted components goes in a band: moved by (dx, dy), then
// shifted as a whole to start inside the band and, where it fits, to end
// within `width`; the band grows to `bandHeight` when the block reaches below.
struct Placement
{
    int dx = 0;
    int dy = 0;
    int bandHeight = 0;
};
Placement placedInBand(const QList<report::UmRect> &rects, int dx, int dy, int bandHeight,
                       int width);

// The top left where a new block of `width` x `height` goes among the
// components `taken` of a band `bandHeight` high and `bandWidth` wide: the
// first place, row by row from the top, where it overlaps none of them with
// `gap` around it and ends within the band; without one, at the left under
// the lowest component (the band then grows for it).
QPoint firstFreePlace(const QList<report::UmRect> &taken, int width, int height, int bandHeight,
                      int bandWidth, int gap);

} // namespace designer::arrange
