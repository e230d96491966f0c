/*
 * Turns arrow-key presses into moves or resizes of the selected unlocked components. key picks the
 * step and direction, and nudge narrows that step against every component's band and page width
 * before applying it as one document edit. Each edit is tagged with the gesture id kept in
 * m_gesture, so consecutive nudges join one undo step until reset clears it.
 */
#include "designer/tools/Nudger.h"

#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace designer {

using report::Element;
using report::UmRect;

bool Nudger::key(DesignDocument &doc, const QKeyEvent &event, double zoom, int grid)
{
    // One screen pixel at the current zoom, in document units, never less than 1, so a very high
    // zoom still gives a nonzero step.
    const int finest = std::max(1, pxToUm(1.0 / zoom));
    // Ctrl takes the grid step only when a grid exists; with grid 0 it falls back to the pixel
    // step.
    const int step = (event.modifiers() & Qt::ControlModifier) && grid > 0 ? grid : finest;
    const bool resize = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Left:
        nudge(doc, -step, 0, resize);
        return true;
    case Qt::Key_Right:
        nudge(doc, step, 0, resize);
        return true;
    case Qt::Key_Up:
        nudge(doc, 0, -step, resize);
        return true;
    case Qt::Key_Down:
        nudge(doc, 0, step, resize);
        return true;
    default:
        return false;
    }
}

namespace {

// `delta` held so that [start, end] moved by it (or only its end, when
// resizing) stays within [0, limit], or at least gets no further out.
int heldInside(int delta, int start, int end, int limit, bool resize)
{
    // A move left or up is stopped at 0: start 300 with delta -500 gives max(-500, -300) = -300.
    // When start is already -100, min(0, 100) is 0 and the delta becomes 0. A shrinking resize
    // does not move the start, so it passes unheld.
    if (delta < 0 && !resize)
        return std::max(delta, std::min(0, -start));
    // A move or growth right or down stops at the limit: end 9000, limit 10000, delta 2000 gives
    // 1000. A limit of 0 means no bound is known.
    if (delta > 0 && limit > 0)
        return std::min(delta, std::max(0, limit - end));
    return delta;
}

} // namespace

void Nudger::nudge(DesignDocument &doc, int dx, int dy, bool resize)
{
    const QList<report::Object *> roots = doc.unlocked(doc.selectedElements());
    if (roots.isEmpty())
        return;
    // dx and dy shrink to what the most constrained component allows, so the whole group moves by
    // one amount. A component without a band gets limit 0 on both axes.
    for (report::Object *o : roots) {
        const Element e(o);
        const UmRect r = e.rect();
        const report::Band band = e.band();
        const report::Object *owner = band ? report::reportOf(band.object()) : nullptr;
        const int width = owner ? report::ConstPageSetup(owner).printableWidth() : 0;
        dx = heldInside(dx, r.left, r.right(), width, resize);
        dy = heldInside(dy, r.top, r.bottom(), band ? band.height() : 0, resize);
    }
    // A fully blocked press opens no gesture and so leaves no undo step.
    if (!dx && !dy)
        return;
    if (!m_gesture)
        m_gesture = doc.beginGesture();
    if (resize) {
        doc.editElements(
            roots, QCoreApplication::translate("designer::DesignDocument", "Resize"),
            [dx, dy](const Element &e) {
                UmRect r = e.rect();
                // Shrinking stops at zero width or height.
                r.width = std::max(0, r.width + dx);
                r.height = std::max(0, r.height + dy);
                e.setRect(r);
            },
            m_gesture);
    } else {
        doc.moveElements(roots, dx, dy, m_gesture);
    }
}

} // namespace designer
