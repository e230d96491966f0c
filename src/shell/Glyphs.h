#pragma once

#include <QIcon>

// The buttons' two-state 24 x 24 glyphs (normal and disabled), drawn in code.
enum class Glyph { Load, Last, Generate, Exit };
QIcon glyphIcon(Glyph glyph);
