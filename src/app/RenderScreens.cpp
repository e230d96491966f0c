/*
 * Renders the program's windows and its icon set to PNG files without a display, by forcing Qt's
 * offscreen platform. main reads the options and tries three modes in a fixed order: icons, then
 * main window, then designer. If no mode's arguments match, it prints the help and exits with
 * status 2. Each mode returns 0 on success, or prints a message to stderr and returns 1 when a
 * file cannot be read, rendered or written.
 */
#include "designer/TppDesigner.h"
#include "designhost/UAbreLayout.h"
#include "dialogs/Dialogs.h"
#include "platform/FixedTexts.h"
#include "platform/Translation.h"
#include "shell/Fonts.h"
#include "shell/UPrincipal_Layout.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// The application icon at the hicolor theme's sizes: DIR/<size>/<name>.png.
int renderIcons(const QString &svgPath, const QString &outDir)
{
    // An unreadable or invalid SVG ends the run with status 1 before any folder is created.
    QSvgRenderer svg(svgPath);
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svgPath));
        return 1;
    }
    // completeBaseName drops only the last suffix, so "app.icon.svg" gives PNG files named
    // "app.icon.png".
    const QString name = QFileInfo(svgPath).completeBaseName();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Each of the seven sizes gets a fresh image that is filled transparent, because a new
        // QImage's memory is not initialised and the SVG may not cover every pixel.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        // The painter is ended before the save, so all drawing is finished when the file is
        // written.
        p.end();
        const QString dir = QStringLiteral("%1/%2").arg(outDir).arg(size);
        // mkpath also creates missing parent folders. Its result is not checked, so a folder that
        // cannot be made shows up as a failed save.
        QDir().mkpath(dir);
        if (!image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write icons in %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}

} // namespace

// Renders the program's windows to PNG files without a screen:
//   vorn-render-screens --main-window OUT.png
//   vorn-render-screens --designer TEMPLATE.rtm OUT.png [--width W --height H]
//   vorn-render-screens --icons ICON.svg OUTDIR
int main(int argc, char **argv)
{
    // This must be set before QApplication is constructed, because the platform plugin is chosen
    // during construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useBrazilianPortuguese();
    installFallbackFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("main-window"), QStringLiteral("Render the main window."),
                      QStringLiteral("png")});
    parser.addOption({QStringLiteral("designer"),
                      QStringLiteral("Render the designer on a template."),
                      QStringLiteral("template")});
    parser.addOption({QStringLiteral("icons"), QStringLiteral("Render the icon sizes."),
                      QStringLiteral("svg")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Designer width."),
                      QStringLiteral("px"), QStringLiteral("1280")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Designer height."),
                      QStringLiteral("px"), QStringLiteral("800")});
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("PNG file (designer)."));
    parser.process(app);

    // Icon mode needs exactly one positional argument, the output folder. With any other count the
    // run falls through to the other modes, or to the help.
    if (parser.isSet(QStringLiteral("icons")) && parser.positionalArguments().size() == 1)
        return renderIcons(parser.value(QStringLiteral("icons")), parser.positionalArguments().first());

    QtDialogs dialogs(applicationTitle());
    if (parser.isSet(QStringLiteral("main-window"))) {
        // The window gets an empty host-form factory because it is only drawn here; none of its
        // commands run.
        TFrmPrincipal_Layout window(dialogs, {});
        window.show();
        window.setStatusPanelText(fixedtext::reportStatusPrefix() +
                                  QStringLiteral("Vendas por cliente")); // a sample title
        // Lets the pending show and paint events run, so that grab captures a fully laid-out
        // window with the status text.
        QApplication::processEvents();
        const QString out = parser.value(QStringLiteral("main-window"));
        if (!window.grab().save(out)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    if (parser.isSet(QStringLiteral("designer")) && parser.positionalArguments().size() == 1) {
        const QString out = parser.positionalArguments().first();
        // Width and height default to 1280 by 800. A non-numeric value converts to 0 through
        // toInt.
        const QSize size(parser.value(QStringLiteral("width")).toInt(),
                         parser.value(QStringLiteral("height")).toInt());
        if (!renderDesignerScreenshot(parser.value(QStringLiteral("designer")), out, size, dialogs)) {
            std::fprintf(stderr, "cannot render %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    // showHelp exits the process with code 2, so no return statement follows it.
    parser.showHelp(2);
}
