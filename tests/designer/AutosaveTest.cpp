// The designer's automatic copy of the layout beside its template, offscreen.
#include "Autosave.h"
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
    QByteArray sideBytes() const
    {
        QFile f(side());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void moveLabel() { doc().moveElements({element("ppLabel1")}, 1000, 0); }
    // Writes `layout` as the side file, `age` seconds after the template.
    void writeSide(const report::ReportLayout &layout, int age)
    {
        QFile f(side());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(layout.toText());
        f.close();
        const QDateTime t = QFileInfo(m_path).lastModified().addSecs(age);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
};

TEST_F(AutosaveSession, SideFileNameKeepsClearOfTheWorkingFolderExtensions)
{
    const QString name = Autosave::sideFilePath(QStringLiteral("/w/LAYOUT.RTM"));
    EXPECT_EQ(name, QStringLiteral("/w/LAYOUT.RTM.autosave"));
    for (const char *ext : {".rtm", ".xml"})
        EXPECT_FALSE(name.endsWith(QLatin1String(ext), Qt::CaseInsensitive));
    EXPECT_EQ(Autosave::kDefaultInterval, 2min);
    EXPECT_EQ(Autosave::kDefaultPause, 3s);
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
    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(m_original);
    f.close();
    open();
    moveLabel();
    ASSERT_TRUE(m_window->autosave()->writeNow());
    EXPECT_TRUE(sideBytes().startsWith("TPF0"));
    EXPECT_EQ(sideBytes(), bytes());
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
    const QByteArray saved = [&] {
        QFile t(m_path);
        return t.open(QIODevice::ReadOnly) ? t.readAll() : QByteArray();
    }();
    // Closing with "do not save" when asked.
    if (m_report->saveAsTemplate())
        m_dialogs.answers.push_back(Dialogs::Answer::No);
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_dialogs.answers.empty());
    EXPECT_FALSE(QFile::exists(side()));
    QFile t(m_path);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), saved);
}

TEST_F(AutosaveSession, NewerSideFileIsOfferedAndYesRecoversItUndoably)
{
    report::ReportLayout changed = m_report->layout().clone();
    Element(changed.findElement("ppLabel1").object()).setUserName(QStringLiteral("Recovered"));
    changed.takeObject(changed.findElement("ppShape1").object());
    const QByteArray recovered = changed.toBinary();
    writeSide(changed, 60);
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

TEST_F(AutosaveSession, NoDeletesTheSideFileAndAnOlderOneIsNotOffered)
{
    report::ReportLayout changed = m_report->layout().clone();
    Element(changed.findElement("ppLabel1").object()).setUserName(QStringLiteral("Recovered"));
    writeSide(changed, 60);
    m_dialogs.answers.push_back(Dialogs::Answer::No);
    open();
    EXPECT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_FALSE(QFile::exists(side()));
    EXPECT_EQ(bytes(), m_original);
    EXPECT_FALSE(doc().undoStack()->canUndo());
    m_window->close();

    // Older than the template (it was written since): not offered.
    writeSide(changed, -60);
    open();
    EXPECT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_EQ(bytes(), m_original);
}

} // namespace
