/*
 * Tests TLoadRel, which reads a header file, a pipeline list named after the report, and one
 * dataset file per list record from a directory. It builds the listed pipelines either on the host
 * form or on pipeline forms owned by Application. Every parameterized test runs once per storage
 * format: the fixture writes its files into a temporary directory and destroys all of
 * Application's components afterwards, so forms never carry over between tests. The tests cover
 * name and letter-case rules, the logo rule, error messages, and what survives a failed load.
 */
#include "layout/LoadRel.h"

#include "component/Data.h"
#include "platform/Error.h"
#include "component/Forms.h"
#include "LayoutFixtures.h"
#include "component/Pipeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The message of the Error `load` throws; fails the test when it throws none.
template <typename F> QString errorOf(F load)
{
    try {
        load();
    } catch (const Error &e) {
        return e.message();
    }
    ADD_FAILURE() << "no error";
    return {};
}

class HostForm : public TForm
{
public:
    using TForm::TForm;
};

class LoadRelTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // The trailing slash matters because results are compared with path + file name.
        path = dir.path() + QLatin1Char('/');
        host = new HostForm(&Application());
        host->setName(QStringLiteral("frmabrelayout"));
    }
    // Destroying all of Application's components also removes pipeline forms that a load created,
    // not just the host.
    void TearDown() override { Application().destroyComponents(); }

    Format format() const { return GetParam(); }
    void write(const QString &name, const Table &table, Format f)
    {
        writeTable(path + name, f, table);
    }
    void write(const QString &name, const Table &table) { write(name, table, format()); }

    static Table customers()
    {
        Table t;
        t.columns = {{"ID", Column::Integer}, {"NOME"}};
        t.rows = {{"1", "Ana"}, {"2", "Rui"}};
        return t;
    }
    static Table logo()
    {
        Table t;
        t.columns = {{"ID", Column::Integer}, {"LOGO", Column::Picture}};
        t.rows = {{"1", picture()}};
        return t;
    }
    // Header, list and datasets of a layout named Rel01.
    void writeLayout(const QList<PipelineRecord> &records)
    {
        write("CABREL.XML", header("Vendas do mês", "Rel01"));
        write("REL01PIPE.XML", pipelineList(records));
        write("Clientes.XML", customers());
        write("Logo.XML", logo());
    }
    // Returns null when the owner has no such component or it is not a pipeline; the tests look
    // names up in any letter case.
    static TppDBPipeline *pipeline(TComponent *owner, const char *name)
    {
        return dynamic_cast<TppDBPipeline *>(owner->findComponent(QString::fromLatin1(name)));
    }
    static const datasets::DataSet &dataOf(TppDBPipeline *p)
    {
        return p->dataSource()->dataSet()->data();
    }

    QTemporaryDir dir;
    QString path;
    HostForm *host = nullptr;
    TLoadRel loader;
};

} // namespace

// The records cover four cases: an empty form name, meaning the host; a new form frmDados; the
// same form spelled FRMDADOS; and a blank form name, which also lands on the host.
TEST_P(LoadRelTest, BuildsPipelinesOnTheHostAndOnPipelineForms)
{
    writeLayout({{"", "ppClientes", "Clientes", "Clientes"},
                 {"frmDados", "ppLogo", "Logotipo", "Logo"},
                 {"FRMDADOS", "ppOutro", "Outro", "Clientes"},
                 {"   ", "ppMais", "Mais", "Clientes"}});

    // The result is the directory plus the report name plus ".RTM".
    EXPECT_EQ(loader.LoadRel(host, path), path + "Rel01.RTM");
    EXPECT_EQ(loader.NomeRel(), QStringLiteral("Vendas do mês"));

    TppDBPipeline *clientes = pipeline(host, "ppclientes");
    ASSERT_NE(clientes, nullptr);
    EXPECT_EQ(clientes->userName(), QStringLiteral("Clientes"));
    EXPECT_TRUE(clientes->visible());
    EXPECT_EQ(clientes->fieldNames(), QStringList({"ID", "NOME"}));
    // Clientes.XML holds two rows, but this pipeline gets only the field definitions, in an active
    // dataset with no records.
    EXPECT_EQ(dataOf(clientes).recordCount(), 0);
    EXPECT_TRUE(dataOf(clientes).active());
    EXPECT_EQ(clientes->dataSource()->owner(), host);
    EXPECT_EQ(clientes->dataSource()->dataSet()->className(),
              format() == Format::DataSnap ? "TClientDataSet" : "TFDMemTable");
    EXPECT_NE(pipeline(host, "ppMais"), nullptr);

    auto *form = dynamic_cast<TPipelineForm *>(Application().findComponent("frmdados"));
    ASSERT_NE(form, nullptr);
    // The form keeps the spelling from the first record that names it.
    EXPECT_EQ(form->name(), QStringLiteral("frmDados"));
    TppDBPipeline *logoPipe = pipeline(form, "ppLogo");
    ASSERT_NE(logoPipe, nullptr);
    // Logo's single row is loaded, and its picture bytes come back unchanged in both storage
    // formats.
    ASSERT_EQ(dataOf(logoPipe).recordCount(), 1);
    const int blob = dataOf(logoPipe).fieldIndex("logo");
    ASSERT_GE(blob, 0);
    EXPECT_EQ(dataOf(logoPipe).record(0).at(blob).toByteArray(), picture());
    EXPECT_NE(pipeline(form, "ppOutro"), nullptr);

    // The report's search finds both kinds of owner, the host form first.
    EXPECT_EQ(findPipeline("PPLOGO", {}, host), logoPipe);
    EXPECT_EQ(findPipeline("ppClientes", {}, host), clientes);
}

TEST_P(LoadRelTest, ReportNameCaseRules)
{
    // The list file is written with only its ASCII letters upper-cased, AçãOPIPE.XML, and is still
    // found; the returned template keeps the name as stored.
    write("CABREL.XML", header("T", QStringLiteral("ação")));
    write(QStringLiteral("AçãOPIPE.XML"), pipelineList({}));
    EXPECT_EQ(loader.LoadRel(host, path), path + QStringLiteral("ação.RTM"));
}

TEST_P(LoadRelTest, OnlyTheHeadersFirstRecordCounts)
{
    // A second header row naming RelB is ignored for both the template name and the title.
    Table h = header("Primeiro", "RelA");
    h.rows.append(QList<QByteArray>{"Segundo", "RelB"});
    write("CABREL.XML", h);
    write("RELAPIPE.XML", pipelineList({}));
    EXPECT_EQ(loader.LoadRel(host, path), path + "RelA.RTM");
    EXPECT_EQ(loader.NomeRel(), QStringLiteral("Primeiro"));
}

TEST_P(LoadRelTest, EmptyListLeavesOtherPipelineFormsAlone)
{
    // A pipeline form left over from before, with one pipeline, must survive a load whose list is
    // empty.
    auto *old = new TPipelineForm(&Application());
    old->setName("frmAntigo");
    new TppDBPipeline(old);
    write("CABREL.XML", header("T", "Rel01"));
    write("REL01PIPE.XML", pipelineList({}));
    EXPECT_EQ(loader.LoadRel(host, path), path + "Rel01.RTM");
    EXPECT_EQ(Application().findComponent("frmAntigo"), old);
    EXPECT_EQ(old->componentCount(), 1);
}

TEST_P(LoadRelTest, PipelineFormOfAnEarlierLoadIsRecreatedEmpty)
{
    writeLayout({{"frmDados", "ppVelho", "Velho", "Clientes"}});
    loader.LoadRel(host, path);
    // The second load spells the form FRMDADOS, so the form is rebuilt under that spelling without
    // the earlier ppVelho.
    write("REL01PIPE.XML", pipelineList({{"FRMDADOS", "ppNovo", "Novo", "Clientes"}}));
    TLoadRel second;
    second.LoadRel(host, path);
    TComponent *form = Application().findComponent("frmdados");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->name(), QStringLiteral("FRMDADOS"));
    EXPECT_EQ(pipeline(form, "ppVelho"), nullptr);
    EXPECT_NE(pipeline(form, "ppNovo"), nullptr);
    EXPECT_EQ(form->componentCount(), 3); // pipeline, dataset, data source
}

TEST_P(LoadRelTest, LogoPipelineRules)
{
    // Only ppA gets the logo record. ppB, whose user name has a leading space, gets Logo's two
    // field definitions but no rows, and ppC, with a trailing space and the Clientes dataset, gets
    // no rows.
    writeLayout({{"", "ppA", "logoTIPO", "Logo"},
                 {"", "ppB", " LOGOTIPO", "Logo"},
                 {"", "ppC", "LOGOTIPO ", "Clientes"}});
    loader.LoadRel(host, path);
    EXPECT_EQ(dataOf(pipeline(host, "ppA")).recordCount(), 1);
    EXPECT_EQ(dataOf(pipeline(host, "ppB")).recordCount(), 0);
    EXPECT_EQ(dataOf(pipeline(host, "ppB")).fieldDefs().size(), 2);
    EXPECT_EQ(dataOf(pipeline(host, "ppC")).recordCount(), 0);
}

TEST_P(LoadRelTest, DatasetNameIsUsedAsStored)
{
    writeLayout({{"", "ppA", "A", "Clientes"}});
    Table other;
    other.columns = {{"OUTRO"}};
    // With both Clientes.XML and CLIENTES.XML present, the record's spelling Clientes picks the
    // file with ID and NOME.
    write("CLIENTES.XML", other);
    loader.LoadRel(host, path);
    EXPECT_EQ(pipeline(host, "ppA")->fieldNames(), QStringList({"ID", "NOME"}));
}

TEST_P(LoadRelTest, FilesFromWindowsAreFoundWithoutRegardToCase)
{
    write("cabrel.xml", header("T", "Rel01"));
    write("rel01pipe.xml", pipelineList({{"", "ppA", "A", "Clientes"}}));
    write("clientes.xml", customers());
    // An empty lower-case template file exists, and LoadRel returns that file rather than the
    // spelling it builds itself; QFileInfo comparison allows for that.
    QFile(path + "rel01.rtm").open(QIODevice::WriteOnly);
    // The file on disk (Windows names it in any letter case).
    const QString loaded = loader.LoadRel(host, path);
    EXPECT_TRUE(QFileInfo(loaded) == QFileInfo(path + "rel01.rtm")) << loaded.toStdString();
    EXPECT_EQ(pipeline(host, "ppA")->fieldNames(), QStringList({"ID", "NOME"}));
}

TEST_P(LoadRelTest, ComponentNameErrors)
{
    struct Case
    {
        PipelineRecord second;
        QString message;
    };
    // Messages quote names with doubled single quotes. A leading space or a leading digit makes a
    // name invalid, and PPA collides with ppA regardless of letter case.
    const Case cases[] = {
        {{"", " ppB", "B", "Clientes"}, "'' ppB'' is not a valid component name"},
        {{"", "PPA", "B", "Clientes"}, "A component named PPA already exists"},
        {{" frmX", "ppB", "B", "Clientes"}, "'' frmX'' is not a valid component name"},
        {{"", "1pp", "B", "Clientes"}, "''1pp'' is not a valid component name"},
    };
    for (const Case &c : cases) {
        writeLayout({{"", "ppA", "A", "Clientes"}, c.second});
        TLoadRel l;
        try {
            l.LoadRel(host, path);
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Nothing is rolled back: the first record's pipeline stays.
        EXPECT_NE(pipeline(host, "ppA"), nullptr);
        // Because a failed load keeps what it built, Application is reset and a fresh host is made
        // before the next case.
        Application().destroyComponents();
        host = new HostForm(&Application());
        host->setName("frmabrelayout");
    }
}

TEST_P(LoadRelTest, MissingFieldNamesTheField)
{
    write("CABREL.XML", header("T", "Rel01"));
    Table list;
    // The list lacks the DATASET column, and the error names that field.
    list.columns = {{"NAMEFORM"}, {"NAMEPIPELINE"}, {"USERPIPELINE"}};
    list.rows = {{"", "ppA", "A"}};
    write("REL01PIPE.XML", list);
    try {
        loader.LoadRel(host, path);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'DATASET' not found"));
    }
}

TEST_P(LoadRelTest, FormsInUseAreNotDestroyed)
{
    // The data module is named through components().back(), since it is the component just added
    // to Application.
    new TDataModule(&Application());
    Application().components().back()->setName("dmDados");
    // A record may not target the host form, in any letter case, or an existing data module: the
    // load fails naming it, destroys neither, and creates no ppA.
    for (const char *name : {"FRMABRELAYOUT", "dmdados"}) {
        writeLayout({{name, "ppA", "A", "Clientes"}});
        TLoadRel l;
        try {
            l.LoadRel(host, path);
            ADD_FAILURE() << "accepted " << name;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(name))) << e.what();
        }
        EXPECT_EQ(Application().findComponent("frmabrelayout"), host);
        EXPECT_NE(Application().findComponent("dmDados"), nullptr);
        EXPECT_EQ(pipeline(host, "ppA"), nullptr);
    }
}

TEST_P(LoadRelTest, NoHeaderFileFails)
{
    write("REL01PIPE.XML", pipelineList({{"frmX", "ppA", "A", "Clientes"}}));
    // The header is the file that fails, named in the message.
    const QString message = errorOf([&] { loader.LoadRel(host, path); });
    EXPECT_TRUE(message.contains(QStringLiteral("CABREL.XML"), Qt::CaseInsensitive))
        << message.toStdString();
    // The load stops at the header, so the list's form is never created and no title is set.
    EXPECT_EQ(Application().findComponent("frmX"), nullptr);
    EXPECT_EQ(loader.NomeRel(), QString());
}

// Test names get the suffix ClientDataSet or FireDac according to the parameter.
INSTANTIATE_TEST_SUITE_P(BothStorageKinds, LoadRelTest,
                         ::testing::Values(Format::DataSnap, Format::FireDac),
                         [](const auto &info) {
                             return info.param == Format::DataSnap ? "ClientDataSet" : "FireDac";
                         });

TEST(LoadRelKind, TheHeaderDecidesTheKindForTheWholeLoad)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/');
    auto *host = new TForm(&Application());
    // The header and the list use the DataSnap layout but the dataset file uses FireDAC, so only
    // the dataset fails to load.
    writeTable(path + "CABREL.XML", Format::DataSnap, header("T", "Rel01"));
    writeTable(path + "REL01PIPE.XML", Format::DataSnap,
               pipelineList({{"", "ppA", "A", "Dados"}}));
    Table data;
    data.columns = {{"X"}};
    writeTable(path + "Dados.XML", Format::FireDac, data);
    TLoadRel loader;
    // The header and the list load; the FireDAC dataset is the file that fails.
    QString message = errorOf([&] { loader.LoadRel(host, path); });
    EXPECT_TRUE(message.contains(QStringLiteral("Dados.XML"), Qt::CaseInsensitive))
        << message.toStdString();

    // A FireDAC header makes every file of the load FireDAC: a client-dataset list fails.
    writeTable(path + "CABREL.XML", Format::FireDac, header("T", "Rel01"));
    TLoadRel second;
    message = errorOf([&] { second.LoadRel(host, path); });
    EXPECT_TRUE(message.contains(QStringLiteral("REL01PIPE.XML"), Qt::CaseInsensitive))
        << message.toStdString();
    // The header was read before the list failed, so the title is already set.
    EXPECT_EQ(second.NomeRel(), QStringLiteral("T"));
    // This test has no fixture, so it cleans up Application itself.
    Application().destroyComponents();
}
