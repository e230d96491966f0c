#pragma once

#include "report/ReportModel.h"

#include <QIcon>

#include <optional>

namespace designer {

// The palette's icon of a component kind (no kind: the selection arrow),
// drawn in code so it is sharp at every scale.
QIcon paletteIcon(std::optional<report::ElementKind> kind);

// Icons of the view commands that the platform's style does not offer.
enum class ViewIcon { ZoomIn, ZoomOut, ZoomActual };
QIcon viewIcon(ViewIcon icon);
// Icons of the alignment commands: boxes against the line they share.
enum class AlignIcon { Lefts, Rights, Tops, Bottoms, HorizontalCentres, VerticalCentres };
QIcon alignIcon(AlignIcon icon);

} // namespace designer
