#pragma once

// Helpers shared by the package tests: scratch folders and files, the real `7z` command line,
// environment settings restored after a test, and a writer of packages with arbitrary stored
// paths (the command line cannot store "C:x" or "a/../../b").

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace PackageTest {

using namespace Qt::StringLiterals;

// The password the tests give through VORN_LAYOUT_PASSWORD, so that the built-in default never
// appears on a command line.
inline const QString kTestPassword = u"testpassword"_s;

// Sets an environment variable (or removes it, for an empty optional) for the life of the object.
class EnvironmentSetting
{
public:
    EnvironmentSetting(const char *name, std::optional<QString> value);
    ~EnvironmentSetting();
    EnvironmentSetting(const EnvironmentSetting &) = delete;
    EnvironmentSetting &operator=(const EnvironmentSetting &) = delete;

private:
    QByteArray m_name;
    std::optional<QString> m_previous;
};

struct CommandResult
{
    int exitCode = -1;
    QString output;
};

// True when the `7z` command line is on PATH.
bool haveSevenZipCommand();

// Runs `7z` with `arguments` in `workingFolder`, writing `input` to its standard input.
CommandResult sevenZip(const QStringList &arguments, const QString &workingFolder = QString(),
                       const QByteArray &input = QByteArray());

// The `Key = Value` records of `7z l -slt`, one map per entry (the archive's own record dropped).
std::vector<QMap<QString, QString>> listEntries(const QString &archive,
                                                const QString &password = QString());

// Writes `content` to `path`, creating its folder; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);

// Relative paths of every file (and link) below `folder`, sorted, hidden ones included.
QStringList filesBelow(const QString &folder);

#ifdef Q_OS_LINUX
// Takes from this thread, and the threads it starts, root's power to bypass file permissions,
// so that a file without read permission cannot be read even when the tests run as root.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride();
    ~WithoutPermissionOverride();
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    std::uint32_t m_saved[6] = {};
    bool m_changed = false;
};

// Limits the size of the files this process writes (a longer write fails with EFBIG).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    std::uint64_t m_savedCurrent = 0;
    void (*m_savedHandler)(int) = nullptr;
};
#endif

// One entry for writeRawPackage.
struct RawEntry
{
    QString path;
    QByteArray content;
    bool isDir = false;
};

// Writes a 7z package with exactly these stored paths through the real plug-in (no password).
bool writeRawPackage(const QString &archivePath, const std::vector<RawEntry> &entries);

// A fixture with a scratch folder, the test password set and the command line required.
class PackageFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    QString path(const QString &relative) const
    {
        return m_dir.path() + QLatin1Char('/') + relative;
    }

    QTemporaryDir m_dir;
    std::optional<EnvironmentSetting> m_password;
};

} // namespace PackageTest
