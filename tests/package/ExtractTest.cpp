// ExtractArchive against packages that the real `7z` command line and the plug-in write.

#include "package/ArchivePassword.h"
#include "PackageTestSupport.h"
#include "package/SevenZip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace PackageTest;

namespace {

// Each test starts with four source files under src/, one of them two folders deep and one of
// 70000 bytes, which are packed by the command line or by CompressFiles.
class PackageExtract : public PackageFixture
{
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        if (IsSkipped())
            return;
        writeFile(path(u"src/CABREL.XML"_s), "<header/>");
        writeFile(path(u"src/REL01PIPE.XML"_s), "<pipes/>");
        writeFile(path(u"src/Rel01.RTM"_s), QByteArray(70000, 'r'));
        writeFile(path(u"src/sub/deeper/DATA.XML"_s), "<data/>");
    }
    // The trailing separator lets tests append a relative file name directly.
    QString target() const { return path(u"VORN_LAYOUT/"_s); }
    QStringList expectedFiles() const
    {
        return {u"CABREL.XML"_s, u"REL01PIPE.XML"_s, u"Rel01.RTM"_s, u"sub/deeper/DATA.XML"_s};
    }
    // Packs everything below src/ with the command line and the given extra switches.
    void packWithCommandLine(const QString &archive, const QStringList &switches)
    {
        // Runs `7z a -t7z <switches> archive .` with src/ as the working folder, so stored paths
        // are relative to src/, such as sub/deeper/DATA.XML.
        const CommandResult result =
            sevenZip(QStringList{u"a"_s, u"-t7z"_s} + switches + QStringList{archive, u"."_s},
                     path(u"src"_s));
        // On failure the command line's output is printed with the assertion.
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    }
    void expectUnpackedSources()
    {
        // The target must hold exactly the source files, each with the same bytes.
        EXPECT_EQ(filesBelow(target()), expectedFiles());
        for (const QString &file : expectedFiles())
            EXPECT_EQ(readFile(target() + file), readFile(path(u"src/"_s) + file))
                << file.toStdString();
    }
};

// Packages the 7z command line makes, with sub-folders, come out whole.
TEST_F(PackageExtract, UnpacksPackagesOfTheCommandLine)
{
    // What varies per package: the switches passed to the command line, the target as handed to
    // ExtractArchive, and the password flag.
    struct Case
    {
        const char *what;
        QStringList switches;
        QString target;  // as handed over, under the test folder
        bool password;
    };
    const Case cases[] = {
        {"password", {u"-p"_s + kTestPassword}, u"VORN_LAYOUT/"_s, true},
        {"encrypted header", {u"-p"_s + kTestPassword, u"-mhe=on"_s}, u"VORN_LAYOUT/"_s, true},
        {"target without separator", {u"-p"_s + kTestPassword}, u"VORN_LAYOUT"_s, true},
        {"no password, flag off", {}, u"VORN_LAYOUT/"_s, false},
        {"no password, flag on", {}, u"VORN_LAYOUT/"_s, true},
    };
    // All cases unpack into the same folder, which is removed after each one so the next starts
    // from nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The archive takes its name from the case, so "encrypted header" becomes
        // encrypted_header.7z.
        const QString archive = path(QString::fromLatin1(c.what).replace(u' ', u'_') + u".7z"_s);
        packWithCommandLine(archive, c.switches);
        ASSERT_TRUE(ExtractArchive(archive, path(c.target), c.password));
        expectUnpackedSources();
        ASSERT_TRUE(QDir(target()).removeRecursively());
    }
}

TEST_F(PackageExtract, RoundTripsOurOwnPackageWithTheDefaultPassword)
{
    // Clearing the variable makes CompressFiles and archivePassword fall back to the default
    // password.
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", std::nullopt);
    const QStringList files{path(u"src/Rel01.RTM"_s), path(u"src/CABREL.XML"_s)};
    ASSERT_TRUE(CompressFiles(files, path(u"VORNLayout.7z"_s), true));
    // The command line reads the password on its input, so it never shows on a command line.
    EXPECT_EQ(
        sevenZip({u"t"_s, path(u"VORNLayout.7z"_s)}, QString(), archivePassword().toUtf8() + '\n')
            .exitCode,
        0);
    ASSERT_TRUE(ExtractArchive(path(u"VORNLayout.7z"_s), target(), true));
    EXPECT_EQ(filesBelow(target()), (QStringList{u"CABREL.XML"_s, u"Rel01.RTM"_s}));
    EXPECT_EQ(readFile(target() + u"Rel01.RTM"_s), readFile(files[0]));
}

TEST_F(PackageExtract, UnpackedFilesCarryTheTimeOfUnpacking)
{
    // A file last written in 2020 comes out dated now, not at its stored time.
    const QDateTime written(QDate(2020, 3, 14), QTime(15, 9, 26), Qt::UTC);
    {
        QFile file(path(u"src/Rel01.RTM"_s));
        // The file is opened without truncating it, because setFileTime works on an open file.
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(CompressFiles({path(u"src/Rel01.RTM"_s)}, path(u"ours.7z"_s), true));
    // The file must be dated no earlier than two seconds before unpacking began, far from its
    // stored 2020 time.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(ExtractArchive(path(u"ours.7z"_s), target(), true));
    EXPECT_GE(QFileInfo(target() + u"Rel01.RTM"_s).lastModified().toUTC(), before);
}

TEST_F(PackageExtract, ReplacesExistingFilesAndKeepsOthers)
{
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    // The older content is longer than the new one, so leftover bytes would show if the file were
    // overwritten in place rather than replaced.
    writeFile(target() + u"CABREL.XML"_s, "an older header that is longer");
    writeFile(target() + u"OTHER.XML"_s, "stays");
    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), target(), true));
    EXPECT_EQ(readFile(target() + u"CABREL.XML"_s), QByteArray("<header/>"));
    EXPECT_EQ(readFile(target() + u"OTHER.XML"_s), QByteArray("stays"));
}

TEST_F(PackageExtract, AFolderEntryCreatesNoFolderOfItsOwn)
{
    // The empty folder is stored as a folder entry, yet it must not show up in the target.
    QDir().mkpath(path(u"src/empty"_s));
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), target(), true));
    EXPECT_FALSE(QFileInfo::exists(target() + u"empty"_s));
    expectUnpackedSources();
}

TEST_F(PackageExtract, AFileThatIsNotA7zArchiveGivesFalse)
{
    // A zip signature repeated 100 times is not a 7z archive: the failure is NotAnArchive, and the
    // target is never created.
    writeFile(path(u"p.7z"_s), QByteArray("PK\x03\x04 not a 7z archive at all").repeated(100));
    ExtractReport report;
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), target(), true, &report));
    EXPECT_EQ(report.failure, ExtractReport::NotAnArchive);
    EXPECT_FALSE(QFileInfo::exists(target()));
    // A missing package gives CannotRead, again without creating the target.
    EXPECT_FALSE(ExtractArchive(path(u"missing.7z"_s), target(), true, &report));
    EXPECT_EQ(report.failure, ExtractReport::CannotRead);
    EXPECT_FALSE(QFileInfo::exists(target()));
}

TEST_F(PackageExtract, AWrongPasswordLeavesNoFileAndGivesFalse)
{
    // The package is encrypted with a password other than the one ExtractArchive uses.
    packWithCommandLine(path(u"p.7z"_s), {u"-pwrongpassword"_s});
    ExtractReport report;
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), target(), true, &report));
    EXPECT_EQ(report.failure, ExtractReport::WrongPassword);
    EXPECT_TRUE(filesBelow(path(u"VORN_LAYOUT"_s)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target())) << "folders created for the failed entries stay";
}

TEST_F(PackageExtract, AWrongPasswordOnAnEncryptedHeaderGivesFalse)
{
    // With the header encrypted too, the wrong password already fails while the entry list is
    // read, and the failure is still WrongPassword.
    packWithCommandLine(path(u"p.7z"_s), {u"-pwrongpassword"_s, u"-mhe=on"_s});
    ExtractReport report;
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), target(), true, &report));
    EXPECT_EQ(report.failure, ExtractReport::WrongPassword);
    EXPECT_FALSE(QFileInfo::exists(target()));
}

TEST_F(PackageExtract, WithoutThePasswordFlagAnEncryptedPackageGivesFalse)
{
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    // An encrypted package with the flag off fails and writes no file.
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), target(), false));
    EXPECT_TRUE(filesBelow(path(u"VORN_LAYOUT"_s)).isEmpty());
}

TEST_F(PackageExtract, ADamagedEntryIsNotLeftBehind)
{
    const QString good = path(u"p.7z"_s);
    // -ms=off stores each file in its own stream, so the flipped byte damages one entry while the
    // others still decode.
    packWithCommandLine(good, {u"-p"_s + kTestPassword, u"-ms=off"_s});
    QByteArray bytes = readFile(good);
    // Flip a byte in the packed data (after the 32-byte start header) of the first stream.
    bytes[40] = char(bytes[40] ^ 0x55);
    writeFile(path(u"damaged.7z"_s), bytes);
    ExtractReport report;
    EXPECT_FALSE(ExtractArchive(path(u"damaged.7z"_s), target(), true, &report));
    // Other encrypted entries came out whole: the password is right, the package is damaged.
    EXPECT_EQ(report.failure, ExtractReport::Damaged);
    // Cut short, the package loses its header.
    writeFile(path(u"short.7z"_s), readFile(good).left(readFile(good).size() - 40));
    EXPECT_FALSE(ExtractArchive(path(u"short.7z"_s), path(u"short"_s), true, &report));
    EXPECT_EQ(report.failure, ExtractReport::Damaged);
    // Whatever files remain must match their sources, and no temporary ".vorn-" file may be left.
    for (const QString &file : filesBelow(path(u"VORN_LAYOUT"_s))) {
        EXPECT_FALSE(file.contains(u".vorn-"_s)) << "temporary file left: " << file.toStdString();
        EXPECT_EQ(readFile(target() + file), readFile(path(u"src/"_s) + file))
            << "wrong content kept in " << file.toStdString();
    }
}

TEST_F(PackageExtract, NamesOutsideTheBasicPlaneFromTheCommandLine)
{
    const QString name = u"\U0001F600 Rel\u00e9.RTM"_s;
    writeFile(path(u"src/"_s) + name, "smile");
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), target(), true));
    // A name packed by the command line, with a character outside the basic plane, comes out under
    // the same name.
    EXPECT_EQ(readFile(target() + name), QByteArray("smile"));
}

TEST_F(PackageExtract, NamesAndPasswordsOutsideTheBasicPlaneRoundTrip)
{
    // Two characters outside the basic plane in the password; the environment setting makes it the
    // package password in this scope.
    const QString password = u"\U0001F511key\U00010348"_s;
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", password);
    const QString name = u"\U0001F4C4\U00020BB7.XML"_s;
    writeFile(path(u"in/"_s) + name, "paged");
    ASSERT_TRUE(CompressFiles({path(u"in/"_s) + name}, path(u"o.7z"_s), true));
    ASSERT_TRUE(ExtractArchive(path(u"o.7z"_s), target(), true));
    EXPECT_EQ(filesBelow(target()), QStringList{name});
    EXPECT_EQ(readFile(target() + name), QByteArray("paged"));

    // And a package of the command line with that password.
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + password});
    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), path(u"cli"_s), true));
}

TEST_F(PackageExtract, AStoredLinkIsWrittenAsAPlainFile)
{
    writeFile(path(u"secret"_s), "outside");
    ASSERT_TRUE(QFile::link(path(u"secret"_s), path(u"src/LINK.XML"_s)));
    // -snl makes the command line store the symbolic link as a link instead of the file it points
    // to.
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword, u"-snl"_s});
    // Make sure the command line really stored a link.
    bool stored = false;
    for (const auto &entry : listEntries(path(u"p.7z"_s)))
        stored |= entry.value(u"Path"_s) == u"LINK.XML"_s &&
                  entry.value(u"Attributes"_s).contains(u" l"_s);
    ASSERT_TRUE(stored);

    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), target(), true));
    const QFileInfo link(target() + u"LINK.XML"_s);
    EXPECT_FALSE(link.isSymLink());
    EXPECT_TRUE(link.isFile());
    // The file holds the link's stored target path as text, not the content of the file it pointed
    // to.
    EXPECT_EQ(readFile(link.filePath()), path(u"secret"_s).toUtf8());
}

TEST_F(PackageExtract, AnExistingLinkAtTheOutputPathIsReplacedNotFollowed)
{
    writeFile(path(u"secret"_s), "outside");
    QDir().mkpath(target());
    // The target already holds a link named like an entry, pointing at a file outside the target.
    ASSERT_TRUE(QFile::link(path(u"secret"_s), target() + u"CABREL.XML"_s));
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    ASSERT_TRUE(ExtractArchive(path(u"p.7z"_s), target(), true));
    // The file the link pointed to keeps its content, and the link is replaced by a regular file
    // with the entry's data.
    EXPECT_EQ(readFile(path(u"secret"_s)), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo(target() + u"CABREL.XML"_s).isSymLink());
    EXPECT_EQ(readFile(target() + u"CABREL.XML"_s), QByteArray("<header/>"));
}

TEST_F(PackageExtract, ALinkedFolderInTheTargetIsNotEntered)
{
    QDir().mkpath(path(u"elsewhere"_s));
    QDir().mkpath(target());
    // sub in the target is a link to a folder outside it, and the package has entries below sub/.
    ASSERT_TRUE(QFile::link(path(u"elsewhere"_s), target() + u"sub"_s));
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), target(), true));
    EXPECT_TRUE(filesBelow(path(u"elsewhere"_s)).isEmpty());
    // The whole package is refused: nothing lands in the linked folder or in the target itself.
    EXPECT_TRUE(filesBelow(target()).isEmpty()) << "nothing is written when the package is refused";
}

// Absolute paths and ".." as the command line stores them with -spf.
TEST_F(PackageExtract, CommandLinePackagesWithUnsafePathsWriteNothing)
{
    writeFile(path(u"up/evil.txt"_s), "evil");
    // -spf stores the full absolute paths of both files.
    const CommandResult absolute = sevenZip(
        {u"a"_s, u"-spf"_s, path(u"abs.7z"_s), path(u"src/CABREL.XML"_s), path(u"up/evil.txt"_s)});
    ASSERT_EQ(absolute.exitCode, 0) << absolute.output.toStdString();
    // Run from src/, -spf keeps the "../up/evil.txt" path as given, so the entry climbs out of the
    // folder it was packed from.
    const CommandResult climbing =
        sevenZip({u"a"_s, u"-spf"_s, path(u"dots.7z"_s), u"CABREL.XML"_s, u"../up/evil.txt"_s},
                 path(u"src"_s));
    ASSERT_EQ(climbing.exitCode, 0) << climbing.output.toStdString();

    // Neither package is encrypted, so the flag is off; both are refused and the target never
    // appears.
    EXPECT_FALSE(ExtractArchive(path(u"abs.7z"_s), target(), false));
    EXPECT_FALSE(ExtractArchive(path(u"dots.7z"_s), target(), false));
    EXPECT_FALSE(QFileInfo::exists(target()));
    // The file that the climbing entry names outside the target keeps its content.
    EXPECT_EQ(readFile(path(u"up/evil.txt"_s)), QByteArray("evil"));
}

// A stored name that must be refused, with the name used in the test title.
struct UnsafeCase
{
    const char *name;
    const char16_t *stored;
};

void PrintTo(const UnsafeCase &c, std::ostream *out)
{
    *out << QString::fromUtf16(c.stored).toStdString();
}

// The fixture's folder combined with a parameter, so each unsafe name runs as its own test.
class PackageUnsafeEntries : public PackageFixture, public ::testing::WithParamInterface<UnsafeCase>
{
};

// A safe entry first, then the unsafe one: the package is refused before anything is written.
TEST_P(PackageUnsafeEntries, IsRefusedWithNothingWritten)
{
    const QString archive = path(u"unsafe.7z"_s);
    // writeRawPackage stores the names exactly as given, so the test can place a safe entry before
    // the unsafe one.
    ASSERT_TRUE(writeRawPackage(archive, {{u"CABREL.XML"_s, "<header/>"},
                                          {QString::fromUtf16(GetParam().stored), "escaped"}}));
    // A deep target whose folders do not exist yet, so any folder created while unpacking would
    // show.
    const QString target = path(u"deep/a/b/VORN_LAYOUT/"_s);
    ExtractReport report;
    EXPECT_FALSE(ExtractArchive(archive, target, false, &report));
    EXPECT_EQ(report.failure, ExtractReport::UnsafeEntry);
    // As the plug-in names it: Windows' 7z.dll in its own separators.
    EXPECT_EQ(QDir::fromNativeSeparators(report.detail),
              QDir::fromNativeSeparators(QString::fromUtf16(GetParam().stored)));
    // Only the archive is in the test folder afterwards: no file and no folder were created.
    EXPECT_EQ(filesBelow(m_dir.path()), QStringList{u"unsafe.7z"_s});
    EXPECT_FALSE(QFileInfo::exists(path(u"deep"_s)));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PackageUnsafeEntries,
    ::testing::Values(UnsafeCase{"Parent", u"../x.XML"}, UnsafeCase{"Climbing", u"sub/../../x.XML"},
                      UnsafeCase{"Deep", u"../../../../x.XML"},
                      UnsafeCase{"Absolute", u"/tmp/vorn-escaped.XML"},
                      UnsafeCase{"Backslashes", u"..\\..\\x.XML"}, UnsafeCase{"Drive", u"C:x.XML"},
                      UnsafeCase{"DriveRoot", u"C:\\x.XML"},
                      UnsafeCase{"Unc", u"\\\\server\\share\\x.XML"}, UnsafeCase{"EmptyName", u""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PackageExtract, RawPackagesWithSafePathsUnpack)
{
    const QString archive = path(u"safe.7z"_s);
    // The entry flagged true is the folder dir; "./a/./b.XML" is normalised to a/b.XML on disk.
    ASSERT_TRUE(writeRawPackage(
        archive, {{u"./a/./b.XML"_s, "b"}, {u"dir"_s, {}, true}, {u"dir/c.XML"_s, "c"}}));
    ASSERT_TRUE(ExtractArchive(archive, target(), false));
    EXPECT_EQ(filesBelow(target()), (QStringList{u"a/b.XML"_s, u"dir/c.XML"_s}));
}

TEST_F(PackageExtract, AnEmptyTargetFolderGivesFalse)
{
    packWithCommandLine(path(u"p.7z"_s), {u"-p"_s + kTestPassword});
    // An empty target is rejected even for a valid package.
    EXPECT_FALSE(ExtractArchive(path(u"p.7z"_s), QString(), true));
}

// Enough data that the codec's worker threads run the streams and callbacks.
TEST_F(PackageExtract, ALargeLayoutRoundTrips)
{
    QStringList files;
    // Twelve files of 40000 rows each.
    for (int i = 0; i < 12; ++i) {
        QByteArray data;
        for (int row = 0; row < 40000; ++row)
            data += "<ROW N=\"" + QByteArray::number(row * (i + 3)) + "\"/>\n";
        const QString file = path(u"big/DATA%1.XML"_s.arg(i));
        writeFile(file, data);
        files << file;
    }
    ASSERT_TRUE(CompressFiles(files, path(u"big.7z"_s), true));
    std::uint64_t lastDone = 0, lastTotal = 0;
    ExtractReport report;
    // The callback keeps the largest done value seen and the last total, and returns true so
    // unpacking goes on.
    ASSERT_TRUE(ExtractArchive(path(u"big.7z"_s), target(), true, &report,
                               [&](std::uint64_t done, std::uint64_t total) {
                                   lastDone = std::max(lastDone, done);
                                   lastTotal = total;
                                   return true;
                               }));
    for (const QString &file : files)
        EXPECT_EQ(readFile(target() + QFileInfo(file).fileName()), readFile(file));
    EXPECT_GT(lastTotal, 0u);
    // Progress must reach the total, which must be greater than zero.
    EXPECT_EQ(lastDone, lastTotal) << "progress reaches the total";

    // Stopped by the progress callback: cancelled, and nothing is left.
    ASSERT_FALSE(ExtractArchive(path(u"big.7z"_s), path(u"stopped/"_s), true, &report,
                                [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_EQ(report.failure, ExtractReport::Cancelled);
    EXPECT_TRUE(filesBelow(path(u"stopped"_s)).isEmpty());
}

} // namespace
