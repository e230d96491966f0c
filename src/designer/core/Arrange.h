#pragma once

#include "report/ReportModel.h"

#include <QList>

// Arranging components as plain geometry: rectangles in, rectangles out, in
// the same order. The first rectangle is the one the others follow.
namespace designer::arrange {

enum class Align { Lefts, Rights, Tops, Bottoms, HorizontalCentres, VerticalCentres };
enum class Size { Width, Height, Both };

QList<report::UmRect> aligned(QList<report::UmRect> rects, Align how);
QList<report::UmRect> sameSize(QList<report::UmRect> rects, Size what);
// Equal gaps between neighbours along `direction`; the outermost stay and
// rounding never moves the last one. Fewer than three are left as they are.
QList<report::UmRect> spacedEvenly(QList<report::UmRect> rects, Qt::Orientation direction);
// Centres each block (the rectangles sharing a `block` number) as a whole
// within its space (`spaces`, one for each rectangle; the block's first one
// counts) along `direction`.
QList<report::UmRect> centredInSpaces(QList<report::UmRect> rects,
                                      const QList<report::UmRect> &spaces,
                                      const QList<int> &block, Qt::Orientation direction);

} // namespace designer::arrange
