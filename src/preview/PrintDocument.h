#pragma once

#include "engine/PageModel.h"

class QPrinter;

namespace preview {

// Prints the pages the printer's range selects (all when none is set), each
// on paper of its own size. False when the printer could not be started.
bool printDocument(const engine::Document &doc, QPrinter &printer, int currentPage = 0);

} // namespace preview
