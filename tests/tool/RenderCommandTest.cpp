// The render command on the tool's fixture layout: the PDF's text (pdftotext)
// and page count (pdfinfo), the PNGs at the asked resolution, sample records
// against the rows of the dataset files, and failures.
#include "ToolTestSupport.h"

#include "report/ReportModel.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tooltest;
using fixtures::Format;

namespace {

// Output of a poppler tool; empty when it failed.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    // A timeout and a nonzero exit both give an empty string, so each contains check on text()
    // then fails with the empty output shown.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report lists the customers: a title in the header, one NOME per record.
QByteArray customersTemplate()
{
    using namespace report;
    ReportLayout layout = ReportLayout::defaultLayout("ppReport");
    setProperty(layout.root(), "DataPipeline", Value::ident("plClientes"));
    setProperty(layout.root(), "DataPipelineName", Value::string("Clientes"));
    Element title = layout.addElement(layout.band(BandKind::Header), ElementKind::Label,
                                      {0, 1000, 80000, 6000});
    title.setText(QStringLiteral("Lista de clientes"));
    // The NOME box is 5000 high starting at 500, inside the 6000 band, so each record prints one
    // line of text.
    layout.band(BandKind::Detail).setHeight(6000);
    Element name = layout.addElement(layout.band(BandKind::Detail), ElementKind::DBText,
                                     {0, 500, 60000, 5000});
    name.setDataPipeline(QStringLiteral("plClientes"), QStringLiteral("Clientes"));
    name.setDataField(QStringLiteral("NOME"));
    return layout.toBinary();
}

class RenderCommand : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // Every test in the suite needs both tools, so missing either one skips them all.
        for (const char *tool : {"pdftotext", "pdfinfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " (poppler-utils) is not installed";
        }
        ASSERT_TRUE(dir.isValid());
        folder = QDir::cleanPath(dir.path()) + "/layout/";
        ASSERT_TRUE(QDir().mkpath(folder));
        // The dataset files are written in the format under test; the template is the same for
        // both formats.
        writeLayout(folder, GetParam());
        writeFile(folder + "Rel01.RTM", customersTemplate());
        pdf = dir.filePath("out.pdf");
    }

    QString text() const { return poppler("pdftotext", {pdf, "-"}); }
    int pages() const
    {
        // pdfinfo prints a line such as "Pages: 3". The value -1 marks a failed pdfinfo or a
        // missing line, and it never equals a real count.
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(poppler("pdfinfo", {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QTemporaryDir dir;
    QString folder;
    QString pdf;
};

INSTANTIATE_TEST_SUITE_P(BothFormats, RenderCommand,
                         ::testing::Values(Format::DataSnap, Format::FireDac),
                         [](const auto &info) {
                             // The name generator gives each instance a readable "DataSnap" or
                             // "FireDac" suffix instead of an index.
                             return info.param == Format::DataSnap ? "DataSnap" : "FireDac";
                         });

TEST_P(RenderCommand, EmptyPipelinesGetSampleRecordsAsInThePreview)
{
    ToolRun run = runTool({"render", folder, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.isEmpty()) << run.err;
    // Plain mode prints one line: the output path in native separators and the page count.
    EXPECT_EQ(run.outText(), QStringLiteral("%1: 1 page(s)\n").arg(QDir::toNativeSeparators(pdf)));
    QString t = text();
    EXPECT_TRUE(t.contains("Lista de clientes")) << t;
    // The newline after the number keeps "NOME 1" from matching "NOME 10" to "NOME 19". With 25
    // present and 26 absent, this pins the default sample count at 25.
    EXPECT_TRUE(t.contains("NOME 1\n")) << t;
    EXPECT_TRUE(t.contains("NOME 25\n")) << t;
    EXPECT_FALSE(t.contains("NOME 26")) << t;
    EXPECT_FALSE(t.contains("Ana")) << t; // the design run does not read the rows

    // An explicit count replaces the default: three records, so "NOME 3" is present and "NOME 4"
    // is absent.
    run = runTool({"render", folder, pdf, "--sample-records", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    t = text();
    EXPECT_TRUE(t.contains("NOME 3\n")) << t;
    EXPECT_FALSE(t.contains("NOME 4")) << t;
}

TEST_P(RenderCommand, DataKeepsEveryRowOfTheDatasetFiles)
{
    const ToolRun run = runTool({"render", folder, pdf, "--data"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QString t = text();
    EXPECT_TRUE(t.contains("Ana")) << t;
    EXPECT_TRUE(t.contains("Rui")) << t;
    // No "NOME 1" means no sample records are mixed in with the rows.
    EXPECT_FALSE(t.contains("NOME 1")) << t;
}

TEST_P(RenderCommand, PngPerPageAtTheAskedResolutionAndJson)
{
    const QString pngs = dir.filePath("png");
    const ToolRun run = runTool(
        {"render", folder, pdf, "--sample-records", "120", "--png", pngs, "--dpi", "50", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject o = jsonOut(run);
    // QJsonObject keeps keys sorted, so this checks for exactly these two keys.
    EXPECT_EQ(o.keys(), (QStringList{"notices", "pages"}));
    EXPECT_TRUE(o["notices"].isArray());
    const int count = o["pages"].toInt();
    EXPECT_GT(count, 1);
    EXPECT_EQ(pages(), count);
    EXPECT_TRUE(text().contains("NOME 120\n"));

    const QStringList files = QDir(pngs).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), count);
    // Page files are numbered with four zero-padded digits, so a sort by name is page order.
    EXPECT_EQ(files.front(), "page-0001.png");
    // A4 at 50 dots per inch.
    const QImage first(QDir(pngs).filePath(files.front()));
    // 210 / 25.4 * 50 = 413.4 rounds to 413, and 297 mm gives 584.6, which rounds to 585.
    EXPECT_EQ(first.size(), QSize(qRound(210 / 25.4 * 50), qRound(297 / 25.4 * 50)));
    EXPECT_EQ(QImage(QDir(pngs).filePath(files.back())).size(), first.size());
}

// A label whose template stores no AutoSize prints its whole caption past its
// box, as the product's labels do; one that stores AutoSize = False is cut.
TEST_P(RenderCommand, ALabelWithoutStoredAutoSizeGrowsWithItsCaption)
{
    using namespace report;
    // Builds, writes and renders a one-label template, then counts dark pixels to the right of the
    // label's box.
    auto inkPastTheBox = [this](bool storedFalse) {
        ReportLayout layout = ReportLayout::defaultLayout("ppReport");
        const Element label = layout.addElement(layout.band(BandKind::Header), ElementKind::Label,
                                                {0, 1000, 8000, 6000});
        label.setText(QStringLiteral("Vendas"));
        // Setting the text twice checks that changing a caption does not store AutoSize.
        label.setText(QStringLiteral("Relatório mensal de vendas por cliente")); // lengthened
        EXPECT_FALSE(label.object()->has("AutoSize"));
        if (storedFalse)
            label.setAutoSize(false);
        writeFile(folder + "Rel01.RTM", layout.toBinary());
        // Separate PNG folders keep the second run from reading the first run's page.
        const QString pngs = dir.filePath(storedFalse ? "cut" : "grown");
        const ToolRun run = runTool(
            {"render", folder, pdf, "--sample-records", "0", "--png", pngs, "--dpi", "100"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const QImage page(QDir(pngs).filePath("page-0001.png"));
        EXPECT_FALSE(page.isNull());
        // From 15 mm to 60 mm right of the margin (the box ends at 8 mm), over
        // the label's height.
        const auto px = [](double mm) { return int(mm / 25.4 * 100); };
        int ink = 0;
        // At 100 dpi the window covers x from 84 to 260 and y from 28 to 51. A pixel counts as ink
        // when its gray level is below 128.
        for (int y = px(6.35 + 1); y < px(6.35 + 7) && y < page.height(); ++y) {
            for (int x = px(6.35 + 15); x < px(6.35 + 60) && x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        }
        return ink;
    };
    // More than 50 dark pixels show the caption grew past its box; with AutoSize stored as false
    // there must be none.
    EXPECT_GT(inkPastTheBox(false), 50);
    EXPECT_EQ(inkPastTheBox(true), 0);
}

TEST_P(RenderCommand, FailuresExitOneWithOneLine)
{
    // This folder gets dataset files but no Rel01.RTM, which gives the "Template file not found"
    // case.
    const QString noTemplate = dir.filePath("bare") + '/';
    ASSERT_TRUE(QDir().mkpath(noTemplate));
    writeLayout(noTemplate, GetParam());
    struct Case
    {
        QStringList args;
        QString needle;
    };
    const Case cases[] = {
        {{"render", dir.filePath("missing"), pdf}, "folder not found"},
        {{"render", noTemplate, pdf}, "Template file not found"},
        {{"render", folder, dir.filePath("no/such/folder/out.pdf")}, "cannot write"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectError(runTool(c.args), c.needle);
        // No case may leave out.pdf behind; the third writes elsewhere, so there it also confirms
        // the earlier cases created nothing.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

} // namespace
