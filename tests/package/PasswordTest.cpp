// The archive password setting.

#include "package/ArchivePassword.h"
#include "PackageTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace PackageTest;

TEST(PackageArchivePassword, DefaultIsFourteenLowercaseAsciiLetters)
{
    // With the variable removed, archivePassword falls back to its built-in value.
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", std::nullopt);
    static const QRegularExpression pattern(u"^[a-z]{14}$"_s);
    // The value itself is never printed.
    EXPECT_TRUE(pattern.match(archivePassword()).hasMatch());
}

TEST(PackageArchivePassword, AnEmptySettingKeepsTheDefault)
{
    QString fallback;
    {
        const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", std::nullopt);
        fallback = archivePassword();
    }
    // An empty value is set, not removed, and must still give the same password as no setting at
    // all.
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", QString());
    EXPECT_TRUE(archivePassword() == fallback);
}

TEST(PackageArchivePassword, TheSettingReplacesTheDefault)
{
    // A letter outside the Basic Multilingual Plane checks that the value arrives whole, as a
    // UTF-16 surrogate pair.
    const EnvironmentSetting setting("VORN_LAYOUT_PASSWORD", u"webSystem\U0001F511"_s);
    EXPECT_TRUE(archivePassword() == u"webSystem\U0001F511"_s);
}
