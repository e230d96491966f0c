#pragma once

#include "report/ReportModel.h"

// Generated templates for benchmarks and large tests: deterministic, written
// through the model as the designer would build them.
namespace report {

// A report whose bands hold `components` elements of the common kinds
// (labels, data-bound texts, lines, shapes, system variables, memos, data-bound
// calculations), each with a dozen or more properties; every memo holds
// `memoLines` lines of about 60 characters.
ReportLayout generateComponentLayout(int components, int memoLines = 2);

// A report with `pictures` images in its detail band, each holding a JPEG
// stream of `pictureBytes` bytes.
ReportLayout generatePictureLayout(int pictures, int pictureBytes);

} // namespace report
