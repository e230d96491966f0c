#include "designhost/UAbreLayout.h"

#include "platform/Error.h"
#include "component/Forms.h"
#include "LayoutFixtures.h"
#include "reportcomponent/Report.h"
#include "ScriptedDialogs.h"
#include "designer/TppDesigner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

class FakeMainWindow : public MainWindowAccess
{
public:
    void setStatusPanelText(const QString &text) override { status = text; }
    QString statusPanelText() const override { return status; }
    void clickGenerate() override
    {
        ++generates;
        // What the generate command would pack now.
        QFile f(templateToPack);
        packedBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString status = QStringLiteral("anterior");
    int generates = 0;
    QString templateToPack;
    QByteArray packedBytes;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class DesignRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.path() + QLatin1Char('/');
        templatePath = path + "Rel01.RTM";
        main.templateToPack = templatePath;
        setMainWindowAccess(&main);
        LayoutLoaded = false;
        writeTable(path + "CABREL.XML", Format::DataSnap, header("Vendas", "Rel01"));
        writeTable(path + "REL01PIPE.XML", Format::DataSnap,
                   pipelineList({{"", "ppClientes", "Clientes", "Clientes"}}));
        Table clientes;
        clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
        writeTable(path + "Clientes.XML", Format::DataSnap, clientes);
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

const QString kQuestion = QStringLiteral("Aviso|Deseja Salvar o Layout Alterado?");

} // namespace

TEST_F(DesignRunTest, TextTemplateIsBoundEditedAndWrittenBackInBinary)
{
    writeAll(templatePath, sampleLayout().toText());
    bool ran = false;
    host->ppDesigner->modalOverride = [&](TppDesigner &designer) {
        ran = true;
        EXPECT_TRUE(LayoutLoaded);
        EXPECT_EQ(main.status, QStringLiteral("Relatório: Vendas"));
        EXPECT_FALSE(designer.ShowData);
        TppReport *report = designer.Report();
        ASSERT_EQ(report, host->ppReport);
        const report::Element field = report->layout().findElement("ppDBText1");
        ASSERT_FALSE(field.isNull());
        const TppDBPipeline *bound = report->pipelineFor(*field.object());
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->owner(), host);
        report->layout().findElement("ppLabel1").moveBy(2000, 0);
    };
    dialogs.answers = {Dialogs::Answer::Yes};
    host->showLayout(path);

    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.questions, QStringList({kQuestion}));
    EXPECT_EQ(main.generates, 1);
    const QByteArray saved = readAll(templatePath);
    EXPECT_TRUE(saved.startsWith("TPF0"));
    EXPECT_EQ(main.packedBytes, saved); // saved before the generate command ran
    const report::ReportLayout back = report::ReportLayout::fromBytes(saved);
    EXPECT_EQ(back.findElement("ppLabel1").rect().left, 3000);
}

TEST_F(DesignRunTest, NoWritesNothingAndDoesNotPack)
{
    const QByteArray original = sampleLayout().toBinary();
    writeAll(templatePath, original);
    host->ppDesigner->modalOverride = [](TppDesigner &designer) {
        designer.Report()->layout().findElement("ppLabel1").moveBy(5000, 0);
    };
    dialogs.answers = {Dialogs::Answer::No};
    host->showLayout(path);
    EXPECT_EQ(readAll(templatePath), original);
    EXPECT_EQ(main.generates, 0);
    EXPECT_TRUE(LayoutLoaded);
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
    EXPECT_EQ(heights, std::vector<int>({13229, 13229, 13229}));
    EXPECT_TRUE(LayoutLoaded);
    EXPECT_EQ(main.generates, 1);
    const report::ReportLayout saved = report::ReportLayout::fromBytes(readAll(templatePath));
    EXPECT_EQ(saved.pageSetup().paperWidth(), 210000);
    EXPECT_TRUE(saved.elements().empty());
}

// A template that is there but does not read whole opens nothing: the default
// layout is never saved over it.
TEST_F(DesignRunTest, DamagedTemplateOpensNothingAndStaysAsItWas)
{
    // Garbage where a band's height value begins.
    QByteArray damaged = sampleLayout().toBinary();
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
        writeAll(templatePath, c.bytes);
        auto *run = new Tfrmabrelayout(&Application(), dialogs);
        bool opened = false;
        run->ppDesigner->modalOverride = [&](TppDesigner &) { opened = true; };
        try {
            run->showLayout(path);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Rel01.RTM"))) << e.message().toStdString();
        }
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(LayoutLoaded) << c.what;
        EXPECT_EQ(main.status, QStringLiteral("anterior")) << c.what;
        EXPECT_TRUE(dialogs.questions.isEmpty()) << c.what;
        EXPECT_EQ(main.generates, 0) << c.what;
        EXPECT_EQ(readAll(templatePath), c.bytes) << c.what;
    }
}

TEST_F(DesignRunTest, EmptyTitle)
{
    writeTable(path + "CABREL.XML", Format::DataSnap, header("", "Rel01"));
    host->ppDesigner->modalOverride = [](TppDesigner &) {};
    dialogs.answers = {Dialogs::Answer::No};
    host->showLayout(path);
    EXPECT_EQ(main.status, QStringLiteral("Relatório: "));
}

TEST_F(DesignRunTest, ReadOnlyTemplateFailsTheSaveAndDoesNotPack)
{
    const QByteArray original = sampleLayout().toBinary();
    writeAll(templatePath, original);
    QFile::setPermissions(templatePath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    host->ppDesigner->modalOverride = [](TppDesigner &designer) {
        designer.Report()->layout().findElement("ppLabel1").moveBy(5000, 0);
    };
    dialogs.answers = {Dialogs::Answer::Yes};
    EXPECT_THROW(host->showLayout(path), Error);
    EXPECT_EQ(main.generates, 0);
    EXPECT_EQ(readAll(templatePath), original);
}

TEST_F(DesignRunTest, LoaderFailureChangesNothing)
{
    QFile::remove(path + "CABREL.XML");
    bool ran = false;
    host->ppDesigner->modalOverride = [&](TppDesigner &) { ran = true; };
    EXPECT_THROW(host->showLayout(path), Error);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(LayoutLoaded);
    EXPECT_EQ(main.status, QStringLiteral("anterior"));
    EXPECT_TRUE(dialogs.questions.isEmpty());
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
    EXPECT_EQ(host->ppReport->Template.Format, ftBinary);
}
