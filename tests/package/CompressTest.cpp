// CompressFiles against the real plug-in, checked with the real `7z` command line.

#include "PackageTestSupport.h"
#include "package/SevenZip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace PackageTest;

namespace {

class PackageCompress : public PackageFixture
{
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        if (IsSkipped())
            return;
        // The template is 20000 bytes, "TPF0" written 5000 times, so it is large enough to be
        // compressed rather than stored as is.
        writeFile(template_(), QByteArray("TPF0").repeated(5000));
        writeFile(header(), "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>");
    }
    // All three paths sit under the fixture's folder; out/ is not made here, so each test that
    // saves the package calls makeOutputFolder first.
    QString template_() const { return path(u"work/Rel01.RTM"_s); }
    QString header() const { return path(u"work/CABREL.XML"_s); }
    QString package() const { return path(u"out/VORNLayout.7z"_s); }
    void makeOutputFolder() { QDir().mkpath(path(u"out"_s)); }

    // Collects the Path value of each entry in the order listEntries gives them, so a test can
    // compare against an exact QStringList.
    QStringList names(const QString &archive)
    {
        QStringList result;
        for (const auto &entry : listEntries(archive))
            result << entry.value(u"Path"_s);
        return result;
    }
    // Runs `7z t` on the archive and returns its exit code, 0 when every entry checks out. A null
    // passwordArgument leaves the switch out entirely, while an empty but non-null string would
    // still be passed as an argument.
    int testWith(const QString &archive, const QString &passwordArgument)
    {
        QStringList arguments{u"t"_s};
        if (!passwordArgument.isNull())
            arguments << passwordArgument;
        return sevenZip(arguments << archive).exitCode;
    }
};

// The files are stored by base name only, so no work/ folder appears, and every entry must be
// flagged encrypted with a method line naming 7zAES.
TEST_F(PackageCompress, WritesTheTwoFilesAsEncryptedTopLevelEntries)
{
    makeOutputFolder();
    ASSERT_TRUE(CompressFiles({template_(), header()}, package(), true));

    const auto entries = listEntries(package());
    ASSERT_EQ(entries.size(), 2u);
    QStringList listed;
    for (const auto &entry : entries) {
        listed << entry.value(u"Path"_s);
        EXPECT_EQ(entry.value(u"Encrypted"_s), u"+"_s);
        EXPECT_TRUE(entry.value(u"Method"_s).contains(u"7zAES"_s));
    }
    // The 7z handler orders the entries inside its solid block itself: the same order as
    // the command line gives the same two files.
    ASSERT_EQ(sevenZip({u"a"_s, u"-p"_s + kTestPassword, path(u"cli.7z"_s), template_(), header()})
                  .exitCode,
              0);
    // The command line's listing order is the reference: both archives must list the names in the
    // same order.
    QStringList theirs;
    for (const auto &entry : listEntries(path(u"cli.7z"_s)))
        theirs << entry.value(u"Path"_s);
    EXPECT_EQ(listed, theirs);
    // A set comparison also pins the exact names, independent of order, so a folder prefix or a
    // missing entry still fails.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()),
              (QSet<QString>{u"CABREL.XML"_s, u"Rel01.RTM"_s}));
}

TEST_F(PackageCompress, RecordsSizeAttributesAndLastWriteTimeAsTheCommandLineDoes)
{
    makeOutputFolder();
    // A known mode of rw-r----- gives the attribute string a fixed value to check below, besides
    // matching the command line.
    QFile::setPermissions(header(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(CompressFiles({header()}, package(), true));
    ASSERT_EQ(sevenZip({u"a"_s, u"-p"_s + kTestPassword, path(u"cli.7z"_s), header()}).exitCode, 0);

    const auto ours = listEntries(package());
    const auto theirs = listEntries(path(u"cli.7z"_s));
    ASSERT_EQ(ours.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    // These six columns must match the command line's entry exactly; the key is streamed into the
    // failure message so a mismatch names its column.
    for (const char *key : {"Path", "Size", "Attributes", "Modified", "CRC", "Encrypted"}) {
        EXPECT_EQ(ours[0].value(QLatin1String(key)), theirs[0].value(QLatin1String(key))) << key;
    }
#ifdef Q_OS_WIN
    // Windows has no owner, group and other modes: the archive bit alone.
    EXPECT_EQ(ours[0].value(u"Attributes"_s), u"A"_s);
#else
    EXPECT_EQ(ours[0].value(u"Attributes"_s), u"A -rw-r-----"_s);
#endif
    // The recorded size is the uncompressed size of the file on disk.
    EXPECT_EQ(ours[0].value(u"Size"_s), QString::number(QFileInfo(header()).size()));
}

// Level 9 with every other property at the library's default is what `7z a -mx=9 -p` writes:
// the same method line and the same packed size.
TEST_F(PackageCompress, UsesLevelNineAndTheLibraryDefaultsLikeTheCommandLine)
{
    makeOutputFolder();
    QByteArray text;
    // 20000 rows of repetitive XML, where row 3 reads <ROW ID="3" NAME="item 21"/> because 3 * 7 %
    // 1013 is 21, give enough compressible data that any difference in level or method shows in
    // the packed size.
    for (int row = 0; row < 20000; ++row)
        text += "<ROW ID=\"" + QByteArray::number(row) + "\" NAME=\"item " +
                QByteArray::number(row * 7 % 1013) + "\"/>\n";
    writeFile(path(u"work/DATA.XML"_s), text);
    const QStringList files{template_(), header(), path(u"work/DATA.XML"_s)};
    ASSERT_TRUE(CompressFiles(files, package(), true));
    // The same three files in the same order, with -mx=9 and the test password.
    ASSERT_EQ(sevenZip(QStringList{u"a"_s, u"-mx=9"_s, u"-p"_s + kTestPassword, path(u"cli.7z"_s)} +
                       files)
                  .exitCode,
              0);
    const auto ours = listEntries(package());
    const auto theirs = listEntries(path(u"cli.7z"_s));
    ASSERT_EQ(ours.size(), theirs.size());
    // Entries are compared by index, which relies on both archives listing them in the same order.
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].value(u"Path"_s), theirs[i].value(u"Path"_s));
        EXPECT_EQ(ours[i].value(u"Method"_s), theirs[i].value(u"Method"_s));
        EXPECT_EQ(ours[i].value(u"Packed Size"_s), theirs[i].value(u"Packed Size"_s));
    }
}

TEST_F(PackageCompress, TestsOkWithThePasswordAndFailsWithoutOrWithAWrongOne)
{
    makeOutputFolder();
    ASSERT_TRUE(CompressFiles({template_(), header()}, package(), true));
    EXPECT_EQ(testWith(package(), u"-p"_s + kTestPassword), 0);
    // A wrong password must fail the test run, so the content really depends on the password.
    EXPECT_NE(testWith(package(), u"-pwrongpassword"_s), 0);
    // No password at all: the command line asks on its input, which is empty.
    EXPECT_NE(testWith(package(), QString()), 0);
}

TEST_F(PackageCompress, WithoutThePasswordFlagTheContentIsNotEncrypted)
{
    makeOutputFolder();
    // With the flag off, CompressFiles writes plain entries.
    ASSERT_TRUE(CompressFiles({template_(), header()}, package(), false));
    const auto entries = listEntries(package());
    ASSERT_EQ(entries.size(), 2u);
    for (const auto &entry : entries)
        EXPECT_EQ(entry.value(u"Encrypted"_s), u"-"_s);
    // No password is given and none is needed, so the test run passes.
    EXPECT_EQ(testWith(package(), QString()), 0);
}

TEST_F(PackageCompress, MissingItemsAndFoldersAreSkipped)
{
    makeOutputFolder();
    QDir().mkpath(path(u"work/AFOLDER"_s));
    // A missing file, a folder, and a file under a missing folder are all passed over without
    // failing the save. The last one shares its base name with the header but does not exist, so
    // exactly one CABREL.XML is expected.
    ASSERT_TRUE(CompressFiles({path(u"work/Missing.RTM"_s), path(u"work/AFOLDER"_s), header(),
                               path(u"nowhere/x/CABREL.XML"_s)},
                              package(), true));
    EXPECT_EQ(names(package()), QStringList{u"CABREL.XML"_s});
}

TEST_F(PackageCompress, AnEmptyListWritesAnEmptyPackage)
{
    makeOutputFolder();
    // An empty list still succeeds and produces an archive that `7z t` accepts, with no entries.
    ASSERT_TRUE(CompressFiles({}, package(), true));
    EXPECT_EQ(sevenZip({u"t"_s, package()}).exitCode, 0);
    EXPECT_TRUE(names(package()).isEmpty());
}

TEST_F(PackageCompress, SavingOverAnExistingPackageReplacesIt)
{
    makeOutputFolder();
    // The destination holds something that is not an archive at all; the save must replace it
    // whole.
    writeFile(package(), "an older package");
    ASSERT_TRUE(CompressFiles({header()}, package(), true));
    EXPECT_EQ(names(package()), QStringList{u"CABREL.XML"_s});
    // Only the package is left in out/, with no temporary or backup file beside it.
    EXPECT_EQ(filesBelow(path(u"out"_s)), QStringList{u"VORNLayout.7z"_s});
}

TEST_F(PackageCompress, AMissingDestinationFolderGivesFalse)
{
    CompressReport report;
    // out/ is not created here, and the destination's own folder chain does not exist, so the
    // report must say CannotCreate.
    EXPECT_FALSE(CompressFiles({header()}, path(u"no/such/folder/VORNLayout.7z"_s), true, &report));
    EXPECT_EQ(report.failure, CompressReport::CannotCreate);
}

#ifdef Q_OS_LINUX
TEST_F(PackageCompress, AFileThatCannotBeOpenedGivesFalse)
{
    makeOutputFolder();
    // Empty permissions make the template unreadable; the guard below is held while CompressFiles
    // runs.
    QFile::setPermissions(template_(), QFileDevice::Permissions());
    const WithoutPermissionOverride asAnyUser;
    CompressReport report;
    EXPECT_FALSE(CompressFiles({template_(), header()}, package(), true, &report));
    EXPECT_EQ(report.failure, CompressReport::CannotRead);
    // A failed read leaves nothing in out/: neither a package nor a partial file.
    EXPECT_TRUE(filesBelow(path(u"out"_s)).isEmpty());
}

// The package grows past the process's file-size limit while the codec writes it: the save
// fails, and the package that was there stays as it was, with no temporary file left.
TEST_F(PackageCompress, AFailedSaveKeepsTheOldPackage)
{
    makeOutputFolder();
    ASSERT_TRUE(CompressFiles({header()}, package(), true));
    const QByteArray before = readFile(package());
    // 400000 random bytes barely compress, so the package must grow past the 100000-byte limit
    // while it is written.
    QByteArray noise(400000, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(QRandomGenerator::global()->generate());
    writeFile(path(u"work/PICTURE.BMP"_s), noise);

    bool saved = true;
    CompressReport report;
    {
        // The limit lives only inside these braces, so it is lifted again before the package is
        // read back and before the next save.
        const FileSizeLimit limit(100000);
        saved = CompressFiles({header(), path(u"work/PICTURE.BMP"_s)}, package(), true, &report);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(report.failure, CompressReport::CannotWrite);
    // The old package is unchanged byte for byte.
    EXPECT_EQ(readFile(package()), before);

    // Stopped through the progress callback: cancelled, the old package stays.
    EXPECT_FALSE(CompressFiles({header(), path(u"work/PICTURE.BMP"_s)}, package(), true, &report,
                               [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_EQ(report.failure, CompressReport::Cancelled);
    EXPECT_EQ(readFile(package()), before);
    // Neither failed save left a temporary file beside the package.
    EXPECT_EQ(filesBelow(path(u"out"_s)), QStringList{u"VORNLayout.7z"_s});
}
#endif

TEST_F(PackageCompress, NamesOutsideTheBasicPlaneSurviveTheCommandLine)
{
    makeOutputFolder();
    // The name holds one character outside the basic plane, a surrogate pair in QString, plus an
    // accented letter.
    const QString name = u"Rel\U0001F600\u00e9.RTM"_s;
    writeFile(path(u"work/"_s + name), "content");
    ASSERT_TRUE(CompressFiles({path(u"work/"_s + name)}, package(), true));
    EXPECT_EQ(names(package()), QStringList{name});

    // Extracting with the command line into cli/ shows that the stored name decodes to the same
    // file name there.
    ASSERT_EQ(
        sevenZip({u"x"_s, u"-p"_s + kTestPassword, u"-o"_s + path(u"cli"_s), package()}).exitCode,
        0);
    EXPECT_EQ(readFile(path(u"cli/"_s + name)), QByteArray("content"));
}

TEST_F(PackageCompress, APasswordOutsideTheBasicPlaneMatchesTheCommandLine)
{
    makeOutputFolder();
    const QString password = u"p\U0001F511\u00e7w"_s;
    // The environment value becomes the package password for this scope, as the test run with that
    // password shows.
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", password);
    ASSERT_TRUE(CompressFiles({header()}, package(), true));
    EXPECT_EQ(testWith(package(), u"-p"_s + password), 0);
    // The same password without its character outside the basic plane must fail, so that character
    // takes part in the key rather than being dropped.
    EXPECT_NE(testWith(package(), u"-pp\u00e7w"_s), 0);
}

} // namespace
