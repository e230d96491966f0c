// Data-bound bar codes through the render command: a layout folder whose
// pipeline rows (or sample records) hold the values, rendered to PNG and
// read back with zbarimg (zbar-tools); the corpus bank slip likewise.
#include "ToolTestSupport.h"

#include "report/ReportModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltest;
using fixtures::Column;
using fixtures::Format;
using fixtures::Table;

namespace {

// A bank slip's bar code: bank, currency, check digit, due factor, amount
// and the bank's free field, 44 digits in all.
const QString kSlipCode = QStringLiteral("23791"
                                         "1000"
                                         "0000012345"
                                         "3381260007827139500006330");

// One bar code element per entry; the template, the dataset columns and the sample expectations
// are all built from these fields.
struct Symbol
{
    const char *type;     // BarCodeType
    const char *field;    // the pipeline's field
    const char *zbarType; // how zbarimg names the symbology
    QString sample;       // what zbar reads from the sample records
};

// Order matters: writeRows adds one column per entry in this order after ID, so each test row
// lists ID, PEDIDO, LOTE, CODIGO_BARRAS, EAN, EAN8, UPC, C93. barcodeTemplate stacks the elements
// in the same order.
const Symbol kSymbols[] = {
    {"bcCode128", "PEDIDO", "CODE-128", QStringLiteral("123456789")},
    {"bcCode39", "LOTE", "CODE-39", QStringLiteral("123456789")},
    {"bcInt2of5", "CODIGO_BARRAS", "I2/5", QStringLiteral("12345678")},
    {"bcEAN_13", "EAN", "EAN-13", QStringLiteral("7891234567895")},
    {"bcEAN_8", "EAN8", "EAN-8", QStringLiteral("12345670")},
    {"bcUPC_A", "UPC", "EAN-13", QStringLiteral("0123456789012")}, // zbar reads UPC-A as EAN-13
    {"bcCode93", "C93", "CODE-93", QStringLiteral("123456789")},
};

// Every symbol in the detail band, one under the other, bound to its field
// of plCodigos; no check digits, so zbar reads back what the rows hold.
QByteArray barcodeTemplate()
{
    using namespace report;
    ReportLayout layout = ReportLayout::defaultLayout("ppReport");
    setProperty(layout.root(), "DataPipeline", Value::ident("plCodigos"));
    setProperty(layout.root(), "DataPipelineName", Value::string("Codigos"));
    const Band detail = layout.band(BandKind::Detail);
    // Each symbol takes 12000 units: a 10000-high box plus a 2000 gap. The extra 2000 is the first
    // top offset, so seven entries give 7 * 12000 + 2000 = 86000.
    detail.setHeight(int(std::size(kSymbols)) * 12000 + 2000);
    int top = 2000;
    for (const Symbol &s : kSymbols) {
        // Each box starts at top, so the boxes sit at 2000, 14000, 26000 and so on and never
        // overlap.
        Element e = layout.addElement(detail, ElementKind::DBBarCode, {10000, top, 150000, 10000});
        e.setDataPipeline(QStringLiteral("plCodigos"), QStringLiteral("Codigos"));
        e.setDataField(QString::fromLatin1(s.field));
        e.setProperty("BarCodeType", Value::ident(s.type));
        // With check digits off, Code 128, Code 39, Interleaved 2 of 5 and Code 93 read back
        // exactly the row value. The EAN and UPC expectations in the tests still come back one
        // digit longer than the rows hold.
        e.setProperty("CalcCheckDigit", Value::boolean(false));
        top += 12000;
    }
    return layout.toBinary();
}

// The symbols zbarimg finds in a PNG, as "TYPE:value".
QStringList zbarRead(const QString &png)
{
    QProcess p;
    // -q drops zbarimg's status summary, so standard output holds only the decoded "TYPE:value"
    // lines.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    // A hang yields one marker entry instead of an empty list, so the comparison that follows
    // fails with a visible reason.
    if (!p.waitForFinished(60000))
        return {QStringLiteral("<zbarimg hung>")};
    // SkipEmptyParts drops the empty piece after the final newline; a PNG with no readable symbol
    // gives an empty list.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class RenderBarcodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body, so machines without zbarimg report these tests
        // as skipped, not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
        ASSERT_TRUE(dir.isValid());
        folder = QDir::cleanPath(dir.path()) + "/layout/";
        ASSERT_TRUE(QDir().mkpath(folder));
        // The template is written once per test; writeRows and render can then run repeatedly, as
        // the first test does once per format.
        writeFile(folder + "Rel01.RTM", barcodeTemplate());
        pngs = dir.filePath("png");
    }

    // The layout's files in `format`, the codes' pipeline with `rows`.
    void writeRows(Format format, const QList<QList<QByteArray>> &rows)
    {
        using namespace fixtures;
        writeTable(folder + "CABREL.XML", format, header(QStringLiteral("Boletos"), "Rel01"));
        writeTable(folder + "REL01PIPE.XML", format,
                   pipelineList({{"", "plCodigos", "Codigos", "Codigos"}}));
        // The codes table has an integer ID column and one column named by each entry's field, so
        // every row must supply 1 + 7 = 8 values.
        Table codes;
        codes.columns << Column{QStringLiteral("ID"), Column::Integer};
        for (const Symbol &s : kSymbols)
            codes.columns << Column{QString::fromLatin1(s.field)};
        codes.rows = rows;
        fixtures::writeTable(folder + "Codigos.XML", format, codes);
    }

    // Renders with `args` at 300 dpi; the symbols read on each page.
    std::vector<QStringList> render(const QStringList &args)
    {
        // Clearing the PNG folder first keeps an earlier render's pages in the same test from
        // being read again.
        QDir(pngs).removeRecursively();
        const ToolRun run = runTool(QStringList{"render", folder, dir.filePath("out.pdf"), "--png",
                                                pngs, "--dpi", "300", "--json"} +
                                    args);
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a
        // value. A failed run is still recorded, and jsonOut flags output that is not JSON.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With --json the notices come back in this array; the tests that expect none check it is
        // empty.
        notices = jsonOut(run)["notices"].toArray();
        std::vector<QStringList> read;
        // Sorting by name keeps pages in order, so index 0 of the result is the first page.
        for (const QString &png : QDir(pngs).entryList({"*.png"}, QDir::Files, QDir::Name))
            read.push_back(zbarRead(QDir(pngs).filePath(png)));
        return read;
    }

    QTemporaryDir dir;
    QString folder;
    QString pngs;
    QJsonArray notices;
};

TEST_F(RenderBarcodes, RowsOfTheDatasetFilesPrintSymbolsThatScan)
{
    // Interleaved 2 of 5 needs an even digit count; this keeps the constant at the 44 digits the
    // expectation below relies on.
    ASSERT_EQ(kSlipCode.size(), 44);
    for (const Format format : {Format::DataSnap, Format::FireDac}) {
        SCOPED_TRACE(format == Format::DataSnap ? "DataSnap" : "FireDac");
        // Values per row follow column order: ID, PEDIDO, LOTE, CODIGO_BARRAS, EAN, EAN8, UPC,
        // C93. The second row's bar code is 44 sevens, another even-length digit run.
        writeRows(format, {{"1", "Pedido 4711/A", "LOTE-42", kSlipCode.toLatin1(), "590123412345",
                            "9638507", "03600029145", "CODE 93"},
                           {"2", "Pedido 4712/B", "LOTE-43", QByteArray(44, '7'), "789123456789",
                            "1234567", "01234567890", "CODE 94"}});
        const std::vector<QStringList> pages = render({"--data"});
        // Both rows fit on one page, so all fourteen symbols are expected from a single PNG.
        ASSERT_EQ(pages.size(), 1u);
        QStringList read = pages.front();
        // Sorting both lists makes the comparison independent of the order in which zbarimg
        // reports symbols.
        read.sort();
        // The EAN and UPC values come back with one more digit. EAN "590123412345" reads as
        // "5901234123457" and EAN8 "9638507" as "96385074". UPC "03600029145" reads as
        // "0036000291452", the UPC-A read as EAN-13 with a leading zero.
        QStringList expected = {
            "CODE-128:Pedido 4711/A", "CODE-128:Pedido 4712/B", "CODE-39:LOTE-42",
            "CODE-39:LOTE-43",        "I2/5:" + kSlipCode,      "I2/5:" + QString(44, u'7'),
            "EAN-13:5901234123457",   "EAN-13:7891234567895",   "EAN-8:96385074",
            "EAN-8:12345670",         "EAN-13:0036000291452",   "EAN-13:0012345678905",
            "CODE-93:CODE 93",        "CODE-93:CODE 94",
        };
        expected.sort();
        EXPECT_EQ(read, expected);
        EXPECT_TRUE(notices.isEmpty()) << QJsonDocument(notices).toJson().toStdString();
    }
}

TEST_F(RenderBarcodes, ValuesATypeCannotEncodeGiveTheNoticeInsteadOfBars)
{
    // The one row, in column order: "ok" for Code 128 and "X93" for Code 93 can be encoded. "LOTE
    // #1" has a '#', "12345" has an odd digit count, and "12", "1", "1" are too short for EAN-13,
    // EAN-8 and UPC-A.
    writeRows(Format::DataSnap, {{"1", "ok", "LOTE #1", "12345", "12", "1", "1", "X93"}});
    const std::vector<QStringList> pages = render({"--data"});
    ASSERT_EQ(pages.size(), 1u);
    QStringList read = pages.front();
    read.sort();
    EXPECT_EQ(read, (QStringList{"CODE-128:ok", "CODE-93:X93"}));
    QStringList texts;
    for (const auto &n : notices)
        texts << n.toString();
    // Code 39 has no '#'; Interleaved 2 of 5 wants an even digit count; EAN and UPC their
    // lengths.
    EXPECT_EQ(texts.size(), 5) << texts.join('\n');
    // The needles are the quoted values. "\"1\"" stands for both the EAN-8 and the UPC value, so
    // four needles cover five notices.
    for (const char *needle : {"\"LOTE #1\"", "\"12345\"", "\"12\"", "\"1\""}) {
        EXPECT_TRUE(texts.join('\n').contains(QString::fromLatin1(needle)))
            << needle << " missing from:\n"
            << texts.join('\n');
    }
}

TEST_F(RenderBarcodes, SampleRecordsGiveEachTypeAValueItEncodes)
{
    // The pipeline has no rows; --sample-records 1 makes the render supply one record, and each
    // element is expected to read back its type's sample from kSymbols.
    writeRows(Format::DataSnap, {});
    const std::vector<QStringList> pages = render({"--sample-records", "1"});
    ASSERT_EQ(pages.size(), 1u);
    QStringList read = pages.front();
    read.sort();
    QStringList expected;
    for (const Symbol &s : kSymbols)
        expected << QString::fromLatin1(s.zbarType) + u':' + s.sample;
    expected.sort();
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(notices.isEmpty());
}

} // namespace

namespace {

// The corpus bank slip prints its Interleaved 2 of 5 from CODIGO_BARRAS of
// ppDBPBoletoBarras, from a row and from sample records.
TEST(RenderCorpusBarcode, BankSlipPrintsItsBarCode)
{
    // Skipped rather than failed where zbarimg is absent, as in the fixture above.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString slip =
        QStringLiteral(VORN_CORPUS_DIR "/templates/binary/SistemaAdjutor_Adjutor__boleto399-2.rtm");
    // Skips instead of failing when the corpus template is not present.
    if (!QFileInfo::exists(slip))
        GTEST_SKIP() << "corpus template not found: " << slip;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir::cleanPath(dir.path()) + "/layout/";
    ASSERT_TRUE(QDir().mkpath(folder));
    using namespace fixtures;
    writeTable(folder + "CABREL.XML", Format::DataSnap, header(QStringLiteral("Boleto"), "Rel01"));
    writeTable(folder + "REL01PIPE.XML", Format::DataSnap,
               pipelineList({{"", "ppDBPBoletoBarras", "ppDBPBoletoBarras", "Boleto"}}));
    Table rows;
    rows.columns = {{"CEDENTE"}, {"CODIGO_BARRAS"}};
    rows.rows = {{"Cedente de teste", kSlipCode.toLatin1()}};
    writeTable(folder + "Boleto.XML", Format::DataSnap, rows);
    // The corpus template's bytes are copied in as Rel01.RTM, so the render uses exactly that
    // file.
    writeFile(folder + "Rel01.RTM", readFile(slip));

    struct Case
    {
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {{"--data"}, "I2/5:" + kSlipCode},
        {{"--sample-records", "1"}, "I2/5:12345678"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString pngs = dir.filePath("png");
        QDir(pngs).removeRecursively();
        const ToolRun run = runTool(
            QStringList{"render", folder, dir.filePath("out.pdf"), "--png", pngs, "--dpi", "300"} +
            c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Without --json the output is plain text, and it must not mention a bar code.
        EXPECT_FALSE(run.outText().contains("bar code")) << run.out;
        const QStringList files = QDir(pngs).entryList({"*.png"}, QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty());
        // Only the first page is read, and it must hold exactly one symbol.
        EXPECT_EQ(zbarRead(QDir(pngs).filePath(files.front())), QStringList{c.expected});
    }
}

} // namespace
