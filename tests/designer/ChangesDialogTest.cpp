// Relatório › Alterações: what changed since the layout was opened.
#include "designer/ChangesDialog.h"

#include "WindowSession.h"

#include "dialogs/Dialogs.h"

#include <QAction>
#include <QRect>

namespace {

// Uses `WindowSession` unchanged; the fixture only names the suite.
class ChangesSession : public WindowSession
{
};

TEST_F(ChangesSession, ListsMovesAndPropertyEditsSinceTheLayoutWasOpened)
{
    designer::DesignerWindow &window = open();
    // Triggering the action opens the dialog as a child of the window, which is how `findChild`
    // finds it.
    window.actions()->changes->trigger();
    auto *dialog = window.findChild<designer::ChangesDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // A layout that has just been opened lists nothing.
    EXPECT_EQ(dialog->lines(), QStringList());

    doc().moveElements({element("ppDBText1")}, 1500, 0);
    doc().editElements({element("ppLabel1")}, QStringLiteral("Font"), [](const report::Element &e) {
        report::Font f = e.font();
        f.size = 14;
        e.setFont(f);
    });
    // 2 mm + 1500 gives 3.5 mm, printed with a decimal comma; each component line is followed by
    // its indented property changes.
    const QStringList edited = {
        QStringLiteral("Componente Label1 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  Font.Size: 12 pt → 14 pt"),
        QStringLiteral("Componente DBText1 (TppDBText), banda Detalhe: alterado"),
        QStringLiteral("  posição: esquerda 2 mm → 3,5 mm"),
    };
    EXPECT_EQ(dialog->lines(), edited);

    // Saving does not start the list over; undoing the edits empties it.
    ASSERT_TRUE(window.saveTemplate());
    EXPECT_EQ(dialog->lines(), edited);
    doc().undoStack()->undo();
    // Undoing the font edit drops both Label1 lines, leaving only the DBText1 entries.
    EXPECT_EQ(dialog->lines(), edited.mid(2));
    doc().undoStack()->undo();
    EXPECT_EQ(dialog->lines(), QStringList());

    // Triggered again, the window's one list comes back.
    dialog->close();
    window.actions()->changes->trigger();
    // Triggering again reuses the same dialog instead of making a second child.
    EXPECT_EQ(window.findChildren<designer::ChangesDialog *>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

// Where dialogs open, as plain geometry: a 1000 x 700 window on a 1920 x 1040
// screen, its page from 250 to 850 across.
TEST(DialogPlacement, CentredOnTheWindowOrTheScreenAndBesideThePage)
{
    // Worked cases: the window's centre (900, 550) less half the box (150, 100) gives (750, 450);
    // a window at 1700..2100 would centre the box at 1750, so it is held at 1920 - 300 = 1620 and
    // 1040 - 200 = 840; with the page at 1300..1900 the box cannot fit on the right, so it goes to
    // 1300 - 300 = 1000.
    const QRect screen(0, 0, 1920, 1040);
    const QRect window(400, 200, 1000, 700);
    const QRect page(650, 280, 600, 560);
    const QSize box(300, 200);
    const struct
    {
        const char *what;
        QPoint at;
        QPoint want;
    } cases[] = {
        {"centred on the window", placement::centred(box, window, screen), {750, 450}},
        {"no window on screen: centred on the screen, not at its corner",
         placement::centred(box, QRect(), screen),
         {810, 420}},
        {"a window partly off screen: held inside it",
         placement::centred(box, QRect(1700, 900, 400, 300), screen),
         {1620, 840}},
        {"beside the page, on its right", placement::beside(box, page, window, screen),
         {1250, 280}},
        {"no room on the right: on its left",
         placement::beside(box, QRect(1300, 280, 600, 560), window, screen),
         {1000, 280}},
        {"no room either side: against the window's right edge",
         placement::beside(QSize(700, 200), QRect(100, 100, 1700, 800), QRect(0, 0, 1920, 1040),
                           screen),
         {1220, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.at, c.want) << c.what << ": " << c.at.x() << "," << c.at.y();
}

} // namespace
