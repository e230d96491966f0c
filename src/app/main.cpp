#include "component/Forms.h"
#include "designer/TppDesigner.h"
#include "designhost/UAbreLayout.h"
#include "dialogs/Dialogs.h"
#include "platform/Translation.h"
#include "shell/Fonts.h"
#include "shell/UPrincipal_Layout.h"

#include <QApplication>
#include <QLocale>

// VORN_Layout: starts the application, shows the main window and runs the
// message loop until the user ends the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORN_Layout"));

    // Brazilian Portuguese whatever the machine's locale: numbers, dates, the
    // program's texts and Qt's own dialogs.
    useBrazilianPortuguese();
    installDesignerTranslation(QLocale());
    installFallbackFonts();

    QtDialogs dialogs(applicationTitle());
    TFrmPrincipal_Layout window(dialogs, [&dialogs](TComponent *owner) -> THostForm * {
        return new Tfrmabrelayout(owner, dialogs);
    });
    FrmPrincipal_Layout = &window;
    Application().title = applicationTitle();
    window.show();
    return app.exec();
}
