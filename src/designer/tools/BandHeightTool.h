#pragma once

#include "designer/tools/CanvasTool.h"

namespace designer {

// A band's divider: a drag sets the band's height, a click picks the band.
class BandHeightTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    bool press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    void cancel() override;

private:
    report::Object *m_band = nullptr;
    int m_origin = 0;
    QPoint m_pressViewPos;
    QPointF m_pressScenePos;
    int m_gesture = 0;
};

} // namespace designer
