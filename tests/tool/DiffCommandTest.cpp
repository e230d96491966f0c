/*
 * Checks the diff command on templates written into a temporary folder: equal and differing inputs
 * in either stream form, its JSON report, its wording in each language, and an unpacked layout
 * folder standing for its template. The fixture gives three files: a.rtm with two bound components
 * in binary form, a.txt with the same tree rewritten as text, and one.rtm with only the first
 * component, so a.txt against one.rtm shows one deleted component.
 */
#include "ToolTestSupport.h"

#include "report/ReportModel.h"
#include "report/StreamIO.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltest;
using report::StreamFormat;

namespace {

class ToolDiff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // cleanPath gives forward slashes, and the trailing slash lets tests join file names
        // directly; expected messages convert to native separators where the tool prints paths.
        root = QDir::cleanPath(dir.path()) + '/';
        const std::vector<Binding> two = {{"plClientes", "ID"}, {"plClientes", "NOME"}};
        writeFile(root + "a.rtm", templateBytes(two, StreamFormat::Binary));
        // a.txt comes from reading a.rtm back and writing it as text, so the two files differ only
        // in form and diff must report them equal.
        const auto tree = report::readBinary(readFile(root + "a.rtm"));
        writeFile(root + "a.txt", report::writeText(*tree, report::TextForm::Standard));
        writeFile(root + "one.rtm", templateBytes({two[0]}, StreamFormat::Binary));
    }

    QTemporaryDir dir;
    QString root;
};

// 0 for equal templates (also one form against the other), 1 with the listing
// for different ones, 1 with one line on standard error for a failure, 2 for
// wrong use.
TEST_F(ToolDiff, ExitStatus)
{
    const ToolRun equal = runTool({"diff", root + "a.rtm", root + "a.txt"}, Language::Portuguese);
    EXPECT_EQ(equal.exitCode, 0) << equal.err;
    EXPECT_EQ(equal.outText(), QStringLiteral("Nenhuma alteração.\n"));
    EXPECT_TRUE(equal.err.isEmpty());

    // Only DBText2 is absent from one.rtm, so the listing holds one deletion followed by that
    // component's rectangle in millimetres.
    const ToolRun differ =
        runTool({"diff", root + "a.txt", root + "one.rtm"}, Language::Portuguese);
    EXPECT_EQ(differ.exitCode, 1);
    EXPECT_EQ(differ.outText(),
              QStringLiteral("Componente DBText2 (TppDBText), banda Detalhe: excluído\n"
                             "  esquerda 25 mm; topo 1 mm; largura 20 mm; altura 5 mm\n"));
    EXPECT_TRUE(differ.err.isEmpty()) << differ.err;

    // Bytes the template reader cannot parse, so the error is the read failure rather than a
    // missing file.
    writeFile(root + "bad.rtm", "TPF0\x09TppReport");
    expectError(runTool({"diff", root + "a.rtm", root + "missing.rtm"}),
                "Template file not found: " + QDir::toNativeSeparators(root + "missing.rtm"));
    expectError(runTool({"diff", root + "bad.rtm", root + "a.rtm"}), "Cannot read the template");
    // A single template and an unknown option are both wrong use, hence exit code 2.
    EXPECT_EQ(runTool({"diff", root + "a.rtm"}).exitCode, 2);
    EXPECT_EQ(runTool({"diff", root + "a.rtm", root + "a.rtm", "--exact"}).exitCode, 2);
}

TEST_F(ToolDiff, Json)
{
    // Moving and rebinding the same component must come out as one "changed" entry that carries
    // both the rectangle change and the property change.
    report::ReportLayout edited = report::ReportLayout::fromBytes(readFile(root + "a.rtm"));
    const report::Element first = edited.band(report::BandKind::Detail).elements().front();
    first.moveBy(2500, 0);
    first.setDataField(QStringLiteral("CODIGO"));
    writeFile(root + "b.txt", edited.toText());

    const ToolRun run =
        runTool({"diff", root + "a.rtm", root + "b.txt", "--json"}, Language::Portuguese);
    ASSERT_EQ(run.exitCode, 1) << run.err;
    const QJsonObject o = jsonOut(run);
    EXPECT_EQ(o["equal"], false);
    const QJsonArray changes = o["changes"].toArray();
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject c = changes[0].toObject();
    EXPECT_EQ(c["subject"], "component");
    EXPECT_EQ(c["change"], "changed");
    EXPECT_EQ(c["name"], "DBText1");
    EXPECT_EQ(c["componentName"], "ppDBText1");
    EXPECT_EQ(c["class"], "TppDBText");
    EXPECT_EQ(c["place"], "Detalhe");
    EXPECT_EQ(c["previousPlace"], QJsonValue::Null);
    EXPECT_EQ(c["rectBefore"].toObject()["left"], 0);
    // The rectangle is given in the stream's own units: left goes from 0 to 2500 with width and
    // height unchanged, so moved is true and resized false.
    EXPECT_EQ(c["rectAfter"].toObject()["left"], 2500);
    EXPECT_EQ(c["moved"], true);
    EXPECT_EQ(c["resized"], false);
    // Property values appear as written in the stream, quotes included.
    EXPECT_EQ(c["properties"].toArray(),
              QJsonArray(
                  {QJsonObject{{"name", "DataField"}, {"before", "'ID'"}, {"after", "'CODIGO'"}}}));
}

// The listing, the messages and the help in the environment's language; the
// JSON keys alike in both.
TEST_F(ToolDiff, SpeaksTheEnvironmentsLanguage)
{
    const struct
    {
        Language language;
        const char *listing;
        const char *missing; // a library's error
        const char *usage;
    } cases[] = {
        {Language::English,
         "Component DBText2 (TppDBText), band Detail: deleted\n"
         "  left 25 mm; top 1 mm; width 20 mm; height 5 mm\n",
         "Template file not found: ",
         "Usage: vorn-layout-tool diff A B [--json]\n"
         "Lists what changed from one template to another.\n"},
        {Language::Portuguese,
         "Componente DBText2 (TppDBText), banda Detalhe: excluído\n"
         "  esquerda 25 mm; topo 1 mm; largura 20 mm; altura 5 mm\n",
         "Arquivo de template não encontrado: ",
         "Uso: vorn-layout-tool diff A B [--json]\n"
         "Lista o que mudou de um template para outro.\n"},
    };
    // One entry per language, indexed by its enum value; after the loop the top-level keys and the
    // first change's keys are compared to show that JSON keys are not translated.
    QStringList keys[2];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language == Language::English ? "English" : "Portuguese");
        EXPECT_EQ(runTool({"diff", root + "a.txt", root + "one.rtm"}, c.language).outText(),
                  QString::fromUtf8(c.listing));
        expectError(runTool({"diff", root + "a.rtm", root + "missing.rtm"}, c.language),
                    QString::fromUtf8(c.missing) + QDir::toNativeSeparators(root + "missing.rtm"));
        EXPECT_TRUE(runTool({"diff", "--help"}, c.language)
                        .outText()
                        .startsWith(QString::fromUtf8(c.usage)));
        const QJsonObject o =
            jsonOut(runTool({"diff", root + "a.txt", root + "one.rtm", "--json"}, c.language));
        const QJsonObject change = o["changes"].toArray().first().toObject();
        keys[int(c.language)] = o.keys() + change.keys();
        // The change's text field is the first line of the listing, so that value is translated
        // while its key is not.
        EXPECT_EQ(change["text"].toString(), QString::fromUtf8(c.listing).section(u'\n', 0, 0));
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_TRUE(keys[0].contains("changes"));
}

// An unpacked layout stands for the template its loader names.
TEST_F(ToolDiff, LayoutFolder)
{
    // The folder gets a DataSnap layout and a copy of a.rtm as Rel01.RTM, so diff must find it
    // equal to a.txt.
    const QString folder = root + "layout/";
    ASSERT_TRUE(QDir().mkpath(folder));
    writeLayout(folder, fixtures::Format::DataSnap);
    writeFile(folder + "Rel01.RTM", readFile(root + "a.rtm"));

    EXPECT_EQ(runTool({"diff", folder, root + "a.txt"}).exitCode, 0);
    // With the folder as the second argument, DBText2 is new relative to one.rtm, so it is listed
    // as added.
    const ToolRun differ = runTool({"diff", root + "one.rtm", folder}, Language::Portuguese);
    EXPECT_EQ(differ.exitCode, 1) << differ.err;
    EXPECT_TRUE(
        differ.outText().startsWith("Componente DBText2 (TppDBText), banda Detalhe: incluído"))
        << differ.out;
}

} // namespace
