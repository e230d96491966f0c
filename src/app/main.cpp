#include "dialogs/Dialogs.h"
#include "shell/Fonts.h"
#include "component/Forms.h"
#include "designer/TppDesigner.h"
#include "designhost/UAbreLayout.h"
#include "shell/UPrincipal_Layout.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// VORN_Layout: starts the application, shows the main window and runs the
// message loop until the user ends the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORN_Layout"));

    // Qt's own buttons and dialogs, and the designer, in Brazilian Portuguese.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    QTranslator qtTranslator;
    if (qtTranslator.load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    installDesignerTranslation(brazil);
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
