#pragma once

#include "ReportModel.h"

// Generated templates for benchmarks and large tests: deterministic, written
// through the model as the designer would build them.
namespace report {

// A report whose bands hold `components` elements of the common kinds
// (labels, data-bound texts, lines, shapes, system variables, memos, data-bound
// calculations), each with a dozen or more properties.
ReportLayout generateComponentLayout(int components);

// A report with `pictures` images in its detail band, each holding a JPEG
// stream of `pictureBytes` bytes.
ReportLayout generatePictureLayout(int pictures, int pictureBytes);

} // namespace report
