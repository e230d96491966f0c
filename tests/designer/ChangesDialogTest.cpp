// Relatório › Alterações: what changed since the layout was opened.
#include "designer/ChangesDialog.h"

#include "WindowSession.h"

#include <QAction>

namespace {

class ChangesSession : public WindowSession
{
};

TEST_F(ChangesSession, ListsMovesAndPropertyEditsSinceTheLayoutWasOpened)
{
    designer::DesignerWindow &window = open();
    window.actions()->changes->trigger();
    auto *dialog = window.findChild<designer::ChangesDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->lines(), QStringList());

    doc().moveElements({element("ppDBText1")}, 1500, 0);
    doc().editElements({element("ppLabel1")}, QStringLiteral("Font"), [](const report::Element &e) {
        report::Font f = e.font();
        f.size = 14;
        e.setFont(f);
    });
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
    EXPECT_EQ(dialog->lines(), edited.mid(2));
    doc().undoStack()->undo();
    EXPECT_EQ(dialog->lines(), QStringList());

    // Triggered again, the window's one list comes back.
    dialog->close();
    window.actions()->changes->trigger();
    EXPECT_EQ(window.findChildren<designer::ChangesDialog *>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
