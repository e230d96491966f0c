/*
 * Command-line plumbing for the tool. A Command describes its name, synopsis, options and argument
 * counts. parseArguments checks an argument list against a Command and returns an Arguments of
 * flags, option values and positional arguments, from which intValue reads a ranged integer. Usage
 * mistakes throw UsageError and folder problems throw Error. writeOut, writeErr and reportError
 * send UTF-8 to stdout and stderr, flushing after every write.
 */
#include "tool/Cli.h"

#include "platform/Error.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace tool {

QString Command::usage() const
{
    return QCoreApplication::translate("tool", "Usage: %1 %2 %3")
        .arg(QLatin1String(kProgram), name, synopsis);
}

QString Command::help() const
{
    QString text = usage() + QLatin1Char('\n') + summary + QLatin1Char('\n');
    if (!details.isEmpty())
        text += QLatin1Char('\n') + details + QLatin1Char('\n');
    return text;
}

// Stops at "--", so "-- --help" is not a help request.
bool asksForHelp(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

Arguments parseArguments(const Command &command, const QStringList &args)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // "--" ends option parsing and is dropped itself; every later argument is positional, even
        // one that starts with '-'.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && command.valueOptions.contains(a)) {
            // A value option takes the next argument whatever it looks like, so "-o -x" stores
            // "-x". A repeated option replaces its earlier value.
            if (i + 1 >= args.size())
                throw UsageError(
                    QCoreApplication::translate("tool", "option %1 needs a value").arg(a));
            parsed.values.insert(a, args[++i]);
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            if (!command.options.contains(a))
                throw UsageError(QCoreApplication::translate("tool", "unknown option %1").arg(a));
            // A repeated flag is recorded once.
            if (!parsed.flags.contains(a))
                parsed.flags << a;
        } else {
            parsed.positional << a;
        }
    }
    // The counts are checked only after the whole list, so an option error is reported first. A
    // negative maxArgs means there is no upper limit.
    const int count = int(parsed.positional.size());
    if (count < command.minArgs)
        throw UsageError(QCoreApplication::translate("tool", "missing arguments"));
    if (command.maxArgs >= 0 && count > command.maxArgs)
        throw UsageError(QCoreApplication::translate("tool", "too many arguments"));
    return parsed;
}

int Arguments::intValue(const QString &option, int fallback, int min, int max) const
{
    // An absent option returns fallback without checking it against min and max.
    if (!values.contains(option))
        return fallback;
    bool ok = false;
    const int n = values.value(option).toInt(&ok);
    // The value must parse fully as an int and lie within the range; for example "12x", or 0 with
    // a min of 1, throws UsageError.
    if (!ok || n < min || n > max)
        throw UsageError(
            QCoreApplication::translate("tool", "%1 wants a whole number from %2 to %3")
                .arg(option)
                .arg(min)
                .arg(max));
    return n;
}

void writeOut(const QByteArray &bytes)
{
    // Writes raw bytes with an explicit length, so zero bytes are written too; the flush keeps the
    // output in order with stderr.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeOut(const QString &text)
{
    writeOut(text.toUtf8());
}

void writeErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void reportError(const QString &message)
{
    // One line, whatever the message holds.
    QString line = message.simplified();
    writeErr(QStringLiteral("%1: %2\n").arg(QLatin1String(kProgram), line));
}

QString absolutePath(const QString &argument)
{
    // A relative argument is resolved against the current directory; the path does not need to
    // exist.
    return QDir::toNativeSeparators(QFileInfo(argument).absoluteFilePath());
}

QString layoutFolder(const QString &argument)
{
    const QFileInfo info(argument);
    if (!info.exists())
        throw Error(QCoreApplication::translate("tool", "folder not found: %1").arg(argument));
    if (!info.isDir())
        throw Error(QCoreApplication::translate("tool", "not a folder: %1").arg(argument));
    // For example, "a/../b", run in "/home/u", gives "/home/u/b/". The root "/" already ends in a
    // separator, so it gets no second one.
    QString path = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    if (!path.endsWith(Platform::pathSeparator()))
        path += Platform::pathSeparator();
    return path;
}

} // namespace tool
