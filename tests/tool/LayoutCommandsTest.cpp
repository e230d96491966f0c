/*
 * Runs inspect and check against a layout folder written by writeLayout, once for each storage
 * format, and compares their JSON and text output. Tests that need a particular template overwrite
 * Rel01.RTM through writeTemplate before running the tool, and the JSON checks pin exact key sets,
 * so an added or renamed key fails them. The check tests cover binding component references to
 * pipelines, missing fields, compiled event code and components outside their band; the error test
 * rebuilds the folder for each case.
 */
#include "ToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace tooltest;
using fixtures::Format;
using report::StreamFormat;

namespace {

QStringList keys(const QJsonValue &v)
{
    return v.toObject().keys(); // sorted
}

// Builds the object inspect reports for one dataset field, e.g. field("NOME", "ftString", 60).
QJsonObject field(const QString &name, const QString &type, int size)
{
    return {{"name", name}, {"type", type}, {"size", size}};
}

// Builds one reference as check reports it; boundTo is a form name, "template", or null when no
// pipeline matched.
QJsonObject reference(const QString &component, const QString &pipeline, const QJsonValue &boundTo)
{
    return {{"component", component}, {"pipeline", pipeline}, {"boundTo", boundTo}};
}

class ToolLayout : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = QDir::cleanPath(dir.path()) + '/';
        // Each test starts from a complete layout in the parameter's format; writeTemplate
        // replaces only its template file.
        writeLayout(folder, GetParam());
    }
    void writeTemplate(const std::vector<Binding> &bindings, StreamFormat format,
                       const QStringList &ownPipelines = {})
    {
        writeFile(folder + "Rel01.RTM", templateBytes(bindings, format, ownPipelines));
    }

    // A file of the layout as the tool names it, in the platform's separators.
    QString reported(const char *name) const { return QDir::toNativeSeparators(folder + name); }

    QTemporaryDir dir;
    QString folder;
};

// The third argument names the instances DataSnap and FireDac in the test names instead of by
// index.
INSTANTIATE_TEST_SUITE_P(BothFormats, ToolLayout,
                         ::testing::Values(Format::DataSnap, Format::FireDac),
                         [](const auto &info) {
                             return info.param == Format::DataSnap ? "DataSnap" : "FireDac";
                         });

TEST_P(ToolLayout, InspectJson)
{
    const ToolRun run = runTool({"inspect", folder, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.isEmpty()) << run.err;
    const QJsonObject o = jsonOut(run);

    // The top-level keys must be exactly these five, listed in sorted order.
    EXPECT_EQ(o.keys(),
              (QStringList{"pipelines", "reportName", "storageKind", "template", "title"}));
    EXPECT_EQ(o["title"].toString(), QStringLiteral("Vendas do mês"));
    EXPECT_EQ(o["reportName"].toString(), "Rel01");
    // The storage kind is the only top-level value this test expects to differ between the two
    // formats.
    EXPECT_EQ(o["storageKind"].toString(), GetParam() == Format::DataSnap ? "C" : "F");
    EXPECT_EQ(o["template"].toString(), reported("Rel01.RTM"));

    const QJsonArray pipelines = o["pipelines"].toArray();
    ASSERT_EQ(pipelines.size(), 2);
    const QStringList pipelineKeys = {"datasetFile", "fields",  "form",
                                      "name",        "records", "userName"};
    EXPECT_EQ(keys(pipelines[0]), pipelineKeys);
    EXPECT_EQ(keys(pipelines[1]), pipelineKeys);

    const QJsonObject customers = pipelines[0].toObject();
    EXPECT_EQ(customers["form"].toString(), ""); // on the host form
    EXPECT_EQ(customers["name"].toString(), "plClientes");
    EXPECT_EQ(customers["userName"].toString(), "Clientes");
    EXPECT_EQ(customers["datasetFile"].toString(), reported("Clientes.XML"));
    EXPECT_EQ(customers["records"].toInt(-1), 0); // the loader keeps no records but the logo's
    EXPECT_EQ(customers["fields"].toArray(),
              (QJsonArray{field("ID", "ftInteger", 0), field("NOME", "ftString", 60)}));

    const QJsonObject logo = pipelines[1].toObject();
    EXPECT_EQ(logo["form"].toString(), "frmDados");
    EXPECT_EQ(logo["name"].toString(), "plLogo");
    EXPECT_EQ(logo["userName"].toString(), "Logotipo");
    EXPECT_EQ(logo["datasetFile"].toString(), reported("Logo.XML"));
    EXPECT_EQ(logo["records"].toInt(-1), 1);
    // Only the LOGO field's name and key set are checked; its type and size are left open.
    const QJsonArray logoFields = logo["fields"].toArray();
    ASSERT_EQ(logoFields.size(), 2);
    EXPECT_EQ(logoFields[0].toObject(), field("ID", "ftInteger", 0));
    EXPECT_EQ(logoFields[1]["name"].toString(), "LOGO");
    EXPECT_EQ(keys(logoFields[1]), (QStringList{"name", "size", "type"}));
}

TEST_P(ToolLayout, InspectText)
{
    const ToolRun run = runTool({"inspect", folder});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QString out = run.outText();
    // Each fragment must appear somewhere in the text output, the padding after the labels
    // included.
    for (const QString &line :
         {QStringLiteral("Title:        Vendas do mês"), QStringLiteral("Report name:  Rel01"),
          QStringLiteral("Template:     ") + reported("Rel01.RTM"),
          QStringLiteral("plClientes (user name Clientes) on the host form"),
          QStringLiteral("plLogo (user name Logotipo) on form frmDados"),
          QStringLiteral("dataset file: ") + reported("Logo.XML")})
        EXPECT_TRUE(out.contains(line)) << line << "\n" << out;
    EXPECT_TRUE(
        out.contains(GetParam() == Format::DataSnap ? "Storage kind: C" : "Storage kind: F"));
}

TEST_P(ToolLayout, CheckBindsEveryReference)
{
    // The reference names differ in case from the pipelines: binding ignores it.
    writeTemplate({{"plClientes", "ID"}, {"PLCLIENTES", "nome"}, {"plLogo", "LOGO"}},
                  StreamFormat::Binary);
    const ToolRun run = runTool({"check", folder, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    const QJsonObject o = jsonOut(run);
    EXPECT_EQ(o.keys(), (QStringList{"duplicateNames", "form", "missingFields", "ok", "references",
                                     "scriptErrors", "template"}));
    EXPECT_EQ(o["scriptErrors"].toArray(), QJsonArray());
    EXPECT_EQ(o["duplicateNames"].toArray(), QJsonArray());
    EXPECT_EQ(o["template"].toString(), reported("Rel01.RTM"));
    // form tells which stream form the template was read in; writeTemplate wrote binary here and
    // text in the next test.
    EXPECT_EQ(o["form"].toString(), "binary");
    // Matching ignores case, but each reference keeps the pipeline name as the template spells it,
    // so the second shows PLCLIENTES; host-form pipelines report frmabrelayout as boundTo,
    // although inspect gives that form as an empty string.
    EXPECT_EQ(o["references"].toArray(),
              (QJsonArray{reference("ppDBText1", "plClientes", "frmabrelayout"),
                          reference("ppDBText2", "PLCLIENTES", "frmabrelayout"),
                          reference("ppDBText3", "plLogo", "frmDados")}));
    EXPECT_EQ(o["missingFields"].toArray(), QJsonArray());
    EXPECT_EQ(o["ok"], QJsonValue(true));
}

TEST_P(ToolLayout, CheckReportsUnboundReferencesAndMissingFields)
{
    // Three kinds of reference: a field the pipeline lacks, a pipeline that does not exist, and
    // one that binds fully.
    writeTemplate({{"plClientes", "SALDO"}, {"plNada", "X"}, {"plClientes", "NOME"}},
                  StreamFormat::Text);

    const ToolRun json = runTool({"check", folder, "--json"});
    // Exit 1 marks findings; the report itself still comes on standard output.
    EXPECT_EQ(json.exitCode, 1) << json.err;
    EXPECT_TRUE(json.err.isEmpty()) << json.err; // a finding is not an error
    const QJsonObject o = jsonOut(json);
    EXPECT_EQ(o["form"].toString(), "text");
    EXPECT_EQ(o["references"].toArray(),
              (QJsonArray{reference("ppDBText1", "plClientes", "frmabrelayout"),
                          reference("ppDBText2", "plNada", QJsonValue::Null),
                          reference("ppDBText3", "plClientes", "frmabrelayout")}));
    // The unbound reference's field is not reported as missing as well.
    EXPECT_EQ(o["missingFields"].toArray(),
              (QJsonArray{QJsonObject{
                  {"component", "ppDBText1"}, {"pipeline", "plClientes"}, {"field", "SALDO"}}}));
    EXPECT_EQ(o["ok"], QJsonValue(false));

    const ToolRun text = runTool({"check", folder});
    EXPECT_EQ(text.exitCode, 1);
    const QString out = text.outText();
    EXPECT_TRUE(out.contains("(text form)")) << out;
    EXPECT_TRUE(out.contains("ppDBText2 -> plNada: NOT BOUND")) << out;
    EXPECT_TRUE(out.contains("ppDBText1: plClientes has no field SALDO")) << out;
    // The summary counts one unbound reference, plNada, and one missing field, SALDO; the NOME
    // reference binds.
    EXPECT_TRUE(out.contains("Result: 1 unbound reference(s), 1 missing field(s)")) << out;
}

TEST_P(ToolLayout, CheckBindsTheTemplatesOwnPipelinesFirst)
{
    // plClientes also exists on the host form; the template's own one wins,
    // and its fields are not known, so none is reported missing.
    writeTemplate({{"plClientes", "ANYTHING"}}, StreamFormat::Binary, {"plClientes"});
    const ToolRun run = runTool({"check", folder, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const QJsonObject o = jsonOut(run);
    // A reference bound to the template's own pipeline reports "template" as boundTo instead of a
    // form name.
    EXPECT_EQ(o["references"].toArray(),
              (QJsonArray{reference("ppDBText1", "plClientes", "template")}));
    EXPECT_EQ(o["missingFields"].toArray(), QJsonArray());
}

TEST_P(ToolLayout, CheckCompilesTheTemplatesCode)
{
    QByteArray bytes = templateBytes({{"plClientes", "ID"}}, StreamFormat::Text);
    // Two programs in the TraProgramInfo form: one names a pipeline and a
    // component that exist, the other a component that does not.
    const QByteArray code =
        "  object raCodeModule1: TraCodeModule\r\n"
        "    object raProgramInfo1: TraProgramInfo\r\n"
        "      raClassName = 'TraEventHandler'\r\n"
        "      raProgram.ProgramName = 'DBText1OnGetText'\r\n"
        "      raProgram.Source = 'procedure DBText1OnGetText(var Text: "
        "String);'#13#10'begin'#13#10"
        "'  Text := plClientes[''ID''] + Text;'#13#10'end;'\r\n"
        "      raProgram.ComponentName = 'DBText1'\r\n"
        "      raProgram.EventName = 'OnGetText'\r\n"
        "      raProgram.EventID = 53\r\n"
        "    end\r\n"
        "    object raProgramInfo2: TraProgramInfo\r\n"
        "      raClassName = 'TraEventHandler'\r\n"
        "      raProgram.ProgramName = 'DBText1OnPrint'\r\n"
        "      raProgram.Source = 'procedure DBText1OnPrint;'#13#10'begin'#13#10"
        "'  Nada.Visible := False;'#13#10'end;'\r\n"
        "      raProgram.ComponentName = 'DBText1'\r\n"
        "      raProgram.EventName = 'OnPrint'\r\n"
        "      raProgram.EventID = 32\r\n"
        "    end\r\n"
        "  end\r\n";
    // The last "end" in the text form closes the report object, so inserting before it makes the
    // code module a child of the report. The inserted source uses Pascal string syntax: '' is a
    // quote inside a string and #13#10 joins the source lines.
    const qsizetype last = bytes.lastIndexOf("end");
    ASSERT_GT(last, 0);
    bytes.insert(last, code);
    writeFile(folder + "Rel01.RTM", bytes);

    const ToolRun json = runTool({"check", folder, "--json"});
    EXPECT_EQ(json.exitCode, 1) << json.err << json.out;
    const QJsonArray errors = jsonOut(json)["scriptErrors"].toArray();
    // Only the second program fails: the first uses plClientes and Text, which exist, while the
    // second names Nada.
    ASSERT_EQ(errors.size(), 1) << json.out;
    const QJsonObject e = errors[0].toObject();
    EXPECT_EQ(keys(e), (QStringList{"column", "component", "event", "line", "message", "report"}));
    EXPECT_EQ(e["component"].toString(), "DBText1");
    EXPECT_EQ(e["event"].toString(), "OnPrint");
    EXPECT_EQ(e["line"].toInt(), 3);
    EXPECT_EQ(e["column"].toInt(), 3);
    EXPECT_TRUE(e["message"].toString().contains("Nada")) << json.out;

    const ToolRun text = runTool({"check", folder});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(text.outText().contains("DBText1.OnPrint: line 3, column 3: unknown identifier"))
        << text.out;
    EXPECT_TRUE(text.outText().contains("1 code error(s)")) << text.out;
    // The same error read in Portuguese checks that compiler messages and the summary are
    // translated.
    const ToolRun portuguese = runTool({"check", folder}, Language::Portuguese);
    EXPECT_TRUE(portuguese.outText().contains(
        "DBText1.OnPrint: linha 3, coluna 3: identificador desconhecido"))
        << portuguese.out;
    EXPECT_TRUE(portuguese.outText().contains("1 erro(s) de código")) << portuguese.out;
}

TEST_P(ToolLayout, CheckWarnsOfComponentsOutsideTheirBand)
{
    QByteArray bytes = templateBytes({{"plClientes", "ID"}}, StreamFormat::Text);
    // The default detail band is 13229 high; move the component below it.
    bytes.replace("mmTop = 1000", "mmTop = 20000");
    writeFile(folder + "Rel01.RTM", bytes);

    const ToolRun run = runTool({"check", folder});
    EXPECT_EQ(run.exitCode, 0) << run.out; // a warning, not a failure
    // The warning names both the component and the band, ppDetailBand1, that it overflows.
    EXPECT_TRUE(run.outText().contains("ppDBText1 lies outside its band ppDetailBand1")) << run.out;
    EXPECT_TRUE(run.outText().contains("Result: OK")) << run.out;
}

TEST_P(ToolLayout, Errors)
{
    struct Case
    {
        const char *what;
        std::function<void()> damage; // applied to a complete layout
        QStringList args;
        QString needle;
    };
    // Each needle is part of the one error line. The layout as written has no Rel01.RTM, so the
    // no-template case needs no damage; the damaged and not-a-template cases share the prefix
    // naming the template, which the reader's own message follows.
    const QList<Case> cases = {
        {"no header file",
         [&] { QFile::remove(folder + "CABREL.XML"); },
         {"inspect", folder},
         "no header file CABREL.XML in " + folder},
        {"no such folder",
         [] {},
         {"check", folder + "none"},
         "folder not found: " + folder + "none"},
        {"missing dataset file",
         [&] { QFile::remove(folder + "Logo.XML"); },
         {"inspect", folder},
         "cannot load the layout in " + folder},
        {"no template",
         [] {},
         {"check", folder},
         "Template file not found: " + folder + "Rel01.RTM"},
        {"damaged template",
         [&] {
             // The first 300 bytes of a valid binary template: a stream that starts correctly and
             // breaks off.
             writeFile(folder + "Rel01.RTM", templateBytes({}, StreamFormat::Binary).left(300));
         },
         {"check", folder, "--json"},
         "the template " + folder + "Rel01.RTM: "},
        {"not a template",
         [&] { writeFile(folder + "Rel01.RTM", "garbage"); },
         {"check", folder},
         "the template " + folder + "Rel01.RTM: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the folder for every case keeps one case's damage, such as a removed header,
        // from reaching the next.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeLayout(folder, GetParam());
        c.damage();
        expectError(runTool(c.args), c.needle);
    }
}

} // namespace
