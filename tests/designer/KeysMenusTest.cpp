// Keys, menus, context menus, find and outline drops of the designer window, offscreen.
#include "designer/DesignerActions.h"
#include "designer/DesignerWindow.h"
#include "designer/FindBar.h"
#include "engine/ReportSource.h"
#include "preview/PreviewWindow.h"
#include "WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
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
    std::map<QString, QList<QAction *>> byKey;
    for (QAction *a : window.findChildren<QAction *>()) {
        for (const QKeySequence &key : a->shortcuts())
            byKey[key.toString(QKeySequence::PortableText)] << a;
    }
    const auto widgetsOf = [](const QAction *a) {
        QSet<QObject *> widgets;
        for (QObject *o : a->associatedObjects())
            if (o->isWidgetType())
                widgets << o;
        return widgets;
    };
    QStringList clashes;
    for (const auto &[key, actions] : byKey) {
        for (qsizetype i = 0; i < actions.size(); ++i) {
            for (qsizetype j = i + 1; j < actions.size(); ++j) {
                const QAction *a = actions[i];
                const QAction *b = actions[j];
                if (!a->isEnabled() || !b->isEnabled())
                    continue;
                const bool local = a->shortcutContext() == Qt::WidgetShortcut &&
                                   b->shortcutContext() == Qt::WidgetShortcut;
                if (local && !widgetsOf(a).intersects(widgetsOf(b)))
                    continue;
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
    EXPECT_EQ(clashingKeys(w), QStringList());

    {
        preview::PreviewWindow preview(engine::ReportSource::capture(*m_report), m_dialogs);
        EXPECT_EQ(clashingKeys(preview), QStringList());
    }

    // And the keys reach their commands through Qt's own dispatch.
    w.canvas()->setFocus();
    doc().setSelection({element("ppShape1")});
    const int before = doc().undoStack()->count();
    QTest::keyClick(w.canvas(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(doc().undoStack()->count(), before + 1) << "Ctrl+D duplicates";
    QTest::keyClick(w.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytes(), m_original);
    QTest::keyClick(w.canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(bytes(), m_original) << "Ctrl+Y redoes";
}

TEST_F(KeysSession, AFontSizeTakenWithEnterHandsTheKeysBackToThePage)
{
    DesignerWindow &w = openActive();
    doc().setSelection({element("ppLabel1")});
    QCoreApplication::processEvents(); // the toolbar follows the selection
    auto *size = w.findChild<QComboBox *>(QStringLiteral("formatFontSize"));
    ASSERT_TRUE(size);
    size->lineEdit()->setFocus();
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("23"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    ASSERT_NE(bytes(), m_original);
    EXPECT_TRUE(w.canvas()->hasFocus());
    QTest::keyClick(w.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bytes(), m_original) << "Ctrl+Z undoes the font at once";
}

TEST_F(KeysSession, EnterInsertsThePalettesKindIntoTheSelectedBand)
{
    DesignerWindow &w = openActive();
    Object *footer = band(BandKind::Footer);
    const auto countIn = [](Object *b) { return report::Band(b).elements().size(); };
    const std::size_t before = countIn(footer);
    doc().setSelection({footer});
    QAction *label = nullptr;
    for (QAction *p : w.actions()->palette)
        if (p->data().toInt() == int(report::ElementKind::Label))
            label = p;
    ASSERT_TRUE(label);
    label->trigger();
    w.canvas()->setFocus();
    QTest::keyClick(w.canvas(), Qt::Key_Return);
    ASSERT_EQ(countIn(footer), before + 1);
    const QList<Object *> picked = doc().selectedElements();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(report::Element(picked.first()).kind(), report::ElementKind::Label);
    EXPECT_EQ(picked.first()->parent(), footer);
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
    const QList<QAction *> expected{a.cut,          a.copy,       a.paste,        a.duplicate,
                                    a.deleteSelection, a.bringToFront, a.sendToBack,
                                    a.lockPosition, a.focusInspector};
    for (QWidget *on : {static_cast<QWidget *>(w.canvas()), static_cast<QWidget *>(w.outline())}) {
        SCOPED_TRACE(on->objectName().toStdString());
        on->setFocus();
        QTest::keyClick(on, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        for (QMenu *m : w.findChildren<QMenu *>(QStringLiteral("contextMenu")))
            if (m->isVisible())
                menu = m;
        ASSERT_TRUE(menu) << "Shift+F10 opens it";
        const QList<QAction *> shown = menu->actions();
        for (QAction *x : expected)
            EXPECT_TRUE(shown.contains(x)) << x->text().toStdString();
        QMenu *align = nullptr;
        for (QAction *x : shown)
            if (x->menu())
                align = x->menu();
        ASSERT_TRUE(align);
        EXPECT_TRUE(align->actions().contains(a.alignLefts));
        EXPECT_TRUE(align->actions().contains(a.alignVerticalCentres));
        menu->close();
    }
}

TEST_F(KeysSession, FindGoesRoundTheMatchesByNameCaptionAndField)
{
    DesignerWindow &w = openActive();
    FindBar &find = *w.findBar();
    w.actions()->find->trigger();
    EXPECT_TRUE(find.isVisible());
    EXPECT_TRUE(find.lineEdit()->hasFocus());

    // "me": the data field NOME and the memo's name, in the outline's order.
    EXPECT_EQ(FindBar::matches(m_report->layout(), QStringLiteral("ME")),
              (QList<Object *>{element("ppDBText1"), element("ppMemo1")}));
    EXPECT_EQ(FindBar::matches(m_report->layout(), QStringLiteral("clientes")),
              QList<Object *>{element("ppLabel1")})
        << "by caption";
    EXPECT_TRUE(FindBar::matches(m_report->layout(), QStringLiteral("  ")).isEmpty());

    find.lineEdit()->setText(QStringLiteral("me"));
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
        step.action->trigger();
        EXPECT_EQ(doc().selectedElements(), QList<Object *>{element(step.expected)})
            << step.expected;
    }
    // From a component that does not match, previous starts at the last match.
    doc().setSelection({element("ppLabel1")});
    QTest::keyClick(find.lineEdit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(doc().selectedElements(), QList<Object *>{element("ppMemo1")});

    find.lineEdit()->setText(QStringLiteral("no such thing"));
    EXPECT_EQ(find.findNext(), nullptr);
    EXPECT_EQ(doc().selectedElements(), QList<Object *>{element("ppMemo1")});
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
        const int steps = doc().undoStack()->index();
        ASSERT_TRUE(t.moveInto({shape}, drop.container));
        EXPECT_EQ(shape->parent(), drop.container);
        EXPECT_EQ(doc().undoStack()->index(), steps + 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(t.itemFor(shape)->parent(), t.itemFor(drop.container)) << "the tree follows";
        const report::UmRect r = report::Element(shape).rect();
        if (drop.container == header)
            EXPECT_TRUE(r.bottom() <= report::Band(header).height() || r.top == 0)
                << "moved up into the band";
        const QByteArray moved = bytes();
        doc().undoStack()->undo();
        EXPECT_EQ(bytes(), m_original);
        doc().undoStack()->redo();
        EXPECT_EQ(bytes(), moved);
        doc().undoStack()->undo();
    }
    // A region into what it holds, or where it already is, is no move.
    EXPECT_FALSE(t.moveInto({region}, region));
    EXPECT_FALSE(t.moveInto({element("ppMemo1")}, region));
    EXPECT_EQ(bytes(), m_original);
    EXPECT_EQ(w.outline(), &t);
}

} // namespace
