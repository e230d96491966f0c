/*
 * Implements the arrow tool as an Idle, Pending, Moving state machine. press sends handle, divider
 * and empty-spot presses to the other tools; otherwise it updates the selection and goes Pending.
 * move turns Pending into Moving once the pointer passes the drag threshold. From then on it snaps
 * the total offset and sends the document only the change since the last applied offset, all under
 * one gesture. release either narrows a plain click to the clicked component, or ends a move by
 * changing band and pulling the components back onto the page. cancel and forget clear stored
 * pointers.
 */
#include "designer/tools/SelectTool.h"

#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"
#include "designer/tools/ResizeTool.h"

#include <algorithm>
#include <climits>

namespace designer {

using report::Element;
using report::Object;

namespace {

// The least left and top of the components, each in its band.
QPoint blockOrigin(const QList<Object *> &objects)
{
    // INT_MAX lets the first component set both values; an empty list yields (0, 0) instead.
    QPoint origin(INT_MAX, INT_MAX);
    for (Object *o : objects) {
        const report::UmRect r = Element(o).rect();
        origin = QPoint(std::min(origin.x(), r.left), std::min(origin.y(), r.top));
    }
    return objects.isEmpty() ? QPoint() : origin;
}

} // namespace

SelectTool::SelectTool(DesignCanvas &canvas, CanvasTool &resize, CanvasTool &bandHeight,
                       CanvasTool &rubberBand)
    : CanvasTool(canvas), m_resize(resize), m_bandHeight(bandHeight), m_rubberBand(rubberBand)
{}

bool SelectTool::press(const PointerEvent &event)
{
    // State left from an earlier press is dropped first.
    cancel();
    const DesignCanvas::Hit hit = m_canvas.hitTest(event.scenePos);
    // Handles are tested before dividers, so a handle lying on a divider wins.
    if (hit.element && hit.handle >= 0)
        return m_canvas.handOver(m_resize, event);
    if (hit.divider)
        return m_canvas.handOver(m_bandHeight, event);
    if (!hit.element)
        return m_canvas.handOver(m_rubberBand, event);

    DesignDocument &doc = document();
    Object *o = hit.element->element();
    // Shift toggles the component; if that removed it, there is nothing to drag and the press is
    // left unhandled.
    if (event.modifiers & Qt::ShiftModifier) {
        dropBandsFromSelection(doc);
        doc.toggleSelected(o);
        if (!doc.isSelected(o))
            return false;
    } else if (!doc.isSelected(o)) {
        doc.setSelection({o});
    } else {
        m_clickedPicked = o;
    }
    m_state = State::Pending;
    m_pressViewPos = event.viewPos;
    m_pressScenePos = event.scenePos;
    m_grabbed = o;
    // The dragged set is fixed at press time and holds only unlocked components.
    m_dragObjects = doc.unlocked(doc.selectedElements());
    return true;
}

void SelectTool::beginMove()
{
    m_state = State::Moving;
    // Starting a move means the press is no longer a click, so the pending narrowing is dropped.
    m_gesture = document().beginGesture();
    m_clickedPicked = nullptr;
    m_grabOrigin = Element(m_grabbed).rect();
    m_blockOrigin = blockOrigin(m_dragObjects);
    Object *band = Element(m_grabbed).band().object();
    // Only the dragged components in the grabbed component's band, with that band, are given to
    // the snapping.
    QList<Object *> inBand;
    for (Object *o : std::as_const(m_dragObjects)) {
        if (Element(o).band().object() == band)
            inBand << o;
    }
    m_snap.begin(inBand, band, m_canvas.geometry(), m_canvas.rulerGuides());
}

void SelectTool::move(const PointerEvent &event)
{
    if (m_state == State::Pending) {
        // A locked component stays put (and does not carry the others along).
        if (!isDrag(m_pressViewPos, event) || !m_grabbed || document().isLocked(m_grabbed) ||
            m_dragObjects.isEmpty())
            return;
        beginMove();
    }
    if (m_state != State::Moving)
        return;
    const QPointF delta = event.scenePos - m_pressScenePos;
    // The offset is measured from the press point, converted from pixels.
    QPointF total(pxToUm(delta.x()), pxToUm(delta.y()));
    if (event.snaps() && m_grabbed) {
        const int grid = m_canvas.snapToGrid() ? m_canvas.gridSize() : 0;
        // The total is changed so that the grabbed component's starting rectangle lands on a line
        // or the grid.
        const auto snapped =
            m_snap.snapMove(total, m_grabOrigin, grid, DragSnap::tolerance(m_canvas.zoom()));
        total = QPointF(snapped.first.delta, snapped.second.delta);
        m_canvas.setGuides(m_snap.guides(snapped.first, snapped.second));
    } else {
        m_canvas.setGuides({});
    }
    // Only the change is sent: with 300 applied and a new total of 450, the move is 150 and
    // applied becomes 450. A snap back to 300 then sends -150.
    const int dx = int(total.x() - m_appliedUm.x());
    const int dy = int(total.y() - m_appliedUm.y());
    if (dx || dy) {
        document().moveElements(m_dragObjects, dx, dy, m_gesture);
        m_appliedUm = total;
    }
}

void SelectTool::moveIntoBandAt(const QPointF &scenePos)
{
    const BandSlot *target = m_canvas.bandSlotAt(scenePos, false);
    if (!target || !m_grabbed)
        return;
    Object *source = Element(m_grabbed).band().object();
    Object *targetBand = target->band.object();
    const BandSlot *from = m_canvas.geometry().slotOf(source);
    // Nothing happens over the same band or when the source band has no slot in the geometry.
    if (source == targetBand || !from)
        return;
    QList<Object *> moving;
    // Dragged components of other bands stay where they are.
    for (Object *o : std::as_const(m_dragObjects)) {
        if (Element(o).band().object() == source)
            moving << o;
    }
    // The offset is the difference of the two bands' tops: a source at 200 px and a target at 500
    // px pass pxToUm(-300).
    document().moveElementsToBand(moving, targetBand, pxToUm(from->top - target->top), m_gesture);
}

// Dropped above the first band or left of the page, the components stop at
// the band's top and the page's left edge (or where they began, when that was
// already beyond).
void SelectTool::keepOnPage()
{
    const QPoint now = blockOrigin(m_dragObjects);
    // Starting at x 500 and dropped at -200 gives 200, back to 0. Starting at -100 and dropped at
    // -300 gives 200, back to -100. Dropped at 100 gives 0.
    const int dx = std::max(0, std::min(0, m_blockOrigin.x()) - now.x());
    const int dy = std::max(0, std::min(0, m_blockOrigin.y()) - now.y());
    if (dx || dy)
        document().moveElements(m_dragObjects, dx, dy, m_gesture);
}

void SelectTool::release(const PointerEvent &event)
{
    // A press on a selected component with no drag ends here.
    if (m_state == State::Pending && m_clickedPicked)
        document().setSelection({m_clickedPicked});
    else if (m_state == State::Moving) {
        // The band change comes first, so keepOnPage measures positions in the band the components
        // now sit in.
        moveIntoBandAt(event.scenePos);
        keepOnPage();
    }
    cancel();
}

bool SelectTool::doubleClick()
{
    if (m_state != State::Pending)
        return false;
    // The component's text is edited in the inspector.
    Object *grabbed = m_grabbed;
    // m_grabbed is read before cancel clears it.
    cancel();
    if (grabbed)
        emit m_canvas.elementActivated(grabbed);
    return true;
}

void SelectTool::cancel()
{
    m_state = State::Idle;
    // Gesture 0 makes the next drag start a new undo step; the applied offset is reset for it.
    m_gesture = 0;
    m_dragObjects.clear();
    m_grabbed = nullptr;
    m_clickedPicked = nullptr;
    m_appliedUm = {};
}

bool SelectTool::forget(const QList<Object *> &elements)
{
    for (Object *o : elements) {
        // The tool is never reset here and always returns false, so a running drag goes on with
        // the remaining components.
        m_dragObjects.removeOne(o);
        if (m_grabbed == o)
            m_grabbed = nullptr;
        if (m_clickedPicked == o)
            m_clickedPicked = nullptr;
    }
    return false;
}

std::optional<Qt::CursorShape> SelectTool::cursor(const QPointF &scenePos) const
{
    // The cursor follows the same order of tests as press.
    const DesignCanvas::Hit hit = m_canvas.hitTest(scenePos);
    if (hit.element && hit.handle >= 0)
        return ResizeTool::cursorForHandle(hit.handle);
    if (hit.divider)
        return Qt::SplitVCursor;
    if (hit.element)
        return Qt::SizeAllCursor;
    return std::nullopt;
}

} // namespace designer
