/*
 * Resizes a band by dragging its divider. Press remembers the band and its height. Moves past the
 * drag distance open one gesture and set the height from the scene-y offset. A release with no
 * gesture selects the band instead.
 */
#include "designer/tools/BandHeightTool.h"

#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"

#include <algorithm>

namespace designer {

bool BandHeightTool::press(const PointerEvent &event)
{
    cancel();
    const DesignCanvas::Hit hit = m_canvas.hitTest(event.scenePos);
    if (!hit.divider || !hit.band)
        return false;
    m_band = hit.band->band();
    // The height at press; each move sets origin plus the total offset, clamped at 0.
    m_origin = report::Band(m_band).height();
    m_pressViewPos = event.viewPos;
    m_pressScenePos = event.scenePos;
    return true;
}

void BandHeightTool::move(const PointerEvent &event)
{
    if (!m_band || (!m_gesture && !isDrag(m_pressViewPos, event)))
        return;
    if (!m_gesture)
        m_gesture = document().beginGesture();
    const double dy = event.scenePos.y() - m_pressScenePos.y();
    document().setBandHeight(m_band, std::max(0, m_origin + pxToUm(dy)), m_gesture);
}

void BandHeightTool::release(const PointerEvent &)
{
    // No gesture means the pointer never went far enough, so it counts as a click.
    if (!m_gesture && m_band)
        document().setSelection({m_band});
    cancel();
}

void BandHeightTool::cancel()
{
    m_band = nullptr;
    m_gesture = 0;
}

} // namespace designer
