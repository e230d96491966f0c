#pragma once

#include "designer/core/Grid.h"
#include "designer/core/PageGeometry.h"
#include "designer/core/SnapGuides.h"
#include "report/ReportModel.h"

#include <QGraphicsView>
#include <QHash>
#include <QLineF>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QGraphicsScene;

namespace designer {

class BandItem;
class Ruler;
class DesignDocument;
class ElementItem;
struct PipelineRef;
class CanvasTool;
class SelectTool;
class ResizeTool;
class BandHeightTool;
class RubberBandTool;
class CreateTool;
class GuideTool;
class Nudger;
struct PointerEvent;

// The MIME type data fields are dragged with: for each field its pipeline's
// component name, the pipeline's user name and the field, one per line.
inline constexpr char kDataFieldMimeType[] = "application/x-vorn-datafield";
// The MIME type copied components go to the clipboard with (the template's
// text form, also offered as plain text).
inline constexpr char kComponentsMimeType[] = "application/x-vorn-components";

// The design page: bands stacked in print order with their components, as a
// graphics view on the document. The items follow the document's signals;
// mouse gestures go to the current tool (designer/tools), which turns them
// into document edits.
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

    // Zoom as a factor (1.0 = 100 %), held to the shared zoom range
    // (preview/ZoomSteps.h); zoom in and out walk its steps.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The zoom at which the page's width, or the whole page, fills the view.
    void zoomToFitWidth();
    void zoomToFitPage();

    // Snapping to the grid (drawn on the bands while on); the grid step in
    // thousandths of a millimetre.
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on);
    int gridSize() const { return m_gridSize; }
    void setGridSize(int size);

    // The next click on a band adds a component of this kind there.
    void setPendingKind(std::optional<report::ElementKind> kind);
    std::optional<report::ElementKind> pendingKind() const;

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

    // -- ruler guides: placed by dragging out of a ruler, held for the design
    // session; drags and resizes snap to them
    const std::vector<RulerGuide> &rulerGuides() const { return m_rulerGuides; }
    void addRulerGuide(const RulerGuide &guide);
    void removeRulerGuide(int index);
    // The guide a few pixels around a scene point; -1 for none.
    int rulerGuideAt(const QPointF &scenePos) const;
    // The ruler along the top (Qt::Horizontal) or the left.
    QWidget *ruler(Qt::Orientation orientation) const;
    // A guide dragged out of a ruler: starts, follows the pointer and is
    // placed where it is released (viewport coordinates; off the page: none).
    void beginRulerGuide(bool vertical);
    void moveRulerGuide(QPoint viewPos);
    void releaseRulerGuide(QPoint viewPos);
    void paintRulerGuide(QPainter &painter, const RulerGuide &guide, bool dragged) const;

    // Tab: the next (or previous) component in page order becomes the selection.
    void cycleSelection(bool forward);
    // Esc: the band of the selected components becomes the selection.
    void selectBandOfSelection();
    // Scrolls the selection into sight.
    void ensureSelectionVisible();

    // What is under a scene point: a selected component's resize handle, a
    // band's divider, or the topmost component (thin ones caught a few
    // pixels wide).
    struct Hit
    {
        ElementItem *element = nullptr;
        int handle = -1;
        BandItem *band = nullptr;
        bool divider = false;
    };
    Hit hitTest(const QPointF &scenePos) const;
    // The band under a scene point (with its divider unless `areaOnly`).
    const BandSlot *bandSlotAt(const QPointF &scenePos, bool areaOnly) const;

    // For the tools: `tool` takes over the press (true: its gesture runs).
    bool handOver(CanvasTool &tool, const PointerEvent &event);
    void setGuides(std::vector<QLineF> guides);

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
    CanvasTool &idleTool() const;
    PointerEvent pointerEvent(const QMouseEvent &event) const;
    void updateCursor(const QPointF &scenePos);
    void endGesture();
    void rebuild();
    const report::Object &shownRoot() const;
    void updateRulers();
    void relayoutBands();
    void restack(BandItem *bandItem);
    void syncSelection();
    void onObjectsChanged(const QList<report::Object *> &objects, bool structural);
    void onInserted(const QList<report::Object *> &elements);
    void onAboutToRemove(const QList<report::Object *> &elements);
    void updateSceneRect();
    void applyGrid();
    // Scrolls the page's left edge into sight as far as `keep` (scene) stays in it.
    void showPageLeftEdge(const QPointF &keep);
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
    int m_paintCount = 0;
    bool m_snap = true;
    int m_gridSize = kDefaultGridSize;
    Ruler *m_topRuler;
    Ruler *m_leftRuler;
    std::vector<QLineF> m_guides;
    std::vector<RulerGuide> m_rulerGuides;
    bool m_wheelZoom = false;
    QPointF m_pointerScene{qQNaN(), qQNaN()};

    std::unique_ptr<ResizeTool> m_resizeTool;
    std::unique_ptr<BandHeightTool> m_bandHeightTool;
    std::unique_ptr<RubberBandTool> m_rubberBandTool;
    std::unique_ptr<SelectTool> m_selectTool;
    std::unique_ptr<CreateTool> m_createTool;
    std::unique_ptr<GuideTool> m_guideTool;
    std::unique_ptr<Nudger> m_nudger;
    CanvasTool *m_gestureTool = nullptr; // the tool whose gesture runs, if any
};

} // namespace designer
