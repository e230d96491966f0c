#include "designer/tools/Nudger.h"

#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace designer {

using report::Element;
using report::UmRect;

bool Nudger::key(DesignDocument &doc, const QKeyEvent &event, double zoom, bool snap, int grid)
{
    const int finest = std::max(1, pxToUm(1.0 / zoom));
    const int step =
        snap && !(event.modifiers() & Qt::ControlModifier) ? std::max(1, grid) : finest;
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

void Nudger::nudge(DesignDocument &doc, int dx, int dy, bool resize)
{
    const QList<report::Object *> roots = doc.unlocked(doc.selectedElements());
    if (roots.isEmpty())
        return;
    if (!m_gesture)
        m_gesture = doc.beginGesture();
    if (resize) {
        doc.editElements(
            roots, QCoreApplication::translate("designer::DesignDocument", "Resize"),
            [dx, dy](const Element &e) {
                UmRect r = e.rect();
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
