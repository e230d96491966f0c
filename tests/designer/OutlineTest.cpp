// The outline and the layout check panel of the designer window, offscreen.
#include "DesignerTestSupport.h"
#include "ScriptedDialogs.h"
#include "WindowSession.h"
#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignerActions.h"
#include "designer/DesignerWindow.h"
#include "designer/LayoutCheckPanel.h"
#include "designer/OutlineTree.h"
#include "designer/core/ComponentRegistry.h"
#include "designer/core/PageGeometry.h"
#include "preview/ZoomSteps.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using designer::DesignDocument;
using designer::DesignerWindow;
using designer::OutlineTree;
using report::BandKind;
using report::Element;
using report::Object;

namespace {

using OutlineSession = WindowSession;

// Compares the outline's text form with a literal and with modelShape. In that form, bands are
// captioned by bandCaption, each band's components follow in brackets, and nested components get
// their own brackets, as in Region1[Memo1]. The tree must therefore list print order and also
// match the document's own structure.
TEST_F(OutlineSession, ListsBandsAndComponentsInPrintOrderWithTheirKinds)
{
    open();
    // The captions come from bandCaption rather than literals, so the expectation follows whatever
    // wording each band kind gets.
    const QString header = designer::bandCaption(report::Band(band(BandKind::Header)));
    const QString detail = designer::bandCaption(report::Band(band(BandKind::Detail)));
    const QString footer = designer::bandCaption(report::Band(band(BandKind::Footer)));
    EXPECT_EQ(treeShape(), header + "[Label1,SystemVariable1,Line1] " + detail +
                               "[DBText1,Shape1,Region1[Memo1],Gauge1] " + footer);
    // The literal alone could agree with a wrong tree by coincidence; modelShape ties the tree to
    // the document's actual band and child order.
    EXPECT_EQ(treeShape(), modelShape());
    const auto kind = [](report::ElementKind k) {
        return designer::componentRegistry().kind(k).displayName();
    };
    // The expected kind text is taken from the same registry, so a change in display names does
    // not break the test.
    EXPECT_EQ(tree().itemFor(element("ppLabel1"))->text(1), kind(report::ElementKind::Label));
    EXPECT_EQ(tree().itemFor(element("ppMemo1"))->text(1), kind(report::ElementKind::Memo));
    // A class the designer does not know shows its class.
    EXPECT_EQ(tree().itemFor(element("ppGauge1"))->text(1), QStringLiteral("TmyGauge"));
    // The dock is found by its object name, so renaming that object breaks this lookup.
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("outlineDock"));
    ASSERT_TRUE(dock);
    EXPECT_EQ(m_window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
}

TEST_F(OutlineSession, ClicksSelectInTheDocumentAndTheDocumentSelectsInTheTree)
{
    open();
    Object *label = element("ppLabel1"), *memo = element("ppMemo1"), *shape = element("ppShape1");
    // A plain click replaces the selection. Ctrl-clicks then add nodes at the end of the list in
    // click order.
    click(tree().itemFor(label));
    EXPECT_EQ(doc().selection(), QList<Object *>{label});
    click(tree().itemFor(memo), Qt::ControlModifier);
    EXPECT_EQ(doc().selection(), (QList<Object *>{label, memo}));
    EXPECT_TRUE(m_window->canvas()->itemFor(memo)->isPicked());
    // The first picked still leads after a Ctrl-click adds another.
    click(tree().itemFor(shape), Qt::ControlModifier);
    EXPECT_EQ(doc().selection(), (QList<Object *>{label, memo, shape}));
    // Ctrl-clicking a node that is already picked removes it, and the remaining entries keep their
    // order.
    click(tree().itemFor(memo), Qt::ControlModifier);
    EXPECT_EQ(doc().selection(), (QList<Object *>{label, shape}));

    // A band node selects the band.
    Object *detail = band(BandKind::Detail);
    click(tree().itemFor(detail));
    EXPECT_EQ(doc().selection(), QList<Object *>{detail});
    // The band is selected but is not a root for arranging. The delete action that follows must
    // therefore leave the bytes exactly as they were read.
    EXPECT_TRUE(doc().selectionRoots().isEmpty()) << "a band is nothing to arrange";
    m_window->actions()->deleteSelection->trigger();
    EXPECT_EQ(bytes(), m_original) << "deleting a selected band deletes nothing";

    // The document's selection shows in the tree, without coming back.
    QSignalSpy changes(&doc(), &DesignDocument::selectionChanged);
    // The spy must see exactly one signal: updating the tree from the document must not raise a
    // second selectionChanged.
    doc().setSelection({memo, label});
    EXPECT_EQ(changes.count(), 1);
    QList<QTreeWidgetItem *> selected = tree().selectedItems();
    EXPECT_EQ(selected.size(), 2);
    EXPECT_TRUE(selected.contains(tree().itemFor(memo)));
    EXPECT_TRUE(selected.contains(tree().itemFor(label)));
    // Passing {memo, label} makes label, the second entry, the tree's current item.
    EXPECT_EQ(tree().currentItem(), tree().itemFor(label));
    doc().clearSelection();
    EXPECT_TRUE(tree().selectedItems().isEmpty());
    // None of the selection changes above pushed an undo step, because selecting is not an edit.
    EXPECT_EQ(doc().undoStack()->count(), 0);
}

TEST_F(OutlineSession, RenamesInPlaceAsOneUndoStepAndRefusesAnEmptyName)
{
    open();
    Object *label = element("ppLabel1");
    QTreeWidgetItem *item = tree().itemFor(label);
    click(item);
    tree().setFocus();
    // The tree needs focus before F2 can open its inline QLineEdit in the viewport, so setFocus
    // comes first.
    QTest::keyClick(&tree(), Qt::Key_F2);
    auto *editor = tree().viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << "F2 opens the editor";
    editor->setText(QStringLiteral("Company name"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on the next round
    EXPECT_EQ(Element(label).userName(), QStringLiteral("Company name"));
    // Only the user-visible name changes. The stored name ppLabel1 stays, which is the name
    // element() looks components up by.
    EXPECT_EQ(Element(label).name(), QStringLiteral("ppLabel1"));
    EXPECT_EQ(item->text(0), QStringLiteral("Company name"));
    EXPECT_EQ(doc().undoStack()->count(), 1);

    // Undo, redo and undo again leave the stack empty at index 0. The canUndo checks in the second
    // half depend on that.
    m_window->actions()->undo->trigger();
    EXPECT_EQ(bytes(), m_original);
    EXPECT_EQ(item->text(0), QStringLiteral("Label1"));
    m_window->actions()->redo->trigger();
    EXPECT_EQ(item->text(0), QStringLiteral("Company name"));
    m_window->actions()->undo->trigger();

    // Double-click, also on the kind, edits the name; an empty name is refused.
    Object *shape = element("ppShape1");
    const QString kind = tree().itemFor(shape)->text(1);
    const auto renameByDoubleClick = [&](const QString &text) {
        const QRect row = tree().visualItemRect(tree().itemFor(shape));
        // The point is 4 pixels into column 1's section at the row's vertical centre, so the
        // double-click lands on the kind text, not the name.
        const QPoint onKind(tree().header()->sectionViewportPosition(1) + 4, row.center().y());
        QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, onKind);
        auto *e = tree().viewport()->findChild<QLineEdit *>();
        ASSERT_TRUE(e);
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // A name of only spaces counts as empty: the user name, the node text and the bytes must all
    // stay unchanged.
    renameByDoubleClick(QStringLiteral("  "));
    EXPECT_EQ(Element(shape).userName(), QStringLiteral("Shape1"));
    EXPECT_EQ(tree().itemFor(shape)->text(0), QStringLiteral("Shape1"));
    EXPECT_EQ(bytes(), m_original);
    EXPECT_FALSE(doc().undoStack()->canUndo());
    renameByDoubleClick(QStringLiteral("Frame"));
    EXPECT_EQ(Element(shape).userName(), QStringLiteral("Frame"));
    EXPECT_EQ(tree().itemFor(shape)->text(0), QStringLiteral("Frame"));
    // Renaming touches column 0 only; the kind column keeps its text.
    EXPECT_EQ(tree().itemFor(shape)->text(1), kind);
    m_window->actions()->undo->trigger();
    EXPECT_EQ(bytes(), m_original);
    // Nothing is left to undo, which shows that the refused blank rename never pushed a step.
    EXPECT_FALSE(doc().undoStack()->canUndo());
}

TEST_F(OutlineSession, FollowsInsertDeleteMoveAndTheirUndo)
{
    open();
    // This is the baseline count of full rebuilds. It must be unchanged at the end, so every edit
    // in between has to patch existing nodes.
    const int rebuilds = tree().rebuildCount();
    QStringList shapes{treeShape()};
    // step applies one edit, checks the tree against the model, and records the shape so undo and
    // redo can be compared state by state.
    const auto step = [&](const char *what, const std::function<void()> &edit) {
        edit();
        EXPECT_EQ(treeShape(), modelShape()) << what;
        shapes << treeShape();
    };
    Object *footer = band(BandKind::Footer);
    Object *region = element("ppRegion1");
    step("add", [&] {
        doc().addElement(footer, report::ElementKind::Label, {1000, 1000, 20000, 5000});
    });
    // A copy of Label1 is pasted as a child of Region1, so the tree must show a new nested node.
    step("paste into the region",
         [&] { doc().paste(region, DesignDocument::copyText({element("ppLabel1")})); });
    // After this step the tree must no longer show the region or anything nested in it, matching
    // the model.
    step("delete the region", [&] { doc().deleteElements({region}); });
    step("move to another band", [&] {
        // Both components move to the footer, starting at child index 0.
        doc().moveElementsToBand({element("ppLabel1"), element("ppShape1")}, footer, 0);
    });
    step("order", [&] { doc().sendToBack({element("ppGauge1")}); });
    step("rename", [&] {
        doc().editElements({element("ppLine1")}, QStringLiteral("Rename"),
                           [](const Element &e) { e.setUserName(QStringLiteral("Rule")); });
    });
    EXPECT_TRUE(treeShape().contains(QStringLiteral("Rule")));
    EXPECT_EQ(tree().rebuildCount(), rebuilds) << "edits change the tree piece by piece";

    // Undo walks back through every state, redo forward again.
    QUndoStack &stack = *doc().undoStack();
    // shapes holds 7 entries, the start plus six steps. The current state is shapes[6], so the
    // first undo must reach shapes[5], i.e. i = 7 - 2.
    for (qsizetype i = shapes.size() - 2; i >= 0; --i) {
        stack.undo();
        EXPECT_EQ(treeShape(), shapes[i]) << "undo to state " << i;
    }
    EXPECT_EQ(bytes(), m_original);
    // Redo runs forward from shapes[1] to shapes[6].
    for (qsizetype i = 1; i < shapes.size(); ++i) {
        stack.redo();
        EXPECT_EQ(treeShape(), shapes[i]) << "redo to state " << i;
    }
    // A band's height changes nothing here; a new band is listed in its place.
    doc().setBandHeight(band(BandKind::Header), 30000);
    EXPECT_EQ(tree().rebuildCount(), rebuilds);
    // The band is added directly on the layout, outside the document, so bandsChanged is emitted
    // by hand for the tree to pick it up.
    m_report->layout().addBand(BandKind::Summary);
    emit doc().bandsChanged();
    EXPECT_EQ(treeShape(), modelShape());

    // Every node still selects what it stands for.
    Object *moved = element("ppShape1");
    click(tree().itemFor(moved));
    EXPECT_EQ(doc().selection(), QList<Object *>{moved});
}

using LayoutCheckSession = WindowSession;

TEST_F(LayoutCheckSession, FindingsSelectAndShowTheirComponent)
{
    DesignerWindow &w = open();
    designer::LayoutCheckPanel &panel = *w.checkPanel();
    auto *dock = w.findChild<QDockWidget *>(QStringLiteral("layoutCheckDock"));
    ASSERT_TRUE(dock);
    // The check dock stays hidden until a check is run.
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(w.actions()->checkLayout->shortcut(), QKeySequence(Qt::Key_F7));
    // The tooltip must contain the F7 shortcut in its native text form.
    EXPECT_TRUE(w.actions()->checkLayout->toolTip().contains(
        w.actions()->checkLayout->shortcut().toString(QKeySequence::NativeText)));

    // The shape pushed off the left of its band: a warning; the data text's
    // pipeline is not on the form: an error.
    Object *shape = element("ppShape1"), *text = element("ppDBText1");
    report::UmRect r = Element(shape).rect();
    r.left = -4000;
    doc().setElementRect(shape, r);
    w.actions()->checkLayout->trigger();
    EXPECT_TRUE(dock->isVisible());
    // These ASSERTs stop the test before the child lookups below can run on a panel with a
    // different shape.
    ASSERT_EQ(panel.errorCount(), 1);
    ASSERT_EQ(panel.warningCount(), 1);
    ASSERT_EQ(panel.topLevelItemCount(), 2);
    // Each top-level item groups findings: the first holds the error, the second the warning.
    QTreeWidgetItem *error = panel.topLevelItem(0)->child(0);
    QTreeWidgetItem *warning = panel.topLevelItem(1)->child(0);
    EXPECT_TRUE(error->text(0).contains(QStringLiteral("DBText1"))) << error->text(0).toStdString();
    EXPECT_TRUE(error->text(0).contains(QStringLiteral("plClientes")));
    EXPECT_TRUE(warning->text(0).contains(QStringLiteral("Shape1")));

    // Zoomed in and scrolled away, a click on the finding brings its component back.
    designer::DesignCanvas &canvas = *w.canvas();
    // At maximum zoom, scrolled to the bottom-right, the data text is off screen; the ASSERT_FALSE
    // below confirms this before the click.
    canvas.setZoom(preview::kMaxZoom);
    canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum());
    canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum());
    const auto inView = [&](Object *o) {
        // inView maps the viewport rectangle into scene coordinates and checks whether it overlaps
        // the component's item.
        const QRectF visible = canvas.mapToScene(canvas.viewport()->rect()).boundingRect();
        return visible.intersects(canvas.itemFor(o)->sceneBoundingRect());
    };
    ASSERT_FALSE(inView(text));
    // The finding is scrolled into view first so the centre of its visualItemRect lies inside the
    // panel's viewport.
    panel.scrollToItem(error);
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.visualItemRect(error).center());
    EXPECT_EQ(doc().selection(), QList<Object *>{text});
    EXPECT_TRUE(canvas.itemFor(text)->isPicked());
    EXPECT_TRUE(inView(text));
    panel.scrollToItem(warning);
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.visualItemRect(warning).center());
    EXPECT_EQ(doc().selection(), QList<Object *>{shape});

    // A deleted component's finding picks nothing any more.
    doc().deleteElements({text});
    // The finding for the deleted text stays in the panel, but clicking it leaves the selection on
    // the shape.
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.visualItemRect(error).center());
    EXPECT_EQ(doc().selection(), QList<Object *>{shape});

    doc().undoStack()->undo(); // the text is back
    doc().undoStack()->undo(); // the shape too
    // The undos removed the off-band shape. Deleting the text again removes the data-text error
    // too, so the rerun finds nothing and shows only the placeholder row.
    doc().deleteElements({text});
    w.actions()->checkLayout->trigger();
    EXPECT_EQ(panel.errorCount() + panel.warningCount(), 0);
    ASSERT_EQ(panel.topLevelItemCount(), 1);
    // The placeholder is compared through the same tr call, so a translation gives the same text
    // on both sides.
    EXPECT_EQ(panel.topLevelItem(0)->text(0), designer::LayoutCheckPanel::tr("No problems found"));
}

} // namespace
