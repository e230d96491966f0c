// The designer's automatic copy of the layout beside its template, offscreen.
#include "designer/Autosave.h"
#include "TestFiles.h"
#include "WindowSession.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <chrono>

using designer::Autosave;
using report::BandKind;
using report::Element;
using report::Object;
using namespace std::chrono_literals;

namespace {

class AutosaveSession : public WindowSession
{
protected:
    QString side() const { return Autosave::sideFilePath(m_path); }
    // The layout the side file holds, when it was based on the template on disk.
    QByteArray sideBytes() const
    {
        return Autosave::sideFileLayout(testfiles::readFile(side()), testfiles::readFile(m_path)).value_or(QByteArray());
    }
    void moveLabel() { doc().moveElements({element("ppLabel1")}, 1000, 0); }
    // Writes `layout` as the side file of the template bytes `base`.
    void writeSide(const report::ReportLayout &layout, const QByteArray &base)
    {
        testfiles::writeFile(side(), Autosave::sideFileContent(base, layout.toText()));
    }
    void writeSide(const report::ReportLayout &layout) { writeSide(layout, testfiles::readFile(m_path)); }
};

TEST_F(AutosaveSession, SideFileNameKeepsClearOfTheWorkingFolderExtensions)
{
    const QString name = Autosave::sideFilePath(QStringLiteral("/w/LAYOUT.RTM"));
    EXPECT_EQ(name, QStringLiteral("/w/LAYOUT.RTM.autosave"));
    for (const char *ext : {".rtm", ".xml"})
        EXPECT_FALSE(name.endsWith(QLatin1String(ext), Qt::CaseInsensitive));
}

TEST_F(AutosaveSession, WritesAfterAPauseInTheTemplatesFormOnlyWhenChanged)
{
    open();
    Autosave &autosave = *m_window->autosave();
    EXPECT_EQ(autosave.format(), report::StreamFormat::Text);
    EXPECT_FALSE(autosave.writeNow()) << "nothing changed";
    EXPECT_FALSE(QFile::exists(side()));

    autosave.setPause(30ms);
    moveLabel();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(side()), 5000);
    EXPECT_EQ(report::detectFormat(sideBytes()), report::StreamFormat::Text);
    EXPECT_EQ(report::ReportLayout::fromBytes(sideBytes()).toBinary(), bytes());
    EXPECT_FALSE(autosave.writeNow()) << "unchanged since the copy";

    // A change outside the undo stack is caught by the periodic copy.
    autosave.setPause(1h);
    autosave.setInterval(30ms);
    Element(element("ppShape1")).setUserName(QStringLiteral("Outside"));
    QTRY_VERIFY_WITH_TIMEOUT(sideBytes().contains("Outside"), 5000);
    EXPECT_EQ(report::ReportLayout::fromBytes(sideBytes()).toBinary(), bytes());
}

TEST_F(AutosaveSession, BinaryTemplateGivesABinarySideFile)
{
    testfiles::writeFile(m_path, m_original);
    open();
    moveLabel();
    ASSERT_TRUE(m_window->autosave()->writeNow());
    EXPECT_TRUE(sideBytes().startsWith("TPF0"));
    EXPECT_EQ(sideBytes(), bytes());
}

TEST_F(AutosaveSession, ALayoutTheBinaryFormCannotHoldIsCopiedAsText)
{
    testfiles::writeFile(m_path, m_original);
    open();
    // A class name of 240 bytes or more reads back as a prefix byte in the
    // binary form, so that form refuses it; the copy must still be made.
    const QByteArray longClass = 'T' + QByteArray(245, 'x');
    element("ppShape1")->className = longClass;
    ASSERT_THROW(m_report->layout().toBinary(), std::exception);
    bool written = false;
    ASSERT_NO_THROW(written = m_window->autosave()->writeNow());
    EXPECT_TRUE(written);
    EXPECT_EQ(report::detectFormat(sideBytes()), report::StreamFormat::Text);
    EXPECT_TRUE(sideBytes().contains(longClass));
    EXPECT_FALSE(m_window->autosave()->writeNow()) << "unchanged since the copy";
}

TEST_F(AutosaveSession, SideFileGoesOnSaveAndOnNormalClose)
{
    open();
    Autosave &autosave = *m_window->autosave();
    moveLabel();
    ASSERT_TRUE(autosave.writeNow());
    ASSERT_TRUE(m_window->saveTemplate());
    EXPECT_FALSE(QFile::exists(side()));
    EXPECT_FALSE(autosave.writeNow()) << "the saved layout is the one compared with";

    moveLabel();
    ASSERT_TRUE(autosave.writeNow());
    const QByteArray saved = testfiles::readFile(m_path);
    // Closing with "do not save" when asked.
    if (m_report->saveAsTemplate())
        m_dialogs.answers.push_back(Dialogs::Answer::No);
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_dialogs.answers.empty());
    EXPECT_FALSE(QFile::exists(side()));
    EXPECT_EQ(testfiles::readFile(m_path), saved);
}

TEST_F(AutosaveSession, NewerSideFileIsOfferedAndYesRecoversItUndoably)
{
    report::ReportLayout changed = m_report->layout().clone();
    Element(changed.findElement("ppLabel1").object()).setUserName(QStringLiteral("Recovered"));
    changed.takeObject(changed.findElement("ppShape1").object());
    const QByteArray recovered = changed.toBinary();
    // Written an hour before the template's time: only the recorded bytes count.
    writeSide(changed);
    {
        QFile f(side());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QFileInfo(m_path).lastModified().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    m_dialogs.answers.push_back(Dialogs::Answer::Yes);

    open();
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_TRUE(m_dialogs.questions[0].startsWith(Autosave::tr("Recover layout") + u'|'));
    EXPECT_TRUE(m_dialogs.questions[0].contains(QDir::toNativeSeparators(m_path)));
    EXPECT_EQ(bytes(), recovered);
    EXPECT_TRUE(m_window->layoutChanged());
    EXPECT_EQ(treeShape(), modelShape());
    EXPECT_TRUE(treeShape().contains(QStringLiteral("Recovered")));
    EXPECT_FALSE(m_window->canvas()->itemFor(element("ppShape1"))) << "not in the recovered layout";
    EXPECT_TRUE(QFile::exists(side())) << "kept until the layout is saved";

    doc().undoStack()->undo();
    EXPECT_EQ(bytes(), m_original);
    EXPECT_EQ(treeShape(), modelShape());
    EXPECT_TRUE(m_window->canvas()->itemFor(element("ppShape1")));
    doc().undoStack()->redo();
    EXPECT_EQ(bytes(), recovered);
    // Later edits stack on the recovered layout and undo through it.
    doc().moveElements({element("ppLabel1")}, 1000, 0);
    doc().undoStack()->undo();
    doc().undoStack()->undo();
    EXPECT_EQ(bytes(), m_original);
}

TEST_F(AutosaveSession, NoDeletesTheSideFile)
{
    report::ReportLayout changed = m_report->layout().clone();
    Element(changed.findElement("ppLabel1").object()).setUserName(QStringLiteral("Recovered"));
    writeSide(changed);
    m_dialogs.answers.push_back(Dialogs::Answer::No);
    open();
    EXPECT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_FALSE(QFile::exists(side()));
    EXPECT_EQ(bytes(), m_original);
    EXPECT_FALSE(doc().undoStack()->canUndo());
}

// Only a copy of the template on disk is offered: a side file of other template
// bytes (another layout unpacked since, however new the copy) or a damaged one
// goes without a question.
TEST_F(AutosaveSession, ASideFileOfAnotherTemplateOrADamagedOneGoesUnasked)
{
    report::ReportLayout changed = m_report->layout().clone();
    Element(changed.findElement("ppLabel1").object()).setUserName(QStringLiteral("Recovered"));
    const QByteArray templateBytes = testfiles::readFile(m_path);
    QByteArray otherTemplate = templateBytes;
    otherTemplate[otherTemplate.size() / 2] = char(otherTemplate[otherTemplate.size() / 2] ^ 1);
    const QByteArray valid = Autosave::sideFileContent(templateBytes, changed.toText());
    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"another template", Autosave::sideFileContent(otherTemplate, changed.toText())},
        {"no template record", changed.toText()},
        {"cut short", valid.left(valid.size() / 2)},
        {"garbage after the record", Autosave::sideFileContent(templateBytes, "TPF0\xff\xff")},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        {
            QFile f(side());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
            f.close();
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                      QFileDevice::FileModificationTime));
        }
        open();
        EXPECT_TRUE(m_dialogs.questions.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(side())) << c.what;
        EXPECT_EQ(bytes(), m_original) << c.what;
        m_window.reset();
    }
}

// After a save the copies are based on the saved template: a side file written
// then is offered for that template, and not once the template changed again.
TEST_F(AutosaveSession, CopiesAfterASaveBelongToTheSavedTemplate)
{
    open();
    moveLabel();
    ASSERT_TRUE(m_window->saveTemplate());
    moveLabel();
    ASSERT_TRUE(m_window->autosave()->writeNow());
    const QByteArray copy = testfiles::readFile(side());
    ASSERT_FALSE(sideBytes().isEmpty()) << "based on the template as saved";
    // A crash: the side file stays, and the next run reads the saved template.
    m_window.reset();
    const auto restoreCopy = [&] {
        QFile f(side());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copy);
    };
    restoreCopy();
    m_report->Template.LoadFromFile();

    m_dialogs.answers.push_back(Dialogs::Answer::No);
    open();
    EXPECT_EQ(m_dialogs.questions.size(), 1);
    m_window.reset();

    restoreCopy();
    QFile t(m_path);
    ASSERT_TRUE(t.open(QIODevice::Append));
    t.write(" ");
    t.close();
    open();
    EXPECT_EQ(m_dialogs.questions.size(), 1) << "a template changed since is not offered the copy";
    EXPECT_FALSE(QFile::exists(side()));
}

} // namespace
