/*
 * Drives the design host form `Tfrmabrelayout` through `showLayout(path)`. It reads a report
 * header and pipeline list from the folder, loads "Rel01.RTM" (or a default layout when that file
 * is missing) and runs the designer, whose modal run each test replaces with `modalOverride`. It
 * then asks whether to save, writes the template in binary and presses the main window's generate
 * command. `ScriptedDialogs` gives the scripted answers in order and records each question.
 * `FakeMainWindow` records the status text and reads the template when generate is pressed, so the
 * tests can check what was saved and in what order. Edits closed with "No" are kept beside the
 * template and offered to the next run.
 */
#include "designhost/UAbreLayout.h"

#include "platform/Error.h"
#include "component/Forms.h"
#include "LayoutFixtures.h"
#include "reportcomponent/Report.h"
#include "ScriptedDialogs.h"
#include "designer/TppDesigner.h"
#include "designer/core/DesignDocument.h"

#include <QFile>
#include <QUndoStack>

#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace fixtures;

namespace {

// Stands in for the main window that the host form reaches through `setMainWindowAccess`.
class FakeMainWindow : public MainWindowAccess
{
public:
    void setStatusPanelText(const QString &text) override { status = text; }
    QString statusPanelText() const override { return status; }
    // Reads the template at the moment generate is pressed, so `packedBytes` shows whether the
    // save came first. An unreadable file gives empty bytes.
    void clickGenerate() override
    {
        ++generates;
        // What the generate command would pack now.
        QFile f(templateToPack);
        packedBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A starting value that the form never writes, so tests can tell whether the status was
    // touched.
    QString status = QStringLiteral("anterior");
    int generates = 0;
    QString templateToPack;
    QByteArray packedBytes;
};

class DesignRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept with a trailing slash, because `showLayout` and the file names below are joined to
        // it directly.
        path = dir.path() + QLatin1Char('/');
        templatePath = path + "Rel01.RTM";
        main.templateToPack = templatePath;
        // Registers the fake for the whole process. `TearDown` clears it again, since `main` dies
        // with the fixture.
        setMainWindowAccess(&main);
        // `LayoutLoaded` is global, so it is reset here for tests that assert on it.
        LayoutLoaded = false;
        // The header gives the title "Vendas" and the template name "Rel01". The pipeline list
        // binds `ppClientes` to the `Clientes` table written next.
        writeTable(path + "CABREL.XML", Format::DataSnap, header("Vendas", "Rel01"));
        writeTable(path + "REL01PIPE.XML", Format::DataSnap,
                   pipelineList({{"", "ppClientes", "Clientes", "Clientes"}}));
        Table clientes;
        clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
        writeTable(path + "Clientes.XML", Format::DataSnap, clientes);
        // The form is owned by `Application()`, so `destroyComponents` in `TearDown` frees it,
        // along with any extra forms a test creates.
        host = new Tfrmabrelayout(&Application(), dialogs);
    }
    void TearDown() override
    {
        setMainWindowAccess(nullptr);
        Application().destroyComponents();
        LayoutLoaded = false;
    }

    // A template with one label and one field bound to ppClientes.
    static report::ReportLayout sampleLayout()
    {
        report::ReportLayout layout = report::ReportLayout::defaultLayout();
        const report::Band detail = layout.band(report::BandKind::Detail);
        layout.addElement(detail, report::ElementKind::Label, {1000, 1000, 30000, 5000})
            .setText(QStringLiteral("Cliente"));
        report::Element field =
            layout.addElement(detail, report::ElementKind::DBText, {40000, 1000, 30000, 5000});
        field.setDataPipeline(QStringLiteral("ppClientes"), QStringLiteral("Clientes"));
        field.setDataField(QStringLiteral("NOME"));
        return layout;
    }

    QTemporaryDir dir;
    QString path;
    QString templatePath;
    ScriptedDialogs dialogs;
    FakeMainWindow main;
    Tfrmabrelayout *host = nullptr;
};

// The save question in the "caption|text" form in which `ScriptedDialogs` records questions.
const QString kQuestion = QStringLiteral("Aviso|Deseja Salvar o Layout Alterado?");

} // namespace

TEST_F(DesignRunTest, TextTemplateIsBoundEditedAndWrittenBackInBinary)
{
    testfiles::writeFile(templatePath, sampleLayout().toText());
    bool ran = false;
    host->ppDesigner->modalOverride = [&](TppDesigner &designer) {
        ran = true;
        EXPECT_TRUE(LayoutLoaded);
        EXPECT_EQ(main.status, QStringLiteral("Relatório: Vendas"));
        // The host opens the designer without live data.
        EXPECT_FALSE(designer.ShowData);
        TppReport *report = designer.Report();
        ASSERT_EQ(report, host->ppReport);
        const report::Element field = report->layout().findElement("ppDBText1");
        ASSERT_FALSE(field.isNull());
        const TppDBPipeline *bound = report->pipelineFor(*field.object());
        ASSERT_NE(bound, nullptr);
        // The pipeline bound to the field is owned by the host form, not by the designer.
        EXPECT_EQ(bound->owner(), host);
        // Moves the label from 1000 to 3000 so that the save has a change to write.
        report->layout().findElement("ppLabel1").moveBy(2000, 0);
    };
    dialogs.answers = {Dialogs::Answer::Yes};
    host->showLayout(path);

    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.questions, QStringList({kQuestion}));
    EXPECT_EQ(main.generates, 1);
    const QByteArray saved = testfiles::readFile(templatePath);
    // The template was read as text, but "TPF0" shows it was written back in binary.
    EXPECT_TRUE(saved.startsWith("TPF0"));
    // Equal bytes prove the file was complete on disk before generate read it.
    EXPECT_EQ(main.packedBytes, saved); // saved before the generate command ran
    const report::ReportLayout back = report::ReportLayout::fromBytes(saved);
    EXPECT_EQ(back.findElement("ppLabel1").rect().left, 3000);
}

TEST_F(DesignRunTest, NoWritesNothingAndDoesNotPack)
{
    const QByteArray original = sampleLayout().toBinary();
    testfiles::writeFile(templatePath, original);
    host->ppDesigner->modalOverride = [](TppDesigner &designer) {
        designer.Report()->layout().findElement("ppLabel1").moveBy(5000, 0);
    };
    dialogs.answers = {Dialogs::Answer::No};
    host->showLayout(path);
    EXPECT_EQ(testfiles::readFile(templatePath), original);
    EXPECT_EQ(main.generates, 0);
    EXPECT_TRUE(LayoutLoaded);
    // The question is asked whether the answer saves or not.
    EXPECT_EQ(dialogs.questions, QStringList({kQuestion})); // asked though nothing was saved
}

TEST_F(DesignRunTest, MissingTemplateOpensTheDefaultLayout)
{
    std::vector<int> heights;
    host->ppDesigner->modalOverride = [&](TppDesigner &designer) {
        for (const report::Band &b : designer.Report()->layout().bands())
            heights.push_back(b.height());
    };
    dialogs.answers = {Dialogs::Answer::Yes};
    host->showLayout(path);
    // The default layout has three bands, each 13229 high.
    EXPECT_EQ(heights, std::vector<int>({13229, 13229, 13229}));
    EXPECT_TRUE(LayoutLoaded);
    EXPECT_EQ(main.generates, 1);
    const report::ReportLayout saved = report::ReportLayout::fromBytes(testfiles::readFile(templatePath));
    // The saved default is on A4 paper, 210000 wide in layout units.
    EXPECT_EQ(saved.pageSetup().paperWidth(), 210000);
    EXPECT_TRUE(saved.elements().empty());
}

// A template that is there but does not read whole opens nothing: the default
// layout is never saved over it.
TEST_F(DesignRunTest, DamagedTemplateOpensNothingAndStaysAsItWas)
{
    // Garbage where a band's height value begins.
    QByteArray damaged = sampleLayout().toBinary();
    // Overwrites the 4 bytes right after the 8-character "mmHeight" name, where the band's height
    // value begins.
    damaged.replace(damaged.indexOf("mmHeight") + 8, 4, "\x30\xFF\xFF\xFF");
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"garbage in the middle", damaged},
        {"no final end marker", sampleLayout().toBinary().chopped(1)},
        {"not a template", "TPF0\x07garbage"},
    };
    for (const auto &c : cases) {
        testfiles::writeFile(templatePath, c.bytes);
        // A fresh form for each case, freed by `TearDown` through `Application()`.
        auto *run = new Tfrmabrelayout(&Application(), dialogs);
        bool opened = false;
        run->ppDesigner->modalOverride = [&](TppDesigner &) { opened = true; };
        try {
            run->showLayout(path);
            // Reaching this line means the damaged bytes were accepted, which the case forbids.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Rel01.RTM"))) << e.message().toStdString();
        }
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(LayoutLoaded) << c.what;
        EXPECT_EQ(main.status, QStringLiteral("anterior")) << c.what;
        EXPECT_TRUE(dialogs.questions.isEmpty()) << c.what;
        EXPECT_EQ(main.generates, 0) << c.what;
        // Neither a save nor the default layout may have written over the damaged file.
        EXPECT_EQ(testfiles::readFile(templatePath), c.bytes) << c.what;
    }
}

TEST_F(DesignRunTest, EmptyTitle)
{
    // Overwrites the header written in `SetUp` with an empty title.
    writeTable(path + "CABREL.XML", Format::DataSnap, header("", "Rel01"));
    host->ppDesigner->modalOverride = [](TppDesigner &) {};
    dialogs.answers = {Dialogs::Answer::No};
    host->showLayout(path);
    // The status keeps its "Relatório: " prefix even when the title is empty.
    EXPECT_EQ(main.status, QStringLiteral("Relatório: "));
}

TEST_F(DesignRunTest, ReadOnlyTemplateFailsTheSaveAndDoesNotPack)
{
    const QByteArray original = sampleLayout().toBinary();
    testfiles::writeFile(templatePath, original);
    // Without write permission the "Yes" save must fail.
    QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    host->ppDesigner->modalOverride = [](TppDesigner &designer) {
        designer.Report()->layout().findElement("ppLabel1").moveBy(5000, 0);
    };
    dialogs.answers = {Dialogs::Answer::Yes};
    // The failed save is raised as an `Error`, and generate is never pressed.
    EXPECT_THROW(host->showLayout(path), Error);
    EXPECT_EQ(main.generates, 0);
    EXPECT_EQ(testfiles::readFile(templatePath), original);
}

TEST_F(DesignRunTest, LoaderFailureChangesNothing)
{
    // Without the header the load fails before the designer opens.
    QFile::remove(path + "CABREL.XML");
    bool ran = false;
    host->ppDesigner->modalOverride = [&](TppDesigner &) { ran = true; };
    EXPECT_THROW(host->showLayout(path), Error);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(LayoutLoaded);
    EXPECT_EQ(main.status, QStringLiteral("anterior"));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // Nothing of the template was taken on, not even its file name.
    EXPECT_TRUE(host->ppReport->Template.FileName.isEmpty());
}

TEST_F(DesignRunTest, HostFormSettings)
{
    const TppDesigner &d = *host->ppDesigner;
    EXPECT_EQ(d.Report(), host->ppReport);
    EXPECT_EQ(d.Caption, QStringLiteral("ReportBuilder"));
    EXPECT_EQ(d.WindowState, TppDesigner::wsMaximized);
    EXPECT_EQ(d.Position, TppDesigner::poMainFormCenter);
    EXPECT_FALSE(d.ShowData);
    EXPECT_TRUE(d.AllowDataSettingsChange);
    EXPECT_EQ(d.IniStorageName, QStringLiteral("($LocalAppData)\\RBuilder\\RBuilder.ini"));
    EXPECT_EQ(host->ppReport->owner(), host);
    EXPECT_EQ(host->name(), QStringLiteral("frmabrelayout"));
    // A second host while the first still exists gets a unique name.
    Tfrmabrelayout second(&Application(), dialogs);
    EXPECT_EQ(second.name(), QStringLiteral("frmabrelayout_1"));
    // Templates are written in binary, which the "TPF0" checks above rely on.
    EXPECT_EQ(host->ppReport->Template.Format, ftBinary);
}

// Changes closed with "No" stay beside the template, which keeps its bytes;
// the next run on that template offers them once, as one undoable step, and
// they go when declined, saved, or when the template is no longer the one
// they were made on.
TEST_F(DesignRunTest, ChangesClosedWithNoAreOfferedOnceByTheNextRun)
{
    using Answer = Dialogs::Answer;
    const QByteArray original = sampleLayout().toBinary();
    testfiles::writeFile(templatePath, original);
    // The file where edits closed with "No" are kept for this template.
    const QString kept = discardedEditsPath(templatePath);
    const QString offer = QStringLiteral("Recuperar as alterações descartadas|");
    auto labelLeft = [](TppDesigner &d) {
        return d.Report()->layout().findElement("ppLabel1").rect().left;
    };
    // One design run on a new host form, as the main window's commands do.
    auto run = [&](std::function<void(TppDesigner &)> design, std::deque<Answer> answers) {
        dialogs.questions.clear();
        dialogs.answers = std::move(answers);
        auto *form = new Tfrmabrelayout(&Application(), dialogs);
        form->ppDesigner->modalOverride = std::move(design);
        form->showLayout(path);
        delete form;
        EXPECT_TRUE(dialogs.answers.empty()) << "every scripted answer was asked for";
    };
    auto nothing = [](TppDesigner &) {};
    auto move = [](TppDesigner &d) {
        d.Report()->layout().findElement("ppLabel1").moveBy(5000, 0);
    };

    // Nothing was moved, so "No" leaves nothing to keep.
    run(nothing, {Answer::No});
    EXPECT_FALSE(QFile::exists(kept)) << "no changes, nothing kept";

    run(move, {Answer::No});
    EXPECT_EQ(testfiles::readFile(templatePath), original);
    EXPECT_EQ(main.generates, 0);
    ASSERT_TRUE(QFile::exists(kept));

    // Declined: gone, and not offered again.
    run([&](TppDesigner &d) { EXPECT_EQ(labelLeft(d), 1000); }, {Answer::No, Answer::No});
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(dialogs.questions[0].startsWith(offer)) << dialogs.questions[0].toStdString();
    EXPECT_EQ(dialogs.questions[1], kQuestion);
    EXPECT_FALSE(QFile::exists(kept));
    run(nothing, {Answer::No});
    EXPECT_EQ(dialogs.questions, QStringList{kQuestion});

    // Recovered as one step that undoes to the template; closed with "No"
    // again, the template is untouched and the changes are kept once more.
    run(move, {Answer::No});
    // The label is already at 6000 when the designer opens. One undo step takes it back to the
    // template's 1000, and redo brings it back to 6000.
    run(
        [&](TppDesigner &d) {
            EXPECT_EQ(labelLeft(d), 6000);
            QUndoStack *stack = d.document()->undoStack();
            ASSERT_EQ(stack->count(), 1);
            EXPECT_EQ(stack->undoText(), QStringLiteral("Recuperar as alterações descartadas"));
            stack->undo();
            EXPECT_EQ(labelLeft(d), 1000);
            stack->redo();
            EXPECT_EQ(labelLeft(d), 6000);
        },
        {Answer::Yes, Answer::No});
    EXPECT_TRUE(dialogs.questions.value(0).startsWith(offer));
    EXPECT_EQ(testfiles::readFile(templatePath), original);
    EXPECT_TRUE(QFile::exists(kept));

    // Recovered and saved: the template has them, nothing is kept.
    run([&](TppDesigner &d) { EXPECT_EQ(labelLeft(d), 6000); }, {Answer::Yes, Answer::Yes});
    EXPECT_EQ(main.generates, 1);
    EXPECT_EQ(report::ReportLayout::fromBytes(testfiles::readFile(templatePath))
                  .findElement("ppLabel1")
                  .rect()
                  .left,
              6000);
    EXPECT_FALSE(QFile::exists(kept));
    run(nothing, {Answer::No});
    EXPECT_EQ(dialogs.questions, QStringList{kQuestion});

    // Kept for a template that has changed since: dropped unasked.
    run(move, {Answer::No});
    ASSERT_TRUE(QFile::exists(kept));
    // Writing back the original bytes makes the template differ from the one the kept edits were
    // made on.
    testfiles::writeFile(templatePath, original);
    run(nothing, {Answer::No});
    EXPECT_EQ(dialogs.questions, QStringList{kQuestion});
    EXPECT_FALSE(QFile::exists(kept));
}
