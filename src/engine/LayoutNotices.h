#pragma once

// A static check of a layout against what the engine does: plain-language
// notes on what it leaves out (events bound to methods of the program the
// template came from, damaged code, variables no code calculates, components
// it does not draw, bar codes of a type it does not know). Every generated
// result starts with them; they need no data.

#include "report/ReportModel.h"

#include <QStringList>

namespace engine {

QStringList layoutNotices(const report::ReportLayout &layout);

} // namespace engine
