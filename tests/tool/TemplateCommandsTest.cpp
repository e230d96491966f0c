/*
 * Checks the template dump and template convert subcommands against the report library's own
 * readers and writers. The fixture writes a binary template holding one DBText bound to
 * plClientes.NOME, and each test reads it or writes variants beside it in the same temporary
 * folder. Dump output is compared with writeText and inspected as JSON. Convert output is checked
 * for content round trips, exact byte round trips and in-place conversion, and failures for their
 * one-line messages. A corpus test repeats the dump and convert checks over each real template it
 * finds.
 */
#include "ToolTestSupport.h"

#include "report/Stream.h"
#include "report/StreamIO.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltest;
using report::StreamFormat;

namespace {

class ToolTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + '/';
        // The original bytes are kept for byte-for-byte comparisons after conversions.
        binary = templateBytes({{"plClientes", "NOME"}}, StreamFormat::Binary);
        writeFile(root + "t.rtm", binary);
    }

    QTemporaryDir dir;
    QString root;
    QByteArray binary;
};

// The properties array of a dumped object as name -> {type, value}.
QJsonObject property(const QJsonObject &object, const QString &name)
{
    // Returns the entry object with its name, type and value keys. An absent name gives an empty
    // object, so checks on its fields fail instead of crashing.
    for (const QJsonValue &p : object["properties"].toArray()) {
        if (p["name"].toString() == name)
            return p.toObject();
    }
    return {};
}

TEST_F(ToolTemplate, DumpPrintsTheStandardTextFormOrTheExactOne)
{
    // The library's own reader gives the reference tree that the tool's output is measured
    // against.
    const std::unique_ptr<report::Object> tree = report::readBinary(binary);
    const ToolRun run = runTool({"template", "dump", root + "t.rtm"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, report::writeText(*tree, report::TextForm::Standard));
    // The standard form may change type codes, so only sameContent is required here; the --exact
    // form must read back equal under operator==.
    EXPECT_TRUE(report::readText(run.out)->sameContent(*tree));

    const ToolRun exact = runTool({"template", "dump", root + "t.rtm", "--exact"});
    ASSERT_EQ(exact.exitCode, 0) << exact.err;
    EXPECT_TRUE(*report::readText(exact.out) == *tree);
}

TEST_F(ToolTemplate, DumpJson)
{
    writeFile(root + "t.txt", templateBytes({{"plClientes", "NOME"}}, StreamFormat::Text));
    for (const char *name : {"t.rtm", "t.txt"}) {
        SCOPED_TRACE(name);
        const ToolRun run = runTool({"template", "dump", root + name, "--json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject o = jsonOut(run);
        // The reported form follows the input: the .rtm file is binary, the .txt file text.
        EXPECT_EQ(o["form"].toString(), QByteArray(name).endsWith("rtm") ? "binary" : "text");

        const QJsonObject report = o["root"].toObject();
        // Keys are sorted in a QJsonObject, so this pins the root's keys to exactly these four.
        EXPECT_EQ(report.keys(), (QStringList{"children", "class", "name", "properties"}));
        EXPECT_EQ(report["class"].toString(), "TppReport");
        EXPECT_EQ(report["name"].toString(), "ppReport");
        const QJsonObject width = property(report, "PrinterSetup.mmPaperWidth");
        EXPECT_EQ(width["type"].toString(), "Int32");
        // Each property carries its stored type name with the value, here Int32 and 210000 for the
        // paper width.
        EXPECT_EQ(width["value"].toInt(), 210000);

        // The detail band holds the data component with its typed properties.
        QJsonObject detail;
        // If several TppDetailBand children existed the last would win; the template has one.
        for (const QJsonValue &child : report["children"].toArray()) {
            if (child["class"].toString() == "TppDetailBand")
                detail = child.toObject();
        }
        const QJsonArray components = detail["children"].toArray();
        ASSERT_EQ(components.size(), 1) << run.out;
        const QJsonObject text = components[0].toObject();
        EXPECT_EQ(text["class"].toString(), "TppDBText");
        EXPECT_EQ(
            property(text, "DataPipeline"),
            (QJsonObject{{"name", "DataPipeline"}, {"type", "Ident"}, {"value", "plClientes"}}));
        EXPECT_EQ(property(text, "DataField")["value"].toString(), "NOME");
        // Set-valued properties come out as JSON arrays.
        EXPECT_TRUE(property(text, "Font.Style")["value"].isArray()) << "sets are arrays";
    }
}

TEST_F(ToolTemplate, ConvertWritesStandardTextOrExactText)
{
    // A value whose type code plain text does not give: ASCII held as UTF-8.
    std::unique_ptr<report::Object> tree = report::readBinary(binary);
    tree->properties.push_back({"Caption", report::Value::string(QStringLiteral("Clientes"),
                                                                 report::ValueType::Utf8String)});
    // The file is rewritten with the extra property, so every conversion below starts from bytes
    // holding a Utf8String.
    binary = report::writeBinary(*tree);
    writeFile(root + "t.rtm", binary);

    // Without an option, each file gets the other form; text is the standard one.
    ASSERT_EQ(runTool({"template", "convert", root + "t.rtm", root + "t.txt"}).exitCode, 0);
    const QByteArray text = readFile(root + "t.txt");
    EXPECT_EQ(report::detectFormat(text), StreamFormat::Text);
    // Standard text drops the type code and writes a plain quoted string, so converting it back
    // gives String, not Utf8String.
    EXPECT_TRUE(text.contains("Caption = 'Clientes'\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("Utf8String(")) << text.constData();
    ASSERT_EQ(runTool({"template", "convert", root + "t.txt", root + "back.rtm"}).exitCode, 0);
    const std::unique_ptr<report::Object> back = report::readBinary(readFile(root + "back.rtm"));
    EXPECT_TRUE(back->sameContent(*tree));
    EXPECT_EQ(back->find("Caption")->type(), report::ValueType::String);

    // --exact keeps every type code: converting back gives the same bytes.
    ASSERT_EQ(runTool({"template", "convert", root + "t.rtm", root + "x.txt", "--text", "--exact"})
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(root + "x.txt").contains("Caption = Utf8String('Clientes')"));
    ASSERT_EQ(runTool({"template", "convert", root + "x.txt", root + "x.rtm"}).exitCode, 0);
    // With the type code kept in the text, binary to exact text to binary returns the original
    // bytes.
    EXPECT_EQ(readFile(root + "x.rtm"), binary);

    // An explicit form, also the input's own, and in place.
    ASSERT_EQ(
        runTool({"template", "convert", root + "t.rtm", root + "same.rtm", "--binary"}).exitCode,
        0);
    EXPECT_EQ(readFile(root + "same.rtm"), binary);
    // Input and output are the same path. Afterwards x.txt holds binary bytes despite its name,
    // and they equal the original.
    ASSERT_EQ(runTool({"template", "convert", root + "x.txt", root + "x.txt", "--binary"}).exitCode,
              0);
    EXPECT_EQ(readFile(root + "x.txt"), binary);
}

TEST_F(ToolTemplate, Errors)
{
    // Half a binary template, cut off mid-stream.
    writeFile(root + "truncated.rtm", binary.left(binary.size() / 2));
    writeFile(root + "empty.rtm", {});
    writeFile(root + "garbage.rtm", "not a template at all");
    writeFile(root + "out.txt", "kept");
    writeFile(root + "class.txt",
              "object ppReport: T" + QByteArray(255, '\xFF') + "ppReport\r\nend\r\n");
    struct Case
    {
        QStringList args;
        QString needle;
    };
    // Each message names the file. Read failures are matched up to the reader's reason, except
    // class.txt, whose reason is matched in part.
    const QList<Case> cases = {
        {{"template", "dump", root + "none.rtm"}, "Template file not found: " + root + "none.rtm"},
        {{"template", "dump", root + "truncated.rtm", "--json"},
         "Cannot read the template " + root + "truncated.rtm: "},
        {{"template", "dump", root + "empty.rtm"},
         "Cannot read the template " + root + "empty.rtm: "},
        {{"template", "convert", root + "garbage.rtm", root + "out.txt"},
         "Cannot read the template " + root + "garbage.rtm: "},
        {{"template", "convert", root + "class.txt", root + "out.txt", "--binary"},
         "Cannot read the template " + root +
             "class.txt: Damaged text template at line 1: the "
             "class name"},
        {{"template", "convert", root + "t.rtm", root + "no/folder/out.txt"},
         "Cannot save the template " + root + "no/folder/out.txt: the folder does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectError(runTool(c.args), c.needle);
    }
    // out.txt was the target of two failing conversions; its unchanged "kept" content shows
    // neither wrote to it.
    EXPECT_EQ(readFile(root + "out.txt"), "kept"); // a failed conversion leaves OUT alone
}

// Real templates: the JSON dump is valid and complete, and converting to
// text and back gives the same bytes.
TEST(ToolTemplateCorpus, DumpAndConvert)
{
    const QDir corpus(testfiles::corpusTemplatesDir());
    // A missing corpus folder skips the test instead of failing it.
    if (!corpus.exists())
        GTEST_SKIP() << "no corpus at " << corpus.path().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int seen = 0;
    for (const char *form : {"binary", "text"}) {
        const QDir folder(corpus.filePath(form));
        for (const QString &name : folder.entryList({"*.rtm", "*.txt", "*.dfm"}, QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            const QString path = folder.filePath(name);
            const std::unique_ptr<report::Object> tree = report::readStream(readFile(path));
            // Counting templates makes an empty corpus folder fail at the end instead of passing
            // with nothing checked.
            ++seen;

            const ToolRun dump = runTool({"template", "dump", path, "--json"});
            ASSERT_EQ(dump.exitCode, 0) << dump.err;
            const QJsonObject o = jsonOut(dump);
            EXPECT_EQ(o["form"].toString(), form);
            int objects = 0;
            // A std::function lets the lambda call itself. It walks the root and its children
            // depth-first, counting each object once, for comparison with countObjects.
            std::function<void(const QJsonObject &)> count = [&](const QJsonObject &x) {
                ++objects;
                for (const QJsonValue &c : x["children"].toArray())
                    count(c.toObject());
            };
            count(o["root"].toObject());
            EXPECT_EQ(objects, tree->countObjects());

            // The standard text reads back to the same tree, type codes aside;
            // the exact text converts back to the same bytes.
            const QString text = dir.filePath("t.txt");
            const QString exact = dir.filePath("x.txt");
            const QString back = dir.filePath("t.bin");
            ASSERT_EQ(runTool({"template", "convert", path, text, "--text"}).exitCode, 0);
            EXPECT_TRUE(report::readText(readFile(text))->sameContent(*tree));
            ASSERT_EQ(runTool({"template", "convert", path, exact, "--text", "--exact"}).exitCode,
                      0);
            ASSERT_EQ(runTool({"template", "convert", exact, back, "--binary"}).exitCode, 0);
            // The expectation is writeBinary of the read tree rather than the input file, so
            // text-form inputs are judged against their binary form.
            EXPECT_EQ(readFile(back), report::writeBinary(*tree));
        }
    }
    EXPECT_GT(seen, 0) << "the corpus holds no templates";
}

} // namespace
