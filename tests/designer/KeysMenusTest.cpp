// Keys, menus, context menus, find and outline drops of the designer window, offscreen.
#include "designer/DesignerActions.h"
#include "designer/DataTree.h"
#include "designer/DesignerWindow.h"
#include "designer/ObjectInspector.h"
#include "designer/core/Units.h"
#include "designer/FindBar.h"
#include "engine/ReportSource.h"
#include "preview/PreviewWindow.h"
#include "WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QSet>

#include <map>

using designer::DesignerWindow;
using designer::FindBar;
using report::BandKind;
using report::Object;

namespace {

// Keys go through Qt's shortcut map, which needs the window active.
class KeysSession : public WindowSession
{
protected:
    // Returns the window only after it is active, since shortcuts do not fire in an inactive
    // window. It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in
    // functions that return void.
    DesignerWindow &openActive()
    {
        DesignerWindow &w = open();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

// Pairs of actions of `window` that one key would fire together: window keys
// clash with every other key; a key of a widget only with the same widget's.
QStringList clashingKeys(QWidget &window)
{
    // Keyed by the portable text of each shortcut, so an action with two shortcuts is listed under
    // both keys. std::map keeps the keys sorted, which gives the clash list a stable order.
    std::map<QString, QList<QAction *>> byKey;
    // findChildren searches recursively, so actions owned by toolbars, menus and panels inside the
    // window are counted as well.
    for (QAction *a : window.findChildren<QAction *>()) {
        for (const QKeySequence &key : a->shortcuts())
            byKey[key.toString(QKeySequence::PortableText)] << a;
    }
    // Only the widgets an action was added to. Non-widget associated objects are dropped because
    // widget-local shortcuts only act through widgets.
    const auto widgetsOf = [](const QAction *a) {
        QSet<QObject *> widgets;
        for (QObject *o : a->associatedObjects())
            if (o->isWidgetType())
                widgets << o;
        return widgets;
    };
    QStringList clashes;
    for (const auto &[key, actions] : byKey) {
        // Each unordered pair under one key is checked once, because j starts after i.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            for (qsizetype j = i + 1; j < actions.size(); ++j) {
                const QAction *a = actions[i];
                const QAction *b = actions[j];
                // A disabled action ignores its shortcut, so it cannot clash. This is why callers
                // enable selection-dependent actions before calling.
                if (!a->isEnabled() || !b->isEnabled())
                    continue;
                // Locality only counts when both actions are widget shortcuts. If either one is
                // window-wide, the pair clashes whatever widgets they sit on.
                const bool local = a->shortcutContext() == Qt::WidgetShortcut &&
                                   b->shortcutContext() == Qt::WidgetShortcut;
                // Two widget shortcuts on disjoint sets of widgets never compete for the same key
                // press.
                if (local && !widgetsOf(a).intersects(widgetsOf(b)))
                    continue;
                // Each clash names the key and the texts of both actions, so a failing comparison
                // shows which commands collide.
                clashes << QStringLiteral("%1: %2 / %3").arg(key, a->text(), b->text());
            }
        }
    }
    return clashes;
}

TEST_F(KeysSession, NoKeyFiresTwoActionsInTheDesignerOrThePreview)
{
    DesignerWindow &w = openActive();
    // Everything that depends on the selection is enabled.
    doc().setSelection({element("ppDBText1"), element("ppShape1"), element("ppGauge1")});
    // Compared with an empty list rather than checked with isEmpty, so a failure prints the
    // clashing pairs.
    EXPECT_EQ(clashingKeys(w), QStringList());

    {
        // The preview lives only in this block, so it is destroyed before keys are sent to the
        // designer below.
        preview::PreviewWindow preview(engine::ReportSource::capture(*m_report), m_dialogs);
        EXPECT_EQ(clashingKeys(preview), QStringList());
    }

    // And the keys reach their commands through Qt's own dispatch.
    w.canvas()->setFocus();
    doc().setSelection({element("ppShape1")});
    // The count is read before the key, so the check below only looks for exactly one new command.
    const int before = doc().undoStack()->count();
    QTest::keyClick(w.canvas(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(doc().undoStack()->count(), before + 1) << "Ctrl+D duplicates";
    QTest::keyClick(w.canvas(), Qt::Key_Z, Qt::ControlModifier);
    // Undo is judged by the serialized bytes of the report, not by the stack, so any leftover
    // change would show.
    EXPECT_EQ(bytes(), m_original);
    QTest::keyClick(w.canvas(), Qt::Key_Y, Qt::ControlModifier);
    // Redo leaves the bytes different from the original again, which shows that Ctrl+Y reaches the
    // redo command.
    EXPECT_NE(bytes(), m_original) << "Ctrl+Y redoes";
}

TEST_F(KeysSession, AFontSizeTakenWithEnterHandsTheKeysBackToThePage)
{
    DesignerWindow &w = openActive();
    doc().setSelection({element("ppLabel1")});
    QCoreApplication::processEvents(); // the toolbar follows the selection
    auto *size = w.findChild<QComboBox *>(QStringLiteral("formatFontSize"));
    ASSERT_TRUE(size);
    // The size is typed into the combo's line edit, as a user would do.
    size->lineEdit()->setFocus();
    // Selecting all first means the typed 23 replaces the current size instead of being appended
    // to it.
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("23"));
    // Return commits the size. Typing alone is not expected to change the report.
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    // ASSERT, because the focus and undo checks below mean nothing if the size was never applied.
    ASSERT_NE(bytes(), m_original);
    EXPECT_TRUE(w.canvas()->hasFocus());
    QTest::keyClick(w.canvas(), Qt::Key_Z, Qt::ControlModifier);
    // A single undo must restore the bytes. If each digit had been committed on its own, one
    // Ctrl+Z would only go back to a size of 2.
    EXPECT_EQ(bytes(), m_original) << "Ctrl+Z undoes the font at once";
}

TEST_F(KeysSession, EnterInsertsThePalettesKindIntoTheSelectedBand)
{
    DesignerWindow &w = openActive();
    Object *footer = band(BandKind::Footer);
    // Counts the band's elements through the Band wrapper. It is used before and after to check
    // for exactly one insertion.
    const auto countIn = [](Object *b) { return report::Band(b).elements().size(); };
    const std::size_t before = countIn(footer);
    doc().setSelection({footer});
    QAction *label = nullptr;
    // Finds the palette action whose data holds the Label kind. If several match, the last one
    // wins.
    for (QAction *p : w.actions()->palette)
        if (p->data().toInt() == int(report::ElementKind::Label))
            label = p;
    ASSERT_TRUE(label);
    // Triggering the palette action makes Label the kind to insert, just as a click on the palette
    // does.
    label->trigger();
    w.canvas()->setFocus();
    // Return on the canvas inserts the picked kind into the selected band, here the footer.
    QTest::keyClick(w.canvas(), Qt::Key_Return);
    ASSERT_EQ(countIn(footer), before + 1);
    const QList<Object *> picked = doc().selectedElements();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(report::Element(picked.first()).kind(), report::ElementKind::Label);
    EXPECT_EQ(picked.first()->parent(), footer);
    // After one insertion the pointer tool is checked again, so the palette holds no kind any
    // more.
    EXPECT_TRUE(w.actions()->pointer->isChecked()) << "one component per pick, as with the mouse";
    // Enter again (nothing picked in the palette) inserts nothing.
    QTest::keyClick(w.canvas(), Qt::Key_Return);
    EXPECT_EQ(countIn(footer), before + 1);
}

TEST_F(KeysSession, ContextMenusOfThePageAndTheOutlineHoldTheEditCommands)
{
    DesignerWindow &w = openActive();
    doc().setSelection({element("ppShape1")});
    const designer::DesignerActions &a = *w.actions();
    // These edit commands must appear in both context menus.
    const QList<QAction *> expected{a.cut,          a.copy,       a.paste,        a.duplicate,
                                    a.deleteSelection, a.bringToFront, a.sendToBack,
                                    a.lockPosition, a.focusInspector};
    // The casts give the initializer list a single element type, so canvas and outline can be
    // walked in one loop.
    for (QWidget *on : {static_cast<QWidget *>(w.canvas()), static_cast<QWidget *>(w.outline())}) {
        SCOPED_TRACE(on->objectName().toStdString());
        on->setFocus();
        // Shift+F10 is the keyboard key for a context menu, so no mouse position is involved.
        QTest::keyClick(on, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        // Finds the menus named contextMenu anywhere under the window. Only a visible one counts,
        // and the last visible one wins.
        for (QMenu *m : w.findChildren<QMenu *>(QStringLiteral("contextMenu")))
            if (m->isVisible())
                menu = m;
        ASSERT_TRUE(menu) << "Shift+F10 opens it";
        const QList<QAction *> shown = menu->actions();
        for (QAction *x : expected)
            EXPECT_TRUE(shown.contains(x)) << x->text().toStdString();
        QMenu *align = nullptr;
        // The entry that carries a submenu is taken as the align menu. It is expected to hold the
        // alignment commands.
        for (QAction *x : shown)
            if (x->menu())
                align = x->menu();
        ASSERT_TRUE(align);
        EXPECT_TRUE(align->actions().contains(a.alignLefts));
        EXPECT_TRUE(align->actions().contains(a.alignVerticalCentres));
        // Closing the menu keeps this iteration's menu from being found, still visible, by the
        // next one.
        menu->close();
    }
}

TEST_F(KeysSession, FindGoesRoundTheMatchesByNameCaptionAndField)
{
    DesignerWindow &w = openActive();
    FindBar &find = *w.findBar();
    // The find command shows the bar and gives the keys to its line edit.
    w.actions()->find->trigger();
    EXPECT_TRUE(find.isVisible());
    EXPECT_TRUE(find.lineEdit()->hasFocus());

    // "me": the data field NOME and the memo's name, in the outline's order.
    EXPECT_EQ(FindBar::matches(m_report->layout(), QStringLiteral("ME")),
              (QList<Object *>{element("ppDBText1"), element("ppMemo1")}));
    // Only the label matches clientes, and it does so through its caption.
    EXPECT_EQ(FindBar::matches(m_report->layout(), QStringLiteral("clientes")),
              QList<Object *>{element("ppLabel1")})
        << "by caption";
    // A query of only spaces matches nothing, rather than matching every component.
    EXPECT_TRUE(FindBar::matches(m_report->layout(), QStringLiteral("  ")).isEmpty());

    find.lineEdit()->setText(QStringLiteral("me"));
    // The matches are [ppDBText1, ppMemo1]. Next moves forward and wraps from the last match to
    // the first; previous moves backward and wraps the same way.
    const struct
    {
        QAction *action;
        const char *expected;
    } steps[] = {{w.actions()->findNext, "ppDBText1"},
                 {w.actions()->findNext, "ppMemo1"},
                 {w.actions()->findNext, "ppDBText1"}, // round to the first
                 {w.actions()->findPrevious, "ppMemo1"},
                 {w.actions()->findPrevious, "ppDBText1"}};
    for (const auto &step : steps) {
        // Each step must leave exactly the expected match selected.
        step.action->trigger();
        EXPECT_EQ(doc().selectedElements(), QList<Object *>{element(step.expected)})
            << step.expected;
    }
    // From a component that does not match, previous starts at the last match.
    doc().setSelection({element("ppLabel1")});
    // Shift+F3 in the line edit acts as find previous. Starting from ppLabel1, which does not
    // match, it lands on the last match, ppMemo1.
    QTest::keyClick(find.lineEdit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(doc().selectedElements(), QList<Object *>{element("ppMemo1")});

    find.lineEdit()->setText(QStringLiteral("no such thing"));
    // With no match, findNext returns nullptr and leaves the current selection alone.
    EXPECT_EQ(find.findNext(), nullptr);
    EXPECT_EQ(doc().selectedElements(), QList<Object *>{element("ppMemo1")});
    // Escape hides the bar.
    QTest::keyClick(find.lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(find.isVisible());
}

TEST_F(KeysSession, DroppingInTheOutlineMovesIntoTheBandOrRegionAsOneUndoStep)
{
    DesignerWindow &w = openActive();
    designer::OutlineTree &t = tree();
    Object *shape = element("ppShape1");
    Object *region = element("ppRegion1");
    Object *header = band(BandKind::Header);
    // The container for a band's or a region's item is that band or region itself. For a
    // component's item it is the component's own container.
    ASSERT_EQ(designer::OutlineTree::dropContainer(t.itemFor(header)), header);
    ASSERT_EQ(designer::OutlineTree::dropContainer(t.itemFor(region)), region);
    // On a component: beside it, in its container.
    ASSERT_EQ(designer::OutlineTree::dropContainer(t.itemFor(element("ppMemo1"))), region);

    const struct
    {
        Object *container;
        const char *what;
    } drops[] = {{header, "band"}, {region, "region"}};
    for (const auto &drop : drops) {
        SCOPED_TRACE(drop.what);
        // The undo index is read before the move, so the check below can tell that the move is
        // exactly one step.
        const int steps = doc().undoStack()->index();
        // moveInto returns true only when something actually moved.
        ASSERT_TRUE(t.moveInto({shape}, drop.container));
        EXPECT_EQ(shape->parent(), drop.container);
        EXPECT_EQ(doc().undoStack()->index(), steps + 1);
        // Queued events are processed so the outline can rebuild before its items are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(t.itemFor(shape)->parent(), t.itemFor(drop.container)) << "the tree follows";
        const report::UmRect r = report::Element(shape).rect();
        // In the header, the shape either ends within the band's height or starts at the band's
        // top.
        if (drop.container == header)
            EXPECT_TRUE(r.bottom() <= report::Band(header).height() || r.top == 0)
                << "moved up into the band";
        // The bytes after the move are kept, so redo can be checked against them.
        const QByteArray moved = bytes();
        doc().undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);
        doc().undoStack()->redo();
        EXPECT_EQ(bytes(), moved);
        // The final undo returns the report to the original bytes before the next drop runs.
        doc().undoStack()->undo();
    }
    // A region into what it holds, or where it already is, is no move.
    EXPECT_FALSE(t.moveInto({region}, region));
    // ppMemo1 already lies in the region, so this is no move, and false leaves the bytes
    // untouched.
    EXPECT_FALSE(t.moveInto({element("ppMemo1")}, region));
    EXPECT_EQ(bytes(), m_original);
    // tree() and the window's outline are the same widget, so the drops above went through the
    // window's own outline.
    EXPECT_EQ(w.outline(), &t);
}

// Whether `panel` holds the keyboard.
bool holdsKeys(QWidget *panel)
{
    // Panels hand focus to child editors, so a descendant holding focus counts as the panel
    // holding it. With no focus widget at all, the result is false.
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == panel || panel->isAncestorOf(focus));
}

TEST_F(KeysSession, F6WalksThePanelsAndEscGoesBackToThePageWithTheSelection)
{
    DesignerWindow &w = openActive();
    Object *label = element("ppLabel1");
    doc().setSelection({label});
    w.canvas()->setFocus();
    // The code panel and the find bar are not on screen: skipped.
    const struct
    {
        QWidget *panel;
        const char *name;
    } order[] = {{w.inspector(), "properties"},
                 {w.outline(), "outline"},
                 {w.dataTree(), "data"},
                 {w.canvas(), "page"}};
    for (const auto &step : order) {
        // Each key goes to whatever holds the focus now, since every press moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_TRUE(holdsKeys(step.panel)) << step.name;
    }
    // From the page, Shift+F6 steps back to the data tree.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(holdsKeys(w.dataTree())) << "Shift+F6 goes back";
    w.actions()->find->trigger();
    // Once the find bar is shown it sits between the data tree and the page in the order, so F6
    // from it wraps to the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(holdsKeys(w.canvas())) << "from the find bar round to the page";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(holdsKeys(w.findBar())) << "the find bar, once shown, is a stop";

    // Esc in a panel: the page takes the keys, the selection stays.
    for (const auto &step : order) {
        // The page is the target of Escape, so it is not tested as a source.
        if (step.panel == w.canvas())
            continue;
        SCOPED_TRACE(step.name);
        step.panel->setFocus();
        // The inspector gets a second focus move, so Escape is tried from an editor inside the
        // panel and not just the panel itself.
        if (step.panel == w.inspector())
            w.actions()->focusInspector->trigger(); // into its text editor
        ASSERT_TRUE(holdsKeys(step.panel));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(w.canvas()->hasFocus());
        // Escape only moves the focus. The selection must still be the label.
        EXPECT_EQ(doc().selection(), QList<Object *>{label});
    }
    // None of the focus moves or Escapes may have changed the report.
    EXPECT_EQ(bytes(), m_original);

    // Tab leads from the outline into the data tree and back.
    w.outline()->setFocus();
    // Tab leaves the outline for the data tree rather than moving between rows of the outline.
    QTest::keyClick(w.outline(), Qt::Key_Tab);
    EXPECT_TRUE(holdsKeys(w.dataTree()));
    QTest::keyClick(w.dataTree(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(holdsKeys(w.outline()));
}

TEST_F(KeysSession, EnterOnFieldsInTheDataTreeInsertsThemWithLabelsWhereThereIsRoom)
{
    // The pipeline gets two fields, so the second child row is CIDADE.
    addPipeline(m_form, QStringLiteral("plClientes"), QStringLiteral("Clientes"),
                {{QStringLiteral("NOME"), datasets::FieldType::String},
                 {QStringLiteral("CIDADE"), datasets::FieldType::String}});
    DesignerWindow &w = openActive();
    Object *detail = band(BandKind::Detail);
    // The rectangles already in the detail band, to check that the new components do not overlap
    // any of them.
    QList<report::UmRect> before;
    for (const report::Element &e : report::Band(detail).elements())
        before << e.rect();
    doc().setSelection({element("ppShape1")}); // the band of the selection
    designer::DataTree *tree = w.dataTree();
    // Only the added pipeline is listed, so item 0 is that pipeline.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *city = tree->topLevelItem(0)->child(1);
    tree->setFocus();
    tree->setCurrentItem(city);
    // Return on a field row inserts a caption label and a field component together.
    QTest::keyClick(tree, Qt::Key_Return);

    const QList<Object *> added = doc().selectedElements();
    ASSERT_EQ(added.size(), 2) << "a caption label and its field";
    EXPECT_EQ(report::Element(added[0]).kind(), report::ElementKind::Label);
    EXPECT_EQ(report::Element(added[0]).text(), QStringLiteral("CIDADE"));
    EXPECT_EQ(report::Element(added[1]).dataField(), QStringLiteral("CIDADE"));
    for (Object *o : added) {
        EXPECT_EQ(o->parent(), detail);
        const report::UmRect r = report::Element(o).rect();
        // Two rectangles are clear of each other when one lies wholly to the left of, right of,
        // above or below the other.
        for (const report::UmRect &old : before)
            EXPECT_TRUE(r.right() <= old.left || r.left >= old.right() ||
                        r.bottom() <= old.top || r.top >= old.bottom())
                << "clear of what was there";
    }
    // The focus stays in the tree, so the next field can be inserted with another Return.
    EXPECT_TRUE(tree->hasFocus()) << "more fields can follow";
    // Label and field together make a single undo step.
    EXPECT_EQ(doc().undoStack()->count(), 1);
    // On a pipeline's row, Enter inserts nothing.
    tree->setCurrentItem(tree->topLevelItem(0));
    // Return on the pipeline's row adds no command.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(doc().undoStack()->count(), 1);
}

TEST_F(KeysSession, EnterInsertsAtTheFirstFreePlaceReadyToType)
{
    DesignerWindow &w = openActive();
    Object *header = band(BandKind::Header);
    doc().setSelection({header});
    QAction *label = nullptr;
    for (QAction *p : w.actions()->palette)
        if (p->data().toInt() == int(report::ElementKind::Label))
            label = p;
    ASSERT_TRUE(label);
    // The palette picks Label, as in the footer test, but here the header is the target.
    label->trigger();
    w.canvas()->setFocus();
    QTest::keyClick(w.canvas(), Qt::Key_Return);
    const QList<Object *> picked = doc().selectedElements();
    ASSERT_EQ(picked.size(), 1);
    const report::UmRect r = report::Element(picked.first()).rect();
    const report::UmRect title = report::Element(element("ppLabel1")).rect();
    // The new label must be placed entirely right of the title or entirely below it.
    EXPECT_TRUE(r.left >= title.right() || r.top >= title.bottom()) << "not over the title";
    // The caption is ready to be typed over.
    auto *text = w.inspector()->findChild<QPlainTextEdit *>(QStringLiteral("text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->hasFocus());
}

TEST_F(KeysSession, ArrowsMoveAScreenPixelCtrlArrowsAGridStepAndNeverOutOfTheBand)
{
    DesignerWindow &w = openActive();
    designer::DesignCanvas &canvas = *w.canvas();
    Object *text = element("ppDBText1"); // 2 mm from the left, 1 mm from the top
    doc().setSelection({text});
    canvas.setFocus();
    const report::UmRect start = report::Element(text).rect();
    // One screen pixel covers 1/zoom pixels of the page. A move at 2.0 is half of one at 1.0, and
    // a move at 0.5 is twice it.
    for (double zoom : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(zoom);
        canvas.setZoom(zoom);
        QTest::keyClick(&canvas, Qt::Key_Right);
        EXPECT_EQ(report::Element(text).rect().left - start.left,
                  designer::pxToUm(1.0 / zoom));
        // Each zoom starts from the same position, because the previous move is undone.
        doc().undoStack()->undo();
    }
    canvas.setZoom(1.0);
    QTest::keyClick(&canvas, Qt::Key_Down, Qt::ControlModifier);
    // Ctrl with an arrow moves by the canvas's grid size instead of a pixel.
    EXPECT_EQ(report::Element(text).rect().top, start.top + canvas.gridSize());
    doc().undoStack()->undo();

    // Pressed on and on, it stops at the band's edges.
    const int height = report::Band(band(BandKind::Detail)).height();
    // The presses are repeated until the component stops. Its bottom must end exactly on the
    // band's height.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&canvas, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(report::Element(text).rect().bottom(), height);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&canvas, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(report::Element(text).rect().top, 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&canvas, Qt::Key_Left);
    EXPECT_EQ(report::Element(text).rect().left, 0);
    // No amount of nudging moves the component out of its band.
    EXPECT_EQ(text->parent(), band(BandKind::Detail));
    // Pushing a command after an undo drops the undone ones, so a count of 1 means all thirty
    // presses merged into one command.
    EXPECT_EQ(doc().undoStack()->count(), 1) << "the nudges undo as one";
    doc().undoStack()->undo();
    EXPECT_EQ(bytes(), m_original);
}

TEST_F(KeysSession, ASidewaysDragKeepsTheTop)
{
    DesignerWindow &w = openActive();
    designer::DesignCanvas &canvas = *w.canvas();
    // A top off the grid and a neighbour a pixel away: neither may pull it.
    Object *shape = element("ppShape1");
    // The shape gets a top that is off the grid. The undo stack is cleared so this setup is not
    // part of what the drag records.
    doc().setElementRect(shape, {100000, 529, 30000, 10000});
    doc().undoStack()->clear();
    const int topBefore = report::Element(shape).rect().top;
    // The press starts at a point inside the shape, so the drag moves the shape and does not draw
    // a selection rectangle.
    const QPoint from = canvas.viewportPointOf(shape, {20, 20});
    QWidget *vp = canvas.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    // The mouse moves in 5 pixel steps, 60 pixels in all, and only sideways.
    for (int dx = 5; dx <= 60; dx += 5)
        QTest::mouseMove(vp, from + QPoint(dx, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(60, 0));
    EXPECT_NE(report::Element(shape).rect().left, 100000) << "it moved";
    // Neither grid snapping nor a nearby component may change the top during a purely sideways
    // drag.
    EXPECT_EQ(report::Element(shape).rect().top, topBefore);
}

TEST_F(KeysSession, TheMenuShowsCtrlYForRedoAndTheToolTipBothKeys)
{
    DesignerWindow &w = openActive();
    QAction *redo = w.actions()->redo;
    // shortcut() returns the first of the action's shortcuts, and menus show that one. Ctrl+Y must
    // come first.
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    // The tooltip must list every redo shortcut in the platform's native text.
    for (const QKeySequence &key : redo->shortcuts())
        EXPECT_TRUE(redo->toolTip().contains(key.toString(QKeySequence::NativeText)))
            << redo->toolTip().toStdString();
}

TEST_F(KeysSession, ZoomKeepsTheSelectionAndTheBandNamesInSight)
{
    DesignerWindow &w = openActive();
    designer::DesignCanvas &canvas = *w.canvas();
    const QRect view = canvas.viewport()->rect();
    for (const char *name : {"ppLabel1", "ppShape1", "ppMemo1"}) {
        SCOPED_TRACE(name);
        // Each name starts from zoom 1.0 with its selection already scrolled into view.
        canvas.setZoom(1.0);
        doc().setSelection({element(name)});
        canvas.ensureSelectionVisible();
        for (QAction *step : {w.actions()->zoomIn, w.actions()->zoomIn, w.actions()->zoomIn}) {
            step->trigger();
            // The selection's scene rectangle is mapped into viewport coordinates. After each
            // zoom-in its centre must still be inside the view.
            const QRect picked = canvas.mapFromScene(canvas.selectionSceneRect()).boundingRect();
            EXPECT_TRUE(view.contains(picked.center())) << canvas.zoom();
            // The band names at the page's left edge are cut off only where
            // showing them would push the selection out of sight.
            if (canvas.viewportXOfMm(0) < 0)
                EXPECT_GE(picked.center().x(), view.width() - 25)
                    << "band names cut off at " << canvas.zoom();
        }
    }
    // Without a selection the point at the view's centre stays in sight.
    doc().clearSelection();
    // The view is centred on the memo at zoom 1.0, so the remembered centre point lies on the
    // page.
    canvas.setZoom(1.0);
    canvas.centerOn(canvas.mapToScene(canvas.viewportPointOf(element("ppMemo1"))));
    const QPointF centre = canvas.mapToScene(view.center());
    canvas.setZoom(2.0);
    // The scene point that was at the centre before zooming must still be in view after zooming to
    // 2.0.
    const QPoint now = canvas.mapFromScene(centre);
    EXPECT_TRUE(view.contains(now)) << now.x() << "," << now.y();
    if (canvas.viewportXOfMm(0) < 0)
        EXPECT_GE(now.x(), view.width() - 25);
}

TEST_F(KeysSession, SubReportsAreInsertedWithAChildReportOnAPickedPipelineAndATab)
{
    addPipeline(m_form, QStringLiteral("plClientes"), QStringLiteral("Clientes"),
                {{QStringLiteral("NOME"), datasets::FieldType::String}});
    addPipeline(m_form, QStringLiteral("plPedidos"), QStringLiteral("Pedidos"),
                {{QStringLiteral("NUMERO"), datasets::FieldType::Integer}});
    DesignerWindow &w = openActive();
    auto *tabs = w.findChild<QTabBar *>(QStringLiteral("reportTabs"));
    ASSERT_TRUE(tabs);
    doc().setSelection({band(BandKind::Detail)});
    // A queued dialog answer picks Pedidos when the pipeline is asked for.
    m_dialogs.items.push_back(QStringLiteral("Pedidos"));
    w.actions()->insertSectionSubReport->trigger();
    // The dialog is offered both pipelines' names, joined with a bar.
    EXPECT_EQ(m_dialogs.choices, QStringList{QStringLiteral("Clientes|Pedidos")});
    const QList<Object *> picked = doc().selectedElements();
    ASSERT_EQ(picked.size(), 1);
    const report::Element sub(picked.first());
    EXPECT_EQ(sub.kind(), report::ElementKind::SubReport);
    EXPECT_EQ(sub.printBehavior(), QByteArray("pbSection"));
    ASSERT_TRUE(sub.childReport());
    // The child report is tied to the chosen pipeline by its component name, plPedidos, not by the
    // name shown in the dialog.
    EXPECT_EQ(sub.childReport()->value("DataPipeline").toString(), QStringLiteral("plPedidos"));
    QCoreApplication::processEvents(); // the tabs follow
    // One tab for the main report and one for the new child report.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible());
    // Enter on it opens its report, where a component goes as anywhere else.
    w.canvas()->setFocus();
    // Return on the selected subreport opens its child report on the canvas.
    QTest::keyClick(w.canvas(), Qt::Key_Return);
    EXPECT_EQ(w.canvas()->shownReport(), sub.childReport());
    // Opening the child report adds no undo step. Only the insertion counts.
    EXPECT_EQ(doc().undoStack()->count(), 1);

    // Cancelling the pipeline inserts nothing.
    doc().setSelection({band(BandKind::Detail)});
    // An empty answer cancels the pipeline choice, so the fixed subreport is not added.
    m_dialogs.items.push_back(QString());
    w.actions()->insertFixedSubReport->trigger();
    EXPECT_EQ(doc().undoStack()->count(), 1);

    // A crosstab is inserted, and the status line says it will not print.
    auto *notice = w.findChild<QLabel *>(QStringLiteral("notice"));
    ASSERT_TRUE(notice);
    // The notice is cleared first, so any text it shows afterwards comes from the crosstab
    // insertion.
    notice->clear();
    doc().setSelection({band(BandKind::Detail)});
    w.actions()->insertCrossTab->trigger();
    ASSERT_EQ(doc().selectedElements().size(), 1);
    EXPECT_EQ(report::Element(doc().selectedElements().first()).kind(),
              report::ElementKind::CrossTab);
    EXPECT_FALSE(notice->text().isEmpty());
    // The crosstab warning goes to the status line, not to a message dialog.
    EXPECT_TRUE(m_dialogs.messages.isEmpty());
}

} // namespace
