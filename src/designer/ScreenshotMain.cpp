// Renders the designer window on a template to a PNG file, offscreen.
#include "designer/TppDesigner.h"
#include "dialogs/Dialogs.h"
#include "platform/FixedTexts.h"
#include "platform/Translation.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Runs without a display by default; a platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // Expects the program name, template and PNG path, plus an optional width and height. Bad
    // usage exits with 2 and a failed render with 1.
    if (args.size() != 3 && args.size() != 5) {
        err << "usage: designer_screenshot <template.rtm> <out.png> [width height]\n";
        return 2;
    }
    // A non-numeric size converts to 0.
    const QSize size = args.size() == 5 ? QSize(args[3].toInt(), args[4].toInt()) : QSize(1440, 900);
    useBrazilianPortuguese();
    installDesignerTranslation(QLocale());
    QtDialogs dialogs(fixedtext::productName());
    if (!renderDesignerScreenshot(args[1], args[2], size, dialogs)) {
        err << "could not render " << args[1] << "\n";
        return 1;
    }
    return 0;
}
