/*
 * Handles a rectangle selection started on an empty spot. press decides what a plain click
 * selects, then starts a zero-size rectangle at the press point. move stretches the rectangle and
 * repaints only the area the old and new rectangles cover. release picks the components the
 * rectangle touches and sets or extends the selection. m_add and m_pressPicked carry the press's
 * decisions through to release.
 */
#include "designer/tools/RubberBandTool.h"

#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace designer {

using report::Object;

bool RubberBandTool::press(const PointerEvent &event)
{
    DesignDocument &doc = document();
    const bool shift = event.modifiers & Qt::ShiftModifier;
    const PageGeometry &geometry = m_canvas.geometry();
    const QRectF page(0, 0, geometry.width(), geometry.height());
    // With Shift, or outside the page, no band is looked up.
    const BandSlot *band =
        shift || !page.contains(event.scenePos) ? nullptr : m_canvas.bandSlotAt(event.scenePos, true);
    // The report itself is picked only when no report is shown and the press lies outside the
    // page.
    const bool pagePicked = !shift && !m_canvas.shownReport() && !page.contains(event.scenePos);
    m_pressPicked = band || pagePicked;
    if (band)
        doc.setSelection({band->band.object()});
    else if (pagePicked)
        doc.setSelection({&doc.layout().root()});
    else if (!shift)
        doc.clearSelection();
    // Shift keeps the current selection but removes any bands from it.
    if (shift)
        dropBandsFromSelection(doc);
    m_add = shift;
    // A click without a move reaches release with this empty rectangle.
    m_rect = QRectF(event.scenePos, event.scenePos);
    return true;
}

void RubberBandTool::move(const PointerEvent &event)
{
    const QRectF old = m_rect.normalized();
    m_rect.setBottomRight(event.scenePos);
    const QRectF now = m_rect.normalized();
    // The old and new rectangles are both repainted, in view coordinates, widened by 2 pixels so
    // the dashed outline's edge pixels are redrawn too.
    m_canvas.viewport()->update(
        m_canvas.mapFromScene(old.united(now)).boundingRect().adjusted(-2, -2, 2, 2));
}

void RubberBandTool::release(const PointerEvent &)
{
    const QRectF r = m_rect.normalized();
    QList<ElementItem *> hits;
    // The scene query works on bounding rectangles only. The second test uses each element's own
    // rectangle mapped to the scene, and any non-element item is skipped.
    for (QGraphicsItem *gi : m_canvas.scene()->items(r, Qt::IntersectsItemBoundingRect)) {
        auto *item = qgraphicsitem_cast<ElementItem *>(gi);
        if (item && item->mapRectToScene(item->elementRect()).intersects(r))
            hits << item;
    }
    // In print order: bands top to bottom, each in its order.
    std::sort(hits.begin(), hits.end(), [](const ElementItem *a, const ElementItem *b) {
        // Items are ordered by their parent band's y, then by z value within the same band.
        const double ya = a->parentItem()->y(), yb = b->parentItem()->y();
        return ya != yb ? ya < yb : a->zValue() < b->zValue();
    });
    QList<Object *> picked;
    for (ElementItem *item : std::as_const(hits))
        picked << item->element();
    DesignDocument &doc = document();
    // Without Shift, an empty result after a press that picked a band or the report keeps that
    // pick; an empty drag elsewhere sets an empty selection.
    if (m_add)
        doc.addToSelection(picked);
    else if (!picked.isEmpty() || !m_pressPicked)
        doc.setSelection(picked);
    // The whole viewport is repainted so the rectangle disappears.
    m_canvas.viewport()->update();
}

void RubberBandTool::paint(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(QColor(0, 102, 204), 0, Qt::DashLine));
    painter.setBrush(QColor(0, 102, 204, 40));
    painter.drawRect(m_rect.normalized());
    painter.restore();
}

} // namespace designer
