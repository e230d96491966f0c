// The designer window offscreen, driven as a user drives it: mouse, keys,
// the inspector, the data tree, the file commands and the preferences.
#include "designer/DesignerWindow.h"
#include "DesignerTestSupport.h"
#include "ScriptedDialogs.h"
#include "WindowSession.h"
#include "component/Data.h"
#include "component/Pipeline.h"
#include "designer/CanvasItems.h"
#include "designer/ColorButton.h"
#include "designer/DataTree.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignerActions.h"
#include "designer/FormatToolBar.h"
#include "designer/ObjectInspector.h"
#include "designer/OutlineTree.h"
#include "designer/TppDesigner.h"
#include "designer/core/Units.h"
#include "report/StreamIO.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <functional>
#include <optional>

using designer::DesignCanvas;
using designer::DesignDocument;
using designer::DesignerWindow;
using report::BandKind;
using report::Element;
using report::UmRect;
using report::Object;

namespace {

// A design run on a copy of the test template through the designer
// component, as the host form sets it up.
class DesignerSession : public WindowSession
{
protected:
    // Builds the designer component on top of the base session. It returns early if the base setup
    // failed, since m_report would not be usable.
    void SetUp() override
    {
        WindowSession::SetUp();
        if (HasFatalFailure())
            return;
        // The preferences file is removed so that settings saved by an earlier test, such as the
        // zoom and grid written by the preferences test, do not leak into this session.
        QFile::remove(iniPath());
        // The designer is parented to m_form, which deletes it; the fixture only keeps a raw
        // pointer.
        m_designer = new TppDesigner(&m_form, m_dialogs);
        m_designer->setReport(m_report);
        m_designer->Caption = QStringLiteral("ReportBuilder");
        // Large enough that the page's components are in view.
        m_designer->Position = TppDesigner::poDesigned;
        m_designer->WindowState = TppDesigner::wsNormal;
        m_designer->WindowWidth = 1700;
        m_designer->WindowHeight = 1000;
    }

    // The path where the designer's preferences file is expected. The preferences test checks that
    // iniFilePath() resolves to the same file.
    static QString iniPath()
    {
#ifdef Q_OS_WIN
        // %LOCALAPPDATA%, which the test's main points at a folder of its own.
        return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) +
               QStringLiteral("/RBuilder/RBuilder.ini");
#else
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/RBuilder/RBuilder.ini");
#endif
    }

    // Runs a design session; `script` plays the user.
    void run(const std::function<void(DesignerWindow &, DesignDocument &, DesignCanvas &)> &script)
    {
        // The script is installed as the modal override. It is captured by reference, so it must
        // be invoked before run() returns; the tests rely on ShowModal running it while the window
        // is up.
        m_designer->modalOverride = [&](TppDesigner &d) {
            DesignerWindow *w = d.designerWindow();
            // An ASSERT inside the lambda returns only from the lambda, so the script is skipped
            // but ShowModal still finishes.
            ASSERT_TRUE(w && d.document());
            // Pending events are processed first so the window has been shown and laid out before
            // the script drives it.
            QTest::qWait(0);
            script(*w, *d.document(), *w->canvas());
        };
        m_designer->ShowModal();
    }

    // A point of an element (its centre unless told) on the viewport,
    // scrolled into view first.
    static QPoint at(DesignCanvas &canvas, Object *o, std::optional<QPointF> offset = {})
    {
        // The element is scrolled into view with a 20 px margin before its point is mapped, so the
        // returned viewport point lies inside the viewport and mouse events land on the element.
        canvas.ensureVisible(canvas.itemFor(o)->sceneBoundingRect(), 20, 20);
        // The offset is in the element's own coordinates. By default it is the centre of
        // elementRect, and QPointF(0, 0) gives the top-left corner.
        return canvas.viewportPointOf(o,
                                      offset.value_or(canvas.itemFor(o)->elementRect().center()));
    }

    // Press at from, eight moves spaced evenly toward to, then release at to. For from (100, 100)
    // to (140, 120), step 4 is at (120, 110).
    static void drag(DesignCanvas &canvas, QPoint from, QPoint to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *vp = canvas.viewport();
        QTest::mousePress(vp, Qt::LeftButton, modifiers, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Every step is computed from the start point, so rounding does not add up across
            // steps and step 8 is exactly to.
            const QPoint p = from + (to - from) * i / steps;
            // With no modifiers QTest::mouseMove is enough.
            if (modifiers == Qt::NoModifier) {
                QTest::mouseMove(vp, p);
                continue;
            }
            // QTest::mouseMove drops the modifiers.
            QMouseEvent move(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)),
                             Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, modifiers, to);
    }

    // Created in SetUp and owned by m_form.
    TppDesigner *m_designer = nullptr; // owned by the form
};

TEST_F(DesignerSession, OpensModalTitledInPortugueseWithEveryComponentDrawn)
{
    // Must be set before run(), because the window state is applied when the designer opens.
    m_designer->WindowState = TppDesigner::wsMaximized;
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &canvas) {
        // The title comes from the Caption set in SetUp, and the menu and undo texts are
        // Portuguese.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ReportBuilder"));
        EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.menuBar()->actions().first()->text(), QStringLiteral("&Arquivo"));
        EXPECT_EQ(w.actions()->undo->text(), QStringLiteral("&Desfazer"));
        for (const Element &e : m_report->layout().elements())
            EXPECT_TRUE(canvas.itemFor(e.object())) << e.name().toStdString();
        // The test template has three bands, so three band slots are laid out.
        EXPECT_EQ(canvas.geometry().bandSlots().size(), 3u);
        // QTRY_VERIFY keeps processing events until the canvas has painted at least once.
        QTRY_VERIFY(canvas.paintCount() > 0);
    });
    // Once ShowModal returns, the window is hidden and the layout's bytes are unchanged.
    EXPECT_FALSE(m_designer->window()->isVisible());
    EXPECT_EQ(bytes(), m_original);
}

TEST_F(DesignerSession, PageStyleBandIsDrawnAndEditedBelowTheOtherBands)
{
    Object &root = m_report->layout().root();
    // A page-style band is added as the last child of the root, read from text. It holds one label
    // at 5 mm by 3 mm.
    Object *style = root.appendChild(report::readText("object ppPageStyle1: TppPageStyle\n"
                                                      "  mmHeight = 20000\n"
                                                      "  object ppLabel9: TppLabel\n"
                                                      "    Caption = 'Marca'\n"
                                                      "    mmHeight = 4000\n"
                                                      "    mmLeft = 5000\n"
                                                      "    mmTop = 3000\n"
                                                      "    mmWidth = 20000\n"
                                                      "    BandType = 9\n"
                                                      "  end\n"
                                                      "end\n"));
    // The label is the page style's only child, taken before the designer opens.
    Object *mark = style->child(0);
    run([&](DesignerWindow &, DesignDocument &doc, DesignCanvas &canvas) {
        const auto &bands = canvas.geometry().bandSlots();
        // The page style adds a fourth band slot and is laid out last, below the other bands.
        ASSERT_EQ(bands.size(), 4u);
        EXPECT_EQ(bands.back().band.object(), style);
        ASSERT_TRUE(canvas.itemFor(mark));
        // An item's position is relative to its band item: 5 mm and 3 mm converted to pixels.
        EXPECT_EQ(canvas.itemFor(mark)->pos(),
                  QPointF(designer::umToPx(5000), designer::umToPx(3000)));
        // In scene coordinates the label sits at the page-style band's top plus 3 mm.
        EXPECT_DOUBLE_EQ(canvas.itemFor(mark)->scenePos().y(),
                         bands.back().top + designer::umToPx(3000));
        doc.setSelection({mark});
        canvas.setFocus();
        // Ctrl+Right moves by one grid step, so left becomes 5000 µm plus gridSize().
        QTest::keyClick(&canvas, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(Element(mark).rect().left, 5000 + canvas.gridSize());
    });
}

TEST_F(DesignerSession, ClickShiftClickDragAndUndo)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        Object *label = element("ppLabel1");
        Object *text = element("ppDBText1");
        // A plain click selects only the label. Shift+click adds the text, and the selection keeps
        // click order.
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, label));
        EXPECT_EQ(doc.selection(), QList<Object *>{label});
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(canvas, text));
        EXPECT_EQ(doc.selection(), (QList<Object *>{label, text}));
        EXPECT_EQ(doc.undoStack()->count(), 0) << "a click moves nothing";

        const UmRect labelBefore = Element(label).rect(), textBefore = Element(text).rect();
        const QPoint from = at(canvas, label);
        // The Alt drag moves both selected components off the grid.
        drag(canvas, from, from + QPoint(40, 20), Qt::AltModifier); // Alt: off the grid
        const int dx = Element(label).rect().left - labelBefore.left;
        const int dy = Element(label).rect().top - labelBefore.top;
        EXPECT_NEAR(dx / canvas.zoom(), designer::pxToUm(40), 300);
        EXPECT_NEAR(dy / canvas.zoom(), designer::pxToUm(20), 300);
        // The second selected component moves by exactly the same amount as the grabbed one.
        EXPECT_EQ(Element(text).rect().left - textBefore.left, dx);
        // The whole drag, with its eight moves, is one undo step.
        EXPECT_EQ(doc.undoStack()->count(), 1);

        // Undo restores the bytes, redo reapplies the vertical offset too, and the final undo
        // clears the way for the next drag.
        w.actions()->undo->trigger();
        EXPECT_EQ(bytes(), m_original);
        w.actions()->redo->trigger();
        EXPECT_EQ(Element(text).rect().top - textBefore.top, dy);
        w.actions()->undo->trigger();

        // Without Alt the grabbed component lands on the grid across (no
        // neighbour's line is near), the others follow; down, its centre
        // catches the header band's centre line (10 mm), five pixels away.
        canvas.setZoom(1.0);
        const QPoint start = at(canvas, label);
        const int grid = canvas.gridSize();
        ASSERT_TRUE(canvas.snapToGrid());
        drag(canvas, start, start + QPoint(40, 20));
        // Across, the grabbed label lands on a multiple of the grid. Down, its top plus half its
        // height equals 10000 µm, the header's centre line.
        EXPECT_EQ(Element(label).rect().left % grid, 0);
        EXPECT_EQ(Element(label).rect().top + Element(label).rect().height / 2, 10000);
        EXPECT_NEAR(Element(label).rect().left - labelBefore.left, designer::pxToUm(40), grid);
        // The other selected component follows by the same horizontal offset the grabbed one got
        // after snapping.
        EXPECT_EQ(Element(text).rect().left - textBefore.left,
                  Element(label).rect().left - labelBefore.left);
        // Count 1 because the previous drag was undone: pushing a new command drops the undone one
        // from the stack.
        EXPECT_EQ(doc.undoStack()->count(), 1);
        w.actions()->undo->trigger();
        EXPECT_EQ(bytes(), m_original);

        // Grid off: across, the move follows the mouse.
        w.actions()->snapToGrid->trigger();
        EXPECT_FALSE(canvas.snapToGrid());
        drag(canvas, start, start + QPoint(40, 20));
        EXPECT_NEAR(Element(label).rect().left - labelBefore.left, designer::pxToUm(40), 300);
    });
}

TEST_F(DesignerSession, DragIntoAnotherBandAndRubberBand)
{
    run([&](DesignerWindow &, DesignDocument &doc, DesignCanvas &canvas) {
        Object *text = element("ppDBText1");
        const QPoint from = at(canvas, text);
        // viewportPointInBand takes a pixel offset inside the band. The point 40 by 30 px into the
        // header is the drop target.
        const QPoint into = canvas.viewportPointInBand(band(BandKind::Header), {40, 30});
        drag(canvas, from, into);
        // Dropped into the header, the text moves to that band: its BandType becomes 0 and its
        // item is reparented under the same band item as ppLabel1.
        EXPECT_EQ(Element(text).band().object(), band(BandKind::Header));
        EXPECT_EQ(Element(text).property("BandType").toInteger(), 0);
        EXPECT_EQ(canvas.itemFor(text)->parentItem(),
                  canvas.itemFor(element("ppLabel1"))->parentItem());
        // The band change is a single step, and undoing it restores the exact bytes.
        EXPECT_EQ(doc.undoStack()->count(), 1);
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);

        // From an empty spot of the detail band across the shape and the region.
        Object *detail = band(BandKind::Detail);
        // The rubber band runs from 99 mm across, 1 px down in the detail band, to 150 mm across,
        // 20 px down, over an empty spot.
        const QPoint start = canvas.viewportPointInBand(detail, {designer::umToPx(99000), 1});
        const QPoint end = canvas.viewportPointInBand(detail, {designer::umToPx(150000), 20});
        doc.setSelection({element("ppLabel1")});
        drag(canvas, start, end);
        // The result replaces the earlier selection of ppLabel1 and lists the touched components
        // in layout order.
        EXPECT_EQ(doc.selection(),
                  (QList<Object *>{element("ppShape1"), element("ppRegion1"), element("ppMemo1")}));
        // A rubber band adds no command. The stack still holds the undone move, with the index at
        // 0.
        EXPECT_EQ(doc.undoStack()->count(), 1);
        EXPECT_EQ(doc.undoStack()->index(), 0);
    });
}

TEST_F(DesignerSession, ADropAboveOrLeftOfThePageStopsAtItsEdge)
{
    run([&](DesignerWindow &, DesignDocument &doc, DesignCanvas &canvas) {
        Object *label = element("ppLabel1");
        const QPoint from = at(canvas, label);
        // The header band's origin is the page's top-left corner in viewport coordinates.
        const QPoint origin = canvas.viewportPointInBand(band(BandKind::Header), {0, 0});
        // Well above the first band and left of the page, on the rulers' side.
        drag(canvas, from, QPoint(origin.x() - 60, origin.y() - 60), Qt::AltModifier);
        EXPECT_EQ(Element(label).band().object(), band(BandKind::Header));
        // The drop 60 px above and left of the page clamps to (0, 0) in the first band, instead of
        // leaving the page or jumping to another band.
        EXPECT_EQ(Element(label).rect().left, 0);
        EXPECT_EQ(Element(label).rect().top, 0);
        EXPECT_EQ(doc.undoStack()->count(), 1);
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, HandlesDividersAndKeys)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        Object *shape = element("ppShape1");
        doc.setSelection({shape});
        const UmRect before = Element(shape).rect();
        const QSizeF size = canvas.itemFor(shape)->elementRect().size();
        // The bottom-right corner is at the element's full width and height in its own
        // coordinates.
        const QPoint corner = at(canvas, shape, QPointF(size.width(), size.height()));
        drag(canvas, corner, corner + QPoint(30, 15));
        // Dragging that corner grows width and height while left stays put. 30 by 15 px exceeds 5
        // and 2 mm at the current zoom.
        EXPECT_EQ(Element(shape).rect().left, before.left);
        EXPECT_GT(Element(shape).rect().width, before.width + 5000);
        EXPECT_GT(Element(shape).rect().height, before.height + 2000);
        doc.undoStack()->undo();

        Object *detail = band(BandKind::Detail);
        const int height = report::Band(detail).height();
        // The divider sits just below the band: the band's height in pixels plus half the
        // divider's height, 100 px in from the left.
        const QPoint divider = canvas.viewportPointInBand(
            detail, {100, designer::umToPx(height) + designer::PageGeometry::kDividerHeight / 2});
        drag(canvas, divider, divider + QPoint(0, 40));
        // The 40 px move changes the height by 40 px divided by the zoom, converted to µm, within
        // 300 µm.
        EXPECT_NEAR(report::Band(detail).height() - height, designer::pxToUm(40 / canvas.zoom()),
                    300);
        EXPECT_EQ(doc.undoStack()->count(), 1);
        doc.undoStack()->undo();

        canvas.setFocus();
        // Each arrow nudges by one screen pixel converted to µm at the current zoom. Shift+Down
        // grows the height by the same amount instead of moving.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&canvas, Qt::Key_Right);
        QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Element(shape).rect().left,
                  before.left + 3 * designer::pxToUm(1.0 / canvas.zoom()));
        EXPECT_EQ(Element(shape).rect().height,
                  before.height + designer::pxToUm(1.0 / canvas.zoom()));
        // Three moves and a resize from the keys collapse into one undo step.
        EXPECT_EQ(doc.undoStack()->count(), 1) << "nudges undo as one";
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);

        // With Ctrl, one grid step.
        QTest::keyClick(&canvas, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(&canvas, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(Element(shape).rect().left, before.left - canvas.gridSize());
        EXPECT_EQ(Element(shape).rect().width, before.width + canvas.gridSize());
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);

        // Deleting removes both the layout element and its canvas item. Undo restores both, so
        // element() is looked up again by name.
        w.actions()->deleteSelection->trigger();
        EXPECT_FALSE(m_report->layout().findElement("ppShape1"));
        EXPECT_FALSE(canvas.itemFor(shape));
        doc.undoStack()->undo();
        EXPECT_TRUE(canvas.itemFor(element("ppShape1")));
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, ResizeFromTheTopLeftStopsAtTheOppositeEdges)
{
    run([&](DesignerWindow &, DesignDocument &doc, DesignCanvas &canvas) {
        Object *shape = element("ppShape1");
        doc.setSelection({shape});
        const UmRect before = Element(shape).rect();
        // The top-left handle is at the element's own origin.
        const QPoint corner = at(canvas, shape, QPointF(0, 0));
        // Dragging it up and left grows the box while the right and bottom edges stay fixed.
        drag(canvas, corner, corner - QPoint(30, 15), Qt::AltModifier);
        const UmRect grown = Element(shape).rect();
        EXPECT_LT(grown.left, before.left - 5000);
        EXPECT_LT(grown.top, before.top - 2000);
        EXPECT_EQ(grown.right(), before.right());
        EXPECT_EQ(grown.bottom(), before.bottom());
        doc.undoStack()->undo();

        // Past the opposite corner the box closes there instead of turning over.
        const QSizeF size = canvas.itemFor(shape)->elementRect().size();
        // The drag ends 40 px past the opposite corner, after scaling the element size to screen
        // pixels by the zoom.
        drag(canvas, corner, corner + QPoint(int(size.width() * canvas.zoom()) + 40,
                                             int(size.height() * canvas.zoom()) + 40),
             Qt::AltModifier);
        // The box closes to zero size at the original bottom-right corner instead of turning over.
        EXPECT_EQ(Element(shape).rect(),
                  (UmRect{before.right(), before.bottom(), 0, 0}));
        // The earlier resize was undone, so this one replaces it on the stack.
        EXPECT_EQ(doc.undoStack()->count(), 1);
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, CursorsEscapeFromThePaletteAndShiftRubberBand)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        QWidget *vp = canvas.viewport();
        Object *shape = element("ppShape1");
        Object *detail = band(BandKind::Detail);
        doc.setSelection({shape});
        const QSizeF size = canvas.itemFor(shape)->elementRect().size();
        const QPoint divider = canvas.viewportPointInBand(
            detail, {100, designer::umToPx(report::Band(detail).height()) +
                              designer::PageGeometry::kDividerHeight / 2});
        const QPoint empty = canvas.viewportPointInBand(detail, {designer::umToPx(99000), 1});
        // Each probe pairs a point with its expected cursor: body for move, top-left for FDiag,
        // top-right for BDiag, bottom-middle and right-middle handles for vertical and horizontal
        // resize, the band divider for SplitV, and an empty spot of the footer for the arrow.
        const std::pair<QPoint, Qt::CursorShape> hovers[] = {
            {at(canvas, shape), Qt::SizeAllCursor},
            {at(canvas, shape, QPointF(0, 0)), Qt::SizeFDiagCursor},
            {at(canvas, shape, QPointF(size.width(), 0)), Qt::SizeBDiagCursor},
            {at(canvas, shape, QPointF(size.width() / 2, size.height())), Qt::SizeVerCursor},
            {at(canvas, shape, QPointF(size.width(), size.height() / 2)), Qt::SizeHorCursor},
            {divider, Qt::SplitVCursor},
            {canvas.viewportPointInBand(band(BandKind::Footer), {20, 10}), Qt::ArrowCursor},
        };
        // The points are fed in order with no button held, so only the hover cursor changes.
        for (const auto &hover : hovers) {
            QTest::mouseMove(vp, hover.first);
            EXPECT_EQ(vp->cursor().shape(), hover.second)
                << hover.first.x() << "," << hover.first.y();
        }

        // A palette kind shows the cross everywhere; Esc gives it up, and the
        // next click picks again instead of adding.
        QAction *kind = w.actions()->palette.first();
        // Triggering the first palette kind arms the canvas for adding that component.
        kind->trigger();
        ASSERT_TRUE(canvas.pendingKind());
        QTest::mouseMove(vp, at(canvas, shape));
        // While a kind is armed, the cross shows even over an existing component.
        EXPECT_EQ(vp->cursor().shape(), Qt::CrossCursor);
        canvas.setFocus();
        // Esc gives up the armed kind and checks the pointer again, leaving the selection as it
        // was.
        QTest::keyClick(&canvas, Qt::Key_Escape);
        EXPECT_FALSE(canvas.pendingKind());
        EXPECT_TRUE(w.actions()->pointer->isChecked());
        EXPECT_EQ(doc.selection(), QList<Object *>{shape}) << "Esc only gave the kind up";
        // With nothing armed, the next click selects the label, and no command is added.
        QTest::mouseClick(vp, Qt::LeftButton, {}, at(canvas, element("ppLabel1")));
        EXPECT_EQ(doc.selection(), QList<Object *>{element("ppLabel1")});
        EXPECT_EQ(doc.undoStack()->count(), 0);

        // Shift adds what the rectangle touches to the selection.
        const QPoint end = canvas.viewportPointInBand(detail, {designer::umToPx(150000), 20});
        // Starting at the same empty spot as the earlier rubber band, Shift keeps ppLabel1 and
        // appends what the rectangle touches.
        drag(canvas, empty, end, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection(), (QList<Object *>{element("ppLabel1"), element("ppShape1"),
                                                    element("ppRegion1"), element("ppMemo1")}));
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, EveryCommandIsInAMenuOrAToolBar)
{
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &) {
        QSet<QAction *> placed;
        // Walks a list of actions and descends recursively into each submenu, so nested menu
        // entries count as placed.
        std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &list) {
            for (QAction *a : list) {
                placed.insert(a);
                if (a->menu())
                    collect(a->menu()->actions());
            }
        };
        collect(w.menuBar()->actions());
        for (QToolBar *bar : w.findChildren<QToolBar *>())
            collect(bar->actions());
        // The commands are the window's own actions plus the palette group's. Each must be
        // reachable from the menu bar or some toolbar.
        QList<QAction *> commands = static_cast<QWidget &>(w).actions();
        commands << w.actions()->paletteGroup->actions();
        for (QAction *a : std::as_const(commands))
            EXPECT_TRUE(placed.contains(a)) << a->text().toStdString();
        // Every palette kind must also appear in the menu bar's last menu.
        for (QAction *a : std::as_const(w.actions()->palette))
            EXPECT_TRUE(w.menuBar()->actions().last()->menu()->actions().contains(a))
                << "the insert menu lists " << a->text().toStdString();
    });
}

TEST_F(DesignerSession, GuidesLocksAndSelectionKeys)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        canvas.setZoom(1.0);
        Object *shape = element("ppShape1");
        const UmRect before = Element(shape).rect();

        // Dragged 4 px down (past the drag threshold and back), the shape's
        // top catches the 2 mm top of its neighbours and a guide shows it.
        QWidget *vp = canvas.viewport();
        const QPoint from = at(canvas, shape);
        // The press, a move 12 px down and a move back to 4 px carry the drag past its start
        // threshold and then settle near the neighbours' line.
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, from + QPoint(0, 12));
        QTest::mouseMove(vp, from + QPoint(0, 4));
        // While the button is held, one snap guide shows, and it is horizontal: its dy is 0.
        ASSERT_EQ(canvas.snapGuides().size(), 1u);
        EXPECT_EQ(canvas.snapGuides().front().dy(), 0) << "a horizontal line";
        QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(0, 4));
        // Releasing removes the guide. The shape's top ends at 2000 µm with left unchanged.
        EXPECT_TRUE(canvas.snapGuides().empty());
        EXPECT_EQ(Element(shape).rect().top, 2000);
        EXPECT_EQ(Element(shape).rect().left, before.left);
        doc.undoStack()->undo();

        // Locked: neither the mouse nor the keys move it; it has no handles.
        doc.setSelection({shape});
        // Ctrl+L toggles the lock on the selected shape, and the action shows as checked.
        EXPECT_EQ(w.actions()->lockPosition->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        w.actions()->lockPosition->trigger();
        EXPECT_TRUE(canvas.itemFor(shape)->isLocked());
        EXPECT_TRUE(w.actions()->lockPosition->isChecked());
        // A point inside one of its handle rectangles finds no handle (-1), so a locked item
        // offers no resize.
        EXPECT_EQ(canvas.itemFor(shape)->handleAt(canvas.itemFor(shape)->handleRect(4).center()),
                  -1);
        // The undo count is taken before trying to move the shape, so the check below proves that
        // nothing was pushed.
        const int steps = doc.undoStack()->count();
        drag(canvas, at(canvas, shape), at(canvas, shape) + QPoint(40, 30));
        canvas.setFocus();
        QTest::keyClick(&canvas, Qt::Key_Right);
        QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(Element(shape).rect(), before);
        EXPECT_EQ(doc.undoStack()->count(), steps);
        // Triggering again unlocks the shape.
        w.actions()->lockPosition->trigger();
        EXPECT_FALSE(canvas.itemFor(shape)->isLocked());

        // Tab walks the page in print order, Shift+Tab back; Esc picks the band.
        Object *label = element("ppLabel1");
        doc.setSelection({label});
        // Tab from ppLabel1 goes to ppSystemVariable1. Two Shift+Tabs go back to ppLabel1 and then
        // wrap to the last in print order, ppGauge1.
        QTest::keyClick(&canvas, Qt::Key_Tab);
        EXPECT_EQ(doc.selection(), QList<Object *>{element("ppSystemVariable1")});
        QTest::keyClick(&canvas, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(&canvas, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection(), QList<Object *>{element("ppGauge1")}) << "wraps to the last";
        // Esc replaces a component's selection with its band; for ppGauge1 that is the detail
        // band.
        QTest::keyClick(&canvas, Qt::Key_Escape);
        EXPECT_EQ(doc.selection(), QList<Object *>{band(BandKind::Detail)});
        EXPECT_FALSE(w.actions()->deleteSelection->isEnabled()) << "a band is not deleted";
        EXPECT_EQ(bytes(), m_original);

        EXPECT_EQ(w.actions()->focusInspector->shortcut(), QKeySequence(QStringLiteral("F11")));
        doc.setSelection({label});
        // The window is activated first, since keyboard focus only moves into an active window.
        w.activateWindow();
        w.actions()->focusInspector->trigger();
        // QTRY_VERIFY waits for the focus change to be delivered to a widget inside the inspector.
        QTRY_VERIFY(w.inspector()->isAncestorOf(QApplication::focusWidget()));
    });
}

TEST_F(DesignerSession, FormatToolBarStylesEveryTextOfTheSelection)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        designer::FormatToolBar &bar = *w.formatToolBar();
        Object *label = element("ppLabel1");
        Object *text = element("ppDBText1");
        Object *shape = element("ppShape1");
        // The selection mixes two texts with a shape. The bar enables the text controls, and the
        // font-name box shows the label's font.
        doc.setSelection({label, shape, text});
        bar.refresh();
        EXPECT_TRUE(bar.bold()->isEnabled());
        EXPECT_EQ(bar.fontName()->currentText(), Element(label).font().name);

        // The title label is bold, the text is not: the toggle unbolds both.
        ASSERT_TRUE(Element(label).font().bold);
        ASSERT_TRUE(bar.bold()->isChecked());
        // The shape's properties are copied before the toggle so they can be compared afterwards.
        const auto shapeProperties = shape->properties;
        // One toggle unbolds both texts, since the bar showed bold checked for the selection.
        bar.bold()->trigger();
        EXPECT_FALSE(Element(label).font().bold);
        EXPECT_FALSE(Element(text).font().bold);
        EXPECT_TRUE(shape->properties == shapeProperties) << "a shape has no font to set";
        // A size the list lacks, typed and confirmed.
        bar.fontSize()->lineEdit()->setText(QStringLiteral("13"));
        QTest::keyClick(bar.fontSize()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(Element(label).font().size, 13);
        EXPECT_EQ(Element(text).font().size, 13);
        bar.alignment(report::HAlign::Right)->trigger();
        EXPECT_EQ(Element(label).textAlignment(), report::HAlign::Right);
        EXPECT_EQ(Element(text).textAlignment(), report::HAlign::Right);
        // pick() on the colour button applies red as if chosen from its menu. The stored colour
        // compares as RGB 0xFF0000.
        bar.fontColor()->pick(QColor(255, 0, 0));
        EXPECT_EQ(Element(text).font().color.rgb(), 0xFF0000u);
        // Bold, size, alignment and colour each push their own step.
        EXPECT_EQ(doc.undoStack()->count(), 4) << "one step per change";

        // The bar follows the selection and the undo.
        bar.refresh();
        EXPECT_FALSE(bar.bold()->isChecked());
        EXPECT_TRUE(bar.alignment(report::HAlign::Right)->isChecked());
        EXPECT_FALSE(bar.alignment(report::HAlign::Left)->isChecked());
        // After four undos and a refresh, bold is checked again and the bytes match the original.
        for (int i = 0; i < 4; ++i)
            doc.undoStack()->undo();
        bar.refresh();
        EXPECT_TRUE(bar.bold()->isChecked());
        EXPECT_EQ(bytes(), m_original);
        // With only a shape selected there is no text to style, so bold is disabled. Ctrl+B is its
        // key.
        doc.setSelection({shape});
        bar.refresh();
        EXPECT_FALSE(bar.bold()->isEnabled());
        EXPECT_EQ(bar.bold()->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    });
}

TEST_F(DesignerSession, StatusBarWritesMillimetresInTheBrazilianForm)
{
    // The current default locale is kept so it can be restored after the session.
    const QLocale before;
    // The default locale becomes Brazilian Portuguese before the designer opens, so the status bar
    // uses the comma as decimal mark.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &canvas) {
        // The signal carries the band name and millimetres. 84.66 is written with one decimal as
        // "84,7", joined to 69.3 by "×".
        emit canvas.pointerMoved(QStringLiteral("Detalhe"), QPointF(84.66, 69.3));
        QStringList texts;
        // Every label in the status bar is read, since the test does not know which one holds the
        // position.
        for (const QLabel *label : w.statusBar()->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Detalhe: 84,7 × 69,3 mm")))
            << texts.join(u'|').toStdString();
    });
    QLocale::setDefault(before);
}

TEST_F(DesignerSession, ZoomBoxTakesStepsFitsAndTypedPercentages)
{
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &canvas) {
        auto *box = w.findChild<QComboBox *>(QStringLiteral("zoomBox"));
        ASSERT_TRUE(box);
        // A typed "250 %" parses as 2.5, the space and percent sign included.
        box->lineEdit()->setText(QStringLiteral("250 %"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(canvas.zoom(), 2.5);
        // 900 is above the largest step, so the zoom is held at 4.0 and the box shows "400 %".
        box->lineEdit()->setText(QStringLiteral("900"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(canvas.zoom(), 4.0) << "held to the largest step";
        EXPECT_EQ(box->currentText(), QStringLiteral("400 %"));

        // The fit-width entry is found by its item data of -1.0, and its activation is emitted as
        // a user pick would emit it.
        const int width = box->findData(-1.0);
        ASSERT_GE(width, 0);
        emit box->activated(width);
        const double fitted = canvas.zoom();
        // Resetting to 100 % and fitting through the canvas must give the same zoom, and the box
        // must show it rounded to a whole percent.
        canvas.setZoom(1.0);
        canvas.zoomToFitWidth();
        EXPECT_DOUBLE_EQ(canvas.zoom(), fitted);
        EXPECT_EQ(box->currentText(), QStringLiteral("%1 %").arg(qRound(fitted * 100)));
    });
}

TEST_F(DesignerSession, EveryShortcutIsUniqueAndNamedInItsToolTip)
{
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &) {
        // Two actions on one key: Qt fires neither.
        QHash<QKeySequence, QString> owner;
        int withKeys = 0;
        // Every shortcut of every action is recorded. A key already owned by another action fails
        // with both action texts.
        for (QAction *a : w.findChildren<QAction *>()) {
            for (const QKeySequence &key : a->shortcuts()) {
                ++withKeys;
                EXPECT_FALSE(owner.contains(key))
                    << key.toString().toStdString() << ": " << owner.value(key).toStdString()
                    << " and " << a->text().toStdString();
                owner.insert(key, a->text());
            }
            // The tool tip names the main key.
            if (!a->shortcut().isEmpty()) {
                // The tooltip must include the primary shortcut as the platform writes it.
                EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText)))
                    << a->toolTip().toStdString();
            }
        }
        // More than 30 keys must be found, so an empty or stripped action set cannot pass.
        EXPECT_GT(withKeys, 30);
    });
}

TEST_F(DesignerSession, RedoTakesCtrlYAndPlatformExtrasGiveWayToTheWindowsKeys)
{
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &) {
        QAction *redo = nullptr;
        for (QAction *a : w.findChildren<QAction *>()) {
            // The action holding Ctrl+Y is the redo, and it must also hold Ctrl+Shift+Z.
            if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
                redo = a;
        }
        ASSERT_NE(redo, nullptr);
        EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    });
    // Some desktops bind Ctrl+D to Delete as well; Duplicate keeps it.
    QWidget window;
    // Outside the session, a bare widget holds two actions that both claim Ctrl+D.
    auto *duplicate = new QAction(QStringLiteral("Duplicar"), &window);
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    auto *remove = new QAction(QStringLiteral("Excluir"), &window);
    remove->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_D)});
    window.addActions({duplicate, remove});
    // dropSharedKeys removes the shared key from Excluir, leaving only Delete, while Duplicar
    // keeps Ctrl+D.
    designer::DesignerActions::dropSharedKeys(&window);
    EXPECT_EQ(remove->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_Delete)});
    EXPECT_EQ(duplicate->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_D)});
}

TEST_F(DesignerSession, PickingInTheOutlineScrollsThePage)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        // At 400 % with both scroll bars at 0, the region starts outside the viewport; the ASSERT
        // confirms that.
        canvas.setZoom(4.0);
        canvas.horizontalScrollBar()->setValue(0);
        canvas.verticalScrollBar()->setValue(0);
        Object *region = element("ppRegion1");
        const auto inSight = [&] {
            const QRect seen = canvas.viewport()->rect();
            return seen.contains(canvas.viewportPointOf(region));
        };
        ASSERT_FALSE(inSight());
        designer::OutlineTree *outline = w.outline();
        QTreeWidgetItem *node = nullptr;
        // The outline node is found by the region's user name.
        for (QTreeWidgetItemIterator it(outline); *it && !node; ++it) {
            if ((*it)->text(0) == report::Element(region).userName())
                node = *it;
        }
        ASSERT_TRUE(node);
        outline->setFocus();
        // A click on the node's row selects the region and scrolls the page until its centre is
        // inside the viewport.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          outline->visualItemRect(node).center());
        EXPECT_EQ(doc.selection(), QList<Object *>{region});
        EXPECT_TRUE(inSight());
    });
}

TEST_F(DesignerSession, SubReportsOpenOnTheirOwnTabs)
{
    // A sub-report in the detail band; its child report has a detail band
    // with one label.
    const auto set = [](Object &o, std::initializer_list<std::pair<const char *, int>> values) {
        // Applies a list of integer properties to one object.
        for (const auto &[name, v] : values)
            report::setProperty(o, name, report::Value::integer(v));
    };
    // The sub-report is 100 mm wide and 5 mm high at 9 mm down, and its user name is Itens.
    auto sub = std::make_unique<Object>("TppSubReport", "ppSubReport1");
    report::setProperty(*sub, "UserName", report::Value::string(QStringLiteral("Itens")));
    set(*sub,
        {{"mmHeight", 5000}, {"mmLeft", 0}, {"mmTop", 9000}, {"mmWidth", 100000}, {"BandType", 4}});
    // Its child report has one 8 mm detail band holding a label at 5 mm by 2 mm.
    auto child = std::make_unique<Object>("TppChildReport", "ppChildReport1");
    auto childBand = std::make_unique<Object>("TppDetailBand", "ppDetailBand2");
    set(*childBand, {{"mmHeight", 8000}});
    auto label = std::make_unique<Object>("TppLabel", "ppLabel9");
    report::setProperty(*label, "Caption", report::Value::string(QStringLiteral("Item")));
    set(*label, {{"mmHeight", 4000},
                 {"mmLeft", 5000},
                 {"mmTop", 2000},
                 {"mmWidth", 20000},
                 {"BandType", 4}});
    // The raw pointers are taken as each child is appended, so they stay usable after ownership
    // moves into the tree.
    Object *childLabel = childBand->appendChild(std::move(label));
    child->appendChild(std::move(childBand));
    Object *childReport = sub->appendChild(std::move(child));
    // The whole tree is appended to the detail band before the designer opens.
    Object *subReport = band(BandKind::Detail)->appendChild(std::move(sub));
    // This replaces m_original as the reference for this test, since the layout now holds the
    // sub-report.
    const QByteArray withSubReport = bytes();

    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        auto *tabs = w.findChild<QTabBar *>(QStringLiteral("reportTabs"));
        ASSERT_TRUE(tabs);
        // With a sub-report the tab bar shows two tabs: the main report and one named by the
        // sub-report's user name.
        EXPECT_TRUE(tabs->isVisible());
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Itens"));
        // On the main tab, the child report's label has no canvas item.
        EXPECT_FALSE(canvas.itemFor(childLabel));

        // Switching to the sub-report's tab shows only its single band. The main report's label
        // then has no item.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(canvas.shownReport(), childReport);
        ASSERT_TRUE(canvas.itemFor(childLabel));
        EXPECT_EQ(canvas.geometry().bandSlots().size(), 1u);
        EXPECT_FALSE(canvas.itemFor(element("ppLabel1")));

        // Its components are edited like any other, and undone.
        doc.setSelection({childLabel});
        canvas.setFocus();
        // Ctrl+Right moves the child label by one grid step, and its item's x follows in pixels.
        QTest::keyClick(&canvas, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(Element(childLabel).rect().left, 5000 + canvas.gridSize());
        EXPECT_EQ(canvas.itemFor(childLabel)->pos().x(),
                  designer::umToPx(5000 + canvas.gridSize()));
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), withSubReport);

        // Back to the main report; a double click on the sub-report opens it.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(canvas.shownReport(), nullptr);
        // A double click on the sub-report opens its child report.
        QTest::mouseDClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, subReport));
        EXPECT_EQ(canvas.shownReport(), childReport);
        // The tab bar follows only after queued events run, so qWait(0) comes before the tab index
        // is checked.
        QTest::qWait(0);
        EXPECT_EQ(tabs->currentIndex(), 1);

        // Deleted while shown: the page goes back to the main report, the tab
        // goes; undo brings it back.
        doc.deleteElements({subReport});
        EXPECT_EQ(canvas.shownReport(), nullptr);
        EXPECT_TRUE(canvas.itemFor(element("ppLabel1")));
        // After the events run, its tab is gone and the tab bar is hidden, since one tab is left.
        QTest::qWait(0);
        EXPECT_EQ(tabs->count(), 1);
        EXPECT_FALSE(tabs->isVisible());
        // Undo brings back the sub-report and its tab, and the bytes match withSubReport again.
        doc.undoStack()->undo();
        QTest::qWait(0);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(bytes(), withSubReport);
    });
}

TEST_F(DesignerSession, ClipboardDuplicateAndArrangeThroughTheActions)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        Object *text = element("ppDBText1");
        Object *shape = element("ppShape1");
        doc.setSelection({text, shape});
        ASSERT_TRUE(w.actions()->copy->isEnabled());
        // Copy puts both the components' own MIME format and a text form on the clipboard.
        w.actions()->copy->trigger();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(mime);
        EXPECT_TRUE(mime->hasFormat(QLatin1String(designer::kComponentsMimeType)));
        // The text form starts each component as "object Name: Class".
        EXPECT_TRUE(mime->text().contains(QLatin1String("object ppDBText1: TppDBText")));

        // Paste creates new components under free names. ppDBText1 exists, so the copy is
        // ppDBText2, and it keeps the data field NOME. The pasted components become the selection.
        w.actions()->paste->trigger();
        ASSERT_EQ(doc.selection().size(), 2);
        EXPECT_EQ(doc.selection().first()->name, QByteArray("ppDBText2"));
        EXPECT_EQ(Element(doc.selection().first()).dataField(), QStringLiteral("NOME"));
        EXPECT_EQ(doc.undoStack()->count(), 1);
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);

        doc.setSelection({text, shape});
        // Duplicate is one step. Its copies are placed to the right of the originals, as the
        // larger left of the first copy shows.
        w.actions()->duplicate->trigger();
        EXPECT_EQ(doc.undoStack()->count(), 1) << "a duplicate is one step";
        ASSERT_EQ(doc.selection().size(), 2);
        EXPECT_GT(Element(doc.selection().first()).rect().left, Element(text).rect().left);
        doc.undoStack()->undo();

        doc.setSelection({text, shape});
        // Two components are enough to align but not to space, which needs three.
        ASSERT_TRUE(w.actions()->alignTops->isEnabled());
        EXPECT_FALSE(w.actions()->spaceHorizontally->isEnabled()) << "needs three";
        w.actions()->alignTops->trigger();
        EXPECT_EQ(Element(shape).rect().top, Element(text).rect().top);
        doc.undoStack()->undo();

        // Cut removes both selected components.
        w.actions()->cut->trigger();
        EXPECT_FALSE(m_report->layout().findElement("ppShape1"));
        // The selection is cleared before pasting, so the paste is not tied to components that are
        // already gone.
        doc.clearSelection();
        w.actions()->paste->trigger();
        // The paste gets ppShape1 back because the cut freed that name.
        EXPECT_TRUE(m_report->layout().findElement("ppShape1")) << "the name is free again";
        doc.undoStack()->undo();
        // Two undos take back the paste and then the cut.
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);
    });
}

// The fits fill the view on an A4 page and on a wide one, which the whole
// page shows only below 50 %; zoom out walks the preview's steps down to 25 %.
TEST_F(DesignerSession, FitWidthAndFitPageFillTheView)
{
    // 297 mm high in both cases. A 210 mm page fits whole above 50 %, while an 840 mm wide page
    // needs a zoom below 50 %.
    const struct
    {
        int paperWidth; // µm; the paper is 297 mm high
        bool underHalf;
    } cases[] = {{210000, false}, {840000, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paperWidth);
        // The paper is set before each run, so each case opens a fresh session on its own page
        // size.
        m_report->layout().pageSetup().setPaperDimensions(c.paperWidth, 297000);
        run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &canvas) {
            // The resize is processed first so the viewport has its final size before the fits are
            // measured.
            w.resize(1000, 700);
            QCoreApplication::processEvents();
            const QRectF page = canvas.sceneRect();
            const QSize view = canvas.viewport()->size();

            w.actions()->zoomFitWidth->trigger();
            // Fit width makes the page width times the zoom match the viewport width within a
            // pixel.
            EXPECT_NEAR(page.width() * canvas.zoom(), view.width(), 1.0);

            w.actions()->zoomFitPage->trigger();
            // Fit page keeps both sides inside the viewport, and at least one of them fills it
            // within a pixel.
            const double z = canvas.zoom();
            EXPECT_LE(page.width() * z, view.width() + 1.0);
            EXPECT_LE(page.height() * z, canvas.viewport()->height() + 1.0);
            // One side fills the view.
            EXPECT_TRUE(std::abs(page.width() * z - view.width()) <= 1.0 ||
                        std::abs(page.height() * z - canvas.viewport()->height()) <= 1.0)
                << z;
            EXPECT_EQ(z < 0.5, c.underHalf) << z;

            // From 50 %, zoom out takes the next lower step, 25 %.
            canvas.setZoom(0.5);
            w.actions()->zoomOut->trigger();
            EXPECT_DOUBLE_EQ(canvas.zoom(), 0.25);
        });
    }
}

TEST_F(DesignerSession, PaletteAndDataFieldsAddComponents)
{
    // The pipeline is added to the form before run(), so the data tree lists it when the designer
    // opens.
    TppDBPipeline *pipeline =
        addPipeline(m_form, QStringLiteral("plPedidos"), QStringLiteral("Pedidos"),
                    {{QStringLiteral("NUMERO"), datasets::FieldType::Integer},
                     {QStringLiteral("TOTAL"), datasets::FieldType::Float}});

    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        QAction *label = nullptr;
        for (QAction *a : std::as_const(w.actions()->palette)) {
            // A palette action's data holds the kind as an integer, so the label's action is found
            // by matching ElementKind::Label.
            if (report::ElementKind(a->data().toInt()) == report::ElementKind::Label)
                label = a;
        }
        ASSERT_TRUE(label);
        label->trigger();
        Object *footer = band(BandKind::Footer);
        // A click in the footer with the kind armed adds one label, named ppLabel2 because
        // ppLabel1 exists, selects it and goes back to the pointer.
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {},
                          canvas.viewportPointInBand(footer, {20, 10}));
        const std::vector<Element> added = report::Band(footer).elements();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].name(), QStringLiteral("ppLabel2"));
        EXPECT_EQ(doc.selection(), QList<Object *>{added[0].object()});
        EXPECT_TRUE(w.actions()->pointer->isChecked());

        // The data tree lists the form's pipeline with its fields.
        designer::DataTree *tree = w.dataTree();
        QTreeWidgetItem *top = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == QStringLiteral("Pedidos"))
                top = tree->topLevelItem(i);
        }
        ASSERT_TRUE(top);
        ASSERT_EQ(top->childCount(), 2);
        // Field types read as words.
        EXPECT_EQ(top->child(0)->text(1), QStringLiteral("Inteiro"));
        EXPECT_EQ(top->child(1)->text(1), QStringLiteral("Número"));
        // The payload lists the pipeline name, its user name and the field, one per line.
        const QByteArray payload = designer::DataTree::payload(top->child(1));
        EXPECT_EQ(payload, QByteArray("plPedidos\nPedidos\nTOTAL"));

        QMimeData mime;
        mime.setData(QLatin1String(designer::kDataFieldMimeType), payload);
        const QPoint drop = canvas.viewportPointInBand(footer, {200, 12});
        // The drag-enter must be accepted before the drop; otherwise the viewport would never see
        // the drop.
        QDragEnterEvent enter(drop, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(drop, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
        // The dropped field becomes ppDBText2 in the footer, bound by pipeline name and user name
        // to TOTAL, and the report resolves it to the form's pipeline.
        const Element field = m_report->layout().findElement("ppDBText2");
        ASSERT_TRUE(field);
        EXPECT_EQ(field.band().object(), footer);
        EXPECT_EQ(field.dataPipeline(), QStringLiteral("plPedidos"));
        EXPECT_EQ(field.dataPipelineName(), QStringLiteral("Pedidos"));
        EXPECT_EQ(field.dataField(), QStringLiteral("TOTAL"));
        EXPECT_EQ(m_report->pipelineFor(*field.object()), pipeline);

        // The inspector offers the pipelines and their fields to choose from.
        doc.setSelection({field.object()});
        w.inspector()->refresh();
        auto *pipelines = w.inspector()->findChild<QComboBox *>(QStringLiteral("pipeline"));
        auto *fields = w.inspector()->findChild<QComboBox *>(QStringLiteral("field"));
        ASSERT_TRUE(pipelines && fields);
        // The inspector's combos show the bound pipeline's user name and its two fields.
        EXPECT_EQ(pipelines->currentText(), QStringLiteral("Pedidos"));
        ASSERT_EQ(fields->count(), 2);
        EXPECT_EQ(fields->currentText(), QStringLiteral("TOTAL"));
        const int before = doc.undoStack()->count();
        fields->setCurrentIndex(0);
        // setCurrentIndex alone does not emit textActivated, which Qt sends only for a user pick,
        // so the signal is emitted explicitly. That rebinds the field to NUMERO as one step.
        emit fields->textActivated(fields->itemText(0));
        EXPECT_EQ(Element(field.object()).dataField(), QStringLiteral("NUMERO"));
        EXPECT_EQ(doc.undoStack()->count(), before + 1);

        // Undoing to the start removes the label, the field and the rebinding.
        doc.undoStack()->setIndex(0);
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, InspectorEditsAreUndoable)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        Object *label = element("ppLabel1");
        doc.setSelection({label});
        designer::ObjectInspector *inspector = w.inspector();
        inspector->refresh();
        auto *left = inspector->findChild<QDoubleSpinBox *>(QStringLiteral("left"));
        auto *text = inspector->findChild<QPlainTextEdit *>(QStringLiteral("text"));
        ASSERT_TRUE(left && text);
        // The left spin box shows millimetres: 2000 µm is 2.0.
        EXPECT_DOUBLE_EQ(left->value(), 2.0);

        // The value applies at once in µm, so 12.5 becomes 12500.
        left->setValue(12.5);
        EXPECT_EQ(Element(label).rect().left, 12500);
        left->setValue(15.0);
        // A second value in the same field merges into the first step.
        EXPECT_EQ(doc.undoStack()->count(), 1) << "one field, one step";

        // Text is a separate field, so it takes a second step.
        text->setPlainText(QStringLiteral("Clientes"));
        EXPECT_EQ(Element(label).text(), QStringLiteral("Clientes"));
        EXPECT_EQ(doc.undoStack()->count(), 2);

        // The inspector follows an undo.
        doc.undoStack()->undo();
        inspector->refresh();
        // After an undo and a refresh the editor shows the template's caption again.
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Relatório de clientes"));
        doc.undoStack()->undo();
        inspector->refresh();
        EXPECT_DOUBLE_EQ(left->value(), 2.0);
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, PictureFromAFileThroughTheInspector)
{
    // An 8 by 6 blue PNG and a file holding plain text are written to the temporary folder.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString png = m_tmp.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(png));
    const QString text = m_tmp.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        // The image component is added through the document, which takes one step before the
        // picture is loaded.
        const Element image = doc.addElement(band(BandKind::Footer), report::ElementKind::Image,
                                             {0, 0, 20000, 10000});
        doc.setSelection({image.object()});
        w.inspector()->refresh();
        auto *load = w.inspector()->findChild<QPushButton *>(QStringLiteral("loadPicture"));
        ASSERT_TRUE(load && load->isVisible());

        // The dialog queue hands out the text file first and the PNG second.
        m_dialogs.openFiles = {text, png};
        load->click();
        // The first click gets the text file, so an error is shown and no picture is set.
        EXPECT_EQ(m_dialogs.errors.size(), 1) << "a file that is no picture is refused";
        EXPECT_TRUE(image.picture().isNull());
        load->click();
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The second click loads the PNG, and the component stores the file's exact bytes.
        EXPECT_EQ(image.picture().imageBytes(), file.readAll());
        // Two steps: adding the image and loading the picture. One undo clears the picture.
        EXPECT_EQ(doc.undoStack()->count(), 2);
        doc.undoStack()->undo();
        EXPECT_TRUE(image.picture().isNull());
    });
}

TEST_F(DesignerSession, SaveWritesInPlaceOrAsksAndOpenReplacesTheLayout)
{
    const QString other = m_tmp.filePath(QStringLiteral("outro.rtm"));
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        // Save writes to the template's own file with no question, and the document becomes
        // unmodified.
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        ASSERT_TRUE(w.saveTemplate()); // no question: ScriptedDialogs would throw
        EXPECT_FALSE(doc.isModified());
        QFile saved(m_path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), bytes());
        saved.close();

        // A read-only file: the user picks another, which gets a copy; the
        // layout keeps its own file and stays unsaved.
        QFile::setPermissions(m_path, QFile::ReadOwner);
        // The file name the user picks is queued for the save dialog.
        m_dialogs.saveFiles.push_back(other);
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        ASSERT_TRUE(w.saveTemplate());
        // The copy goes to the picked file, while the layout keeps m_path and stays modified.
        EXPECT_EQ(m_report->Template.FileName, m_path);
        EXPECT_TRUE(m_dialogs.saveFiles.empty());
        EXPECT_TRUE(doc.isModified());
        QFile copy(other);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), bytes());

        // Open: the template on disk replaces the layout as one undo step;
        // the layout's file name stays. The unsaved edits are asked about.
        const int steps = doc.undoStack()->count();
        // The unsaved-edits question is answered No, and the open dialog returns m_path.
        m_dialogs.answers = {Dialogs::Answer::No};
        m_dialogs.openFiles.push_back(m_path);
        w.openTemplate();
        EXPECT_EQ(m_dialogs.questions.size(), 1);
        EXPECT_EQ(m_report->Template.FileName, m_path);
        ASSERT_EQ(m_designer->document(), &doc);
        EXPECT_EQ(doc.undoStack()->count(), steps + 1);
        // The label started at 2000 µm. The first move and save left 3000 on disk; the second move
        // made 4000. Opening reads 3000 from disk, and undoing the open brings back 4000.
        EXPECT_EQ(Element(element("ppLabel1")).rect().left, 3000);
        EXPECT_TRUE(w.canvas()->itemFor(element("ppLabel1")));
        doc.undoStack()->undo();
        EXPECT_EQ(Element(element("ppLabel1")).rect().left, 4000);
        EXPECT_TRUE(w.canvas()->itemFor(element("ppLabel1")));
    });
    // Write permission is given back after the session.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

// Ctrl+O with unsaved edits asks as closing does: Cancel keeps them, Yes saves
// them first, No drops them; the data tree then lists what the opened
// template can bind to.
TEST_F(DesignerSession, OpeningAnotherTemplateAsksAboutUnsavedEdits)
{
    // Another template that carries a pipeline of its own.
    const QString other = m_tmp.filePath(QStringLiteral("outro.rtm"));
    {
        // The other template is the current root cloned plus a pipeline plOutro with user name
        // Outro, written in binary.
        std::unique_ptr<Object> root = m_report->layout().root().clone();
        auto pipeline = std::make_unique<Object>("TppDBPipeline", "plOutro");
        pipeline->properties.push_back(
            {"UserName", report::Value::string(QStringLiteral("Outro"))});
        root->appendChild(std::move(pipeline));
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(report::writeBinary(*root));
    }
    // Checks only the data tree's top-level names, which are the pipelines' user names.
    const auto treeHas = [](DesignerWindow &w, const QString &name) {
        for (int i = 0; i < w.dataTree()->topLevelItemCount(); ++i) {
            if (w.dataTree()->topLevelItem(i)->text(0) == name)
                return true;
        }
        return false;
    };
    // The window is activated first so Ctrl+O reaches its shortcut.
    const auto pressCtrlO = [](DesignerWindow &w) {
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    };

    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        EXPECT_FALSE(treeHas(w, QStringLiteral("Outro")));
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        const QByteArray edited = bytes();

        // Cancel keeps the edits and opens nothing. One question is asked, and the single move
        // stays on the stack.
        m_dialogs.answers = {Dialogs::Answer::Cancel};
        pressCtrlO(w);
        EXPECT_EQ(m_dialogs.questions.size(), 1);
        EXPECT_EQ(bytes(), edited) << "Cancel keeps the edits";
        EXPECT_EQ(doc.undoStack()->count(), 1);

        // Yes saves the edits, then the chosen template opens.
        m_dialogs.answers = {Dialogs::Answer::Yes};
        m_dialogs.openFiles = {other};
        pressCtrlO(w);
        EXPECT_EQ(m_dialogs.questions.size(), 2);
        QFile saved(m_path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), edited);
        EXPECT_EQ(m_report->Template.FileName, m_path);
        EXPECT_TRUE(treeHas(w, QStringLiteral("Outro")));
        EXPECT_TRUE(m_dialogs.openFiles.empty());
        // Undoing the open brings back the layout and what it can bind to.
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), edited);
        EXPECT_FALSE(treeHas(w, QStringLiteral("Outro")));
    });
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(u'\n').toStdString();

    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        // No replaces the edits (an undo step away); a layout as saved
        // opens another without a question.
        const QByteArray onDisk = bytes();
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        m_dialogs.answers = {Dialogs::Answer::No};
        m_dialogs.openFiles = {m_path};
        // No drops the move by opening m_path over it. The stack holds the move and the open, two
        // steps.
        pressCtrlO(w);
        EXPECT_EQ(m_report->Template.FileName, m_path);
        EXPECT_EQ(bytes(), onDisk);
        EXPECT_FALSE(treeHas(w, QStringLiteral("Outro")));
        EXPECT_EQ(doc.undoStack()->count(), 2);
        // Once the document is marked saved, the next Ctrl+O asks nothing. The three questions
        // counted after the run are Cancel, Yes and No.
        doc.setSaved();
        m_dialogs.openFiles = {other};
        pressCtrlO(w);
        EXPECT_EQ(m_report->Template.FileName, m_path);
        EXPECT_TRUE(treeHas(w, QStringLiteral("Outro")));
    });
    EXPECT_EQ(m_dialogs.questions.size(), 3);
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(u'\n').toStdString();
}

// A failing command shows a Portuguese error box; the designer stays open
// with the layout and its undo history as they were.
TEST_F(DesignerSession, FailedSaveAndDamagedPasteKeepTheDesignerAndItsHistory)
{
    // The template file's bytes are read before the session so they can be compared with the disk
    // afterwards.
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    file.close();
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        const QByteArray edited = bytes();

        // Save as onto a folder: nothing can be written there.
        m_dialogs.saveFiles = {m_tmp.path()};
        w.actions()->saveAs->trigger();
        ASSERT_EQ(m_dialogs.errors.size(), 1);
        // The error text is matched whole, with the path in native separators. The file name and
        // the modified state are left as they were.
        EXPECT_EQ(m_dialogs.errors.last(),
                  QStringLiteral("Não foi possível salvar o layout do relatório.\n"
                                 "Não foi possível salvar o template %1: não é um arquivo")
                      .arg(QDir::toNativeSeparators(m_tmp.path())));
        EXPECT_EQ(m_report->Template.FileName, m_path);
        EXPECT_TRUE(doc.isModified());

        // Damaged components text on the clipboard.
        auto *mime = new QMimeData;
        // The clipboard gets the components' format with text that stops inside a property value.
        // The clipboard takes ownership of the MIME object.
        mime->setData(QLatin1String(designer::kComponentsMimeType),
                      "object ppLabel9: TppLabel\r\n  Left = (((\r\n");
        QGuiApplication::clipboard()->setMimeData(mime);
        w.actions()->paste->trigger();
        ASSERT_EQ(m_dialogs.errors.size(), 2);
        EXPECT_TRUE(m_dialogs.errors.last().startsWith(QStringLiteral(
            "A área de transferência não contém componentes que possam ser colados.")))
            << m_dialogs.errors.last().toStdString();

        // After both failures the window is still open, the bytes are the edited ones, and the
        // single move is still on the stack.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(bytes(), edited);
        EXPECT_EQ(doc.undoStack()->count(), 1);
        w.actions()->undo->trigger();
        EXPECT_EQ(bytes(), m_original);
    });
    // Neither failure touched the template on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), onDisk);
}

TEST_F(DesignerSession, ClosingAChangedSaveAsTemplateLayoutAsks)
{
    // The layout is flagged to be saved as a template, which makes closing with changes ask.
    report::setProperty(m_report->layout().root(), "SaveAsTemplate", report::Value::boolean(true));
    ASSERT_TRUE(m_report->saveAsTemplate());
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        // Closing with no changes asks nothing and hides the window; show() brings it back for the
        // next case.
        w.close(); // unchanged: no question
        EXPECT_FALSE(w.isVisible());
        w.show();
        doc.moveElements({element("ppLabel1")}, 1000, 0);
        // Two answers are queued: the first close gets Cancel and stays open, and the second gets
        // Yes, which saves and closes.
        m_dialogs.answers = {Dialogs::Answer::Cancel, Dialogs::Answer::Yes};
        w.close();
        EXPECT_TRUE(w.isVisible()) << "Cancel keeps the designer open";
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(doc.isModified());

        // A change made outside the document counts too; No closes unsaved.
        w.show();
        // moveBy changes the element without a document command, yet closing still asks.
        Element(element("ppShape1")).moveBy(0, 1000);
        m_dialogs.answers = {Dialogs::Answer::No};
        // No closes without saving, and the shape is then moved back.
        w.close();
        EXPECT_FALSE(w.isVisible());
        Element(element("ppShape1")).moveBy(0, -1000);
    });
    EXPECT_EQ(m_dialogs.questions.size(), 3);
    QFile saved(m_path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file holds the label's move saved by Yes. The shape was moved back, so the file
    // equals the current bytes.
    EXPECT_EQ(saved.readAll(), bytes());
}

TEST_F(DesignerSession, PreferencesPersistInTheIniFile)
{
    EXPECT_EQ(QFileInfo(m_designer->iniFilePath()).absoluteFilePath(),
              QFileInfo(iniPath()).absoluteFilePath());
    run([&](DesignerWindow &w, DesignDocument &, DesignCanvas &canvas) {
        // 1.5 zoom, a 5000 µm grid and snapping turned off, since it starts on. Closing writes
        // them out.
        canvas.setZoom(1.5);
        canvas.setGridSize(5000);
        w.actions()->snapToGrid->trigger();
        w.close();
    });
    QSettings ini(iniPath(), QSettings::IniFormat);
    // The zoom is stored as a whole percentage, the grid in µm, and the window state as the word
    // Normal.
    EXPECT_EQ(ini.value(QStringLiteral("Designer/Zoom")).toInt(), 150);
    EXPECT_EQ(ini.value(QStringLiteral("Designer/GridSize")).toInt(), 5000);
    EXPECT_FALSE(ini.value(QStringLiteral("Designer/SnapToGrid")).toBool());
    EXPECT_EQ(ini.value(QStringLiteral("Designer/WindowState")).toString(),
              QStringLiteral("Normal"));
    // A second session reads them back.
    run([&](DesignerWindow &, DesignDocument &, DesignCanvas &canvas) {
        EXPECT_DOUBLE_EQ(canvas.zoom(), 1.5);
        EXPECT_EQ(canvas.gridSize(), 5000);
        EXPECT_FALSE(canvas.snapToGrid());
    });
}

TEST(DesignerScreenshot, RendersOffscreen)
{
    QTemporaryDir tmp;
    const QString png = tmp.filePath(QStringLiteral("designer.png"));
    ScriptedDialogs dialogs;
    // Rendering a real template writes a PNG of exactly the requested size; a path that does not
    // exist returns false.
    ASSERT_TRUE(renderDesignerScreenshot(testData("clientes.rtm"), png, QSize(1000, 700), dialogs));
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(1000, 700));
    EXPECT_FALSE(renderDesignerScreenshot(tmp.filePath(QStringLiteral("missing.rtm")), png,
                                          QSize(1000, 700), dialogs));
}

// A mouse event sent straight to a widget (also outside it, as a grabbed drag).
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos,
               Qt::MouseButtons buttons = Qt::LeftButton)
{
    // Sent straight to the widget, bypassing QTest, so a drag started on a ruler keeps getting
    // moves at points outside it. The event's own button is always left; buttons gives what is
    // held, and the release passes none.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(DesignerSession, DataTreeDragsFieldsWithCaptionLabels)
{
    addPipeline(m_form, QStringLiteral("plPedidos"), QStringLiteral("Pedidos"),
                {{QStringLiteral("NUMERO"), datasets::FieldType::Integer},
                 {QStringLiteral("TOTAL"), datasets::FieldType::Float},
                 {QStringLiteral("CLIENTE"), datasets::FieldType::String}});
    // Each case picks rows in a given order and expects the captions and fields, in the order they
    // are laid out.
    struct Case
    {
        QList<int> rows; // picked in this order
        Qt::KeyboardModifiers modifiers;
        QStringList captions; // labels added, in order (none with Alt)
        QStringList fields;
    };
    const QStringList all{QStringLiteral("NUMERO"), QStringLiteral("TOTAL"),
                          QStringLiteral("CLIENTE")};
    const Case cases[] = {
        {{1}, Qt::NoModifier, {QStringLiteral("TOTAL")}, {QStringLiteral("TOTAL")}},
        {{2, 0, 1}, Qt::NoModifier, all, all}, // laid out in the tree's order
        {{2, 0, 1}, Qt::AltModifier, {}, all},
    };
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &canvas) {
        designer::DataTree *tree = w.dataTree();
        QTreeWidgetItem *top = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == QStringLiteral("Pedidos"))
                top = tree->topLevelItem(i);
        }
        ASSERT_TRUE(top);
        EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
        Object *footer = band(BandKind::Footer);
        // The three cases are one field, three fields with captions, and three fields with Alt and
        // no captions.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.fields.join(u' ').toStdString() + (c.modifiers ? " Alt" : ""));
            QList<QTreeWidgetItem *> picked;
            // The rows are picked in case order, so [2, 0, 1] checks that layout follows the tree
            // order, not the pick order.
            for (int row : c.rows)
                picked << top->child(row);
            QMimeData mime;
            mime.setData(QLatin1String(designer::kDataFieldMimeType),
                         designer::DataTree::payload(picked));
            const QPoint drop = canvas.viewportPointInBand(footer, {40, 10});
            QDragEnterEvent enter(drop, Qt::CopyAction, &mime, Qt::LeftButton, c.modifiers);
            QCoreApplication::sendEvent(canvas.viewport(), &enter);
            QDropEvent event(drop, Qt::CopyAction, &mime, Qt::LeftButton, c.modifiers);
            QCoreApplication::sendEvent(canvas.viewport(), &event);
            EXPECT_TRUE(event.isAccepted());
            // Every drop is one step, whatever it adds.
            EXPECT_EQ(doc.undoStack()->count(), 1) << "one step";

            const std::vector<Element> added = report::Band(footer).elements();
            // One component is added per caption and per field, and all of them are selected.
            ASSERT_EQ(added.size(), std::size_t(c.captions.size() + c.fields.size()));
            EXPECT_EQ(doc.selection().size(), qsizetype(added.size()));
            int labels = 0, fields = 0, right = -1;
            const int topMm = added.front().rect().top;
            // All added components share one top and are placed left to right without overlap:
            // each left exceeds the previous right.
            for (const Element &e : added) {
                // Side by side on one line, left to right in page order.
                EXPECT_EQ(e.rect().top, topMm);
                EXPECT_GT(e.rect().left, right);
                right = e.rect().right();
                if (e.kind() == report::ElementKind::Label) {
                    // A caption label carries the field's name and is at least 3 mm wide.
                    ASSERT_LT(labels, c.captions.size());
                    EXPECT_EQ(e.text(), c.captions[labels++]);
                    EXPECT_GE(e.rect().width, 3000) << "wide enough for its caption";
                } else {
                    ASSERT_EQ(e.kind(), report::ElementKind::DBText);
                    ASSERT_LT(fields, c.fields.size());
                    EXPECT_EQ(e.dataField(), c.fields[fields]);
                    EXPECT_EQ(e.dataPipeline(), QStringLiteral("plPedidos"));
                    // Its caption comes right before it.
                    if (!c.captions.isEmpty()) {
                        // With captions, each field comes right after its own label, so the labels
                        // counted so far are one more than the fields.
                        EXPECT_EQ(labels, fields + 1);
                    }
                    ++fields;
                }
            }
            EXPECT_EQ(fields, c.fields.size());
            doc.undoStack()->undo();
            EXPECT_EQ(bytes(), m_original);
            // The stack is cleared after the undo so the next case again expects a count of
            // exactly one.
            doc.undoStack()->clear();
        }
    });
}

TEST_F(DesignerSession, FreeColourIsWrittenByNameOrNumber)
{
    run([&](DesignerWindow &w, DesignDocument &doc, DesignCanvas &) {
        Object *label = element("ppLabel1");
        doc.setSelection({label});
        designer::FormatToolBar &bar = *w.formatToolBar();
        bar.refresh();
        designer::ColorButton *button = bar.fontColor();
        // The "otherColour" entry is found in both the format bar's colour menu and the
        // inspector's font-colour button.
        auto *other = button->menu()->findChild<QAction *>(QStringLiteral("otherColour"));
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->isVisible());
        auto *inspectorButton =
            w.inspector()->findChild<designer::ColorButton *>(QStringLiteral("fontColor"));
        ASSERT_TRUE(inspectorButton);
        EXPECT_TRUE(inspectorButton->menu()->findChild<QAction *>(QStringLiteral("otherColour"))
                        ->isVisible())
            << "the inspector offers the picker too";

        // Reads the Font.Color line that follows "object ppLabel1" in the layout's text form and
        // trims it.
        const auto fontColour = [&] {
            const QByteArray text = m_report->layout().toText();
            const qsizetype at = text.indexOf("object ppLabel1");
            const qsizetype colour = text.indexOf("Font.Color = ", at);
            return text.mid(colour, text.indexOf('\n', colour) - colour).trimmed();
        };
        // Cancelled: nothing changes.
        m_dialogs.colors = {QColor()};
        EXPECT_FALSE(button->chooseOther());
        EXPECT_EQ(doc.undoStack()->count(), 0);
        // The template's named colours are the presets, each once.
        EXPECT_EQ(m_dialogs.colorPresets.size(), 20);
        EXPECT_TRUE(m_dialogs.colorPresets.contains(QColor(0, 0, 128)));
        EXPECT_TRUE(m_dialogs.colorPresets.contains(QColor(0xA6, 0xCA, 0xF0)));

        // A colour that has a name is written as that name. Any other is written as a decimal
        // number in blue-green-red byte order: 0x563412 is 86 × 65536 + 52 × 256 + 18 = 5649426.
        const struct
        {
            QColor chosen;
            QByteArray written;
        } cases[] = {
            {QColor(0, 0, 128), "Font.Color = clNavy"},
            {QColor(0x12, 0x34, 0x56), "Font.Color = 5649426"}, // $00563412
            {QColor(0xC0, 0xDC, 0xC0), "Font.Color = clMoneyGreen"},
        };
        for (const auto &c : cases) {
            m_dialogs.colors = {c.chosen};
            EXPECT_TRUE(button->chooseOther());
            EXPECT_EQ(fontColour(), c.written);
            EXPECT_EQ(button->color(), c.chosen);
        }
        // Each choice is a step; undoing all three restores the bytes.
        EXPECT_EQ(doc.undoStack()->count(), 3);
        doc.undoStack()->setIndex(0);
        EXPECT_EQ(bytes(), m_original);
    });
}

TEST_F(DesignerSession, RulerGuidesArePlacedSnappedToAndRemoved)
{
    run([&](DesignerWindow &, DesignDocument &doc, DesignCanvas &canvas) {
        canvas.setZoom(1.0);
        Object *shape = element("ppShape1");
        const UmRect before = Element(shape).rect();
        QWidget *vp = canvas.viewport();
        QWidget *topRuler = canvas.ruler(Qt::Horizontal);
        QWidget *leftRuler = canvas.ruler(Qt::Vertical);
        // Maps a viewport point to the ruler's coordinates through the canvas, so moves over the
        // page can be sent to the ruler that grabbed the press.
        const auto onRuler = [&](QWidget *ruler, QPoint viewPos) {
            return ruler->mapFrom(&canvas, vp->mapTo(&canvas, viewPos));
        };
        const QPoint shapeAt = at(canvas, shape, QPointF(0, 0));

        // Out of the top ruler, 37 px right of the shape: a vertical guide.
        const QPoint guideAt = shapeAt + QPoint(37, 0);
        // The press lands on the top ruler 5 px down. The moves go above the viewport and then
        // onto the page, 37 px right of the shape's left edge.
        sendMouse(topRuler, QEvent::MouseButtonPress, {guideAt.x() + 20, 5});
        sendMouse(topRuler, QEvent::MouseMove, onRuler(topRuler, guideAt + QPoint(0, -30)));
        sendMouse(topRuler, QEvent::MouseMove, onRuler(topRuler, guideAt));
        sendMouse(topRuler, QEvent::MouseButtonRelease, onRuler(topRuler, guideAt), {});
        ASSERT_EQ(canvas.rulerGuides().size(), 1u);
        const designer::RulerGuide guide = canvas.rulerGuides().front();
        EXPECT_TRUE(guide.vertical);
        // The guide is vertical, at the shape's left plus 37 px converted to µm, within 300 µm.
        EXPECT_NEAR(guide.position, before.left + designer::pxToUm(37.0), 300);

        // The shape dragged to 2 px short of it catches it.
        const QPoint grab = at(canvas, shape);
        // Dragged 35 px, the shape's left lands 2 px short of the guide and snaps onto it exactly.
        drag(canvas, grab, grab + QPoint(35, 0));
        EXPECT_EQ(Element(shape).rect().left, guide.position);
        doc.undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);

        // Out of the left ruler into the footer: a horizontal guide on that band.
        Object *footer = band(BandKind::Footer);
        // Pressed on the left ruler and released inside the footer, the new guide is horizontal
        // and tied to the footer band.
        const QPoint inFooter = canvas.viewportPointInBand(footer, {300, 6});
        sendMouse(leftRuler, QEvent::MouseButtonPress, {5, 5});
        sendMouse(leftRuler, QEvent::MouseMove, onRuler(leftRuler, inFooter));
        sendMouse(leftRuler, QEvent::MouseButtonRelease, onRuler(leftRuler, inFooter), {});
        ASSERT_EQ(canvas.rulerGuides().size(), 2u);
        EXPECT_FALSE(canvas.rulerGuides().back().vertical);
        EXPECT_EQ(canvas.rulerGuides().back().band, footer);

        // Released back on a ruler (off the page): no new guide.
        sendMouse(leftRuler, QEvent::MouseButtonPress, {5, 5});
        sendMouse(leftRuler, QEvent::MouseMove, onRuler(leftRuler, inFooter));
        // A release back on the ruler, off the page, adds no guide.
        sendMouse(leftRuler, QEvent::MouseButtonRelease, {5, 5}, {});
        EXPECT_EQ(canvas.rulerGuides().size(), 2u);

        // The vertical guide picked up in the empty footer and dragged off
        // the page goes; the horizontal one stays.
        const QPoint onGuide(int(std::lround(canvas.viewportXOfMm(guide.position / 1000.0))),
                             inFooter.y() - 4); // clear of the horizontal guide
        // 4 px above the footer point keeps the press clear of the horizontal guide. Index 0 there
        // is the vertical guide.
        ASSERT_EQ(canvas.rulerGuideAt(canvas.mapToScene(onGuide)), 0);
        sendMouse(vp, QEvent::MouseButtonPress, onGuide);
        sendMouse(vp, QEvent::MouseMove, {onGuide.x(), -10});
        // Dragged up off the page and released, the vertical guide is removed; only the horizontal
        // one is left.
        sendMouse(vp, QEvent::MouseButtonRelease, {onGuide.x(), -10}, {});
        ASSERT_EQ(canvas.rulerGuides().size(), 1u);
        EXPECT_FALSE(canvas.rulerGuides().front().vertical);
        // Guides live on the canvas, so the template's bytes are unchanged.
        EXPECT_EQ(bytes(), m_original) << "guides are no part of the template";
    });
}

} // namespace
