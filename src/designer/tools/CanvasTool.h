#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>

#include <optional>

class QKeyEvent;
class QPainter;

namespace report {
class Object;
}

namespace designer {

class DesignCanvas;
class DesignDocument;

// A mouse event on the page as the tools see it.
struct PointerEvent
{
    QPoint viewPos; // on the viewport
    QPointF scenePos;
    Qt::KeyboardModifiers modifiers;

    // Alt bypasses snapping.
    bool snaps() const { return !(modifiers & Qt::AltModifier); }
};

// One way of working the page with the mouse. The canvas hands a press to
// its current tool; a tool that starts a gesture gets the moves and the
// release until the gesture ends, and owns the gesture's state.
class CanvasTool
{
public:
    explicit CanvasTool(DesignCanvas &canvas) : m_canvas(canvas) {}
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool &) = delete;
    CanvasTool &operator=(const CanvasTool &) = delete;

    // True when a gesture starts (the moves and the release follow).
    virtual bool press(const PointerEvent &event) = 0;
    virtual void move(const PointerEvent &) {}
    virtual void release(const PointerEvent &) {}
    // A double click right after the press; true when it ends the gesture.
    virtual bool doubleClick() { return false; }
    // True when the tool took the key.
    virtual bool key(const QKeyEvent &) { return false; }
    // The gesture is dropped (the page was rebuilt under it).
    virtual void cancel() {}
    // Components about to go; true when the gesture ends with them.
    virtual bool forget(const QList<report::Object *> &) { return false; }
    // The cursor over `scenePos` while no gesture runs (none: the arrow).
    virtual std::optional<Qt::CursorShape> cursor(const QPointF &) const { return std::nullopt; }
    // The view scrolls after the pointer when it leaves the view.
    virtual bool followsPointer() const { return false; }
    // Draws over the page while the gesture runs (scene coordinates).
    virtual void paint(QPainter &) const {}

protected:
    DesignDocument &document() const;
    // The pointer went far enough from the press to be a drag.
    static bool isDrag(QPoint pressViewPos, const PointerEvent &event);

    DesignCanvas &m_canvas;
};

// A picked band or report goes from the selection (components are added to
// components only).
void dropBandsFromSelection(DesignDocument &doc);

} // namespace designer
