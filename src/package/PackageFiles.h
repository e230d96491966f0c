#pragma once

// File-system steps of the layout package: checking an entry's stored path before anything is
// written, creating folders below the target without passing through links, and temporary
// files that are moved into place only when their content is complete.

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace SevenZip {

// The entry's stored path as a relative path below the target folder ('/' between its parts;
// "." and empty parts dropped; empty when it names the target folder itself), or nothing when it
// is unsafe: absolute, with a drive, climbing with "..", or holding a zero character. Both '/'
// and '\' count as separators for the check, so a package unsafe on Windows is unsafe
// everywhere.
std::optional<QString> safeEntryPath(const QString &storedPath);

// True when an existing part of `relativeFolder` below `target` (which ends with a separator) is
// a link or not a folder: writing there could leave the target folder.
bool leavesTarget(const QString &target, const QString &relativeFolder);

// Creates `target` and the parts of `relativeFolder` below it that are missing, refusing to pass
// through links. Appends the folders it created to `created`, outermost first.
bool makeFolders(const QString &target, const QString &relativeFolder, QStringList *created);

// A new empty file with a unique hidden name in `folder` (empty or ending with a separator),
// open for writing; its path goes to `path`. Null when it cannot be created.
std::unique_ptr<QFile> createTemporaryFile(const QString &folder, QString *path);

// Removes the temporary file unless release() was called.
class TemporaryFileGuard
{
public:
    explicit TemporaryFileGuard(QString path) : m_path(std::move(path)) {}
    ~TemporaryFileGuard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    TemporaryFileGuard(const TemporaryFileGuard &) = delete;
    TemporaryFileGuard &operator=(const TemporaryFileGuard &) = delete;
    void release() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace SevenZip
