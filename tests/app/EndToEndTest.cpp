/*
 * Drives the main layout window end to end with scripted dialogs and the 7z command line. The
 * tests build layout packages from generated tables and a binary template, click the load or
 * last-layout buttons, and edit through the designer's modal hook. They then check the written
 * package, the working folder and the dialog record. sevenZip runs the external 7z tool with the
 * archive password to pack, list and extract, and the tests skip when no 7z is installed.
 * DesignRunThroughTheShell holds the shared setup: it sets and clears the global window pointer
 * and redirects the temporary folder for each test.
 */
#include "package/ArchivePassword.h"
#include "LayoutFixtures.h"
#include "reportcomponent/Report.h"
#include "ScriptedDialogs.h"
#include "TemporaryDirectory.h"
#include "designer/DesignerWindow.h"
#include "designer/TppDesigner.h"
#include "designer/core/DesignDocument.h"
#include "designhost/UAbreLayout.h"
#include "shell/UPrincipal_Layout.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace fixtures;

namespace {

// Runs the 7z command line with the archive password; returns its output.
QByteArray sevenZip(QStringList args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Inserting at position 1 puts the password switch right after the 7z subcommand, such as a, l
    // or x, and before the archive name.
    args.insert(1, QStringLiteral("-p") + archivePassword());
    p.start(QStringLiteral("7z"), args);
    // Waits at most 60000 ms. Only standard output is returned, and standard error is kept apart
    // so it cannot mix into extracted bytes.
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
    // The label starts at left 1000; the design hook moves it by 2500, which the extracted
    // template must show as 3500.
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

    // Reset right after the click, so only the load, edit and save run works under tmp.
    auto tmpOverride = std::make_unique<ScopedTemporaryDirectory>(tmp.path());
    ScriptedDialogs dialogs;
    dialogs.openFiles = {package};
    // One scripted answer, Yes, is followed by the save into the folder from dialogs.folders,
    // which the saved-message check confirms.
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
    // The global window pointer is set for the run and cleared at the end of the test.
    FrmPrincipal_Layout = &window;
    window.show();
    window.btnCarregar->click();
    tmpOverride.reset();

    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(window.statusPanelText(), QStringLiteral("Relatório: Vendas do mês"));
    const QString output = destination.path() + QStringLiteral("/VORNLayout.7z");
    EXPECT_EQ(dialogs.messages,
              QStringList({QStringLiteral("Arquivo \"%1\" salvo com sucesso.")
                               .arg(QDir::toNativeSeparators(output))}));

    const QString listing = QString::fromUtf8(sevenZip({"l", "-slt", output}, &rc));
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(listing.contains("Path = Rel01.RTM"));
    EXPECT_TRUE(listing.contains("Path = CABREL.XML"));
    EXPECT_TRUE(listing.contains("Encrypted = +"));
    // Only the template and CABREL.XML are checked by name; the count shows that the pipeline and
    // dataset files were not put into the output.
    EXPECT_EQ(listing.count("Path = "), 3); // the archive itself and two entries

    // x -so writes the named entry to standard output, which sevenZip returns as bytes.
    const QByteArray saved = sevenZip({"x", "-so", output, "Rel01.RTM"}, &rc);
    ASSERT_EQ(rc, 0);
    // The bytes must start with TPF0, the binary form's signature, before they are parsed.
    ASSERT_TRUE(saved.startsWith("TPF0"));
    EXPECT_EQ(report::ReportLayout::fromBytes(saved).findElement("ppLabel1").rect().left, 3500);
    FrmPrincipal_Layout = nullptr;
}

namespace {

// A layout with one label, packed as the web system hands it out, and the
// main window with real design runs, working in its own temporary folder.
class DesignRunThroughTheShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body too and leaves window unset; TearDown still
        // runs, and resetting a null window does nothing.
        if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
            GTEST_SKIP() << "the 7z command line is not installed";
        src = source.path() + QLatin1Char('/');
        writeTable(src + "CABREL.XML", Format::FireDac, header(QStringLiteral("Vendas"), "Rel01"));
        writeTable(src + "REL01PIPE.XML", Format::FireDac,
                   pipelineList({{"", "ppClientes", "Clientes", "Clientes"}}));
        Table clientes;
        clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
        writeTable(src + "Clientes.XML", Format::FireDac, clientes);
        report::ReportLayout layout = report::ReportLayout::defaultLayout();
        layout.addElement(layout.band(report::BandKind::Detail), report::ElementKind::Label,
                          {1000, 1000, 30000, 5000});
        templateBytes = layout.toBinary();
        testfiles::writeFile(src + "Rel01.RTM", templateBytes);

        m_tmpOverride = std::make_unique<ScopedTemporaryDirectory>(tmp.path());
        // LayoutLoaded is a global, reset here and in TearDown, so one test's loaded state does
        // not carry over into the next.
        LayoutLoaded = false;
        window = std::make_unique<TFrmPrincipal_Layout>(dialogs, [this](TComponent *owner) -> THostForm * {
            auto *host = new Tfrmabrelayout(owner, dialogs);
            // Counts every design run and calls the test's design hook when one is set, so tests
            // can check how many times the designer opened.
            host->ppDesigner->modalOverride = [this](TppDesigner &designer) {
                ++designed;
                if (design)
                    design(designer);
            };
            return host;
        });
        FrmPrincipal_Layout = window.get();
        window->show();
    }
    // Clears the global pointer before the window is destroyed, then deletes the global
    // frmabrelayout, restores the temporary folder and resets LayoutLoaded.
    void TearDown() override
    {
        FrmPrincipal_Layout = nullptr;
        window.reset();
        delete frmabrelayout;
        frmabrelayout = nullptr;
        m_tmpOverride.reset();
        LayoutLoaded = false;
    }
    // Packs the four source files under the given name into the source folder; a 7z exit code
    // other than 0 fails the test without stopping it.
    QString pack(const QString &name)
    {
        const QString package = source.path() + QLatin1Char('/') + name;
        int rc = -1;
        sevenZip({"a", package, src + "CABREL.XML", src + "REL01PIPE.XML", src + "Clientes.XML",
                  src + "Rel01.RTM"},
                 &rc);
        EXPECT_EQ(rc, 0);
        return package;
    }
    QString workTemplate() const { return tmp.path() + QStringLiteral("/VORN_LAYOUT/Rel01.RTM"); }
    QString output() const { return destination.path() + QStringLiteral("/VORNLayout.7z"); }
    // Takes a snapshot of every file, hidden ones too, by name and content, so comparing two
    // snapshots shows any change to the working folder.
    QMap<QString, QByteArray> workFolder() const
    {
        QMap<QString, QByteArray> files;
        const QDir dir(tmp.path() + QStringLiteral("/VORN_LAYOUT"));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, testfiles::readFile(dir.filePath(name)));
        return files;
    }

    QTemporaryDir source, tmp, destination;
    QString src;
    QByteArray templateBytes;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmPrincipal_Layout> window;
    int designed = 0;
    std::function<void(TppDesigner &)> design;

private:
    std::unique_ptr<ScopedTemporaryDirectory> m_tmpOverride;
};

} // namespace

// A package whose template has garbage in the middle is refused before it
// replaces the working folder; a working-folder template damaged since is
// refused by "Utilizar último layout". Neither opens the designer, asks the
// closing question or writes a package, and the template stays as it was.
TEST_F(DesignRunThroughTheShell, ADamagedTemplateIsRefusedAndTheLastLayoutKept)
{
    const QString good = pack("good.7z");
    // Garbage where a band's height value begins.
    QByteArray garbled = templateBytes;
    // Four bytes are overwritten just past the 8 characters of mmHeight; the file size stays the
    // same.
    garbled.replace(garbled.indexOf("mmHeight") + 8, 4, "\x30\xFF\xFF\xFF");
    testfiles::writeFile(src + "Rel01.RTM", garbled);
    const QString damaged = pack("damaged.7z");

    dialogs.openFiles = {good};
    // No to the closing question, so this first run writes no package; the output check at the end
    // of the test relies on it.
    dialogs.answers = {Dialogs::Answer::No};
    window->btnCarregar->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(designed, 1);
    const QMap<QString, QByteArray> before = workFolder();
    // The working folder now holds the good template byte for byte; this is the state the refusal
    // must keep.
    ASSERT_EQ(before.value("Rel01.RTM"), templateBytes);

    dialogs.openFiles = {damaged};
    // The refusal must come before the designer opens or any question is asked, which the counts
    // below check.
    window->btnCarregar->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString &refused = dialogs.errors[0];
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Não foi possível carregar o pacote \"%1\": o "
                                                  "template Rel01.RTM do pacote não pôde ser lido (")
                                       .arg(QDir::toNativeSeparators(damaged))))
        << refused.toStdString();
    // The cause, in the language of the installed translation: where the garbage is.
    const QString where = QString::number(garbled.indexOf("mmHeight") + 8);
    // where is the byte offset of the garbage written as a decimal number, and the message must
    // quote it.
    EXPECT_TRUE(refused.contains(where)) << refused.toStdString();
    EXPECT_TRUE(refused.endsWith(QStringLiteral("O último layout continua disponível.")));
    EXPECT_EQ(workFolder(), before);
    EXPECT_EQ(designed, 1);

    // The working folder's template damaged since: said so, nothing opened.
    testfiles::writeFile(workTemplate(), garbled);
    // btnUltimo reopens the working folder's template, which is now damaged on disk, instead of
    // loading a package.
    window->btnUltimo->click();
    ASSERT_EQ(dialogs.errors.size(), 2);
    const QString &notOpened = dialogs.errors[1];
    EXPECT_TRUE(notOpened.startsWith(QStringLiteral("O layout não foi aberto.\n"))) << notOpened.toStdString();
    EXPECT_TRUE(notOpened.contains(QDir::toNativeSeparators(workTemplate()))) << notOpened.toStdString();
    EXPECT_TRUE(notOpened.contains(where)) << notOpened.toStdString();
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(testfiles::readFile(workTemplate()), garbled);
    EXPECT_EQ(window->statusPanelText(), QStringLiteral("Relatório: Vendas"));

    EXPECT_EQ(dialogs.questions.size(), 1) << "asked after the first design run only";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    // No package exists, because the only design run was answered No.
    EXPECT_FALSE(QFile::exists(output()));
}

// "Abrir..." in the designer puts another template's report on screen and
// "Salvar como..." writes a copy; the closing "Sim" saves what is on screen
// into the layout's template, which is what the package holds. The file
// that was opened is left as it was.
TEST_F(DesignRunThroughTheShell, OpenAndSaveAsInTheDesignerChangeWhatIsOnScreenNotWhatIsPacked)
{
    const QString package = pack("layout.7z");
    report::ReportLayout otherLayout = report::ReportLayout::defaultLayout();
    const report::Band detail = otherLayout.band(report::BandKind::Detail);
    otherLayout.addElement(detail, report::ElementKind::Label, {1000, 1000, 30000, 5000})
        .setText(QStringLiteral("Outro"));
    otherLayout.addElement(detail, report::ElementKind::Line, {1000, 8000, 90000, 1000});
    const QString other = source.path() + QStringLiteral("/Outro.rtm");
    const QByteArray otherBytes = otherLayout.toBinary();
    testfiles::writeFile(other, otherBytes);
    const QString copy = source.path() + QStringLiteral("/Copia.rtm");

    QByteArray onScreen;
    // The hook runs inside the designer's modal run and scripts a whole user session: an edit,
    // Open, another edit, then Save As.
    design = [&](TppDesigner &designer) {
        designer::DesignerWindow *w = designer.designerWindow();
        designer::DesignDocument *doc = designer.document();
        ASSERT_TRUE(w && doc);
        // This 500 move applies to the first report only; the Open below replaces that report, so
        // the move must not reach the package.
        doc->moveElements({doc->layout().findElement("ppLabel1").object()}, 500, 0);
        // qWait(0) lets pending events run, so the move settles before the key presses.
        QTest::qWait(0);
        w->activateWindow();
        // The first scripted answer, No, goes to this question about the unsaved move, and the
        // second openFiles entry, other, is the file that opens.
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier); // asks first: "Não"
        ASSERT_EQ(doc->layout().findElement("ppLabel1").text(), QStringLiteral("Outro"));
        ASSERT_FALSE(doc->layout().findElement("ppLine1").isNull());
        // The line starts at top 8000; moving it 2000 down gives the 10000 that the packed
        // template must show.
        doc->moveElements({doc->layout().findElement("ppLine1").object()}, 0, 2000);
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // After Save As, the report's template file name is still the working template, so the
        // closing save goes there and not to the copy.
        EXPECT_EQ(designer.Report()->Template.FileName, QDir::toNativeSeparators(workTemplate()));
        onScreen = designer.Report()->layout().toBinary();
    };
    dialogs.openFiles = {package, other};
    dialogs.saveFiles = {copy};
    // No answers the question from Open; Yes answers the closing question and saves.
    dialogs.answers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
    dialogs.folders = {destination.path()};
    window->btnCarregar->click();

    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(designed, 1);
    EXPECT_EQ(dialogs.questions.size(), 2);
    // Both file queues are empty, which shows that the package, the other template and the copy
    // name were each taken.
    EXPECT_TRUE(dialogs.openFiles.empty());
    EXPECT_TRUE(dialogs.saveFiles.empty());
    EXPECT_EQ(dialogs.messages,
              QStringList({QStringLiteral("Arquivo \"%1\" salvo com sucesso.")
                               .arg(QDir::toNativeSeparators(output()))}));

    int rc = -1;
    const QByteArray packed = sevenZip({"x", "-so", output(), "Rel01.RTM"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_FALSE(onScreen.isEmpty());
    // The package holds exactly the bytes captured at the end of the hook, after the Save As.
    EXPECT_EQ(packed, onScreen);
    const report::ReportLayout back = report::ReportLayout::fromBytes(packed);
    EXPECT_EQ(back.findElement("ppLabel1").text(), QStringLiteral("Outro"));
    EXPECT_EQ(back.findElement("ppLine1").rect().top, 10000);
    EXPECT_EQ(testfiles::readFile(workTemplate()), packed);
    EXPECT_EQ(testfiles::readFile(other), otherBytes) << "the opened file is untouched";
    EXPECT_EQ(testfiles::readFile(copy), onScreen) << "the copy holds what was on screen";
}
