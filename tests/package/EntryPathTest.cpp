// Which stored entry paths ExtractArchive accepts, and where they land below the target folder.

#include "package/PackageFiles.h"

#include <gtest/gtest.h>

namespace {

// One table row: a name used in the test title, the stored path, and the normalised path expected
// back.
struct PathCase
{
    const char *name;
    const char16_t *stored;
    const char16_t *expected; // nullptr: refused
};

// Lets gtest show the stored path, converted from UTF-16, in failure messages and parameter
// listings.
void PrintTo(const PathCase &c, std::ostream *out)
{
    *out << '"' << QString::fromUtf16(c.stored).toStdString() << '"';
}

class PackageSafeEntryPath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PackageSafeEntryPath, AcceptsOnlyPathsBelowTheTarget)
{
    const PathCase &c = GetParam();
    // An empty optional means the entry is refused; otherwise the path is normalised relative to
    // the target.
    const std::optional<QString> result = SevenZip::safeEntryPath(QString::fromUtf16(c.stored));
    if (!c.expected) {
        EXPECT_FALSE(result.has_value());
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, QString::fromUtf16(c.expected));
    }
}

// Accepted paths lose "." segments, doubled slashes and a trailing slash, while names that only
// begin with or contain dots stay as they are; empty and "." both come back as an empty path. Any
// ".." segment is refused, even in "a/b/.." where it stays inside. Roots made of one or two
// slashes or a backslash are refused too, as are drive prefixes with or without a separator.
const PathCase kPathCases[] = {
    {"BareName", u"CABREL.XML", u"CABREL.XML"},
    {"SubFolders", u"sub/folder/file.xml", u"sub/folder/file.xml"},
    {"DotsAndDoubleSlashes", u"./a//b/./c", u"a/b/c"},
    {"TrailingSlash", u"dir/", u"dir"},
    {"NameStartingWithDots", u"..name", u"..name"},
    {"DotsInsideNames", u"a..b/c...", u"a..b/c..."},
    {"OutsideTheBasicPlane", u"\U0001F600.xml", u"\U0001F600.xml"},
    {"Empty", u"", u""},
    {"Dot", u".", u""},
    {"Absolute", u"/etc/passwd", nullptr},
    {"DoubleSlashRoot", u"//server/share/x", nullptr},
    {"BackslashRoot", u"\\windows\\x", nullptr},
    {"Parent", u"..", nullptr},
    {"ParentFirst", u"../x", nullptr},
    {"ClimbingOut", u"a/../../x", nullptr},
    {"ParentLast", u"a/b/..", nullptr},
    {"BackslashParents", u"a\\..\\..\\x", nullptr},
    {"DriveRelative", u"C:x", nullptr},
    {"DriveBackslash", u"c:\\x", nullptr},
    {"DriveSlash", u"C:/x", nullptr},
};

// Each instance is named after its case, so a failure reads as
// Paths/PackageSafeEntryPath.AcceptsOnlyPathsBelowTheTarget/Absolute.
INSTANTIATE_TEST_SUITE_P(Paths, PackageSafeEntryPath, ::testing::ValuesIn(kPathCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PackageSafeEntryPathSpecial, RefusesAZeroCharacter)
{
    // A NUL character in the middle of a name is refused.
    EXPECT_FALSE(SevenZip::safeEntryPath(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

#ifndef Q_OS_WIN
// On Linux a '\' belongs to the name (as the 7z command line keeps it); it only counts as a
// separator for the check.
TEST(PackageSafeEntryPathSpecial, KeepsABackslashInALinuxName)
{
    // The backslash is kept in the returned name; "a\b" passes the check because neither part is
    // "..".
    EXPECT_EQ(SevenZip::safeEntryPath(QStringLiteral("a\\b")), QStringLiteral("a\\b"));
}
#endif

} // namespace
