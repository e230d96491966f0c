#pragma once

#include "LayoutFixtures.h"
#include "report/StreamIO.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>
#include "TestFiles.h"

// Failure messages stream Qt text as UTF-8.
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << s.toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QByteArray &b)
{
    return os << b.toStdString();
}

// Runs the built tool and writes the fixtures its tests share.
namespace tooltest {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
};

// The language the tool is run in: LANG=C, or LANG=pt_BR.UTF-8 (with LC_ALL
// and LC_MESSAGES unset either way).
enum class Language { English, Portuguese };

// Runs vorn-layout-tool with `args`; fails the test when it does not finish.
ToolRun runTool(const QStringList &args, Language language = Language::English);

// Parses standard output as one JSON object; fails the test otherwise.
QJsonObject jsonOut(const ToolRun &run);

// Exit status 1, nothing on standard output, one line on standard error that
// names the program and contains `needle`.
void expectError(const ToolRun &run, const QString &needle);

using testfiles::readFile;
using testfiles::writeFile;

// A layout named Rel01 ("Vendas do mês") in `folder` (ending in '/'):
// pipeline plClientes (user Clientes) on the host form, with fields ID and
// NOME and two records in its file, and the logo pipeline plLogo (user
// Logotipo) on the pipeline form frmDados, with fields ID and LOGO and one
// record. No template.
void writeLayout(const QString &folder, fixtures::Format format);

// One data component of a test template: a DBText in the detail band.
struct Binding
{
    QString pipeline;
    QString field;
};

// The default report with one DBText per binding, in `format`. Extra
// top-level pipelines that the template carries itself can be named.
QByteArray templateBytes(const std::vector<Binding> &bindings, report::StreamFormat format,
                         const QStringList &ownPipelines = {});

// True when the `7z` command line is installed.
bool haveSevenZipCli();
// Runs `7z` with `args`; returns its exit status.
int sevenZip(const QStringList &args);

} // namespace tooltest
