#pragma once

// The preview toolbar's icons that the platform's style does not offer, drawn
// in code so they are sharp at every scale.

#include <QIcon>

namespace preview {

enum class PreviewIcon { Print, Find, FindPrevious, FindNext, ZoomIn, ZoomOut, Thumbnails, Outline,
                         SampleData, Close };
QIcon previewIcon(PreviewIcon icon);

} // namespace preview
