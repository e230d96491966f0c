#pragma once

#include <QtGlobal>

// Lengths on the design page. The model counts thousandths of a millimetre;
// the page is laid out in logical pixels at 96 per inch (100 % zoom).
namespace designer {

constexpr double kLogicalDpi = 96.0;
constexpr double kMicronsPerInch = 25400.0;

inline double mmToPx(double mm) { return mm * kLogicalDpi / kMicronsPerInch; }
inline int pxToMm(double px) { return qRound(px * kMicronsPerInch / kLogicalDpi); }
// Points (fonts, line weights) to logical pixels.
inline double ptToPx(double pt) { return pt * kLogicalDpi / 72.0; }

} // namespace designer
