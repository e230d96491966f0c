/*
 * Places and moves ruler guides. startNew begins a new one, press lifts an existing guide off the
 * canvas, moves preview it under the pointer, and release adds it where the pointer ends. A lifted
 * guide kept in m_taken goes back on cancel; released off the page, it is dropped.
 */
#include "designer/tools/GuideTool.h"

#include "designer/DesignCanvas.h"
#include "designer/core/Units.h"

#include <QPainter>

namespace designer {

void GuideTool::startNew(bool vertical)
{
    cancel();
    m_active = true;
    m_vertical = vertical;
}

bool GuideTool::press(const PointerEvent &event)
{
    // Puts back any guide an unfinished gesture still holds.
    cancel();
    const int index = m_canvas.rulerGuideAt(event.scenePos);
    if (index < 0)
        return false;
    m_taken = m_canvas.rulerGuides()[std::size_t(index)];
    m_canvas.removeRulerGuide(index);
    m_active = true;
    m_vertical = m_taken->vertical;
    // The preview starts at the lifted guide's place.
    m_at = m_taken;
    return true;
}

void GuideTool::move(const PointerEvent &event)
{
    if (!m_active)
        return;
    m_at = guideAt(m_vertical, event.scenePos);
    m_canvas.viewport()->update();
}

void GuideTool::release(const PointerEvent &event)
{
    if (!m_active)
        return;
    m_at = guideAt(m_vertical, event.scenePos);
    if (m_at)
        m_canvas.addRulerGuide(*m_at);
    // Cleared before cancel, otherwise cancel would re-add the original too.
    m_taken.reset();
    cancel();
}

void GuideTool::cancel()
{
    if (m_taken)
        m_canvas.addRulerGuide(*m_taken);
    m_taken.reset();
    m_at.reset();
    if (m_active)
        m_canvas.viewport()->update();
    m_active = false;
}

void GuideTool::paint(QPainter &painter) const
{
    if (m_active && m_at)
        m_canvas.paintRulerGuide(painter, *m_at, true);
}

std::optional<RulerGuide> GuideTool::guideAt(bool vertical, const QPointF &scenePos) const
{
    // Off the view (back over a ruler) is off the page.
    if (!m_canvas.viewport()->rect().contains(m_canvas.mapFromScene(scenePos)))
        return std::nullopt;
    const PageGeometry &page = m_canvas.geometry();
    if (vertical) {
        // A vertical guide must lie within the page width and between the first band's top and the
        // last band's bottom; it is stored as a page x.
        if (scenePos.x() < 0 || scenePos.x() > page.width() || page.bandSlots().empty() ||
            scenePos.y() < page.bandSlots().front().top ||
            scenePos.y() > page.bandSlots().back().bottom())
            return std::nullopt;
        return RulerGuide{true, nullptr, pxToUm(scenePos.x())};
    }
    if (scenePos.x() < 0 || scenePos.x() > page.width())
        return std::nullopt;
    // A horizontal guide needs a band under the pointer; its y is stored relative to that band's
    // top.
    const BandSlot *slot = m_canvas.bandSlotAt(scenePos, true);
    if (!slot)
        return std::nullopt;
    return RulerGuide{false, slot->band.object(), pxToUm(scenePos.y() - slot->top)};
}

} // namespace designer
