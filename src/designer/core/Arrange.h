#pragma once

#include "report/ReportModel.h"

#include <QList>

// Arranging components as plain geometry: rectangles in, rectangles out, in
// the same order. The first rectangle is the one the others follow.
namespace designer::arrange {

enum class Align { Lefts, Rights, Tops, Bottoms, HorizontalCentres, VerticalCentres };
enum class Size { Width, Height, Both };

QList<report::MmRect> aligned(QList<report::MmRect> rects, Align how);
QList<report::MmRect> sameSize(QList<report::MmRect> rects, Size what);
// Equal gaps between neighbours along `direction`; the outermost stay and
// rounding never moves the last one. Fewer than three are left as they are.
QList<report::MmRect> spacedEvenly(QList<report::MmRect> rects, Qt::Orientation direction);
// Centres each block (the rectangles sharing a `block` number) as a whole
// within its space (`spaces`, one for each rectangle; the block's first one
// counts) along `direction`.
QList<report::MmRect> centredInSpaces(QList<report::MmRect> rects,
                                      const QList<report::MmRect> &spaces,
                                      const QList<int> &block, Qt::Orientation direction);

} // namespace designer::arrange
