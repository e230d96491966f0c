/*
 * A graphics view that draws the shown report (the main one or a child report) as band items
 * holding element items, keeping maps from document objects to those items, and follows
 * DesignDocument signals to update, add, remove or rebuild them. Mouse input goes through tools:
 * at press, the create tool (when a kind is pending), the select tool or the guide tool becomes
 * m_gestureTool, which then receives the moves and the release until the gesture ends or is
 * cancelled. Keys go to the active or idle tool first, then to the nudger. m_geometry holds the
 * band slots in scene pixels and is shared by hit tests, rulers and guide painting. Two Ruler
 * children draw millimetre scales and start new ruler guides; data fields dropped from the data
 * tree become texts through the document.
 */
#include "designer/DesignCanvas.h"

#include "designer/CanvasItems.h"
#include "designer/core/ComponentRegistry.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"
#include "designer/tools/BandHeightTool.h"
#include "designer/tools/CreateTool.h"
#include "designer/tools/GuideTool.h"
#include "designer/tools/Nudger.h"
#include "designer/tools/ResizeTool.h"
#include "designer/tools/RubberBandTool.h"
#include "designer/tools/SelectTool.h"
#include "preview/ZoomSteps.h"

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
#include <utility>

namespace designer {

using report::Element;
using report::UmRect;
using report::Object;

namespace {

// Scene pixels of grey space around the page on every side; bandSlotAt also accepts points this
// far outside the page horizontally.
constexpr double kSceneMargin = 40.0;
// Handle size in view pixels; setZoom divides it by the zoom so handles keep the same on-screen
// size.
constexpr double kHandlePixels = 7.0;

} // namespace

// The millimetre rulers beside the view: the top one from the page's left
// edge, the left one from the top of each band.
class Ruler : public QWidget
{
public:
    // The ruler thickness in pixels, also used as the view's left and top viewport margins, which
    // is where resizeEvent puts the rulers.
    static constexpr int kThickness = 20;

    Ruler(DesignCanvas *canvas, Qt::Orientation orientation)
        : QWidget(canvas), m_canvas(canvas), m_orientation(orientation)
    {
        setObjectName(orientation == Qt::Horizontal ? QStringLiteral("topRuler")
                                                    : QStringLiteral("leftRuler"));
        setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        setToolTip(QCoreApplication::translate("designer::DesignCanvas",
                                               "Drag onto the page to place a guide"));
    }

protected:
    // A drag out of the ruler brings a guide across it: a vertical one from
    // the top ruler, a horizontal one from the left.
    void mousePressEvent(QMouseEvent *event) override
    {
        // Without a document there is nothing to guide, so no drag starts.
        if (event->button() != Qt::LeftButton || !m_canvas->document())
            return;
        m_dragging = true;
        // The canvas owns the gesture from here on; the ruler only forwards pointer positions, in
        // viewport coordinates, until release.
        m_canvas->beginRulerGuide(m_orientation == Qt::Horizontal);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragging)
            m_canvas->moveRulerGuide(viewPos(*event));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_canvas->releaseRulerGuide(viewPos(*event));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(236, 238, 242));
        p.setPen(QColor(120, 126, 136));
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        // Screen pixels per millimetre: 1000 micrometres converted to scene pixels, then scaled by
        // the zoom.
        const double pxPerMm = umToPx(1000) * m_canvas->zoom();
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
        // A NaN x means the pointer has left the viewport (viewportEvent sets it), so no pointer
        // line is drawn.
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
            // The top scale starts at the page's left edge, x = 0 mm in scene terms, wherever the
            // page is scrolled.
            drawScale(p, origin, m_canvas->geometry().width() * m_canvas->zoom(), pxPerMm);
        } else {
            p.drawLine(width() - 1, 0, width() - 1, height());
            // The left scale restarts at zero at the top of each band, so it reads positions
            // within a band.
            for (const BandSlot &slot : m_canvas->geometry().bandSlots()) {
                const double top = m_canvas->mapFromScene(QPointF(0, slot.top)).y();
                drawScale(p, top, slot.height * m_canvas->zoom(), pxPerMm);
            }
        }
    }

private:
    QPoint viewPos(const QMouseEvent &event) const
    {
        // Maps the ruler-local point through the canvas into viewport coordinates, so guide tools
        // get the same coordinates that viewport mouse events would give.
        return m_canvas->viewport()->mapFrom(m_canvas,
                                             mapTo(m_canvas, event.position().toPoint()));
    }

    // Ticks every millimetre (every 5 when they crowd), a number every 10.
    void drawScale(QPainter &p, double origin, double length, double pxPerMm)
    {
        // Example: at 2 pixels per millimetre the ticks fall at 0, 5, 10, … mm; at 3 or more,
        // every millimetre gets a tick.
        const int every = pxPerMm >= 3 ? 1 : 5;
        const bool horizontal = m_orientation == Qt::Horizontal;
        for (int mm = 0; mm * pxPerMm <= length; mm += every) {
            const double at = origin + mm * pxPerMm;
            // Tick lengths: every 10 mm nearly the full ruler (kThickness - 4), every 5 mm 7
            // pixels, otherwise 4.
            const int tick = mm % 10 == 0 ? kThickness - 4 : (mm % 5 == 0 ? 7 : 4);
            if (horizontal)
                p.drawLine(QPointF(at, kThickness - tick), QPointF(at, kThickness - 1));
            else
                p.drawLine(QPointF(kThickness - tick, at), QPointF(kThickness - 1, at));
            if (mm % 10 == 0 && mm > 0) {
                // Labels are in centimetres: the 20 mm tick reads "2"; zero is left unlabelled.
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
    bool m_dragging = false;
};

// The select tool is handed the resize, band-height and rubber-band tools; the create, guide and
// nudge helpers are separate, and all are owned by the canvas.
DesignCanvas::DesignCanvas(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this)),
      m_resizeTool(std::make_unique<ResizeTool>(*this)),
      m_bandHeightTool(std::make_unique<BandHeightTool>(*this)),
      m_rubberBandTool(std::make_unique<RubberBandTool>(*this)),
      m_selectTool(std::make_unique<SelectTool>(*this, *m_resizeTool, *m_bandHeightTool,
                                                *m_rubberBandTool)),
      m_createTool(std::make_unique<CreateTool>(*this)),
      m_guideTool(std::make_unique<GuideTool>(*this)), m_nudger(std::make_unique<Nudger>())
{
    setScene(m_scene);
    m_topRuler = new Ruler(this, Qt::Horizontal);
    m_leftRuler = new Ruler(this, Qt::Vertical);
    // The viewport is inset by the ruler thickness on the left and top; resizeEvent places the
    // rulers in that space.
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
    // The handle size is set here for zoom 1; setZoom rescales it for every later zoom.
    ElementItem::setHandleSize(kHandlePixels);
}

DesignCanvas::~DesignCanvas() = default;

void DesignCanvas::setDocument(DesignDocument *doc)
{
    // Only the old document's connections to this canvas are dropped, so its later signals cannot
    // reach a canvas showing another document.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    // Any child report or gesture belongs to the old document; both are reset before rebuilding.
    m_shown = nullptr;
    endGesture();
    if (m_doc) {
        connect(m_doc, &DesignDocument::layoutReset, this, [this] {
            // The objects are new ones: back to the main report; guides on
            // bands go with their bands.
            std::erase_if(m_rulerGuides, [](const RulerGuide &g) { return !g.vertical; });
            // Remembers whether a child report was shown, so the change is only announced when one
            // actually was.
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
        // When the document is deleted without setDocument being called, the canvas forgets it and
        // clears the page.
        connect(m_doc, &QObject::destroyed, this, [this] {
            m_doc = nullptr;
            rebuild();
        });
    }
    // This also runs for a null document, which leaves an empty page.
    rebuild();
}

// -- zoom

void DesignCanvas::setZoom(double zoom)
{
    // An unchanged zoom returns early, so no zoomChanged signal and no scrolling happen.
    zoom = preview::clampZoom(zoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // A zoom command keeps the selection, or else the point at the view's
    // centre, in sight; the wheel zooms about the mouse.
    const QRectF picked = selectionSceneRect();
    // The anchor is taken in scene coordinates before the transform changes, so it still names the
    // same place on the page afterwards.
    const QPointF anchor = !picked.isNull()
                               ? picked.center()
                               : mapToScene(viewport()->rect().center());
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    // For the wheel no centring happens here; AnchorUnderMouse keeps the point under the mouse in
    // place.
    if (!m_wheelZoom) {
        centerOn(anchor);
        showPageLeftEdge(anchor);
    }
    ElementItem::setHandleSize(kHandlePixels / zoom);
    // Switching picked off and on makes each selected item redraw its handles at the new handle
    // size.
    for (ElementItem *item : std::as_const(m_pickedItems)) {
        item->setPicked(false);
        item->setPicked(true);
    }
    updateRulers();
    emit zoomChanged(m_zoom);
}

void DesignCanvas::showPageLeftEdge(const QPointF &keep)
{
    // The band names sit at the page's left edge: scrolled into sight as far
    // as `keep` stays on screen.
    constexpr int kMargin = 24;
    // Viewport x of a point half the scene margin left of the page; zero or more means the band
    // names are already in view.
    const int edge = mapFromScene(QPointF(-kSceneMargin / 2, 0)).x();
    if (edge >= 0)
        return;
    // Example: edge -100 and 60 pixels of room before `keep` would come within 24 pixels of the
    // right border give a shift of 60, so the page moves only partway left-to-right.
    const int room = viewport()->width() - kMargin - mapFromScene(keep).x();
    const int shift = std::min(-edge, room);
    if (shift > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - shift);
}

void DesignCanvas::zoomIn()
{
    if (const std::optional<double> step = preview::nextZoomStep(m_zoom))
        setZoom(*step);
}

void DesignCanvas::ensureSelectionVisible()
{
    const QRectF box = selectionSceneRect();
    if (!box.isNull())
        ensureVisible(box, 24, 24);
}

double DesignCanvas::viewportXOfMm(double mm) const
{
    return mapFromScene(QPointF(umToPx(mm * 1000), 0)).x();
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
    // Example: a page of 800 pixels plus 2 × 40 margin is 880 wide; a 440-pixel viewport gives
    // zoom 0.5, which setZoom then clamps.
    const double width = m_geometry.width() + 2 * kSceneMargin;
    if (width > 0)
        setZoom(viewport()->width() / width);
}

void DesignCanvas::zoomToFitPage()
{
    const double width = m_geometry.width() + 2 * kSceneMargin;
    const double height = m_geometry.height() + 2 * kSceneMargin;
    // The smaller of the two ratios is used, so both the whole width and the whole height fit.
    if (width > 0 && height > 0)
        setZoom(std::min(viewport()->width() / width, viewport()->height() / height));
}

void DesignCanvas::zoomOut()
{
    if (const std::optional<double> step = preview::previousZoomStep(m_zoom))
        setZoom(*step);
}

void DesignCanvas::setPendingKind(std::optional<report::ElementKind> kind)
{
    m_createTool->setKind(kind);
    // A cross cursor shows that the next press places a component of the pending kind.
    if (kind)
        viewport()->setCursor(Qt::CrossCursor);
    else
        viewport()->unsetCursor();
}

std::optional<report::ElementKind> DesignCanvas::pendingKind() const
{
    return m_createTool->kind();
}

// -- items

ElementItem *DesignCanvas::itemFor(const Object *element) const
{
    return m_items.value(element);
}

QPoint DesignCanvas::viewportPointOf(const Object *element, QPointF offset) const
{
    const ElementItem *item = itemFor(element);
    // An element without an item (e.g. in a report not shown) yields a null point.
    return item ? mapFromScene(item->mapToScene(offset)) : QPoint();
}

QPoint DesignCanvas::viewportPointInBand(const Object *band, QPointF offset) const
{
    const BandItem *item = m_bandItems.value(band);
    return item ? mapFromScene(item->mapToScene(offset)) : QPoint();
}

void DesignCanvas::rebuild()
{
    // The gesture is cancelled first, while the items it may refer to still exist; the maps are
    // cleared before the scene deletes the items they point to.
    endGesture();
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
        // One band item per slot; each element and its descendants get items parented to it, with
        // z rising in element order so later ones draw on top.
        auto *bandItem = new BandItem(slot.band.object(), slot, m_geometry.width());
        m_bandItems.insert(slot.band.object(), bandItem);
        bandItem->setGrid(m_snap ? umToPx(m_gridSize) : 0.0);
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
    // The new items take over the document's selection, since the old picked items are gone.
    syncSelection();
}

void DesignCanvas::updateRulers()
{
    m_topRuler->update();
    m_leftRuler->update();
}

const report::Object &DesignCanvas::shownRoot() const
{
    // Needs a document when no child report is shown, since it reads the document's layout root.
    return m_shown ? *m_shown : m_doc->layout().root();
}

void DesignCanvas::showReport(report::Object *childReport)
{
    // Showing the report already shown, or showing anything without a document, does nothing.
    if (childReport == m_shown || !m_doc)
        return;
    m_shown = childReport;
    // Selected objects of the old report would have no items on the new page, so the selection is
    // cleared before rebuilding.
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
    // When the bands are the same set as before, only their slots are moved; any added or removed
    // band forces a full rebuild.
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
    // Gives the band's items z values in element order, each element followed by its descendants,
    // matching the numbering in rebuild.
    for (const Element &e : report::Band(bandItem->band()).elements()) {
        for (Object *o : DesignDocument::withDescendants({e.object()})) {
            if (ElementItem *item = m_items.value(o))
                item->setZValue(++z);
        }
    }
}

void DesignCanvas::syncSelection()
{
    // Any selection change resets the nudger, so its state never carries over to another
    // selection.
    m_nudger->reset();
    QSet<ElementItem *> now;
    if (m_doc) {
        for (Object *o : m_doc->selection()) {
            if (ElementItem *item = m_items.value(o))
                now.insert(item);
        }
    }
    // Only items whose state changes are toggled, which keeps redraws to those items.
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
    // Starts as a null rectangle; an empty selection returns it null, which callers test to mean
    // "nothing selected".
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
        // A structural change may have moved an element to another band: its item is reparented
        // there and that band restacked.
        if (structural) {
            BandItem *bandItem = m_bandItems.value(Element(o).band().object());
            if (bandItem && item->parentItem() != bandItem) {
                item->setParentItem(bandItem);
                restackBands.insert(bandItem);
            }
        }
        // Every changed item is resynchronised from its object, whether or not it moved.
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
        // Objects whose band is not on this page (another report) and objects that already have an
        // item are skipped.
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
        // The shown report goes if it or any of its ancestors is among the removed objects.
        bool shownGoes = false;
        for (Object *o = m_shown; o && !shownGoes; o = o->parent())
            shownGoes = elements.contains(o);
        if (shownGoes) {
            m_shown = nullptr;
            // The rebuild clears m_items, so the loop below then finds no items left to delete.
            rebuild();
            emit shownReportChanged(nullptr);
        }
    }
    for (Object *o : elements) {
        ElementItem *item = m_items.take(o);
        if (!item)
            continue;
        m_pickedItems.remove(item);
        delete item;
    }
    // The active tool is told which objects go; when it answers true, the gesture ends here
    // without a release.
    if (m_gestureTool && m_gestureTool->forget(elements))
        m_gestureTool = nullptr;
}

// -- hit testing

const BandSlot *DesignCanvas::bandSlotAt(const QPointF &scenePos, bool areaOnly) const
{
    // Points beyond the page plus its margin sideways belong to no band; with areaOnly, a band's
    // divider strip does not count either.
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
    // Handles of selected items are tested first, so a handle wins over anything beneath it.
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
        // The band is reported even off the divider, so later hits still know which band was
        // pressed; the divider counts only within the page's width.
        if (scenePos.y() >= slot->dividerTop() && scenePos.x() >= 0 &&
            scenePos.x() <= m_geometry.width()) {
            hit.divider = true;
            return hit;
        }
    }
    // Three view pixels expressed in scene units, so the catch width stays the same on screen at
    // any zoom.
    const double tolerance = 3.0 / m_zoom;
    // Items come topmost first, so the first element whose (widened) rectangle holds the point is
    // the one hit.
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
    // The paint count and the signal let observers know a frame has been drawn.
    ++m_paintCount;
    emit painted();
}

void DesignCanvas::paintRulerGuide(QPainter &painter, const RulerGuide &guide, bool dragged) const
{
    const std::vector<BandSlot> &bands = m_geometry.bandSlots();
    if (bands.empty())
        return;
    QLineF line;
    if (guide.vertical) {
        const double x = umToPx(guide.position);
        // A vertical guide spans from the top of the first band to the bottom of the last; its
        // position is in micrometres from the page's left edge.
        line = QLineF(x, bands.front().top, x, bands.back().bottom());
    } else {
        const BandSlot *slot = m_geometry.slotOf(guide.band);
        if (!slot)
            return; // a band of another report, or gone
        // A horizontal guide's position is in micrometres below its band's top.
        const double y = slot->top + umToPx(guide.position);
        line = QLineF(0, y, m_geometry.width(), y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 gives a one-pixel pen at every zoom; a resting guide is dashed, one being dragged
    // solid.
    painter.setPen(QPen(QColor(0, 150, 170), 0, dragged ? Qt::SolidLine : Qt::DashLine));
    painter.drawLine(line);
    painter.restore();
}

void DesignCanvas::drawForeground(QPainter *painter, const QRectF &)
{
    // Order: ruler guides first, then the snapping guides, then the active tool's overlay on top.
    for (const RulerGuide &g : m_rulerGuides)
        paintRulerGuide(*painter, g, false);
    if (!m_guides.empty()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QColor(226, 0, 116), 0));
        for (const QLineF &line : m_guides)
            painter->drawLine(line);
        painter->restore();
    }
    if (m_gestureTool)
        m_gestureTool->paint(*painter);
}

// -- mouse: the tools

CanvasTool &DesignCanvas::idleTool() const
{
    // A pending component kind makes the create tool the idle tool; otherwise the select tool is.
    if (m_createTool->kind())
        return *m_createTool;
    return *m_selectTool;
}

PointerEvent DesignCanvas::pointerEvent(const QMouseEvent &event) const
{
    const QPoint at = event.position().toPoint();
    return {at, mapToScene(at), event.modifiers()};
}

bool DesignCanvas::handOver(CanvasTool &tool, const PointerEvent &event)
{
    m_gestureTool = &tool;
    // The tool becomes the gesture tool before press runs; when press returns false the caller
    // clears it again.
    return tool.press(event);
}

void DesignCanvas::endGesture()
{
    // The pointer is cleared before cancel runs, so the cancelled tool is no longer the gesture
    // tool during and after the call.
    if (CanvasTool *tool = std::exchange(m_gestureTool, nullptr))
        tool->cancel();
}

void DesignCanvas::updateCursor(const QPointF &scenePos)
{
    if (const std::optional<Qt::CursorShape> shape = idleTool().cursor(scenePos))
        viewport()->setCursor(*shape);
    else
        viewport()->unsetCursor();
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_doc || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    endGesture();
    const PointerEvent e = pointerEvent(*event);
    // A ruler guide where no component is is picked up with the arrow.
    CanvasTool *tool = &idleTool();
    // A ruler guide is picked up only when no element lies under the pointer; elements take
    // precedence over guides.
    if (tool == m_selectTool.get() && !hitTest(e.scenePos).element &&
        rulerGuideAt(e.scenePos) >= 0)
        tool = m_guideTool.get();
    if (!handOver(*tool, e))
        m_gestureTool = nullptr;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_doc) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    // While a tool follows the pointer, the view scrolls to keep the pointer within 8 pixels of
    // the viewport's edge.
    if (m_gestureTool && m_gestureTool->followsPointer())
        ensureVisible(QRectF(mapToScene(event->position().toPoint()), QSizeF(1, 1)), 8, 8);
    const PointerEvent e = pointerEvent(*event);
    m_pointerScene = e.scenePos;
    updateRulers();
    if (m_gestureTool)
        m_gestureTool->move(e);
    else
        updateCursor(e.scenePos);
    // Reports the band under the pointer and the position in millimetres from the page's left edge
    // and that band's top, e.g. 5000 micrometres below the band top reads as 5.0.
    if (const BandSlot *slot = bandSlotAt(e.scenePos, true))
        emit pointerMoved(
            bandCaption(slot->band),
            QPointF(pxToUm(e.scenePos.x()) / 1000.0, pxToUm(e.scenePos.y() - slot->top) / 1000.0));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_doc || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const PointerEvent e = pointerEvent(*event);
    if (m_gestureTool)
        m_gestureTool->release(e);
    // The gesture ends on every left release, and the snapping guides are cleared with it.
    m_gestureTool = nullptr;
    setGuides({});
    updateCursor(e.scenePos);
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click is first handled as a press; when the new tool then reports that the double
    // click ended its work, the gesture is dropped.
    mousePressEvent(event);
    if (m_doc && event->button() == Qt::LeftButton && m_gestureTool &&
        m_gestureTool->doubleClick())
        m_gestureTool = nullptr;
}

void DesignCanvas::setGuides(std::vector<QLineF> guides)
{
    // Equal guides return early; otherwise both the old and the new lines' areas, padded by 2
    // pixels, are repainted.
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

// -- ruler guides

void DesignCanvas::addRulerGuide(const RulerGuide &guide)
{
    m_rulerGuides.push_back(guide);
    viewport()->update();
}

void DesignCanvas::removeRulerGuide(int index)
{
    if (index < 0 || index >= int(m_rulerGuides.size()))
        return;
    m_rulerGuides.erase(m_rulerGuides.begin() + index);
    viewport()->update();
}

int DesignCanvas::rulerGuideAt(const QPointF &scenePos) const
{
    const double tolerance = 3.0 / m_zoom;
    // Searches from the last guide back, so the most recently added one wins where guides overlap.
    for (int i = int(m_rulerGuides.size()) - 1; i >= 0; --i) {
        const RulerGuide &g = m_rulerGuides[std::size_t(i)];
        if (scenePos.x() < -tolerance || scenePos.x() > m_geometry.width() + tolerance)
            continue;
        if (g.vertical) {
            // A vertical guide is only caught over a band, not in the margin above or below the
            // page.
            if (std::abs(scenePos.x() - umToPx(g.position)) <= tolerance &&
                m_geometry.slotAt(scenePos.y()))
                return i;
        } else if (const BandSlot *slot = m_geometry.slotOf(g.band)) {
            if (std::abs(scenePos.y() - slot->top - umToPx(g.position)) <= tolerance)
                return i;
        }
    }
    return -1;
}

QWidget *DesignCanvas::ruler(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_topRuler : m_leftRuler;
}

void DesignCanvas::beginRulerGuide(bool vertical)
{
    endGesture();
    // No press happens here; the guide tool gets the following moves and the release through
    // moveRulerGuide and releaseRulerGuide.
    m_guideTool->startNew(vertical);
    m_gestureTool = m_guideTool.get();
}

void DesignCanvas::moveRulerGuide(QPoint viewPos)
{
    // Ignored when another gesture has replaced the guide drag; modifiers come from the
    // application because the ruler does not pass its event on.
    if (m_gestureTool == m_guideTool.get())
        m_guideTool->move({viewPos, mapToScene(viewPos), QApplication::keyboardModifiers()});
}

void DesignCanvas::releaseRulerGuide(QPoint viewPos)
{
    if (m_gestureTool != m_guideTool.get())
        return;
    m_guideTool->release({viewPos, mapToScene(viewPos), QApplication::keyboardModifiers()});
    m_gestureTool = nullptr;
}

// -- grid

void DesignCanvas::setSnapToGrid(bool on)
{
    m_snap = on;
    applyGrid();
}

void DesignCanvas::setGridSize(int size)
{
    // A negative size is stored as 0.
    m_gridSize = std::max(0, size);
    applyGrid();
}

void DesignCanvas::applyGrid()
{
    for (BandItem *item : std::as_const(m_bandItems))
        item->setGrid(m_snap ? umToPx(m_gridSize) : 0.0);
}

// -- keys

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!m_doc) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    CanvasTool &tool = m_gestureTool ? *m_gestureTool : idleTool();
    // The active (or idle) tool gets the key first, then the nudger with the current zoom and grid
    // size.
    if (tool.key(*event) || m_nudger->key(*m_doc, *event, m_zoom, m_gridSize)) {
        event->accept();
        return;
    }
    if (event->key() != Qt::Key_Escape) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Escape not taken by tool or nudger moves the selection up to the band, or clears it.
    selectBandOfSelection();
    event->accept();
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The flag is set only around these calls so setZoom leaves the anchoring to the mouse.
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
    // Page order: bands from top to bottom, each element followed by its descendants, the same
    // order used for stacking.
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
    // Starts from the last selected object; when none is on this page, forward starts at the last
    // so the first step wraps to the first.
    qsizetype at = selection.isEmpty() ? -1 : order.indexOf(selection.last());
    if (at < 0)
        at = forward ? order.size() - 1 : 0; // starts at the first (or last)
    // Example with five objects: forward from index 4 goes to 0, backward from 0 goes to 4.
    at = (at + (forward ? 1 : order.size() - 1)) % order.size();
    m_doc->setSelection({order[at]});
    ensureSelectionVisible();
}

void DesignCanvas::selectBandOfSelection()
{
    if (!m_doc)
        return;
    for (Object *o : m_doc->selection()) {
        // The band of the first selected element becomes the selection; when only bands or nothing
        // are selected, the selection is cleared.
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
        // NaN marks "pointer outside"; the rulers then draw no pointer line.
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
    // The drag is only accepted over a band (divider included), so the cursor shows where a drop
    // would fail.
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
    // The payload must hold at least one field and a multiple of three lines, the same rule
    // DataTree::fieldsOf applies.
    if (!m_doc || !slot || parts.size() < 3 || parts.size() % 3 != 0) {
        event->ignore();
        return;
    }
    QList<DataFieldRef> fields;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        fields.push_back({{parts[i], parts[i + 1]}, parts[i + 2]});
    // Alt: the fields alone, without their caption labels.
    const bool withLabels = !(event->modifiers() & Qt::AltModifier);
    // The drop point in micrometres from the page's left edge and the band's top; y is clamped at
    // 0, x is passed as is.
    const QPoint at(pxToUm(scenePos.x()), std::max(0, pxToUm(scenePos.y() - slot->top)));
    const QList<Object *> added =
        m_doc->addDataFields(slot->band.object(), at, fields, withLabels);
    if (!added.isEmpty())
        m_doc->setSelection(added);
    event->acceptProposedAction();
    // The canvas takes the focus, so keys act on the newly added selection.
    setFocus(Qt::OtherFocusReason);
}

} // namespace designer
