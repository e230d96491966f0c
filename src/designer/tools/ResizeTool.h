#pragma once

#include "designer/tools/CanvasTool.h"
#include "designer/tools/DragSnap.h"

namespace designer {

// A drag of a selected component's handle: the edges the handle moves follow
// the mouse, catching the neighbours' lines or else the grid.
class ResizeTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    bool press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &) override { cancel(); }
    void cancel() override;
    bool forget(const QList<report::Object *> &elements) override;
    bool followsPointer() const override { return true; }

    // The cursor over handle 0..7 (clockwise from the top left).
    static Qt::CursorShape cursorForHandle(int handle);

private:
    report::UmRect resizedRect(const QPointF &delta, bool snap);

    report::Object *m_element = nullptr;
    int m_handle = -1;
    report::UmRect m_origin;
    QPoint m_pressViewPos;
    QPointF m_pressScenePos;
    int m_gesture = 0;
    DragSnap m_snap;
};

} // namespace designer
