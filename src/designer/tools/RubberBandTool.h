#pragma once

#include "designer/tools/CanvasTool.h"

#include <QRectF>

namespace designer {

// A press on an empty spot: the drag's rectangle picks the components it
// touches (Shift adds them). Outside the main report's page the press picks
// the report itself.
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
    bool m_pagePicked = false;
};

} // namespace designer
