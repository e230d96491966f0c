// In the window: where a paste lands (the band under the mouse, the selected
// band, the selection's band; at the mouse or a grid step on), a click on an
// empty spot picking its band, and renames to a name in use refused.
#include "WindowSession.h"

#include "designer/core/Units.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using designer::umToPx;
using designer::pxToUm;
using report::BandKind;
using report::Element;
using report::Object;

namespace {

// Adds canvas helpers to WindowSession, whose open(), doc(), band(), element(), bytes() and
// m_original the tests use.
class PasteNamesSession : public WindowSession
{
protected:
    designer::DesignCanvas &canvas() const { return *m_window->canvas(); }
    const designer::BandSlot &slot(BandKind kind) const
    {
        // The slot is dereferenced without a check, so this is only for bands the canvas lays out.
        return *canvas().geometry().slotOf(band(kind));
    }
    // A viewport point in an empty part of a band, 10 mm from its right end.
    QPoint emptySpot(BandKind kind, int downMm = 1000) const
    {
        // x is 10 mm short of the page's right end, and y goes through umToPx, so the default 1000
        // means 1 mm below the band's top.
        const QPointF offset(canvas().geometry().width() - umToPx(10000), umToPx(downMm));
        // The spot is scrolled into view, with 20 px margins, before it is mapped to the viewport,
        // so the returned point can be clicked.
        canvas().ensureVisible(QRectF(offset + QPointF(0, slot(kind).top), QSizeF(1, 1)), 20, 20);
        const QPoint p = canvas().viewportPointInBand(band(kind), offset);
        // Checks that no element sits there, so a click or paste at the point meets only the band.
        EXPECT_FALSE(canvas().hitTest(canvas().mapToScene(p)).element);
        return p;
    }
    void pointAt(QPoint p) const { QTest::mouseMove(canvas().viewport(), p); }
    void pointerLeaves() const
    {
        // A Leave event makes the canvas drop the pointer it last saw, so a later paste does not
        // take a stale band under the mouse.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(canvas().viewport(), &leave);
    }
};

TEST_F(PasteNamesSession, PasteLandsInTheRightBandWholeInsideItAsOneStep)
{
    open();
    Object *text = element("ppDBText1"); // in the detail band
    const report::UmRect original = Element(text).rect();
    // One step is the grid size but at least 1 mm: a grid of 0 or 500 gives 1000.
    const int step = std::max(canvas().gridSize(), 1000);
    const int footerHeight = report::Band(band(BandKind::Footer)).height();
    enum class Pick { Selection, SelectedBand, Mouse, MousePaste };
    const struct
    {
        const char *name;
        Pick pick;
        BandKind into;
    } cases[] = {
        {"the selection's band, a grid step on", Pick::Selection, BandKind::Detail},
        {"the selected band", Pick::SelectedBand, BandKind::Footer},
        {"the band under the mouse before the selection", Pick::Mouse, BandKind::Footer},
        {"pasted with the mouse: where it points", Pick::MousePaste, BandKind::Footer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        doc().setSelection({text});
        m_window->actions()->copy->trigger();
        // Sent each round so that the previous case's mouse position does not choose the band.
        pointerLeaves();
        QPoint mouse;
        if (c.pick == Pick::SelectedBand)
            doc().setSelection({band(BandKind::Footer)});
        if (c.pick == Pick::Mouse || c.pick == Pick::MousePaste) {
            // Another spot each time: the mouse must move to be seen.
            mouse = emptySpot(BandKind::Footer, c.pick == Pick::Mouse ? 2000 : 3000);
            pointAt(mouse);
        }
        // True asks for the paste at the mouse. Otherwise the copy goes one step right in the band
        // picked by the mouse, the selected band or the selection's band.
        m_window->pasteClipboard(c.pick == Pick::MousePaste);
        ASSERT_EQ(doc().selection().size(), 1);
        const Element copy(doc().selection().first());
        // The copy is named ppDBText2 each round, because the previous copy is undone and its name
        // freed.
        EXPECT_EQ(copy.object()->name, QByteArray("ppDBText2"));
        EXPECT_EQ(copy.band().object(), band(c.into));
        EXPECT_EQ(doc().undoStack()->count(), 1);
        const report::UmRect r = copy.rect();
        const int height = copy.band().height();
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom(), height);
        if (c.pick == Pick::MousePaste) {
            const QPointF scene = canvas().mapToScene(mouse);
            // Near the band's right end: moved back to end within the page.
            const int pageWidth = pxToUm(canvas().geometry().width());
            EXPECT_NEAR(r.left, std::min(pxToUm(scene.x()), pageWidth - r.width), 300);
            EXPECT_LE(r.right(), pageWidth + 300);
            EXPECT_NEAR(r.top, pxToUm(scene.y() - slot(BandKind::Footer).top), 300);
        } else {
            // Every pick except MousePaste keeps the one-step shift to the right, including the
            // Mouse case, where the mouse only chooses the band.
            EXPECT_EQ(r.left, original.left + step);
        }
        if (c.into == BandKind::Detail) {
            EXPECT_EQ(r.top, original.top + step);
        } else if (original.top + step + original.height > footerHeight) {
            EXPECT_GT(height, footerHeight) << "the band grew for the copy";
        }
        doc().undoStack()->undo();
        EXPECT_EQ(bytes(), m_original) << "the copy and the band's growth are one step";
        // The stack is cleared so that each case starts with no steps and its count of 1 stands
        // alone.
        doc().undoStack()->clear();
    }
}

TEST_F(PasteNamesSession, ThePageMenuOpenedWithTheMousePastesWhereItWasOpened)
{
    open();
    Object *text = element("ppDBText1"); // in the detail band
    doc().setSelection({text});
    m_window->actions()->copy->trigger();
    const QPoint spot = emptySpot(BandKind::Footer, 2000);
    const QPointF scene = canvas().mapToScene(spot);
    // Emitting the signal opens the menu for that spot; after the pointer leaves, the paste still
    // lands where the menu was opened.
    emit canvas().customContextMenuRequested(spot);
    QMenu *menu = nullptr;
    // Keeps the last visible menu with that object name.
    for (QMenu *m : m_window->findChildren<QMenu *>(QStringLiteral("contextMenu")))
        if (m->isVisible())
            menu = m;
    ASSERT_TRUE(menu);
    pointerLeaves(); // the mouse goes to the menu
    ASSERT_TRUE(menu->actions().contains(m_window->actions()->paste));
    m_window->actions()->paste->trigger();
    menu->close();
    ASSERT_EQ(doc().selection().size(), 1);
    const Element copy(doc().selection().first());
    EXPECT_EQ(copy.band().object(), band(BandKind::Footer));
    const report::UmRect r = copy.rect();
    const int pageWidth = pxToUm(canvas().geometry().width());
    EXPECT_NEAR(r.left, std::min(pxToUm(scene.x()), pageWidth - r.width), 300);
    EXPECT_NEAR(r.top, pxToUm(scene.y() - slot(BandKind::Footer).top), 300);
    EXPECT_EQ(doc().undoStack()->count(), 1);
}

TEST_F(PasteNamesSession, ClickingAnEmptySpotOfABandPicksIt)
{
    open();
    doc().setSelection({element("ppDBText1")});
    for (BandKind kind : {BandKind::Footer, BandKind::Detail, BandKind::Header}) {
        // Each empty spot replaces the current selection with its band, and none of the clicks
        // writes to the layout.
        QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, emptySpot(kind));
        EXPECT_EQ(doc().selection(), QList<Object *>{band(kind)});
    }
    EXPECT_EQ(bytes(), m_original);
}

TEST_F(PasteNamesSession, RenameToANameInUseIsRefusedWithAMessage)
{
    open();
    Object *text = element("ppDBText1");
    const QString shapeName = Element(element("ppShape1")).userName();
    // The same name, that name in lower case, and blanks are all refused, so name comparison
    // ignores case.
    const QString taken[] = {shapeName, shapeName.toLower(), QStringLiteral("  ")};
    for (const QString &name : taken) {
        SCOPED_TRACE(name.toStdString());
        m_dialogs.errors.clear();
        doc().renameElement(text, name);
        EXPECT_EQ(m_dialogs.errors.size(), 1);
        EXPECT_EQ(doc().undoStack()->count(), 0);
        EXPECT_EQ(bytes(), m_original);
    }
    // Typed over in the outline, the node shows the kept name again.
    m_dialogs.errors.clear();
    QTreeWidgetItem *item = tree().itemFor(text);
    // Setting the text goes through the outline's rename; when it is refused, the item shows the
    // element's kept name again.
    item->setText(0, shapeName);
    EXPECT_EQ(m_dialogs.errors.size(), 1);
    EXPECT_EQ(item->text(0), Element(text).userName());
    EXPECT_EQ(bytes(), m_original);
    // A free name is taken.
    m_dialogs.errors.clear();
    doc().renameElement(text, QStringLiteral("Nome"));
    EXPECT_EQ(Element(text).userName(), QStringLiteral("Nome"));
    EXPECT_EQ(doc().undoStack()->count(), 1);
    EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

} // namespace
