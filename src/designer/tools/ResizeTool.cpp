/*
 * Handles a drag of one component's resize handle. press hit-tests for a handle, records the
 * element, the handle, the starting rectangle and the press positions, and primes DragSnap with
 * them. move applies nothing until the pointer passes the drag threshold, then opens one gesture
 * for the whole drag. Each later move rebuilds the rectangle from the starting one and the total
 * pointer offset, so results never build on earlier moves. release and cancel clear the state, and
 * forget ends the drag when its element goes away.
 */
#include "designer/tools/ResizeTool.h"

#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"

#include <algorithm>

namespace designer {

using report::Element;
using report::UmRect;
using report::Object;

Qt::CursorShape ResizeTool::cursorForHandle(int handle)
{
    // Handles run 0..7 clockwise from the top left: 0 and 4 are one diagonal pair, 2 and 6 the
    // other, 1 and 5 the top and bottom middles; 3, 7 and any other value get the horizontal
    // cursor.
    switch (handle) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

bool ResizeTool::press(const PointerEvent &event)
{
    // Any earlier drag state is dropped before the new hit test.
    cancel();
    const DesignCanvas::Hit hit = m_canvas.hitTest(event.scenePos);
    // A press off every handle is left unhandled.
    if (!hit.element || hit.handle < 0)
        return false;
    m_element = hit.element->element();
    m_handle = hit.handle;
    m_origin = Element(m_element).rect();
    m_pressViewPos = event.viewPos;
    m_pressScenePos = event.scenePos;
    m_snap.begin({m_element}, Element(m_element).band().object(), m_canvas.geometry(),
                 m_canvas.rulerGuides());
    return true;
}

void ResizeTool::move(const PointerEvent &event)
{
    // Until a gesture exists, small pointer jitter below the drag threshold changes nothing and
    // opens no undo step.
    if (!m_element || (!m_gesture && !isDrag(m_pressViewPos, event)))
        return;
    if (!m_gesture)
        m_gesture = document().beginGesture();
    const UmRect r = resizedRect(event.scenePos - m_pressScenePos, event.snaps());
    document().setElementRect(m_element, r, m_gesture);
}

UmRect ResizeTool::resizedRect(const QPointF &delta, bool snap)
{
    UmRect r = m_origin;
    int dx = pxToUm(delta.x());
    int dy = pxToUm(delta.y());
    const int h = m_handle;
    // Handle 2 (top right) sets movesTop and movesRight; handle 7 sets only movesLeft; handle 1
    // sets only movesTop.
    const bool movesLeft = h == 0 || h == 6 || h == 7, movesRight = h >= 2 && h <= 4;
    const bool movesTop = h <= 2, movesBottom = h >= 4 && h <= 6;
    AxisSnap sx, sy;
    if (snap) {
        const int grid = m_canvas.snapToGrid() ? m_canvas.gridSize() : 0;
        const int tolerance = DragSnap::tolerance(m_canvas.zoom());
        // Only the edge the handle moves is snapped, using its current position and the span of
        // the other axis.
        if (movesLeft || movesRight)
            sx = m_snap.x().snapEdge(movesLeft ? r.left : r.right(), dx, tolerance, grid, r.top,
                                     r.bottom());
        if (movesTop || movesBottom)
            sy = m_snap.y().snapEdge(movesTop ? r.top : r.bottom(), dy, tolerance, grid, r.left,
                                     r.right());
        // Axes the handle does not move keep the raw delta; their AxisSnap stays default.
        if (movesLeft || movesRight)
            dx = sx.delta;
        if (movesTop || movesBottom)
            dy = sy.delta;
    }
    m_canvas.setGuides(m_snap.guides(sx, sy));
    if (movesLeft) {
        // The left edge cannot pass the right one: left 1000 with width 500 and dx +800 gives
        // min(1800, 1500) = 1500 and width 0.
        const int left = std::min(r.left + dx, r.right());
        r.width = r.right() - left;
        r.left = left;
    } else if (movesRight) {
        r.width = std::max(0, r.width + dx);
    }
    if (movesTop) {
        const int top = std::min(r.top + dy, r.bottom());
        r.height = r.bottom() - top;
        r.top = top;
    } else if (movesBottom) {
        r.height = std::max(0, r.height + dy);
    }
    return r;
}

void ResizeTool::cancel()
{
    // A null element and handle -1 mark that no drag is running; gesture 0 makes the next drag
    // start a new undo step.
    m_element = nullptr;
    m_handle = -1;
    m_gesture = 0;
}

bool ResizeTool::forget(const QList<Object *> &elements)
{
    // Only a removal that includes the resized element ends the drag and reports true.
    if (!m_element || !elements.contains(m_element))
        return false;
    cancel();
    return true;
}

} // namespace designer
