// What the platform layer reports on the system it runs on.
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Platform, ExecutableVersionComesFromTheVersionResource)
{
#ifdef Q_OS_WIN
    // This test program carries the project's VERSIONINFO, as the program does.
    EXPECT_EQ(Platform::executableVersion(), QStringLiteral(VORN_PROJECT_VERSION));
#else
    EXPECT_TRUE(Platform::executableVersion().isEmpty());
#endif
}

#ifdef Q_OS_WIN

namespace {

// Sets an environment variable for the scope (wide, so that non-ASCII text stays whole), then
// restores it. An empty value removes the variable.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(QString::fromLatin1(name).toStdWString()), m_had(qEnvironmentVariableIsSet(name)),
          m_old(qEnvironmentVariable(name))
    {
        _wputenv_s(m_name.c_str(), value.toStdWString().c_str());
    }
    ~ScopedEnv() { _wputenv_s(m_name.c_str(), m_had ? m_old.toStdWString().c_str() : L""); }

private:
    std::wstring m_name;
    bool m_had;
    QString m_old;
};

} // namespace

TEST(Platform, TemporaryDirectoryIsTheSystemsWithItsSeparator)
{
    // A user name with accents, as in C:\Users\João\AppData\Local\Temp.
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString folder = QDir::toNativeSeparators(base.path() + QStringLiteral("/Jo\u00e3o Concei\u00e7\u00e3o"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const ScopedEnv tmp("TMP", folder);
    const ScopedEnv temp("TEMP", folder);
    const QString reported = Platform::temporaryDirectory();
    EXPECT_EQ(reported.compare(folder + QLatin1Char('\\'), Qt::CaseInsensitive), 0) << reported.toStdString();
    EXPECT_TRUE(QFileInfo(reported).isDir()) << reported.toStdString();
}

TEST(Platform, LocalAppDataIsTheUsersFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const ScopedEnv set("LOCALAPPDATA", QDir::toNativeSeparators(dir.path()) + QLatin1Char('\\'));
        EXPECT_EQ(Platform::localAppDataDirectory(), QDir::fromNativeSeparators(dir.path()));
    }
    // Without the variable, the known folder.
    const ScopedEnv unset("LOCALAPPDATA", QString());
    const QString folder = Platform::localAppDataDirectory();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("AppData/Local"), Qt::CaseInsensitive)) << folder.toStdString();
}

TEST(Platform, FileNamesFollowTheFileSystemsCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir::toNativeSeparators(dir.path()) + QLatin1Char('\\');
    QFile file(folder + QStringLiteral("CABREL.XML"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(Platform::fileSystemIgnoresCase());
    const QString resolved = Platform::resolveFileName(folder, QStringLiteral("cabrel.xml"));
    EXPECT_TRUE(QFileInfo(resolved).isFile()) << resolved.toStdString();
    EXPECT_EQ(Platform::listMatching(folder, QStringLiteral("*.xml")),
              QStringList{QStringLiteral("CABREL.XML")});
}

TEST(Platform, SevenZipLibraryIsTheDll)
{
    EXPECT_EQ(Platform::sevenZipLibraryName(), QStringLiteral("7z.dll"));
    EXPECT_EQ(Platform::pathSeparator(), QLatin1Char('\\'));
}

#endif
