/*
 * Implements the path checks and file-system steps used to unpack a package below a target folder.
 * safeEntryPath judges a stored path as text alone. leavesTarget and makeFolders then walk the
 * real folders one part at a time, refusing links and non-folders. createTemporaryFile gives each
 * entry a fresh file to fill before it is moved into place.
 */
#include "package/PackageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace SevenZip {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool isDrive(const QString &part)
{
    // A drive is an ASCII letter followed by ':', so "C:" and "c:foo" both count as drives, while
    // a non-ASCII letter before ':' does not.
    return part.size() >= 2 && part[1] == QLatin1Char(':') && part[0].isLetter() &&
           part[0].unicode() < 128;
}

} // namespace

std::optional<QString> safeEntryPath(const QString &storedPath)
{
    if (storedPath.contains(QChar(0)))
        return std::nullopt;
    if (!storedPath.isEmpty() && isSeparator(storedPath.front()))
        return std::nullopt; // absolute, or a UNC name
    QString part;
    bool first = true;
    // A drive is refused only in the first part, but ".." is refused in any part. So "a\..\b"
    // fails on every platform, while "a/b:c" passes.
    auto checkPart = [&]() {
        const bool unsafe = part == QLatin1String("..") || (first && isDrive(part));
        first = false;
        part.clear();
        return !unsafe;
    };
    for (const QChar c : storedPath) {
        if (isSeparator(c)) {
            if (!checkPart())
                return std::nullopt;
        } else {
            part.append(c);
        }
    }
    // The last part follows no separator, so it is checked after the loop. An empty stored path
    // passes here and comes out as an empty string.
    if (!checkPart())
        return std::nullopt;

    // The parts as the platform separates them ('/' on Linux, where '\' belongs to a name).
    QStringList kept;
    const QChar separator = QDir::separator();
    const QString normal = separator == QLatin1Char('/')
                               ? storedPath
                               : QString(storedPath).replace(separator, QLatin1Char('/'));
    // Empty parts and "." are dropped: "docs//./x.txt" becomes "docs/x.txt", and "." alone becomes
    // empty.
    for (const QString &piece : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece != QLatin1String("."))
            kept << piece;
    }
    return kept.join(QLatin1Char('/'));
}

bool leavesTarget(const QString &target, const QString &relativeFolder)
{
    QString path = target;
    for (const QString &part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += part;
        const QFileInfo info(path);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return true;
        // The walk ends at the first missing part: nothing below it exists yet, so no link can lie
        // further down.
        if (!info.exists())
            return false;
        path += QLatin1Char('/');
    }
    return false;
}

bool makeFolders(const QString &target, const QString &relativeFolder, QStringList *created)
{
    QDir dir;
    if (!QFileInfo(target).isDir()) {
        QStringList missing;
        // Walks up from the target to the first existing ancestor and stops at the root, where a
        // path is its own parent. Prepending keeps the list outermost first, so removing the
        // folders in reverse empties the inner ones first.
        for (QString path = QDir::cleanPath(target); !path.isEmpty() && !QFileInfo::exists(path);) {
            missing.prepend(path);
            const QString parent = QFileInfo(path).path();
            if (parent == path)
                break;
            path = parent;
        }
        if (!dir.mkpath(target))
            return false;
        *created << missing;
    }
    // Each part is checked as it is reached, so a link is refused before anything is created below
    // it. When this returns false early, the folders it already made stay listed in created.
    QString path = target;
    for (const QString &part : relativeFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return false;
        if (!info.exists()) {
            if (!dir.mkdir(path))
                return false;
            *created << path;
        } else if (!info.isDir()) {
            return false;
        }
        path += QLatin1Char('/');
    }
    return true;
}

std::unique_ptr<QFile> createTemporaryFile(const QString &folder, QString *path)
{
    // Each attempt uses a random 64-bit value written as 16 zero-padded hex digits, so 0x1F gives
    // "000000000000001f". After 64 name clashes it gives up with null.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name =
            QStringLiteral(".vorn-%1.tmp")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        auto file = std::make_unique<QFile>(folder + name);
        // NewOnly refuses an existing name, so an existing file is never reused as a temporary
        // file.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            *path = file->fileName();
            return file;
        }
        if (!QFileInfo::exists(file->fileName()))
            return nullptr; // not a name clash: the folder is missing or cannot be written
    }
    return nullptr;
}

} // namespace SevenZip
