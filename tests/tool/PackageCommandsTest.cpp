/*
 * Checks the pack and unpack commands on a two-file source folder: a round trip, the archive
 * password shared with the 7z command line, and the error for each wrong input. The tests that
 * call the 7z program skip when it is not installed. A failed pack must leave no package behind,
 * and a failed unpack must neither show the password nor leave extracted files.
 */
#include "ToolTestSupport.h"

#include "package/ArchivePassword.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltest;

namespace {

class ToolPackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + '/';
        QDir().mkpath(root + "src");
        writeFile(root + "src/CABREL.XML", "<header/>\n");
        // The template is a four-byte header and 3000 filler bytes; the tests only compare bytes,
        // so the content is never parsed.
        writeFile(root + "src/Rel01.RTM", QByteArray("TPF0") + QByteArray(3000, 'x'));
    }

    QStringList sources() const { return {root + "src/Rel01.RTM", root + "src/CABREL.XML"}; }

    // Compares each unpacked file with its source byte for byte; a missing file reads as empty and
    // fails the comparison.
    void expectUnpacked(const QString &folder)
    {
        EXPECT_EQ(readFile(folder + "/Rel01.RTM"), readFile(root + "src/Rel01.RTM"));
        EXPECT_EQ(readFile(folder + "/CABREL.XML"), readFile(root + "src/CABREL.XML"));
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(ToolPackage, PackThenUnpackGivesTheFilesBack)
{
    const ToolRun packed = runTool(QStringList{"pack", root + "VORNLayout.7z"} + sources());
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    // A successful pack prints nothing on either stream.
    EXPECT_TRUE(packed.out.isEmpty() && packed.err.isEmpty()) << packed.out << packed.err;

    // Neither the target folder nor its parent exists yet, so unpack must create both.
    const ToolRun unpacked = runTool({"unpack", root + "VORNLayout.7z", root + "new/deeper"});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    expectUnpacked(root + "new/deeper");
}

TEST_F(ToolPackage, PackagesAreEncryptedWithTheArchivePassword)
{
    if (!haveSevenZipCli())
        GTEST_SKIP() << "the 7z command line is not installed";
    // The tool writes what the 7z command line reads with the password, and
    // nothing without it.
    ASSERT_EQ(runTool(QStringList{"pack", root + "out.7z"} + sources()).exitCode, 0);
    // Extraction with a wrong password must fail, so the package cannot be read without the
    // password.
    EXPECT_NE(sevenZip({"x", "-y", "-pnot-the-password", "-o" + root + "wrong", root + "out.7z"}),
              0);
    ASSERT_EQ(sevenZip({"x", "-y", "-p" + archivePassword(), "-o" + root + "cli", root + "out.7z"}),
              0);
    expectUnpacked(root + "cli");
    // Exactly the two packed files come out, nothing more.
    EXPECT_EQ(QDir(root + "cli").entryList(QDir::Files).size(), 2);

    // And it reads what the command line packs with the password.
    ASSERT_EQ(sevenZip(QStringList{"a", "-p" + archivePassword(), root + "in.7z"} + sources()), 0);
    const ToolRun run = runTool({"unpack", root + "in.7z", root + "tool"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectUnpacked(root + "tool");
}

TEST_F(ToolPackage, UnpackErrors)
{
    // a-file is a plain file so it can stand where a folder is wanted.
    writeFile(root + "not-a-package.7z", "plain text, not an archive");
    writeFile(root + "a-file", "x");
    struct Case
    {
        QStringList args;
        QString needle;
    };
    // Cases: a missing package, a file that is not an archive, a folder given as the package, and
    // a file given as the target folder.
    const QList<Case> cases = {
        {{"unpack", root + "missing.7z", root + "out"},
         "package not found: " + root + "missing.7z"},
        {{"unpack", root + "not-a-package.7z", root + "out"}, "cannot unpack"},
        {{"unpack", root + "src", root + "out"}, "not a file"},
        {{"unpack", root + "not-a-package.7z", root + "a-file"}, "not a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectError(runTool(c.args), c.needle);
    }
}

TEST_F(ToolPackage, WrongPasswordFailsWithoutShowingThePassword)
{
    if (!haveSevenZipCli())
        GTEST_SKIP() << "the 7z command line is not installed";
    ASSERT_EQ(sevenZip(QStringList{"a", "-pnot-the-password", root + "other.7z"} + sources()), 0);
    const ToolRun run = runTool({"unpack", root + "other.7z", root + "out"});
    expectError(run, "cannot unpack " + root + "other.7z");
    // The error line must not contain the archive password the tool tried.
    EXPECT_FALSE(run.errText().contains(archivePassword()));
    // A failed unpack leaves no extracted template behind.
    EXPECT_FALSE(QFileInfo::exists(root + "out/Rel01.RTM"));
}

TEST_F(ToolPackage, PackErrors)
{
    writeFile(root + "cabrel.xml", "another header"); // the same entry name on Windows
    struct Case
    {
        QStringList args;
        QString needle;
    };
    // Cases: a missing input, a folder as input, two inputs whose names differ only in case, and a
    // package in a folder that does not exist.
    const QList<Case> cases = {
        {{"pack", root + "p.7z", root + "src/Rel01.RTM", root + "src/none.XML"},
         "file not found: " + root + "src/none.XML"},
        {{"pack", root + "p.7z", root + "src"}, "not a file"},
        {{"pack", root + "p.7z", root + "src/CABREL.XML", root + "cabrel.xml"}, "two files named"},
        {{"pack", root + "no/such/folder/p.7z", root + "src/Rel01.RTM"}, "folder not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectError(runTool(c.args), c.needle);
        // Each failure, whichever input was wrong, must leave no package file.
        EXPECT_FALSE(QFileInfo::exists(root + "p.7z"));
    }
}

} // namespace
