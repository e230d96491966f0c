#include "package/ArchivePassword.h"
#include "LayoutFixtures.h"
#include "reportcomponent/Report.h"
#include "ScriptedDialogs.h"
#include "designer/TppDesigner.h"
#include "designhost/UAbreLayout.h"
#include "shell/UPrincipal_Layout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Runs the 7z command line with the archive password; returns its output.
QByteArray sevenZip(QStringList args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    args.insert(1, QStringLiteral("-p") + archivePassword());
    p.start(QStringLiteral("7z"), args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

} // namespace

TEST(EndToEnd, LoadEditSaveAndPackAsAUserWould)
{
    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "the 7z command line is not installed";

    QTemporaryDir source, tmp, destination;
    const QString src = source.path() + QLatin1Char('/');
    writeTable(src + "CABREL.XML", Format::FireDac, header(QStringLiteral("Vendas do mês"), "Rel01"));
    writeTable(src + "REL01PIPE.XML", Format::FireDac,
               pipelineList({{"", "ppClientes", "Clientes", "Clientes"},
                             {"frmLogo", "ppLogo", "LOGOTIPO", "Logo"}}));
    Table clientes;
    clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
    clientes.rows = {{"1", "Ana"}};
    writeTable(src + "Clientes.XML", Format::FireDac, clientes);
    Table logo;
    logo.columns = {{"LOGO", Column::Picture}};
    logo.rows = {{picture()}};
    writeTable(src + "Logo.XML", Format::FireDac, logo);
    report::ReportLayout layout = report::ReportLayout::defaultLayout();
    layout.addElement(layout.band(report::BandKind::Detail), report::ElementKind::Label,
                      {1000, 1000, 30000, 5000});
    {
        QFile f(src + "Rel01.RTM");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(layout.toBinary());
    }
    const QString package = source.path() + "/layout.7z";
    int rc = -1;
    sevenZip({"a", package, src + "CABREL.XML", src + "REL01PIPE.XML", src + "Clientes.XML",
              src + "Logo.XML", src + "Rel01.RTM"},
             &rc);
    ASSERT_EQ(rc, 0);

    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    ScriptedDialogs dialogs;
    dialogs.openFiles = {package};
    dialogs.answers = {Dialogs::Answer::Yes};
    dialogs.folders = {destination.path()};
    int designed = 0;
    TFrmPrincipal_Layout window(dialogs, [&](TComponent *owner) -> THostForm * {
        auto *host = new Tfrmabrelayout(owner, dialogs);
        host->ppDesigner->modalOverride = [&](TppDesigner &designer) {
            ++designed;
            designer.Report()->layout().findElement("ppLabel1").moveBy(2500, 0);
        };
        return host;
    });
    FrmPrincipal_Layout = &window;
    window.show();
    window.btnCarregar->click();
    qputenv("TMPDIR", oldTmp);

    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(window.statusPanelText(), QStringLiteral("Relatório: Vendas do mês"));
    const QString output = destination.path() + QStringLiteral("/VORNLayout.7z");
    EXPECT_EQ(dialogs.messages,
              QStringList({QStringLiteral("Arquivo \"%1\" salvo com sucesso.").arg(output)}));

    const QString listing = QString::fromUtf8(sevenZip({"l", "-slt", output}, &rc));
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(listing.contains("Path = Rel01.RTM"));
    EXPECT_TRUE(listing.contains("Path = CABREL.XML"));
    EXPECT_TRUE(listing.contains("Encrypted = +"));
    EXPECT_EQ(listing.count("Path = "), 3); // the archive itself and two entries

    const QByteArray saved = sevenZip({"x", "-so", output, "Rel01.RTM"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(saved.startsWith("TPF0"));
    EXPECT_EQ(report::ReportLayout::fromBytes(saved).findElement("ppLabel1").rect().left, 3500);
    FrmPrincipal_Layout = nullptr;
}
