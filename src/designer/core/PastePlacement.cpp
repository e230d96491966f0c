#include "designer/core/PastePlacement.h"

#include <algorithm>

namespace designer::arrange {

Placement placedInBand(const QList<report::UmRect> &rects, int dx, int dy, int bandHeight,
                       int width)
{
    Placement p{dx, dy, bandHeight};
    if (rects.isEmpty())
        return p;
    int left = rects.first().left, top = rects.first().top;
    int right = rects.first().right(), bottom = rects.first().bottom();
    for (const report::UmRect &r : rects) {
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    if (width > 0 && right > width) {
        const int back = std::min(right - width, std::max(left, 0));
        p.dx -= back;
        left -= back;
    }
    if (left < 0)
        p.dx -= left;
    if (top < 0) {
        p.dy -= top;
        bottom -= top;
    }
    p.bandHeight = std::max(bandHeight, bottom);
    return p;
}

} // namespace designer::arrange
