#pragma once

#include "designer/core/SnapGuides.h"
#include "designer/tools/CanvasTool.h"

#include <optional>

namespace designer {

// Ruler guides: dragged out of a ruler onto the page a new one is placed,
// a press on one picks it up; released over the page it stays there,
// released off the page it goes.
class GuideTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    // A new guide (`vertical`: out of the top ruler) follows the pointer.
    void startNew(bool vertical);
    // Picks up the guide at the point.
    bool press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    void cancel() override;
    void paint(QPainter &painter) const override;

    // Where a guide would land at `scenePos`; none off the page.
    std::optional<RulerGuide> guideAt(bool vertical, const QPointF &scenePos) const;

private:
    bool m_active = false;
    bool m_vertical = true;
    std::optional<RulerGuide> m_taken; // the guide picked up, to put back on cancel
    std::optional<RulerGuide> m_at;    // where it would land now
};

} // namespace designer
