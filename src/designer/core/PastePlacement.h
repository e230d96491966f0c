#pragma once

#include "report/ReportModel.h"

#include <QList>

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

} // namespace designer::arrange
