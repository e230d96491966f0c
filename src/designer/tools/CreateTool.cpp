/*
 * Adds one component of the pending kind where the user clicks in a band. The pending kind is
 * cleared whether or not a band was hit, and Escape clears it too.
 */
#include "designer/tools/CreateTool.h"

#include "designer/DesignCanvas.h"
#include "designer/core/ComponentRegistry.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"

#include <QKeyEvent>

namespace designer {

bool CreateTool::press(const PointerEvent &event)
{
    if (m_kind) {
        if (const BandSlot *slot = m_canvas.bandSlotAt(event.scenePos, false)) {
            const ComponentKind &kind = componentRegistry().kind(*m_kind);
            // x is the scene x, y is relative to the slot's top, so the position is band-local;
            // the size is the kind's default.
            const report::UmRect rect{pxToUm(event.scenePos.x()),
                                      pxToUm(event.scenePos.y() - slot->top), kind.defaultWidth(),
                                      kind.defaultHeight()};
            const report::Element e = document().addElement(slot->band.object(), *m_kind, rect);
            // Selects only when addElement returned a valid element.
            if (e)
                document().setSelection({e.object()});
        }
    }
    m_canvas.setPendingKind(std::nullopt);
    emit m_canvas.pendingKindConsumed();
    // A click here never starts a gesture, so no moves or release follow.
    return false;
}

bool CreateTool::key(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    m_canvas.setPendingKind(std::nullopt);
    emit m_canvas.pendingKindConsumed();
    return true;
}

} // namespace designer
