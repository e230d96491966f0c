// vorn-layout-tool: layout packages, unpacked layouts and templates from the
// command line, built from the same libraries as the editor, without widgets.

#include "platform/Platform.h"
#include "tool/Cli.h"
#include "tool/Commands.h"

#include "platform/Translation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>

#include <exception>
#include <memory>

using namespace tool;

namespace {

std::vector<Command> allCommands()
{
    std::vector<Command> commands = packageCommands();
    for (auto &&group : {layoutCommands(), templateCommands(), diffCommands(), renderCommands()})
        commands.insert(commands.end(), group.begin(), group.end());
    return commands;
}

QString generalUsage(const std::vector<Command> &commands, const QString &prefix = {})
{
    QString text =
        QCoreApplication::translate("tool", "Usage: %1 COMMAND [ARGUMENTS]\n\nCommands:\n")
            .arg(QLatin1String(kProgram));
    for (const Command &c : commands) {
        if (!c.name.startsWith(prefix))
            continue;
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(c.name + QLatin1Char(' ') + c.synopsis, c.summary);
    }
    text += QCoreApplication::translate("tool",
                                        "\nRun '%1 COMMAND --help' for the details of a command.\n")
                .arg(QLatin1String(kProgram));
    return text;
}

int usageError(const QString &message, const QString &usage)
{
    writeErr(QStringLiteral("%1: %2\n%3").arg(QLatin1String(kProgram), message, usage));
    return ExitUsage;
}

int run(const QStringList &args)
{
    const std::vector<Command> commands = allCommands();
    if (args.isEmpty())
        return usageError(QCoreApplication::translate("tool", "no command given"),
                          generalUsage(commands));
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        writeOut(generalUsage(commands));
        return ExitOk;
    }

    // Commands of one word, or "template" and a second word.
    const Command *command = nullptr;
    int words = 1;
    for (const Command &c : commands) {
        const QStringList name = c.name.split(QLatin1Char(' '));
        if (args.size() >= name.size() && args.mid(0, name.size()) == name) {
            command = &c;
            words = int(name.size());
        }
    }
    if (!command) {
        if (args[0] == QLatin1String("template")) {
            const QString usage = generalUsage(commands, QStringLiteral("template "));
            if (args.size() > 1 &&
                (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
                writeOut(usage);
                return ExitOk;
            }
            return usageError(
                args.size() > 1 ? QCoreApplication::translate("tool", "unknown template command %1")
                                      .arg(args[1])
                                : QCoreApplication::translate("tool", "no template command given"),
                usage);
        }
        return usageError(QCoreApplication::translate("tool", "unknown command %1").arg(args[0]),
                          generalUsage(commands));
    }

    const QStringList rest = args.mid(words);
    if (asksForHelp(rest)) {
        writeOut(command->help());
        return ExitOk;
    }
    try {
        return command->run(parseArguments(*command, rest));
    } catch (const UsageError &e) {
        return usageError(QString::fromStdString(e.what()), command->usage() + QLatin1Char('\n'));
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
        return ExitFailure;
    }
}

// Portuguese when the environment's language for messages is (LC_ALL, then
// LC_MESSAGES, then LANG, the first one set), English otherwise.
bool wantsPortuguese()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("pt");
    }
    return false;
}

// The libraries' catalogue and the tool's own; the numbers keep their form.
void installPortuguese(QCoreApplication &app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    installTranslations(brazil);
    auto *own = new QTranslator(&app);
    if (own->load(brazil, QStringLiteral("tool"), QStringLiteral("_"),
                  QStringLiteral(":/vorn/i18n")))
        QCoreApplication::installTranslator(own);
}

void dropQtWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        reportError(message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Dumps and packages go out byte for byte, and lines end as on Linux.
    Platform::useBinaryStandardStreams();
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (needsGui(given)) {
        // Rendering needs fonts, not a display. Qt's own warnings (a missing
        // runtime folder, font fallbacks) would break the one-line error output.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Off screen on Windows, Qt reads the font files of one folder: the system's.
        const QString fonts = Platform::systemFontDirectory();
        if (!fonts.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
            qputenv("QT_QPA_FONTDIR", fonts.toLocal8Bit());
        qInstallMessageHandler(dropQtWarnings);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (wantsPortuguese())
        installPortuguese(*app);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return run(args);
}
