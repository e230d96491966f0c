/*
 * Places pasted blocks inside a band. placedInBand adjusts a requested offset so the block's
 * bounding box starts at or past the band's top left and, where possible, ends within a width, and
 * reports how tall the band must become. firstFreePlace builds candidate corners from the
 * neighbours' edges and scans them for the first spot where a new block fits with a gap around it.
 */
#include "designer/core/PastePlacement.h"

#include <algorithm>
#include <vector>

namespace designer::arrange {

Placement placedInBand(const QList<report::UmRect> &rects, int dx, int dy, int bandHeight,
                       int width)
{
    Placement p{dx, dy, bandHeight};
    if (rects.isEmpty())
        return p;
    // The bounding box of all rects, seeded from the first one.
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
    // Pull back only as far as the overflow and never past x = 0. With width 100 and box 80..130:
    // back = min(30, 80) = 30. With box 20..130: back = min(30, 20) = 20, so the block stays wider
    // than the band and overflows on the right.
    if (width > 0 && right > width) {
        const int back = std::min(right - width, std::max(left, 0));
        p.dx -= back;
        left -= back;
    }
    // A block still left of 0 is moved right to start at 0, so the left edge wins over the right
    // one.
    if (left < 0)
        p.dx -= left;
    // Bottom moves with top so the height below counts the shifted block.
    if (top < 0) {
        p.dy -= top;
        bottom -= top;
    }
    // The band only grows, never shrinks.
    p.bandHeight = std::max(bandHeight, bottom);
    return p;
}

QPoint firstFreePlace(const QList<report::UmRect> &taken, int width, int height, int bandHeight,
                      int bandWidth, int gap)
{
    if (taken.isEmpty())
        return {0, 0};
    // Candidates: the band's edges, the neighbours' tops (to line up with a
    // row) and the places just past each neighbour.
    std::vector<int> xs{0}, ys{0};
    // The lowest bottom, for the fallback under everything.
    int lowest = 0;
    for (const report::UmRect &r : taken) {
        xs.push_back(r.right() + gap);
        ys.push_back(r.top);
        ys.push_back(r.bottom() + gap);
        lowest = std::max(lowest, r.bottom());
    }
    // Sorted and deduplicated, ys run top to bottom and xs left to right, so the first clear
    // candidate is the topmost, then the leftmost.
    for (std::vector<int> *v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    const auto clear = [&](int x, int y) {
        for (const report::UmRect &r : taken) {
            // Apart when separated on either axis by at least gap.
            const bool apart = x >= r.right() + gap || x + width + gap <= r.left ||
                               y >= r.bottom() + gap || y + height + gap <= r.top;
            if (!apart)
                return false;
        }
        return true;
    };
    for (int y : ys) {
        if (y < 0 || y + height > bandHeight)
            continue;
        for (int x : xs) {
            // A bandWidth of 0 puts no limit on x.
            if (x < 0 || (bandWidth > 0 && x + width > bandWidth))
                continue;
            if (clear(x, y))
                return {x, y};
        }
    }
    return {0, lowest + gap};
}

} // namespace designer::arrange
