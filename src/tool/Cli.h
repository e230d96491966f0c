#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// What every command of the tool shares: its description, argument parsing,
// output and the failures that end a run.
namespace tool {

inline constexpr char kProgram[] = "vorn-layout-tool";

// Exit status: 0 success, 1 failure (or a check that found problems), 2 misuse.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Wrong arguments: the tool prints the message and the command's usage, exit 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The arguments of one command after parsing.
struct Arguments
{
    QStringList positional;
    QStringList flags;              // the options given, e.g. "--json"
    QHash<QString, QString> values; // options that take a value: "--dpi" -> "150"

    bool has(const QString &flag) const { return flags.contains(flag); }
    // The value given to `option`, or `fallback`.
    QString value(const QString &option, const QString &fallback = {}) const
    {
        return values.value(option, fallback);
    }
    // A whole number from `min` to `max` given to `option`, or `fallback`;
    // throws UsageError for anything else.
    int intValue(const QString &option, int fallback, int min, int max) const;
};

struct Command
{
    QString name;     // "inspect", "template dump"
    QString synopsis; // arguments after the name, e.g. "FOLDER [--json]"
    QString summary;  // one line for the general usage
    QString details;  // further lines for --help
    int minArgs = 0;
    int maxArgs = 0; // -1: no limit
    QStringList options;
    QStringList valueOptions; // options followed by a value, e.g. "--dpi"
    std::function<int(const Arguments &)> run;

    QString usage() const;
    QString help() const;
};

// Splits `args` into positional arguments and the command's options; "--" ends
// the options. Throws UsageError for an unknown option or a wrong count.
Arguments parseArguments(const Command &command, const QStringList &args);

// True when `args` asks for help (before any "--").
bool asksForHelp(const QStringList &args);

void writeOut(const QByteArray &bytes);
void writeOut(const QString &text);
void writeErr(const QString &text);
// One line "vorn-layout-tool: message" on standard error.
void reportError(const QString &message);

// A folder given on the command line as the loader wants it: absolute, native
// separators, ending in a separator. Throws Error when it is not a folder.
QString layoutFolder(const QString &argument);
// An absolute path with native separators.
QString absolutePath(const QString &argument);

} // namespace tool
