#pragma once

#include <QtGlobal>

// Lengths on the design page. The model counts micrometres (um, thousandths
// of a millimetre); the editors show millimetres (mm); the page is laid out in
// logical pixels (px) at 96 per inch (100 % zoom).
namespace designer {

constexpr double kLogicalDpi = 96.0;
constexpr double kMicronsPerInch = 25400.0;

inline double umToPx(double um) { return um * kLogicalDpi / kMicronsPerInch; }
inline int pxToUm(double px) { return qRound(px * kMicronsPerInch / kLogicalDpi); }
// Millimetres as an editor shows them, to and from the model's micrometres.
inline int mmToUm(double mm) { return qRound(mm * 1000); }
inline double umToMm(int um) { return um / 1000.0; }
// Points (fonts, line weights) to logical pixels.
inline double ptToPx(double pt) { return pt * kLogicalDpi / 72.0; }

} // namespace designer
