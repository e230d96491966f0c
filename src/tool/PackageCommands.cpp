/*
 * Implements the unpack and pack commands for 7z layout packages and registers them as Command
 * records. Each handler checks its paths first and throws Error or UsageError with a translated
 * message. It then runs the archive call while a Progress ticker lives in an inner scope, so any
 * ticker line is erased before a failure is thrown. packageCommands fills in the name, synopsis,
 * help text, argument counts and handler that the command table matches and runs.
 */
#include "tool/Commands.h"

#include "package/SevenZip.h"
#include "platform/Error.h"
#include "tool/Progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tool {

namespace {

// Takes PACKAGE and FOLDER from the two positional arguments the command declares. A missing
// package and a package path that is a folder get different messages.
int unpack(const Arguments &args)
{
    const QString package = args.positional[0];
    const QFileInfo info(package);
    if (!info.exists())
        throw Error(QCoreApplication::translate("tool", "package not found: %1").arg(package));
    if (!info.isFile())
        throw Error(QCoreApplication::translate("tool", "not a file: %1").arg(package));

    const QString folderArg = args.positional[1];
    const QFileInfo folderInfo(folderArg);
    if (folderInfo.exists() && !folderInfo.isDir())
        throw Error(QCoreApplication::translate("tool", "not a folder: %1").arg(folderArg));
    // mkpath also succeeds for a folder that already exists, so only a failure to create one stops
    // the run here; a file in the way was caught above.
    if (!QDir().mkpath(folderArg))
        throw Error(
            QCoreApplication::translate("tool", "cannot create the folder %1").arg(folderArg));

    bool unpacked = false;
    {
        Progress progress(QCoreApplication::translate("tool", "unpacking %1").arg(package));
        // The ticker is destroyed at the closing brace, so its line is gone before the error below
        // is thrown.
        unpacked = ExtractArchive(absolutePath(package), layoutFolder(folderArg), true);
    }
    // A single false covers every failure of ExtractArchive, so the message names the possible
    // causes together.
    if (!unpacked)
        throw Error(QCoreApplication::translate(
                        "tool", "cannot unpack %1: wrong password, damaged package or "
                                "not a 7z package")
                        .arg(package));
    return ExitOk;
}

int pack(const Arguments &args)
{
    const QString package = args.positional[0];
    // minArgs of 1 only guarantees PACKAGE, so an empty list of files is turned into a usage error
    // here.
    const QStringList files = args.positional.mid(1);
    if (files.isEmpty())
        throw UsageError(
            QCoreApplication::translate("tool", "nothing to pack: name at least one FILE"));

    QStringList paths;
    QSet<QString> entryNames;
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!info.exists())
            throw Error(QCoreApplication::translate("tool", "file not found: %1").arg(file));
        if (!info.isFile())
            throw Error(QCoreApplication::translate("tool", "not a file: %1").arg(file));
        // Entries go in under their bare names: two of the same name would collide.
        const QString entry = info.fileName().toUpper();
        // Names are compared upper-cased, so a/Rel01.rtm and b/REL01.RTM both give REL01.RTM and
        // the second is refused, even though the names differ in case.
        if (entryNames.contains(entry))
            throw Error(QCoreApplication::translate(
                            "tool", "two files named %1: the package holds bare names only")
                            .arg(info.fileName()));
        entryNames.insert(entry);
        // Paths keep the order given on the command line, which is the order they go into the
        // package.
        paths << absolutePath(file);
    }

    const QFileInfo packageInfo(package);
    if (packageInfo.exists() && !packageInfo.isFile())
        throw Error(QCoreApplication::translate("tool", "not a file: %1").arg(package));
    // Only the package's folder must exist already; unlike unpack, pack creates no folders.
    if (!packageInfo.absoluteDir().exists())
        throw Error(QCoreApplication::translate("tool", "folder not found: %1")
                        .arg(QDir::toNativeSeparators(packageInfo.absolutePath())));

    bool packed = false;
    {
        Progress progress(QCoreApplication::translate("tool", "packing %1").arg(package));
        // The inner scope ends the ticker before the failure check below can throw.
        packed = CompressFiles(paths, absolutePath(package), true);
    }
    if (!packed)
        throw Error(
            QCoreApplication::translate("tool", "cannot write the package %1").arg(package));
    return ExitOk;
}

} // namespace

std::vector<Command> packageCommands()
{
    Command unpackCommand;
    unpackCommand.name = QStringLiteral("unpack");
    unpackCommand.synopsis = QStringLiteral("PACKAGE FOLDER");
    unpackCommand.summary =
        QCoreApplication::translate("tool", "Unpacks a layout package into a folder.");
    unpackCommand.details = QCoreApplication::translate(
        "tool", "The folder is created when it does not exist; files of the same names in it are\n"
                "replaced. The package must be encrypted with the archive password.");
    unpackCommand.minArgs = unpackCommand.maxArgs = 2;
    unpackCommand.run = unpack;

    Command packCommand;
    packCommand.name = QStringLiteral("pack");
    packCommand.synopsis = QStringLiteral("PACKAGE FILE...");
    packCommand.summary =
        QCoreApplication::translate("tool", "Packs files into a new layout package.");
    packCommand.details = QCoreApplication::translate(
        "tool",
        "The files go in under their bare names, in the order given, encrypted with the\n"
        "archive password. An existing package is replaced only when the new one is complete.");
    // minArgs covers PACKAGE alone; the count of FILEs is checked inside pack.
    packCommand.minArgs = 1;
    packCommand.maxArgs = -1;
    packCommand.run = pack;

    return {unpackCommand, packCommand};
}

} // namespace tool
