#include "designer/DesignCanvas.h"

#include "designer/CanvasItems.h"
#include "designer/core/ComponentRegistry.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/SnapGuides.h"
#include "designer/core/Units.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace designer {

using report::Element;
using report::MmRect;
using report::Object;

namespace {

constexpr double kSceneMargin = 40.0;
constexpr double kHandlePixels = 7.0;

Qt::CursorShape cursorForHandle(int handle)
{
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

} // namespace

// The millimetre rulers beside the view: the top one from the page's left
// edge, the left one from the top of each band.
class Ruler : public QWidget
{
public:
    static constexpr int kThickness = 20;

    Ruler(DesignCanvas *canvas, Qt::Orientation orientation)
        : QWidget(canvas), m_canvas(canvas), m_orientation(orientation)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 238, 242));
        p.setPen(QColor(120, 126, 136));
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        const double pxPerMm = mmToPx(1000) * m_canvas->zoom();
        // The selection's extent, shaded, and the mouse's place, a line.
        const QRectF picked = m_canvas->selectionSceneRect();
        const QPointF mouse = m_canvas->pointerScenePos();
        const bool horizontal = m_orientation == Qt::Horizontal;
        if (!picked.isNull()) {
            const QRect r = m_canvas->mapFromScene(picked).boundingRect();
            p.fillRect(horizontal ? QRect(r.left(), 0, r.width(), height())
                                  : QRect(0, r.top(), width(), r.height()),
                       QColor(0, 102, 204, 50));
        }
        if (!std::isnan(mouse.x())) {
            const QPoint at = m_canvas->mapFromScene(mouse);
            p.save();
            p.setPen(QColor(226, 0, 116));
            if (horizontal)
                p.drawLine(at.x(), 0, at.x(), height());
            else
                p.drawLine(0, at.y(), width(), at.y());
            p.restore();
        }
        if (m_orientation == Qt::Horizontal) {
            p.drawLine(0, height() - 1, width(), height() - 1);
            const double origin = m_canvas->viewportXOfMm(0);
            drawScale(p, origin, m_canvas->geometry().width() * m_canvas->zoom(), pxPerMm);
        } else {
            p.drawLine(width() - 1, 0, width() - 1, height());
            for (const BandSlot &slot : m_canvas->geometry().bandSlots()) {
                const double top = m_canvas->mapFromScene(QPointF(0, slot.top)).y();
                drawScale(p, top, slot.height * m_canvas->zoom(), pxPerMm);
            }
        }
    }

private:
    // Ticks every millimetre (every 5 when they crowd), a number every 10.
    void drawScale(QPainter &p, double origin, double length, double pxPerMm)
    {
        const int every = pxPerMm >= 3 ? 1 : 5;
        const bool horizontal = m_orientation == Qt::Horizontal;
        for (int mm = 0; mm * pxPerMm <= length; mm += every) {
            const double at = origin + mm * pxPerMm;
            const int tick = mm % 10 == 0 ? kThickness - 4 : (mm % 5 == 0 ? 7 : 4);
            if (horizontal)
                p.drawLine(QPointF(at, kThickness - tick), QPointF(at, kThickness - 1));
            else
                p.drawLine(QPointF(kThickness - tick, at), QPointF(kThickness - 1, at));
            if (mm % 10 == 0 && mm > 0) {
                const QString label = QString::number(mm / 10);
                if (horizontal)
                    p.drawText(QPointF(at + 2, 9), label);
                else
                    p.drawText(QPointF(2, at + 10), label);
            }
        }
    }

    DesignCanvas *m_canvas;
    Qt::Orientation m_orientation;
};

DesignCanvas::DesignCanvas(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    m_topRuler = new Ruler(this, Qt::Horizontal);
    m_leftRuler = new Ruler(this, Qt::Vertical);
    setViewportMargins(Ruler::kThickness, Ruler::kThickness, 0, 0);
    setBackgroundBrush(QColor(118, 124, 134));
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing |
                         QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setDragMode(QGraphicsView::NoDrag);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    ElementItem::setHandleSize(kHandlePixels);
}

DesignCanvas::~DesignCanvas() = default;

const QList<double> &DesignCanvas::zoomSteps()
{
    static const QList<double> steps = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

void DesignCanvas::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    m_shown = nullptr;
    m_drag = Drag::None;
    if (m_doc) {
        connect(m_doc, &DesignDocument::layoutReset, this, [this] {
            // The objects are new ones: back to the main report.
            const bool wasChild = m_shown;
            m_shown = nullptr;
            rebuild();
            if (wasChild)
                emit shownReportChanged(nullptr);
        });
        connect(m_doc, &DesignDocument::bandsChanged, this, &DesignCanvas::relayoutBands);
        connect(m_doc, &DesignDocument::objectsChanged, this, &DesignCanvas::onObjectsChanged);
        connect(m_doc, &DesignDocument::structureChanged, this,
                [this](const QList<Object *> &removed, const QList<Object *> &inserted) {
                    if (!removed.isEmpty())
                        onAboutToRemove(removed);
                    if (!inserted.isEmpty())
                        onInserted(inserted);
                });
        connect(m_doc, &DesignDocument::selectionChanged, this, &DesignCanvas::syncSelection);
        connect(m_doc, &DesignDocument::lockChanged, this, [this](const QList<Object *> &objects) {
            for (Object *o : objects) {
                if (ElementItem *item = m_items.value(o))
                    item->setLocked(m_doc->isLocked(o));
            }
        });
        connect(m_doc, &QObject::destroyed, this, [this] {
            m_doc = nullptr;
            rebuild();
        });
    }
    rebuild();
}

// -- zoom

void DesignCanvas::setZoom(double zoom)
{
    zoom = std::clamp(zoom, zoomSteps().first(), zoomSteps().last());
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    ElementItem::setHandleSize(kHandlePixels / zoom);
    for (ElementItem *item : std::as_const(m_pickedItems)) {
        item->setPicked(false);
        item->setPicked(true);
    }
    updateRulers();
    // A zoom command keeps the selection in sight; the wheel zooms about the mouse.
    if (!m_wheelZoom)
        ensureSelectionVisible();
    emit zoomChanged(m_zoom);
}

void DesignCanvas::zoomIn()
{
    for (double step : zoomSteps()) {
        if (step > m_zoom + 1e-6) {
            setZoom(step);
            return;
        }
    }
}

void DesignCanvas::ensureSelectionVisible()
{
    const QRectF box = selectionSceneRect();
    if (!box.isNull())
        ensureVisible(box, 24, 24);
}

double DesignCanvas::viewportXOfMm(double mm) const
{
    return mapFromScene(QPointF(mmToPx(mm * 1000), 0)).x();
}

void DesignCanvas::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    const QRect area = contentsRect();
    m_topRuler->setGeometry(area.left() + Ruler::kThickness, area.top(),
                            area.width() - Ruler::kThickness, Ruler::kThickness);
    m_leftRuler->setGeometry(area.left(), area.top() + Ruler::kThickness, Ruler::kThickness,
                             area.height() - Ruler::kThickness);
}

void DesignCanvas::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    updateRulers();
}

void DesignCanvas::zoomToFitWidth()
{
    const double width = m_geometry.width() + 2 * kSceneMargin;
    if (width > 0)
        setZoom(viewport()->width() / width);
}

void DesignCanvas::zoomToFitPage()
{
    const double width = m_geometry.width() + 2 * kSceneMargin;
    const double height = m_geometry.height() + 2 * kSceneMargin;
    if (width > 0 && height > 0)
        setZoom(std::min(viewport()->width() / width, viewport()->height() / height));
}

void DesignCanvas::zoomOut()
{
    for (auto it = zoomSteps().rbegin(); it != zoomSteps().rend(); ++it) {
        if (*it < m_zoom - 1e-6) {
            setZoom(*it);
            return;
        }
    }
}

void DesignCanvas::setPendingKind(std::optional<report::ElementKind> kind)
{
    m_pendingKind = kind;
    if (kind)
        viewport()->setCursor(Qt::CrossCursor);
    else
        viewport()->unsetCursor();
}

// -- items

ElementItem *DesignCanvas::itemFor(const Object *element) const
{
    return m_items.value(element);
}

QPoint DesignCanvas::viewportPointOf(const Object *element, QPointF offset) const
{
    const ElementItem *item = itemFor(element);
    return item ? mapFromScene(item->mapToScene(offset)) : QPoint();
}

QPoint DesignCanvas::viewportPointInBand(const Object *band, QPointF offset) const
{
    const BandItem *item = m_bandItems.value(band);
    return item ? mapFromScene(item->mapToScene(offset)) : QPoint();
}

void DesignCanvas::rebuild()
{
    m_drag = Drag::None;
    m_pickedItems.clear();
    m_items.clear();
    m_bandItems.clear();
    m_scene->clear();
    if (!m_doc) {
        m_geometry = PageGeometry();
        return;
    }
    m_geometry.update(shownRoot());
    for (const BandSlot &slot : m_geometry.bandSlots()) {
        auto *bandItem = new BandItem(slot.band.object(), slot, m_geometry.width());
        m_bandItems.insert(slot.band.object(), bandItem);
        bandItem->setGrid(m_snap ? mmToPx(m_gridSize) : 0.0);
        double z = 0;
        for (const Element &e : slot.band.elements()) {
            for (Object *o : DesignDocument::withDescendants({e.object()})) {
                auto *item = new ElementItem(o, bandItem);
                item->setZValue(++z);
                item->setLocked(m_doc->isLocked(o));
                m_items.insert(o, item);
            }
        }
        m_scene->addItem(bandItem);
    }
    updateSceneRect();
    syncSelection();
}

void DesignCanvas::updateRulers()
{
    m_topRuler->update();
    m_leftRuler->update();
}

const report::Object &DesignCanvas::shownRoot() const
{
    return m_shown ? *m_shown : m_doc->layout().root();
}

void DesignCanvas::showReport(report::Object *childReport)
{
    if (childReport == m_shown || !m_doc)
        return;
    m_shown = childReport;
    m_doc->clearSelection();
    rebuild();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    emit shownReportChanged(m_shown);
}

void DesignCanvas::updateSceneRect()
{
    const QRectF page(0, 0, m_geometry.width(), m_geometry.height());
    setSceneRect(page.adjusted(-kSceneMargin, -kSceneMargin, kSceneMargin, kSceneMargin));
}

void DesignCanvas::relayoutBands()
{
    if (!m_doc)
        return;
    updateRulers();
    m_geometry.update(shownRoot());
    bool same = int(m_geometry.bandSlots().size()) == m_bandItems.size();
    for (const BandSlot &slot : m_geometry.bandSlots())
        same = same && m_bandItems.contains(slot.band.object());
    if (!same) {
        rebuild();
        return;
    }
    for (const BandSlot &slot : m_geometry.bandSlots())
        m_bandItems.value(slot.band.object())->setSlot(slot, m_geometry.width());
    updateSceneRect();
}

void DesignCanvas::restack(BandItem *bandItem)
{
    double z = 0;
    for (const Element &e : report::Band(bandItem->band()).elements()) {
        for (Object *o : DesignDocument::withDescendants({e.object()})) {
            if (ElementItem *item = m_items.value(o))
                item->setZValue(++z);
        }
    }
}

void DesignCanvas::dropBandsFromSelection()
{
    // Components are added to components only: a picked band or report goes.
    QList<Object *> elements;
    for (Object *o : m_doc->selection()) {
        if (report::isElementObject(*o))
            elements << o;
    }
    m_doc->setSelection(elements);
}

void DesignCanvas::syncSelection()
{
    m_nudgeGesture = 0;
    QSet<ElementItem *> now;
    if (m_doc) {
        for (Object *o : m_doc->selection()) {
            if (ElementItem *item = m_items.value(o))
                now.insert(item);
        }
    }
    for (ElementItem *item : std::as_const(m_pickedItems)) {
        if (!now.contains(item))
            item->setPicked(false);
    }
    for (ElementItem *item : std::as_const(now)) {
        if (!m_pickedItems.contains(item))
            item->setPicked(true);
    }
    m_pickedItems = now;
    updateRulers();
    for (BandItem *item : std::as_const(m_bandItems))
        item->setHighlighted(m_doc && m_doc->isSelected(item->band()));
}

QRectF DesignCanvas::selectionSceneRect() const
{
    QRectF box;
    for (const ElementItem *item : std::as_const(m_pickedItems))
        box |= item->mapRectToScene(item->elementRect());
    return box;
}

void DesignCanvas::onObjectsChanged(const QList<Object *> &objects, bool structural)
{
    QSet<BandItem *> restackBands;
    for (Object *o : objects) {
        ElementItem *item = m_items.value(o);
        if (!item)
            continue;
        if (structural) {
            BandItem *bandItem = m_bandItems.value(Element(o).band().object());
            if (bandItem && item->parentItem() != bandItem) {
                item->setParentItem(bandItem);
                restackBands.insert(bandItem);
            }
        }
        item->sync();
    }
    for (BandItem *bandItem : std::as_const(restackBands))
        restack(bandItem);
    updateRulers();
}

void DesignCanvas::onInserted(const QList<Object *> &elements)
{
    QSet<BandItem *> restackBands;
    for (Object *o : elements) {
        BandItem *bandItem = m_bandItems.value(Element(o).band().object());
        if (!bandItem || m_items.contains(o))
            continue;
        auto *item = new ElementItem(o, bandItem);
        item->setLocked(m_doc->isLocked(o));
        m_items.insert(o, item);
        restackBands.insert(bandItem);
    }
    for (BandItem *bandItem : std::as_const(restackBands))
        restack(bandItem);
    syncSelection();
}

void DesignCanvas::onAboutToRemove(const QList<Object *> &elements)
{
    // The sub-report being shown goes: the page shows the main report.
    if (m_shown) {
        bool shownGoes = false;
        for (Object *o = m_shown; o && !shownGoes; o = o->parent())
            shownGoes = elements.contains(o);
        if (shownGoes) {
            m_shown = nullptr;
            rebuild();
            emit shownReportChanged(nullptr);
        }
    }
    for (Object *o : elements) {
        ElementItem *item = m_items.take(o);
        if (!item)
            continue;
        m_pickedItems.remove(item);
        m_dragObjects.removeOne(o);
        if (m_grabbed == o)
            m_grabbed = nullptr;
        if (m_resizeItem == item) {
            m_resizeItem = nullptr;
            m_drag = Drag::None;
        }
        delete item;
    }
}

// -- hit testing

const BandSlot *DesignCanvas::bandSlotAt(const QPointF &scenePos, bool areaOnly) const
{
    if (scenePos.x() < -kSceneMargin || scenePos.x() > m_geometry.width() + kSceneMargin)
        return nullptr;
    const BandSlot *slot = m_geometry.slotAt(scenePos.y());
    if (slot && areaOnly && scenePos.y() >= slot->dividerTop())
        return nullptr;
    return slot;
}

DesignCanvas::Hit DesignCanvas::hitTest(const QPointF &scenePos) const
{
    Hit hit;
    for (ElementItem *item : m_pickedItems) {
        const int handle = item->handleAt(item->mapFromScene(scenePos));
        if (handle >= 0) {
            hit.element = item;
            hit.handle = handle;
            return hit;
        }
    }
    if (const BandSlot *slot = bandSlotAt(scenePos, false)) {
        hit.band = m_bandItems.value(slot->band.object());
        if (scenePos.y() >= slot->dividerTop() && scenePos.x() >= 0 &&
            scenePos.x() <= m_geometry.width()) {
            hit.divider = true;
            return hit;
        }
    }
    const double tolerance = 3.0 / m_zoom;
    const QList<QGraphicsItem *> under =
        m_scene->items(scenePos, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, transform());
    for (QGraphicsItem *gi : under) {
        auto *item = qgraphicsitem_cast<ElementItem *>(gi);
        if (!item)
            continue;
        QRectF r = item->elementRect();
        // Thin components (lines) get a few pixels to be caught by.
        if (r.width() < 2 * tolerance)
            r.adjust(-tolerance, 0, tolerance, 0);
        if (r.height() < 2 * tolerance)
            r.adjust(0, -tolerance, 0, tolerance);
        if (r.contains(item->mapFromScene(scenePos))) {
            hit.element = item;
            break;
        }
    }
    return hit;
}

// -- painting

void DesignCanvas::paintEvent(QPaintEvent *event)
{
    QGraphicsView::paintEvent(event);
    ++m_paintCount;
    emit painted();
}

void DesignCanvas::drawForeground(QPainter *painter, const QRectF &)
{
    if (!m_guides.empty()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QColor(226, 0, 116), 0));
        for (const QLineF &line : m_guides)
            painter->drawLine(line);
        painter->restore();
    }
    if (m_drag != Drag::RubberBand)
        return;
    painter->save();
    painter->setPen(QPen(QColor(0, 102, 204), 0, Qt::DashLine));
    painter->setBrush(QColor(0, 102, 204, 40));
    painter->drawRect(m_rubberBand.normalized());
    painter->restore();
}

// -- mouse

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_doc || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    m_pressViewPos = event->position().toPoint();
    m_pressScenePos = scenePos;
    m_gesture = 0;
    m_clickedPicked = nullptr;
    const bool shift = event->modifiers() & Qt::ShiftModifier;

    if (m_pendingKind) {
        if (const BandSlot *slot = bandSlotAt(scenePos, false)) {
            const ComponentKind &kind = componentRegistry().kind(*m_pendingKind);
            const MmRect rect{pxToMm(scenePos.x()), pxToMm(scenePos.y() - slot->top),
                              kind.defaultWidth, kind.defaultHeight};
            const Element e = m_doc->addElement(slot->band.object(), *m_pendingKind, rect);
            if (e)
                m_doc->setSelection({e.object()});
        }
        setPendingKind(std::nullopt);
        emit pendingKindConsumed();
        return;
    }

    const Hit hit = hitTest(scenePos);
    if (hit.element && hit.handle >= 0) {
        m_drag = Drag::Resizing;
        m_resizeItem = hit.element;
        m_resizeHandle = hit.handle;
        m_resizeOrigin = Element(hit.element->element()).rect();
        beginSnapping({hit.element->element()}, Element(hit.element->element()).band().object());
        return;
    }
    if (hit.divider) {
        // A drag sets the band's height; a click picks the band (on release).
        m_drag = Drag::BandHeight;
        m_heightBand = hit.band->band();
        m_heightOrigin = report::Band(m_heightBand).height();
        return;
    }
    if (hit.element) {
        Object *o = hit.element->element();
        if (shift) {
            dropBandsFromSelection();
            m_doc->toggleSelected(o);
            if (!m_doc->isSelected(o)) {
                m_drag = Drag::None;
                return;
            }
        } else if (!m_doc->isSelected(o)) {
            m_doc->setSelection({o});
        } else {
            m_clickedPicked = o;
        }
        m_drag = Drag::Pending;
        m_grabbed = o;
        m_dragObjects = m_doc->unlocked(m_doc->selectedElements());
        m_appliedMm = {};
        return;
    }
    // Outside the main report's page the report itself is picked (its page setup).
    const QRectF page(0, 0, m_geometry.width(), m_geometry.height());
    m_pagePicked = !shift && !m_shown && !page.contains(scenePos);
    if (m_pagePicked)
        m_doc->setSelection({&m_doc->layout().root()});
    else if (!shift)
        m_doc->clearSelection();
    if (shift)
        dropBandsFromSelection();
    m_drag = Drag::RubberBand;
    m_rubberAdd = shift;
    m_rubberBand = QRectF(scenePos, scenePos);
}

MmRect DesignCanvas::resizedRect(const QPointF &delta, bool snap)
{
    MmRect r = m_resizeOrigin;
    int dx = pxToMm(delta.x());
    int dy = pxToMm(delta.y());
    const int h = m_resizeHandle;
    const bool movesLeft = h == 0 || h == 6 || h == 7, movesRight = h >= 2 && h <= 4;
    const bool movesTop = h <= 2, movesBottom = h >= 4 && h <= 6;
    // The moving edges catch the neighbours' lines, or else the grid.
    AxisSnap sx, sy;
    if (snap) {
        const int grid = m_snap ? m_gridSize : 0;
        const int tolerance = snapTolerance();
        if (movesLeft || movesRight)
            sx = m_snapX.snapEdge(movesLeft ? r.left : r.right(), dx, tolerance, grid, r.top,
                                  r.bottom());
        if (movesTop || movesBottom)
            sy = m_snapY.snapEdge(movesTop ? r.top : r.bottom(), dy, tolerance, grid, r.left,
                                  r.right());
        if (movesLeft || movesRight)
            dx = sx.delta;
        if (movesTop || movesBottom)
            dy = sy.delta;
    }
    setGuides(sx, sy);
    if (h == 0 || h == 6 || h == 7) {
        const int left = std::min(r.left + dx, r.right());
        r.width = r.right() - left;
        r.left = left;
    } else if (h == 2 || h == 3 || h == 4) {
        r.width = std::max(0, r.width + dx);
    }
    if (h == 0 || h == 1 || h == 2) {
        const int top = std::min(r.top + dy, r.bottom());
        r.height = r.bottom() - top;
        r.top = top;
    } else if (h == 4 || h == 5 || h == 6) {
        r.height = std::max(0, r.height + dy);
    }
    return r;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_doc) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const bool snap = !(event->modifiers() & Qt::AltModifier);
    if (m_drag == Drag::Moving || m_drag == Drag::Resizing || m_drag == Drag::RubberBand)
        ensureVisible(QRectF(mapToScene(event->position().toPoint()), QSizeF(1, 1)), 8, 8);
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QPointF delta = scenePos - m_pressScenePos;
    m_pointerScene = scenePos;
    updateRulers();
    const bool beyondThreshold = (event->position().toPoint() - m_pressViewPos).manhattanLength() >=
                                 QApplication::startDragDistance();
    switch (m_drag) {
    case Drag::None:
        updateHoverCursor(scenePos);
        break;
    case Drag::Pending: {
        // A locked component stays put (and does not carry the others along).
        if (!beyondThreshold || !m_grabbed || m_doc->isLocked(m_grabbed) || m_dragObjects.isEmpty())
            break;
        m_drag = Drag::Moving;
        m_gesture = m_doc->beginGesture();
        m_clickedPicked = nullptr;
        m_grabOrigin = Element(m_grabbed).rect();
        Object *band = Element(m_grabbed).band().object();
        QList<Object *> inBand;
        for (Object *o : std::as_const(m_dragObjects)) {
            if (Element(o).band().object() == band)
                inBand << o;
        }
        beginSnapping(inBand, band);
        [[fallthrough]];
    }
    case Drag::Moving: {
        QPointF total(pxToMm(delta.x()), pxToMm(delta.y()));
        // The dragged block catches the neighbours' edges and centres, or
        // else lands on the grid; Alt bypasses both.
        if (snap && m_grabbed) {
            const int grid = m_snap ? m_gridSize : 0;
            const MmRect &box = m_dragBox;
            const int tolerance = snapTolerance();
            AxisSnap sy = m_snapY.snap(box.top, box.bottom(), int(total.y()), tolerance, grid,
                                       m_grabOrigin.top, box.left, box.right());
            AxisSnap sx =
                m_snapX.snap(box.left, box.right(), int(total.x()), tolerance, grid,
                             m_grabOrigin.left, box.top + sy.delta, box.bottom() + sy.delta);
            sy.movingFrom = box.left + sx.delta;
            sy.movingTo = box.right() + sx.delta;
            total = QPointF(sx.delta, sy.delta);
            setGuides(sx, sy);
        } else {
            setGuides({}, {});
        }
        const int dx = int(total.x() - m_appliedMm.x());
        const int dy = int(total.y() - m_appliedMm.y());
        if (dx || dy) {
            m_doc->moveElements(m_dragObjects, dx, dy, m_gesture);
            m_appliedMm = total;
        }
        break;
    }
    case Drag::Resizing:
        if (!m_gesture && !beyondThreshold)
            break;
        if (!m_gesture)
            m_gesture = m_doc->beginGesture();
        if (m_resizeItem)
            m_doc->setElementRect(m_resizeItem->element(), resizedRect(delta, snap), m_gesture);
        break;
    case Drag::BandHeight:
        if (!m_gesture && !beyondThreshold)
            break;
        if (!m_gesture)
            m_gesture = m_doc->beginGesture();
        m_doc->setBandHeight(m_heightBand, std::max(0, m_heightOrigin + pxToMm(delta.y())),
                             m_gesture);
        break;
    case Drag::RubberBand: {
        const QRectF old = m_rubberBand.normalized();
        m_rubberBand.setBottomRight(scenePos);
        const QRectF now = m_rubberBand.normalized();
        viewport()->update(mapFromScene(old.united(now)).boundingRect().adjusted(-2, -2, 2, 2));
        break;
    }
    }
    if (const BandSlot *slot = bandSlotAt(scenePos, true))
        emit pointerMoved(
            bandCaption(slot->band),
            QPointF(pxToMm(scenePos.x()) / 1000.0, pxToMm(scenePos.y() - slot->top) / 1000.0));
}

void DesignCanvas::updateHoverCursor(const QPointF &scenePos)
{
    if (m_pendingKind)
        return;
    const Hit hit = hitTest(scenePos);
    if (hit.element && hit.handle >= 0)
        viewport()->setCursor(cursorForHandle(hit.handle));
    else if (hit.divider)
        viewport()->setCursor(Qt::SplitVCursor);
    else if (hit.element)
        viewport()->setCursor(Qt::SizeAllCursor);
    else
        viewport()->unsetCursor();
}

void DesignCanvas::finishMove(const QPointF &scenePos)
{
    // Released over another band than the grabbed component's: the dragged
    // components of that band go into it, keeping their place on the page.
    const BandSlot *target = bandSlotAt(scenePos, false);
    if (!target || !m_grabbed)
        return;
    Object *source = Element(m_grabbed).band().object();
    Object *targetBand = target->band.object();
    const BandSlot *from = m_geometry.slotOf(source);
    if (source == targetBand || !from)
        return;
    QList<Object *> moving;
    for (Object *o : std::as_const(m_dragObjects)) {
        if (Element(o).band().object() == source)
            moving << o;
    }
    m_doc->moveElementsToBand(moving, targetBand, pxToMm(from->top - target->top), m_gesture);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_doc || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const QPointF scenePos = mapToScene(event->position().toPoint());
    switch (m_drag) {
    case Drag::Pending:
        if (m_clickedPicked)
            m_doc->setSelection({m_clickedPicked});
        break;
    case Drag::Moving:
        finishMove(scenePos);
        break;
    case Drag::BandHeight:
        if (!m_gesture && m_heightBand)
            m_doc->setSelection({m_heightBand});
        break;
    case Drag::RubberBand: {
        const QRectF r = m_rubberBand.normalized();
        QList<ElementItem *> hits;
        for (QGraphicsItem *gi : m_scene->items(r, Qt::IntersectsItemBoundingRect)) {
            auto *item = qgraphicsitem_cast<ElementItem *>(gi);
            if (item && item->mapRectToScene(item->elementRect()).intersects(r))
                hits << item;
        }
        std::sort(hits.begin(), hits.end(), [](const ElementItem *a, const ElementItem *b) {
            const double ya = a->parentItem()->y(), yb = b->parentItem()->y();
            return ya != yb ? ya < yb : a->zValue() < b->zValue();
        });
        QList<Object *> picked;
        for (ElementItem *item : std::as_const(hits))
            picked << item->element();
        if (m_rubberAdd)
            m_doc->addToSelection(picked);
        else if (!picked.isEmpty() || !m_pagePicked)
            m_doc->setSelection(picked);
        viewport()->update();
        break;
    }
    default:
        break;
    }
    m_drag = Drag::None;
    m_gesture = 0;
    m_dragObjects.clear();
    m_grabbed = nullptr;
    m_resizeItem = nullptr;
    m_heightBand = nullptr;
    setGuides({}, {});
    updateHoverCursor(scenePos);
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    if (!m_doc || event->button() != Qt::LeftButton || m_drag != Drag::Pending)
        return;
    // The component's text is edited in the inspector.
    m_drag = Drag::None;
    if (m_grabbed)
        emit elementActivated(m_grabbed);
}

// -- snapping

int DesignCanvas::snapTolerance() const
{
    return pxToMm(5.0 / m_zoom); // five screen pixels
}

void DesignCanvas::beginSnapping(const QList<Object *> &moving, Object *band)
{
    m_snapX = SnapAxis();
    m_snapY = SnapAxis();
    m_dragBox = MmRect();
    const BandSlot *slot = m_geometry.slotOf(band);
    if (!slot || moving.isEmpty())
        return;
    m_snapBandTop = slot->top;
    bool first = true;
    for (Object *o : moving) {
        const MmRect r = Element(o).rect();
        if (first) {
            m_dragBox = r;
            first = false;
            continue;
        }
        const int left = std::min(m_dragBox.left, r.left), top = std::min(m_dragBox.top, r.top);
        m_dragBox = {left, top, std::max(m_dragBox.right(), r.right()) - left,
                     std::max(m_dragBox.bottom(), r.bottom()) - top};
    }
    // The band's own edges and centre, then every component in it that stays.
    const int width = pxToMm(m_geometry.width());
    const int height = report::Band(band).height();
    m_snapX.addBox(0, width, 0, height);
    m_snapY.addBox(0, height, 0, width);
    const QList<Object *> dragged = DesignDocument::withDescendants(moving);
    for (const Element &e : report::Band(band).elements()) {
        for (Object *o : DesignDocument::withDescendants({e.object()})) {
            if (dragged.contains(o))
                continue;
            const MmRect r = Element(o).rect();
            m_snapX.addBox(r.left, r.right(), r.top, r.bottom());
            m_snapY.addBox(r.top, r.bottom(), r.left, r.right());
        }
    }
}

void DesignCanvas::setGuides(const AxisSnap &x, const AxisSnap &y)
{
    std::vector<QLineF> guides;
    if (x.guide) {
        const double at = mmToPx(x.guide->position);
        guides.emplace_back(at, m_snapBandTop + mmToPx(std::min(x.guide->from, x.movingFrom)), at,
                            m_snapBandTop + mmToPx(std::max(x.guide->to, x.movingTo)));
    }
    if (y.guide) {
        const double at = m_snapBandTop + mmToPx(y.guide->position);
        guides.emplace_back(mmToPx(std::min(y.guide->from, y.movingFrom)), at,
                            mmToPx(std::max(y.guide->to, y.movingTo)), at);
    }
    if (guides == m_guides)
        return;
    for (const std::vector<QLineF> *lines : {&m_guides, &guides}) {
        for (const QLineF &line : *lines)
            viewport()->update(mapFromScene(QRectF(line.p1(), line.p2()).normalized())
                                   .boundingRect()
                                   .adjusted(-2, -2, 2, 2));
    }
    m_guides = std::move(guides);
}

// -- grid

void DesignCanvas::setSnapToGrid(bool on)
{
    m_snap = on;
    applyGrid();
}

void DesignCanvas::setGridSize(int size)
{
    m_gridSize = std::max(0, size);
    applyGrid();
}

void DesignCanvas::applyGrid()
{
    for (BandItem *item : std::as_const(m_bandItems))
        item->setGrid(m_snap ? mmToPx(m_gridSize) : 0.0);
}

// -- keys

void DesignCanvas::nudge(int dx, int dy, bool resize)
{
    const QList<Object *> roots = m_doc->unlocked(m_doc->selectedElements());
    if (roots.isEmpty())
        return;
    if (!m_nudgeGesture)
        m_nudgeGesture = m_doc->beginGesture();
    if (resize) {
        m_doc->editElements(
            roots, QCoreApplication::translate("designer::DesignDocument", "Resize"),
            [dx, dy](const Element &e) {
                MmRect r = e.rect();
                r.width = std::max(0, r.width + dx);
                r.height = std::max(0, r.height + dy);
                e.setRect(r);
            },
            m_nudgeGesture);
    } else {
        m_doc->moveElements(roots, dx, dy, m_nudgeGesture);
    }
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!m_doc) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // One grid step; Ctrl (or no snapping) the finest step, a screen pixel.
    const int finest = std::max(1, pxToMm(1.0 / m_zoom));
    const int step =
        m_snap && !(event->modifiers() & Qt::ControlModifier) ? std::max(1, m_gridSize) : finest;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(-step, 0, resize);
        break;
    case Qt::Key_Right:
        nudge(step, 0, resize);
        break;
    case Qt::Key_Up:
        nudge(0, -step, resize);
        break;
    case Qt::Key_Down:
        nudge(0, step, resize);
        break;
    case Qt::Key_Escape:
        if (m_pendingKind) {
            setPendingKind(std::nullopt);
            emit pendingKindConsumed();
        } else {
            selectBandOfSelection();
        }
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        m_wheelZoom = true;
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        m_wheelZoom = false;
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

// -- selection by keys

QList<Object *> DesignCanvas::pageOrder() const
{
    QList<Object *> out;
    for (const BandSlot &slot : m_geometry.bandSlots()) {
        for (const Element &e : slot.band.elements())
            out << DesignDocument::withDescendants({e.object()});
    }
    return out;
}

void DesignCanvas::cycleSelection(bool forward)
{
    if (!m_doc)
        return;
    const QList<Object *> order = pageOrder();
    if (order.isEmpty())
        return;
    const QList<Object *> &selection = m_doc->selection();
    qsizetype at = selection.isEmpty() ? -1 : order.indexOf(selection.last());
    if (at < 0)
        at = forward ? order.size() - 1 : 0; // starts at the first (or last)
    at = (at + (forward ? 1 : order.size() - 1)) % order.size();
    m_doc->setSelection({order[at]});
    ensureSelectionVisible();
}

void DesignCanvas::selectBandOfSelection()
{
    if (!m_doc)
        return;
    for (Object *o : m_doc->selection()) {
        if (report::isElementObject(*o)) {
            m_doc->setSelection({Element(o).band().object()});
            return;
        }
    }
    m_doc->clearSelection();
}

bool DesignCanvas::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        m_pointerScene = QPointF(qQNaN(), qQNaN());
        updateRulers();
    }
    return QGraphicsView::viewportEvent(event);
}

bool DesignCanvas::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab walk through the components while the page has the keys.
    if (m_doc && hasFocus() && !m_items.isEmpty()) {
        cycleSelection(next);
        return true;
    }
    return QGraphicsView::focusNextPrevChild(next);
}

// -- data fields dropped from the data tree

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_doc && event->mimeData()->hasFormat(QLatin1String(kDataFieldMimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_doc && event->mimeData()->hasFormat(QLatin1String(kDataFieldMimeType)) &&
        bandSlotAt(mapToScene(event->position().toPoint()), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const BandSlot *slot = bandSlotAt(scenePos, false);
    const QStringList parts =
        QString::fromUtf8(event->mimeData()->data(QLatin1String(kDataFieldMimeType))).split(u'\n');
    if (!m_doc || !slot || parts.size() != 3) {
        event->ignore();
        return;
    }
    const ComponentKind &kind = componentRegistry().kind(report::ElementKind::DBText);
    const MmRect rect{pxToMm(scenePos.x()), std::max(0, pxToMm(scenePos.y() - slot->top)),
                      kind.defaultWidth, kind.defaultHeight};
    const Element e =
        m_doc->addDataField(slot->band.object(), rect, {parts[0], parts[1]}, parts[2]);
    if (e)
        m_doc->setSelection({e.object()});
    event->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
}

} // namespace designer
