#pragma once

#include "designer/core/Grid.h"
#include "designer/core/PageGeometry.h"
#include "report/ReportModel.h"
#include "designer/core/SnapGuides.h"

#include <QGraphicsView>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <optional>

class QGraphicsScene;

namespace designer {

class BandItem;
class Ruler;
class DesignDocument;
class ElementItem;
struct PipelineRef;

// The MIME type a data field is dragged with: pipeline component name, its
// user name and the field, one per line.
inline constexpr char kDataFieldMimeType[] = "application/x-vorn-datafield";
// The MIME type copied components go to the clipboard with (the template's
// text form, also offered as plain text).
inline constexpr char kComponentsMimeType[] = "application/x-vorn-components";

// The design page: bands stacked in print order with their components, as a
// graphics view on the document. Mouse and keys turn into document edits;
// the items follow the document's signals.
class DesignCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    explicit DesignCanvas(QWidget *parent = nullptr);
    ~DesignCanvas() override;

    void setDocument(DesignDocument *doc);
    DesignDocument *document() const { return m_doc; }

    // The report whose bands the page shows: a sub-report's child report, or
    // null for the main report.
    report::Object *shownReport() const { return m_shown; }
    void showReport(report::Object *childReport);

    // Zoom as a factor (1.0 = 100 %), within the fixed steps' range.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The zoom at which the page's width, or the whole page, fills the view.
    void zoomToFitWidth();
    void zoomToFitPage();
    static const QList<double> &zoomSteps();

    // Snapping to the grid (drawn on the bands while on); the grid step in
    // thousandths of a millimetre.
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on);
    int gridSize() const { return m_gridSize; }
    void setGridSize(int size);

    // The next click on a band adds a component of this kind there.
    void setPendingKind(std::optional<report::ElementKind> kind);
    std::optional<report::ElementKind> pendingKind() const { return m_pendingKind; }

    const PageGeometry &geometry() const { return m_geometry; }
    ElementItem *itemFor(const report::Object *element) const;
    // Where a point of an element (in its own logical pixels) is on the viewport.
    QPoint viewportPointOf(const report::Object *element, QPointF offset = {}) const;
    // Where a point of a band area is on the viewport.
    QPoint viewportPointInBand(const report::Object *band, QPointF offset) const;
    int paintCount() const { return m_paintCount; }
    // Where the page's x (or a band's y) in millimetres is on the viewport.
    double viewportXOfMm(double mm) const;
    // The selected components' box in scene coordinates (null when none).
    QRectF selectionSceneRect() const;
    // The mouse's last place over the page (NaN before it came).
    QPointF pointerScenePos() const { return m_pointerScene; }
    // The guide lines of the drag in progress (scene coordinates).
    const std::vector<QLineF> &snapGuides() const { return m_guides; }

    // Tab: the next (or previous) component in page order becomes the selection.
    void cycleSelection(bool forward);
    // Esc: the band of the selected components becomes the selection.
    void selectBandOfSelection();
    // Scrolls the selection into sight.
    void ensureSelectionVisible();

signals:
    void pendingKindConsumed();
    // A component was double-clicked.
    void elementActivated(report::Object *element);
    void zoomChanged(double zoom);
    void shownReportChanged(report::Object *childReport);
    // The mouse's position on the page in millimetres (band-relative y).
    void pointerMoved(const QString &bandCaption, QPointF mm);
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent *event) override;

private:
    enum class Drag { None, Pending, Moving, Resizing, BandHeight, RubberBand };
    struct Hit
    {
        ElementItem *element = nullptr;
        int handle = -1;
        BandItem *band = nullptr;
        bool divider = false;
    };

    Hit hitTest(const QPointF &scenePos) const;
    const BandSlot *bandSlotAt(const QPointF &scenePos, bool areaOnly) const;
    void rebuild();
    const report::Object &shownRoot() const;
    void updateRulers();
    void relayoutBands();
    void restack(BandItem *bandItem);
    void syncSelection();
    void dropBandsFromSelection();
    void onObjectsChanged(const QList<report::Object *> &objects, bool structural);
    void onInserted(const QList<report::Object *> &elements);
    void onAboutToRemove(const QList<report::Object *> &elements);
    void updateSceneRect();
    void finishMove(const QPointF &scenePos);
    void updateHoverCursor(const QPointF &scenePos);
    void nudge(int dx, int dy, bool resize);
    void applyGrid();
    report::MmRect resizedRect(const QPointF &delta, bool snap);
    // Collects what a drag of `moving` in `band` may snap to.
    void beginSnapping(const QList<report::Object *> &moving, report::Object *band);
    void setGuides(const AxisSnap &x, const AxisSnap &y);
    int snapTolerance() const;
    // Every component on the page in print order (bands top to bottom, each
    // in its order), into regions.
    QList<report::Object *> pageOrder() const;

    DesignDocument *m_doc = nullptr;
    report::Object *m_shown = nullptr;
    QGraphicsScene *m_scene;
    PageGeometry m_geometry;
    QHash<const report::Object *, ElementItem *> m_items;
    QHash<const report::Object *, BandItem *> m_bandItems;
    QSet<ElementItem *> m_pickedItems;
    double m_zoom = 1.0;
    std::optional<report::ElementKind> m_pendingKind;
    int m_paintCount = 0;

    // The gesture in progress.
    Drag m_drag = Drag::None;
    QPoint m_pressViewPos;
    QPointF m_pressScenePos;
    int m_gesture = 0;
    QList<report::Object *> m_dragObjects;
    report::Object *m_grabbed = nullptr; // the component the drag started on
    QPointF m_appliedMm; // the part of the move already applied, in thousandths of a mm
    ElementItem *m_resizeItem = nullptr;
    int m_resizeHandle = -1;
    report::MmRect m_resizeOrigin;
    report::Object *m_heightBand = nullptr;
    int m_heightOrigin = 0;
    QRectF m_rubberBand;
    bool m_rubberAdd = false;
    report::Object *m_clickedPicked = nullptr; // collapse the selection to it on a plain click
    int m_nudgeGesture = 0;
    report::MmRect m_grabOrigin; // the grabbed component's place when the drag started
    bool m_snap = true;
    Ruler *m_topRuler;
    Ruler *m_leftRuler;
    int m_gridSize = kDefaultGridSize;
    SnapAxis m_snapX, m_snapY;
    double m_snapBandTop = 0; // the dragged band's top, in scene units
    report::MmRect m_dragBox; // the dragged components' box when the drag started
    std::vector<QLineF> m_guides;
    bool m_wheelZoom = false;
    QPointF m_pointerScene{qQNaN(), qQNaN()};
    bool m_pagePicked = false; // the press outside the page picked the report
};

} // namespace designer
