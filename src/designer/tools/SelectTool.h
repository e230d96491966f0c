#pragma once

#include "designer/tools/CanvasTool.h"
#include "designer/tools/DragSnap.h"

namespace designer {

// The arrow: a click picks a component (Shift adds or drops it) and a drag
// moves the unlocked selection, snapping, into another band when released
// over one. A press on a resize handle, on a band's divider or on an empty
// spot goes to the tool for it.
class SelectTool : public CanvasTool
{
public:
    SelectTool(DesignCanvas &canvas, CanvasTool &resize, CanvasTool &bandHeight,
               CanvasTool &rubberBand);

    bool press(const PointerEvent &event) override;
    void move(const PointerEvent &event) override;
    void release(const PointerEvent &event) override;
    bool doubleClick() override;
    void cancel() override;
    bool forget(const QList<report::Object *> &elements) override;
    std::optional<Qt::CursorShape> cursor(const QPointF &scenePos) const override;
    bool followsPointer() const override { return m_state == State::Moving; }

private:
    enum class State { Idle, Pending, Moving };

    void beginMove();
    // Released over another band than the grabbed component's: the dragged
    // components of that band go into it, keeping their place on the page.
    void moveIntoBandAt(const QPointF &scenePos);
    void keepOnPage();

    CanvasTool &m_resize;
    CanvasTool &m_bandHeight;
    CanvasTool &m_rubberBand;

    State m_state = State::Idle;
    QPoint m_pressViewPos;
    QPointF m_pressScenePos;
    int m_gesture = 0;
    QList<report::Object *> m_dragObjects;
    report::Object *m_grabbed = nullptr;       // the component the drag started on
    report::Object *m_clickedPicked = nullptr; // a plain click collapses the selection to it
    report::UmRect m_grabOrigin;               // the grabbed component's place at the start
    QPoint m_blockOrigin; // the dragged components' least left and top at the start
    QPointF m_appliedUm; // the part of the move already applied, in thousandths of a mm
    DragSnap m_snap;
};

} // namespace designer
