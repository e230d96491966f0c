/*
 * Tests the window's static helpers for the working folder: adding a trailing separator, deriving
 * the folder from the temporary directory, sweeping it, and finding a template, plus the version
 * caption. Separator and temporary-directory tests are split by platform, expecting a slash and
 * TMPDIR outside Windows and a backslash and TMP on Windows. Each test works in its own
 * QTemporaryDir.
 */
#include "shell/UPrincipal_Layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using W = TFrmPrincipal_Layout;

// Writes one byte; the path is printed when the open fails.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

QStringList entries(const QString &folder)
{
    // Sorted by name so expectations can be written as fixed lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

#ifndef Q_OS_WIN
TEST(WorkFolder, IncludeBackslash)
{
    const QString s = QStringLiteral("/");
    // An empty path becomes a lone separator, and a path already ending in one is not doubled.
    EXPECT_EQ(W::IncludeBackslash(QString()), s);
    EXPECT_EQ(W::IncludeBackslash(s), s);
    EXPECT_EQ(W::IncludeBackslash(QStringLiteral("/tmp/Saida")), QStringLiteral("/tmp/Saida/"));
    EXPECT_EQ(W::IncludeBackslash(QStringLiteral("/tmp/Saida/")), QStringLiteral("/tmp/Saida/"));
}

TEST(WorkFolder, PathComesFromTemporaryDirectory)
{
    const QByteArray old = qgetenv("TMPDIR");
    // TMPDIR with or without a trailing slash gives exactly one slash before VORN_LAYOUT; the old
    // value is written back at the end.
    qputenv("TMPDIR", "/tmp/abc");
    EXPECT_EQ(W::WorkFolderPath(), QStringLiteral("/tmp/abc/VORN_LAYOUT/"));
    qputenv("TMPDIR", "/tmp/abc/");
    EXPECT_EQ(W::WorkFolderPath(), QStringLiteral("/tmp/abc/VORN_LAYOUT/"));
    qputenv("TMPDIR", old);
}
#else
TEST(WorkFolder, IncludeBackslash)
{
    const QString s = QStringLiteral("\\");
    // An empty path becomes a single backslash, and an existing trailing backslash is not doubled.
    EXPECT_EQ(W::IncludeBackslash(QString()), s);
    EXPECT_EQ(W::IncludeBackslash(QStringLiteral("C:\\Temp")), QStringLiteral("C:\\Temp\\"));
    EXPECT_EQ(W::IncludeBackslash(QStringLiteral("C:\\Temp\\")), QStringLiteral("C:\\Temp\\"));
}

TEST(WorkFolder, PathComesFromTemporaryDirectory)
{
    // GetTempPathW follows TMP; a user name with accents stays whole.
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString temp =
        QDir::toNativeSeparators(base.path() + QStringLiteral("/Jo\u00e3o/AppData/Local/Temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString old = qEnvironmentVariable("TMP");
    // The wide-character runtime call keeps the accented name whole, and TMP is restored before
    // any check can end the test.
    _wputenv_s(L"TMP", temp.toStdWString().c_str());
    const QString path = W::WorkFolderPath();
    _wputenv_s(L"TMP", old.toStdWString().c_str());
    // Compared ignoring case because Windows may return the path in a different case.
    EXPECT_EQ(path.compare(temp + QStringLiteral("\\VORN_LAYOUT\\"), Qt::CaseInsensitive), 0) << path.toStdString();
    ASSERT_TRUE(QDir().mkpath(path));
    touch(path + "CABREL.XML");
    // A lower-case name finds the upper-case file because Windows file names ignore case.
    EXPECT_TRUE(QFileInfo::exists(path + "cabrel.xml"));
}

TEST(WorkFolder, ClearLeavesReadOnlyFiles)
{
    // Windows refuses to delete a read-only file; the sweep leaves it and goes on.
    QTemporaryDir tmp;
    const QString folder = QDir::toNativeSeparators(tmp.path()) + QLatin1Char('\\');
    touch(folder + "A.XML");
    touch(folder + "LOCKED.XML");
    touch(folder + "REL.RTM");
    // Read-only for the owner; the write permission is put back at the end so QTemporaryDir can
    // remove the file.
    ASSERT_TRUE(QFile::setPermissions(folder + "LOCKED.XML", QFile::ReadOwner | QFile::ReadUser));
    W::ClearWorkFolder(folder);
    EXPECT_EQ(entries(folder), QStringList({"LOCKED.XML"}));
    QFile::setPermissions(folder + "LOCKED.XML", QFile::ReadOwner | QFile::WriteOwner);
}
#endif

TEST(WorkFolder, VersionCaption)
{
    // The project's version as CMake spells it, not the macros the caption is built from.
    const QString v = QStringLiteral(VORN_PROJECT_VERSION);
    // Four dot-separated parts, such as 1.2.3.4.
    ASSERT_EQ(v.split(u'.').size(), 4) << "the version needs four parts: " << v.toStdString();
    struct Case
    {
        QString prefix;
        QString expected;
    };
    // A prefix gets " (" plus version plus ")" appended, keeping its own whitespace; an empty or
    // whitespace-only prefix gives the bare version.
    const Case cases[] = {
        {QStringLiteral("Editor de Layout Web - versão: "),
         QStringLiteral("Editor de Layout Web - versão:  (") + v + QStringLiteral(")")},
        {QStringLiteral("App"), QStringLiteral("App (") + v + QStringLiteral(")")},
        {QStringLiteral(" App\t"), QStringLiteral(" App\t (") + v + QStringLiteral(")")},
        {QString(), v},
        {QStringLiteral("   "), v},
        {QStringLiteral(" \t\r\n"), v},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionCaption(c.prefix), c.expected) << c.prefix.toStdString();
}

TEST(WorkFolder, ClearDeletesOnlyXmlAndRtmFilesDirectlyInside)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    touch(folder + "A.XML");
    touch(folder + "b.xml");
    touch(folder + "REL.RTM");
    touch(folder + "Rel2.rtm");
    touch(folder + "LOGO.BMP");
    touch(folder + "notes.xml.txt");
    QDir(folder).mkdir("OLD.XML");
    touch(folder + "OLD.XML/inner.XML");
    QDir(folder).mkdir("sub");
    touch(folder + "sub/keep.RTM");

    // Only files directly in the folder ending in .xml or .rtm, in any case, are removed; a
    // directory named OLD.XML, files in subfolders, and notes.xml.txt stay.
    W::ClearWorkFolder(folder);

    EXPECT_EQ(entries(folder), QStringList({"LOGO.BMP", "OLD.XML", "notes.xml.txt", "sub"}));
    EXPECT_TRUE(QFile::exists(folder + "OLD.XML/inner.XML"));
    EXPECT_TRUE(QFile::exists(folder + "sub/keep.RTM"));
}

TEST(WorkFolder, FindTemplateFile)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    // With no .rtm file the result is empty, and an XML header alone does not count.
    EXPECT_EQ(W::FindTemplateFile(folder), QString());
    touch(folder + "CABREL.XML");
    EXPECT_EQ(W::FindTemplateFile(folder), QString());
    touch(folder + "Rel01.rtm");
    // The match ignores case and returns the name as stored.
    EXPECT_EQ(W::FindTemplateFile(folder), QStringLiteral("Rel01.rtm"));
    touch(folder + "Other.RTM");
    touch(folder + "Third.Rtm");
    // The last one the folder lists, in the folder's own order.
    const QStringList listed =
        QDir(folder, QStringLiteral("*.rtm"), QDir::Unsorted, QDir::Files).entryList();
    ASSERT_EQ(listed.size(), 3);
    // With several templates the expectation uses the same unsorted listing, since no fixed name
    // is guaranteed.
    EXPECT_EQ(W::FindTemplateFile(folder), listed.last());
    // A folder that does not exist gives an empty string.
    EXPECT_EQ(W::FindTemplateFile(folder + "missing/"), QString());
}
