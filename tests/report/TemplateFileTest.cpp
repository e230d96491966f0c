// Template files on disk: the form each is read in, and the one message each
// failure gives, whichever caller reads or writes.
#include "report/TemplateFile.h"

#include "platform/Error.h"
#include "report/ReportModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include "TestFiles.h"

using namespace report;

namespace {

// Runs f and returns the message of the Error it throws; a run that throws nothing returns "(no
// error)", which matches no expected message; other exception types are not caught here.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// Each test gets its own temporary folder, removed with the fixture, and a fresh default layout to
// write.
class TemplateFile : public ::testing::Test
{
protected:
    // The assertion in SetUp stops the test when the folder could not be created, before any path
    // is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ReportLayout layout = ReportLayout::defaultLayout();
};

} // namespace

TEST_F(TemplateFile, ReadsEitherFormAndTellsWhich)
{
    const QByteArray binary = layout.toBinary();
    testfiles::writeFile(path("b.rtm"), binary);
    // The text copy starts with a UTF-8 byte-order mark, blanks and a CRLF; both files end in
    // .rtm, so the form must be judged from content past that prefix, not from the name.
    testfiles::writeFile(path("t.rtm"), "\xEF\xBB\xBF  \r\n" + layout.toText());
    for (const auto &[name, form] : {std::pair{"b.rtm", StreamFormat::Binary},
                                     std::pair{"t.rtm", StreamFormat::Text}}) {
        SCOPED_TRACE(name);
        // templateFileFormat only reports the form; readTemplateFile also returns the raw bytes
        // and the parsed tree.
        EXPECT_EQ(templateFileFormat(path(name)), form);
        const TemplateFileContent content = readTemplateFile(path(name));
        EXPECT_EQ(content.format, form);
        // content.bytes is the file exactly as stored, prefix included.
        EXPECT_EQ(content.bytes, testfiles::readFile(path(name)));
        // Both forms parse to the same tree, shown by writing it as binary and matching the bytes
        // written from the layout.
        EXPECT_EQ(writeBinary(*content.root), binary);
        // read starts as the opposite form, so equality afterwards proves readLayoutFile set it.
        StreamFormat read = form == StreamFormat::Binary ? StreamFormat::Text : StreamFormat::Binary;
        EXPECT_EQ(readLayoutFile(path(name), &read).toBinary(), binary);
        EXPECT_EQ(read, form);
    }
}

TEST_F(TemplateFile, WritesEachFormAtomicallyAndReadsBack)
{
    // A 100000-byte file is overwritten by a shorter one; the exact match below shows no old tail
    // remains.
    testfiles::writeFile(path("x.rtm"), QByteArray(100000, 'x'));
    writeTemplateFile(path("x.rtm"), layout.root(), StreamFormat::Binary);
    EXPECT_EQ(testfiles::readFile(path("x.rtm")), layout.toBinary());
    writeTemplateFile(path("new.txt"), layout.root(), StreamFormat::Text);
    EXPECT_EQ(testfiles::readFile(path("new.txt")), layout.toText());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

TEST_F(TemplateFile, OneMessagePerFailure)
{
    testfiles::writeFile(path("empty.rtm"), {});
    testfiles::writeFile(path("zip.rtm"), "PK\x03\x04 not a template");
    testfiles::writeFile(path("locked.rtm"), "old bytes");
    // Only read permission is kept, so a save must fail with the read-only message and, as checked
    // at the end, leave "old bytes" in place.
    QFile::setPermissions(path("locked.rtm"), QFile::ReadOwner | QFile::ReadUser);
    // A folder named like a template gives the not-a-file messages on both read and save.
    QDir(dir.path()).mkdir(QStringLiteral("folder.rtm"));
    // Messages print the folder with native separators and a trailing separator, then the file
    // name.
    const QString shown = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    // A class name of 255 0xFF bytes after a T; the test only expects the binary writer to refuse
    // it with a cause and leave no file behind.
    Object unwritable("T" + QByteArray(255, '\xFF') + "ppReport", "r");

    const struct
    {
        const char *what;
        std::function<void()> run;
        QString message; // exact, or the start when it ends in ": "
    } cases[] = {
        {"no name", [] { readTemplateFile(QString()); }, "No template file name is set"},
        {"missing", [&] { readTemplateFile(path("none.rtm")); },
         "Template file not found: " + shown + "none.rtm"},
        {"a folder", [&] { templateFileFormat(path("folder.rtm")); },
         "Cannot read the template " + shown + "folder.rtm: it is not a file"},
        {"empty", [&] { readTemplateFile(path("empty.rtm")); },
         "Cannot read the template " + shown + "empty.rtm: "},
        {"neither form", [&] { templateFileFormat(path("zip.rtm")); },
         "Cannot read the template " + shown + "zip.rtm: "},
        {"save without a name", [&] { writeTemplateFile({}, layout.root(), StreamFormat::Binary); },
         "No template file name is set"},
        {"save over a folder",
         [&] { writeTemplateFile(path("folder.rtm"), layout.root(), StreamFormat::Binary); },
         "Cannot save the template " + shown + "folder.rtm: it is not a file"},
        {"save read-only",
         [&] { writeTemplateFile(path("locked.rtm"), layout.root(), StreamFormat::Text); },
         "Cannot save the template " + shown + "locked.rtm: the file is read-only"},
        {"save in a missing folder",
         [&] { writeTemplateFile(path("no/x.rtm"), layout.root(), StreamFormat::Binary); },
         "Cannot save the template " + QDir::toNativeSeparators(path("no/x.rtm")) +
             ": the folder does not exist"},
        {"a tree the form cannot hold",
         [&] { writeTemplateFile(path("locked2.rtm"), unwritable, StreamFormat::Binary); },
         "Cannot save the template " + shown + "locked2.rtm: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = errorOf(c.run);
        // Cases whose cause text varies give only the message start; the message must then be
        // longer, so some cause follows.
        if (c.message.endsWith(QStringLiteral(": "))) {
            EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
            EXPECT_GT(message.size(), c.message.size()) << "no cause given";
        } else {
            EXPECT_EQ(message, c.message);
        }
    }
    // The refused saves leave the read-only file's bytes as they were and create no file for the
    // unwritable tree.
    EXPECT_EQ(testfiles::readFile(path("locked.rtm")), "old bytes");
    EXPECT_FALSE(QFile::exists(path("locked2.rtm")));
}
