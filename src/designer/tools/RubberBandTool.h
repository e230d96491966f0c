#pragma once

#include "designer/tools/CanvasTool.h"

#include <QRectF>

namespace designer {

// A press on an empty spot: the drag's rectangle picks the components it
// touches (Shift adds them). A click picks the band it is on, or outside the
// main report's page the report itself.
class RubberBandTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    bool press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    bool followsPointer() const override { return true; }
    void paint(QPainter &painter) const override;

private:
    QRectF m_rect; // scene coordinates, as dragged
    bool m_add = false;
    bool m_pressPicked = false; // the press picked the band or the report
};

} // namespace designer
