/*
 * Support for the tool tests. runTool starts the layout tool with a fixed locale and collects its
 * output and exit code. jsonOut and expectError check that output against the tool's JSON and
 * one-line error contracts. writeLayout and templateBytes build the dataset files and templates
 * that the render and template tests feed the tool, and the 7z helpers find and run that command.
 */
#include "ToolTestSupport.h"

#include "report/ReportModel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tooltest {

ToolRun runTool(const QStringList &args, Language language)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let the LANG set
    // next decide the messages' language.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), language == Language::Portuguese
                                           ? QStringLiteral("pt_BR.UTF-8")
                                           : QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VORN_LAYOUT_TOOL), args);
    ToolRun run;
    // On a timeout the process is killed and waited for so no child is left running; the returned
    // ToolRun keeps its initial values.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vorn-layout-tool did not finish: " << args.join(' ');
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A crash gives -1, which neither the exit code 0 nor the 1 that the tests expect will match.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QJsonObject jsonOut(const ToolRun &run)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString() << "\n" << run.out;
    EXPECT_TRUE(doc.isObject()) << run.out;
    // On a parse failure both expectations record it and an empty object comes back.
    return doc.object();
}

void expectError(const ToolRun &run, const QString &needle)
{
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(run.out.isEmpty()) << run.out;
    EXPECT_TRUE(run.err.startsWith("vorn-layout-tool: ")) << run.err;
    EXPECT_TRUE(run.err.endsWith('\n')) << run.err;
    // Exactly one newline, the final one, so the error is a single line.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err;
    // Windows names the paths with its own separator.
    EXPECT_TRUE(
        QDir::fromNativeSeparators(run.errText()).contains(QDir::fromNativeSeparators(needle)))
        << run.err << " lacks " << needle;
}


void writeLayout(const QString &folder, fixtures::Format format)
{
    using namespace fixtures;
    writeTable(folder + "CABREL.XML", format, header(QStringLiteral("Vendas do mês"), "Rel01"));
    writeTable(folder + "REL01PIPE.XML", format,
               pipelineList({{"", "plClientes", "Clientes", "Clientes"},
                             {"frmDados", "plLogo", "Logotipo", "Logo"}}));
    Table customers;
    customers.columns = {{"ID", Column::Integer}, {"NOME"}};
    customers.rows = {{"1", "Ana"}, {"2", "Rui"}};
    writeTable(folder + "Clientes.XML", format, customers);
    Table logo;
    logo.columns = {{"ID", Column::Integer}, {"LOGO", Column::Picture}};
    logo.rows = {{"1", picture()}};
    writeTable(folder + "Logo.XML", format, logo);
}

QByteArray templateBytes(const std::vector<Binding> &bindings, report::StreamFormat format,
                         const QStringList &ownPipelines)
{
    using namespace report;
    ReportLayout layout = ReportLayout::defaultLayout("ppReport");
    const Band detail = layout.band(BandKind::Detail);
    int left = 0;
    for (const Binding &b : bindings) {
        // Each binding gets a 20000-wide DBText, placed 25000 to the right of the previous one: at
        // 0, 25000, 50000 and so on.
        const Element e = layout.addElement(detail, ElementKind::DBText, {left, 1000, 20000, 5000});
        e.setDataPipeline(b.pipeline, b.pipeline);
        e.setDataField(b.field);
        left += 25000;
    }
    for (const QString &name : ownPipelines)
        layout.root().appendChild(std::make_unique<Object>("TppDBPipeline", name.toUtf8()));
    return format == StreamFormat::Binary ? layout.toBinary() : layout.toText();
}

bool haveSevenZipCli()
{
    return !QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty();
}

int sevenZip(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("7z"), args);
    if (!process.waitForFinished(60000))
        return -1;
    // Returns -1 for a timeout or a crash, otherwise 7z's own exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace tooltest
