// Finding and checking the codec library: the three load messages, the layout check
// through GetModuleProp, and the order of the names handed to the loader.

#include "package/ArchivePassword.h"
#include "platform/Error.h"
#include "PackageTestSupport.h"
#include "platform/Platform.h"
#include "package/SevenZip.h"
#include "package/SevenZipLibrary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace PackageTest;

namespace {

// The message ExtractArchive raises with VORN_7Z_LIBRARY set to `library`, or "no error".
QString extractError(const QString &library, const QString &archive, const QString &folder)
{
    const EnvironmentSetting setting("VORN_7Z_LIBRARY", library);
    try {
        ExtractArchive(archive, folder, true);
    } catch (const Error &error) {
        return error.message();
    }
    return u"no error"_s;
}

class PackageLibraryLoad : public PackageFixture
{
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        if (IsSkipped())
            return;
        writeFile(path(u"in/CABREL.XML"_s), "<xml/>");
        ASSERT_TRUE(CompressFiles({path(u"in/CABREL.XML"_s)}, path(u"p.7z"_s), true));
    }

    // A library the loader must refuse, and what it says.
    struct Refusal
    {
        QString library;
        QString message;   // the whole message, or how it starts when `detail` is set
        QString detail;    // what the rest of the message must name
    };
    // Unpacking fails with the refusal's message, and packing writes nothing.
    void expectRefused(const Refusal &r)
    {
        SCOPED_TRACE(r.library.toStdString());
        const QString message = extractError(r.library, path(u"p.7z"_s), path(u"out"_s));
        if (r.detail.isEmpty()) {
            EXPECT_EQ(message, r.message);
        } else {
            EXPECT_TRUE(message.startsWith(r.message)) << message.toStdString();
            EXPECT_TRUE(message.mid(r.message.size()).contains(r.detail)) << message.toStdString();
        }
        const EnvironmentSetting setting("VORN_7Z_LIBRARY", r.library);
        EXPECT_FALSE(CompressFiles({path(u"in/CABREL.XML"_s)}, path(u"q.7z"_s), true));
        EXPECT_FALSE(QFileInfo::exists(path(u"q.7z"_s)));
    }
};

TEST_F(PackageLibraryLoad, CandidatesAreTheBareNameThenThePackagePlaces)
{
    const EnvironmentSetting setting("VORN_7Z_LIBRARY", std::nullopt);
    const QStringList candidates = SevenZip::libraryCandidates();
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_EQ(candidates.first(), Platform::sevenZipLibraryName());
    EXPECT_EQ(candidates.mid(1), Platform::sevenZipLibraryFallbacks());
}

TEST_F(PackageLibraryLoad, TheSettingReplacesTheSearch)
{
    const EnvironmentSetting setting("VORN_7Z_LIBRARY", u"/opt/other/7z.so"_s);
    EXPECT_EQ(SevenZip::libraryCandidates(), QStringList{u"/opt/other/7z.so"_s});
}

TEST_F(PackageLibraryLoad, AnEmptySettingIsIgnored)
{
    const EnvironmentSetting setting("VORN_7Z_LIBRARY", QString());
    EXPECT_EQ(SevenZip::libraryCandidates().first(), Platform::sevenZipLibraryName());
}

TEST_F(PackageLibraryLoad, TheInstalledPluginLoadsAndHasTheDeclaredLayout)
{
    const EnvironmentSetting setting("VORN_7Z_LIBRARY", std::nullopt);
    EXPECT_NO_THROW(SevenZip::Library());
}

// The bare name alone goes through the system's search, which does not know p7zip's folder.
TEST_F(PackageLibraryLoad, AMissingLibraryRaisesFromExtractButCompressReturnsFalse)
{
    const QString bareName = Platform::sevenZipLibraryName();
    EXPECT_EQ(extractError(bareName, path(u"p.7z"_s), path(u"out"_s)),
              u"Error loading library "_s + bareName);

    const EnvironmentSetting setting("VORN_7Z_LIBRARY", bareName);
    EXPECT_FALSE(CompressFiles({path(u"in/CABREL.XML"_s)}, path(u"q.7z"_s), true));
    EXPECT_FALSE(QFileInfo::exists(path(u"q.7z"_s)));
    EXPECT_FALSE(QFileInfo::exists(path(u"out"_s)));
}

// Each library that is not the 7z plug-in we speak to is refused with a message naming it.
TEST_F(PackageLibraryLoad, LibrariesThatAreNotTheExpected7zPluginAreRefusedByName)
{
    const QString missing = path(u"nowhere/7z.so"_s);
    const QString noCreate = QStringLiteral(FAKE_NOT_7Z_LIBRARY);
    const QString noFormat = QStringLiteral(FAKE_NO_FORMAT_LIBRARY);
    const Refusal cases[] = {
        {missing, u"Error loading library "_s + missing, {}},
        {noCreate, noCreate + u" is not a 7z library"_s, {}},
        {noFormat, noFormat + u" is not a Format library"_s, {}},
    };
    for (const Refusal &r : cases)
        expectRefused(r);
}

// A 7z library whose objects have another layout than ours (Linux builds of 7-Zip) is refused by name.
TEST_F(PackageLibraryLoad, LibrariesOfAnotherInterfaceLayoutAreRefusedByName)
{
    const QString noModuleProp = QStringLiteral(FAKE_NO_MODULE_PROP_LIBRARY);
    const QString virtualDestructor = QStringLiteral(FAKE_VIRTUAL_DESTRUCTOR_LIBRARY);
    const Refusal cases[] = {
        {noModuleProp, noModuleProp + u" is not a supported 7z library"_s, u"GetModuleProp"_s},
        {virtualDestructor, virtualDestructor + u" is not a supported 7z library"_s, u"interfaces"_s},
    };
    for (const Refusal &r : cases)
        expectRefused(r);
}

// Each call loads and unloads the library; doing it many times must stay sound.
TEST_F(PackageLibraryLoad, RepeatedCallsLoadAndUnloadCleanly)
{
    for (int round = 0; round < 10; ++round) {
        const QString package = path(u"r%1.7z"_s.arg(round));
        ASSERT_TRUE(CompressFiles({path(u"in/CABREL.XML"_s)}, package, true));
        ASSERT_TRUE(ExtractArchive(package, path(u"r%1"_s.arg(round)), true));
    }
}

} // namespace
