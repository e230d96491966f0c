/*
 * Layout helpers that each take a copy of the rectangles and return it changed, in the same order,
 * leaving the caller's list alone. aligned and sameSize use the first rectangle as reference.
 * spacedEvenly keeps the first and last by start in place and spreads the rest. centredInSpaces
 * moves groups of rectangles, as units, into the middle of given spaces.
 */
#include "designer/core/Arrange.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

namespace designer::arrange {

using report::UmRect;

QList<UmRect> aligned(QList<UmRect> rects, Align how)
{
    if (rects.isEmpty())
        return rects;
    const UmRect ref = rects.first();
    for (UmRect &r : rects) {
        switch (how) {
        case Align::Lefts:
            r.left = ref.left;
            break;
        case Align::Rights:
            r.left = ref.right() - r.width;
            break;
        case Align::Tops:
            r.top = ref.top;
            break;
        case Align::Bottoms:
            r.top = ref.bottom() - r.height;
            break;
        case Align::HorizontalCentres:
            // Integer division: a reference at 100, 50 wide, and a rectangle 20 wide give 100 + 15
            // = 115. An odd difference drops the half, and a wider rectangle gets a negative
            // offset.
            r.left = ref.left + (ref.width - r.width) / 2;
            break;
        case Align::VerticalCentres:
            r.top = ref.top + (ref.height - r.height) / 2;
            break;
        }
    }
    return rects;
}

QList<UmRect> sameSize(QList<UmRect> rects, Size what)
{
    if (rects.isEmpty())
        return rects;
    const UmRect ref = rects.first();
    for (UmRect &r : rects) {
        // Size::Width changes only widths, Size::Height only heights, and any other value both.
        if (what != Size::Height)
            r.width = ref.width;
        if (what != Size::Width)
            r.height = ref.height;
    }
    return rects;
}

QList<UmRect> spacedEvenly(QList<UmRect> rects, Qt::Orientation direction)
{
    // With fewer than three rectangles there is nothing between the ends to move.
    if (rects.size() < 3)
        return rects;
    const bool horizontal = direction == Qt::Horizontal;
    const auto start = [horizontal](const UmRect *r) { return horizontal ? r->left : r->top; };
    const auto length = [horizontal](const UmRect *r) { return horizontal ? r->width : r->height; };
    // Pointers into the copy, so sorting orders the work while results land in the original order;
    // stable_sort keeps list order for equal starts.
    QList<UmRect *> order;
    for (UmRect &r : rects)
        order << &r;
    std::stable_sort(order.begin(), order.end(),
                     [&](const UmRect *a, const UmRect *b) { return start(a) < start(b); });
    const int first = start(order.first());
    const int end = start(order.last()) + length(order.last());
    // Sums in 64 bits so that many long rectangles cannot overflow int.
    qint64 lengths = 0;
    for (const UmRect *r : order)
        lengths += length(r);
    const qint64 gaps = end - first - lengths; // negative when they overlap
    const qsizetype n = order.size();
    qint64 used = 0;
    // Starts 0, 30 and 100 with lengths 10, 10 and 20 give end 120 and gaps 80; positions come out
    // 0, 10 + 40 = 50 and 20 + 80 = 100.
    for (qsizetype i = 0; i < n; ++i) {
        // Rounded running total, so the last one stays where it was.
        const int pos = int(first + used + std::llround(double(gaps) * double(i) / double(n - 1)));
        (horizontal ? order[i]->left : order[i]->top) = pos;
        used += length(order[i]);
    }
    return rects;
}

QList<UmRect> centredInSpaces(QList<UmRect> rects, const QList<UmRect> &spaces,
                              const QList<int> &block, Qt::Orientation direction)
{
    const bool horizontal = direction == Qt::Horizontal;
    QHash<int, QList<qsizetype>> blocks;
    // block.value gives 0 past the end of `block`, so rectangles without an entry join group 0.
    for (qsizetype i = 0; i < rects.size(); ++i)
        blocks[block.value(i)] << i;
    for (const QList<qsizetype> &members : std::as_const(blocks)) {
        int lo = INT_MAX, hi = INT_MIN;
        for (qsizetype i : members) {
            lo = std::min(lo, horizontal ? rects[i].left : rects[i].top);
            hi = std::max(hi, horizontal ? rects[i].right() : rects[i].bottom());
        }
        // A group's space is the one at its first member's index, so `spaces` must reach every
        // index used this way.
        const UmRect &space = spaces[members.first()];
        const int from = horizontal ? space.left : space.top;
        const int extent = horizontal ? space.width : space.height;
        // The group's span moves as a whole, keeping inner offsets: a space from 0, 100 wide, and
        // a span 10..40 give a shift of 0 + (100 − 30)/2 − 10 = 25, landing at 35..65.
        const int shift = from + (extent - (hi - lo)) / 2 - lo;
        for (qsizetype i : members)
            (horizontal ? rects[i].left : rects[i].top) += shift;
    }
    return rects;
}

} // namespace designer::arrange
