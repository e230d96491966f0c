/*
 * Drives the layout editor's main window through its four buttons and checks captions, geometry,
 * and how the working folder is kept or replaced. ScriptedDialogs queues the answers to file,
 * folder and progress dialogs, and RecordingHost records each design run. Each test gets a fresh
 * temporary folder, installed as the temporary directory before the window is built, so the work
 * folder lands below it. LoadPackageTest builds a complete layout in a source folder and packs it
 * with the 7z command line, then loads good and broken packages and compares byte snapshots of the
 * working folder. A last test exercises runWithProgress on its own.
 */
#include "shell/UPrincipal_Layout.h"

#include "package/ArchivePassword.h"
#include "platform/Error.h"
#include "LayoutFixtures.h"
#include "ScriptedDialogs.h"
#include "package/SevenZip.h"
#include "report/ReportModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TemporaryDirectory.h"

#include <atomic>
#include <thread>
#include "TestFiles.h"

namespace {

// A design run that records what it was asked and can be told to fail.
class RecordingHost : public THostForm
{
public:
    using THostForm::THostForm;
    // Counts destructions so a test can tell whether the window deleted the host form after its
    // run.
    ~RecordingHost() override { ++destroyed; }
    // The path is recorded before the throw, so a failing run still appears in paths; the throw
    // skips setting LayoutLoaded, so a failed run leaves the flag as it was.
    void showLayout(const QString &path) override
    {
        paths << path;
        if (!failWith.isEmpty())
            throw Error(failWith);
        LayoutLoaded = true;
    }
    // The three fields are static so a test can read them after the instance made by the factory
    // is gone; SetUp resets all three before each test.
    static inline QStringList paths;
    static inline QString failWith;
    static inline int destroyed = 0;
};

// Gives each test a window wired to ScriptedDialogs and to a RecordingHost factory, with the
// temporary directory redirected below its own QTemporaryDir.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the window is constructed, so any temporary-directory lookup the window
        // makes already sees m_tmp.
        m_tmpOverride = std::make_unique<ScopedTemporaryDirectory>(m_tmp.path());
        // LayoutLoaded is shared with the window; resetting it keeps one test's load from enabling
        // Generate in the next.
        LayoutLoaded = false;
        RecordingHost::paths.clear();
        RecordingHost::failWith.clear();
        RecordingHost::destroyed = 0;
        // The factory hands the window a new RecordingHost for each design run, owned by the
        // component the window passes in.
        window = std::make_unique<TFrmPrincipal_Layout>(
            dialogs, [](TComponent *owner) -> THostForm * { return new RecordingHost(owner); });
    }
    void TearDown() override
    {
        // Window first, then the host form a failed run left in frmabrelayout, then the override,
        // so nothing outlives the folder it points into.
        window.reset();
        delete frmabrelayout;
        frmabrelayout = nullptr;
        m_tmpOverride.reset();
        LayoutLoaded = false;
    }
    // Ends in a slash; workFolderName converts it so it compares equal to the paths the window
    // passes to showLayout.
    QString workFolder() const { return m_tmp.path() + QStringLiteral("/VORN_LAYOUT/"); }
    // The working folder as the program names it, in the platform's separators.
    QString workFolderName() const { return QDir::toNativeSeparators(workFolder()); }
    // Writes a single byte; a failed open ends only this helper, with the test marked failed.
    void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmPrincipal_Layout> window;

private:
    // Declared before m_tmpOverride, so the override is destroyed first even without the explicit
    // reset in TearDown.
    QTemporaryDir m_tmp;
    std::unique_ptr<ScopedTemporaryDirectory> m_tmpOverride;
};

} // namespace

// The client area is 649x87, stacked top to bottom from a 25-pixel title panel, a 43-pixel button
// panel and a 19-pixel status bar: 0+25=25, 25+43=68, 68+19=87.
TEST_F(MainWindowTest, TextsAndGeometry)
{
    window->show();
    EXPECT_EQ(window->windowTitle(),
              VersionCaption(QStringLiteral("Editor de Layout Web - versão: ")));
    // VersionCaption puts a space between prefix and version, so the prefix's own trailing space
    // yields two spaces before the parenthesis.
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("versão:  (")));
    EXPECT_EQ(window->size(), QSize(649, 87));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("  Sistema gerenciador de layouts Web"));
    struct Button
    {
        QPushButton *button;
        QString caption;
        QRect geometry;
    };
    // All buttons are 36 high and run left to right: 3+184+2=189, 189+184+2=375, then
    // 375+185+1=561.
    const Button buttons[] = {
        {window->btnCarregar, QStringLiteral("  Carregar novo layout"), QRect(3, 3, 184, 36)},
        {window->btnUltimo, QStringLiteral("  Utilizar último layout"), QRect(189, 3, 184, 36)},
        {window->btnGerar, QStringLiteral("Gerar arquivo para importação"), QRect(375, 3, 185, 36)},
        {window->btnSair, QStringLiteral(" Sair"), QRect(561, 3, 83, 36)},
    };
    for (const Button &b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.caption.toStdString();
        EXPECT_EQ(b.button->parentWidget(), window->Panel1);
        EXPECT_EQ(b.button->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(b.button->icon().isNull());
    }
    EXPECT_EQ(window->Panel3->geometry(), QRect(0, 0, 649, 25));
    EXPECT_EQ(window->Panel1->geometry(), QRect(0, 25, 649, 43));
    EXPECT_EQ(window->sts->geometry(), QRect(0, 68, 649, 19));
    EXPECT_EQ(window->Panel1->palette().color(QPalette::Window), QColor(236, 233, 216));
    EXPECT_EQ(window->Panel3->palette().color(QPalette::Window), QColor(0, 128, 128));
    // The minimize and maximize hints must both be absent from the flags.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The application's findComponent must return the window's component under this lower-case
    // name.
    EXPECT_EQ(Application().findComponent(QStringLiteral("frmprincipal_layout")),
              window->formComponent());
}

TEST_F(MainWindowTest, CancelledPackageChoiceKeepsTheLastLayout)
{
    QDir().mkpath(workFolder() + "keep");
    touch(workFolder() + "CABREL.XML");
    touch(workFolder() + "Rel.rtm");
    // Empty, spaces only, and space plus tab: each blank answer counts as a cancel and must leave
    // the header, template and subfolder in place.
    for (const QString &choice : {QString(), QStringLiteral("   "), QStringLiteral(" \t")}) {
        dialogs.openFiles.push_back(choice);
        window->btnCarregar->click();
        EXPECT_TRUE(QFile::exists(workFolder() + "CABREL.XML"));
        EXPECT_TRUE(QFile::exists(workFolder() + "Rel.rtm"));
        EXPECT_TRUE(QDir(workFolder() + "keep").exists());
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(RecordingHost::paths.isEmpty());

    // The kept CABREL.XML lets Last Layout start one design run on the work folder, named in
    // native separators.
    window->btnUltimo->click();
    EXPECT_EQ(RecordingHost::paths, QStringList{workFolderName()});
}

TEST_F(MainWindowTest, CancelledPackageChoiceCreatesAMissingFolder)
{
    // The test relies on the fresh temporary folder having no work folder yet.
    ASSERT_FALSE(QDir(workFolder()).exists());
    dialogs.openFiles.push_back(QString());
    window->btnCarregar->click();
    // A cancelled choice still creates the work folder, without any message.
    EXPECT_TRUE(QDir(workFolder()).exists());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowTest, LastLayoutNeedsTheHeaderAsAFile)
{
    // A directory named CABREL.XML must not count as the header.
    QDir().mkpath(workFolder() + "CABREL.XML");
    window->btnUltimo->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Último layout não foi encontrado.")}));
    EXPECT_TRUE(RecordingHost::paths.isEmpty());

    QDir(workFolder()).rmdir("CABREL.XML");
    // On a case-sensitive file system this shows that the header is found regardless of the case
    // of its name.
    touch(workFolder() + "cabrel.xml");
    window->btnUltimo->click();
    EXPECT_EQ(RecordingHost::paths, QStringList({workFolderName()}));
    // A successful run deletes the host form and clears frmabrelayout.
    EXPECT_EQ(RecordingHost::destroyed, 1);
    EXPECT_EQ(frmabrelayout, nullptr);
    EXPECT_TRUE(QFile::exists(workFolder() + "cabrel.xml")); // nothing deleted
}

TEST_F(MainWindowTest, DesignRunErrorGoesToTheErrorBoxAndTheHostFormStays)
{
    // The comma operator creates the folder first and then passes the file path to touch.
    touch((QDir().mkpath(workFolder()), workFolder() + "CABREL.XML"));
    RecordingHost::failWith = QStringLiteral("boom");
    window->btnUltimo->click();
    EXPECT_EQ(dialogs.errors, QStringList({QStringLiteral("boom")}));
    // After a throw the host form stays in frmabrelayout, owned by the application; TearDown
    // deletes it.
    EXPECT_NE(frmabrelayout, nullptr);
    EXPECT_EQ(RecordingHost::destroyed, 0);
    EXPECT_EQ(frmabrelayout->owner(), &Application());
}

TEST_F(MainWindowTest, GenerateBeforeAnyDesignRun)
{
    // Header and template are present, yet Generate must refuse because LayoutLoaded is still
    // false.
    QDir().mkpath(workFolder());
    touch(workFolder() + "CABREL.XML");
    touch(workFolder() + "Rel.RTM");
    window->btnGerar->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Nenhum layout foi carregado.")}));
}

TEST_F(MainWindowTest, GenerateWithCancelledOrMissingDestination)
{
    LayoutLoaded = true;
    // One folder answer is used per click: the empty one for a cancel and a path that does not
    // exist, both giving the same message.
    dialogs.folders = {QString(), QStringLiteral("/no/such/folder")};
    window->btnGerar->click();
    window->btnGerar->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Pasta selecionada inexistente."),
                                             QStringLiteral("Pasta selecionada inexistente.")}));
}

namespace {

using namespace fixtures;

// Every file below `folder` with its bytes: the state a failed load must not touch.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to folder, so snapshots taken in the same folder compare directly.
    QMap<QString, QByteArray> files;
    // Hidden and system files are included and subfolders are walked, so any stray file anywhere
    // counts as a change; an unreadable file is recorded as "?".
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(folder).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return files;
}

// Runs the 7z command line in `folder` with the archive password.
int sevenZip(const QString &folder, QStringList args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // Output is merged into one channel; a crash maps to -1, otherwise the exit code is returned.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("7z"), args);
    p.waitForFinished(120000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Loads through the real main window with real packages (the design run is recorded).
class LoadPackageTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The base SetUp runs first, so TearDown has a window to reset even when the test is
        // skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
            GTEST_SKIP() << "the 7z command line is not installed";
        m_src = m_files.path() + QStringLiteral("/src/");
        QDir().mkpath(m_src);
        // The source folder holds one complete layout: a header naming Rel01, a pipeline list with
        // the Clientes pipeline, its data table with one row, and a template with one label in the
        // detail band.
        writeTable(m_src + "CABREL.XML", Format::FireDac, header(QStringLiteral("Vendas"), "Rel01"));
        writeTable(m_src + "REL01PIPE.XML", Format::FireDac,
                   pipelineList({{"", "ppClientes", "Clientes", "Clientes"}}));
        Table clientes;
        clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
        clientes.rows = {{"1", "Ana"}};
        writeTable(m_src + "Clientes.XML", Format::FireDac, clientes);
        report::ReportLayout layout = report::ReportLayout::defaultLayout();
        layout.addElement(layout.band(report::BandKind::Detail), report::ElementKind::Label,
                          {1000, 1000, 30000, 5000});
        // Kept so a test can garble or cut the template and then write it back whole.
        m_template = layout.toBinary();
        testfiles::writeFile(m_src + "Rel01.RTM", m_template);
    }
    QString file(const QString &name) const { return m_files.path() + QLatin1Char('/') + name; }
    // Packs the named files of the source folder with the given password.
    QString pack(const QString &name, const QStringList &entries,
                 const QString &password = archivePassword())
    {
        const QString package = file(name);
        // 7z "a" adds the entries, and -p followed by the password encrypts them; a non-zero exit
        // fails the test but still returns the path.
        EXPECT_EQ(sevenZip(m_src, QStringList{QStringLiteral("a"), QStringLiteral("-p") + password,
                                              package} + entries),
                  0);
        return package;
    }
    QStringList wholeLayout() const
    {
        return {"CABREL.XML", "REL01PIPE.XML", "Clientes.XML", "Rel01.RTM"};
    }
    // Loads the package; the previous layout was there.
    void load(const QString &package)
    {
        // The queued answer is what the open dialog returns when the Load button is clicked.
        dialogs.openFiles.push_back(package);
        window->btnCarregar->click();
    }

    QTemporaryDir m_files;
    QString m_src;
    QByteArray m_template;
};

} // namespace

TEST_F(LoadPackageTest, AFailedLoadKeepsTheLastLayoutAndSaysWhy)
{
    // A good load first sets the kept layout; each broken package after it must give one error
    // naming the package and its cause, leave the work folder byte for byte as before, and start
    // no design run.
    load(pack("good.7z", wholeLayout()));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(RecordingHost::paths, QStringList({workFolderName()}));
    ASSERT_EQ(dialogs.progress.size(), 1) << "the unpacking showed its progress";
    // The user's autosave copy and discarded changes beside the template stay with it.
    touch(workFolder() + "Rel01.RTM.autosave");
    touch(workFolder() + "Rel01.RTM.discarded");
    const QMap<QString, QByteArray> before = snapshot(workFolder());
    // The four layout files plus the two user files.
    ASSERT_EQ(before.size(), 6);

    QByteArray truncated;
    {
        QFile f(file("good.7z"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        truncated = f.readAll();
        // Dropping the last 60 bytes cuts off the end of the archive, so the load reports the
        // package as damaged.
        truncated.chop(60);
        QFile d(file("damaged.7z"));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(truncated);
        QFile n(file("notes.7z"));
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write("these are notes, not a package");
    }
    // Stored with a path that climbs out of the folder.
    QDir().mkpath(m_files.path() + "/up");
    QFile::copy(m_src + "CABREL.XML", m_files.path() + "/up/evil.XML");
    // -spf stores paths as given, so the ../up entry keeps its climbing path inside the archive.
    ASSERT_EQ(sevenZip(m_src, {"a", "-spf", "-p" + archivePassword(), file("unsafe.7z"),
                               "CABREL.XML", "../up/evil.XML"}),
              0);
    // What the generate command writes: the template and the header.
    ASSERT_TRUE(CompressFiles({m_src + "Rel01.RTM", m_src + "CABREL.XML"}, file("VORNLayout.7z"), true));
    // Whole but for garbage in the middle of the template, or its last byte.
    QByteArray garbled = m_template;
    // Overwrites the 4 bytes just after the 8-character name mmHeight with a type byte 0x30 (48),
    // which the reader reports as an unknown type at that offset.
    garbled.replace(garbled.indexOf("mmHeight") + 8, 4, "\x30\xFF\xFF\xFF");
    testfiles::writeFile(m_src + "Rel01.RTM", garbled);
    const QString garbledPackage = pack("garbled.7z", wholeLayout());
    // chopped(1) drops the last byte, so the reader reports the data ending early at byte size-1.
    testfiles::writeFile(m_src + "Rel01.RTM", m_template.chopped(1));
    const QString cutPackage = pack("cut.7z", wholeLayout());
    // Restored so later packs in the case table use the whole template.
    testfiles::writeFile(m_src + "Rel01.RTM", m_template);

    const struct
    {
        QString package;
        QString cause;
    } cases[] = {
        {pack("other-password.7z", wholeLayout(), "anotherpassword"), "a senha não confere"},
        {file("damaged.7z"), "o pacote está danificado"},
        {file("notes.7z"), "não é um pacote 7z"},
        {file("unsafe.7z"), "que seria gravada fora da pasta de trabalho"},
        {pack("no-header.7z", {"REL01PIPE.XML", "Clientes.XML", "Rel01.RTM"}),
         "falta o arquivo CABREL.XML"},
        {pack("no-pipelines.7z", {"CABREL.XML", "Clientes.XML", "Rel01.RTM"}),
         "falta a lista de pipelines REL01PIPE.XML"},
        {pack("no-data.7z", {"CABREL.XML", "REL01PIPE.XML", "Rel01.RTM"}),
         "falta o arquivo de dados Clientes.XML"},
        {file("VORNLayout.7z"), "é um pacote de importação"},
        {garbledPackage,
         QStringLiteral("o template Rel01.RTM do pacote não pôde ser lido (Template "
                        "binário danificado no byte %1: tipo de valor desconhecido 48).")
             .arg(m_template.indexOf("mmHeight") + 8)},
        {cutPackage,
         QStringLiteral("o template Rel01.RTM do pacote não pôde ser lido (Template binário "
                        "danificado no byte %1: os dados terminam antes do esperado).")
             .arg(m_template.size() - 1)},
    };
    for (const auto &c : cases) {
        dialogs.errors.clear();
        // Each load gets a fresh error list, so exactly one error is expected per case.
        load(c.package);
        ASSERT_EQ(dialogs.errors.size(), 1) << c.cause.toStdString();
        const QString &message = dialogs.errors[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível carregar o pacote \"%1\"")
                                           .arg(QDir::toNativeSeparators(c.package))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.cause)) << message.toStdString();
        // Compared against the snapshot taken after the good load, not after the previous case, so
        // every failed load is held to the same kept layout.
        EXPECT_EQ(snapshot(workFolder()), before) << c.cause.toStdString();
        EXPECT_EQ(RecordingHost::paths.size(), 1) << "no design run on a failed load";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Nothing is left beside the working folder.
    EXPECT_EQ(QDir(workFolder() + "..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"VORN_LAYOUT"});
    EXPECT_FALSE(QFile::exists(m_files.path() + "/evil.XML"));

    // "Utilizar último layout" still opens the kept layout.
    window->btnUltimo->click();
    // The kept layout still runs, adding a second recorded path.
    EXPECT_EQ(RecordingHost::paths.size(), 2);
}

TEST_F(LoadPackageTest, ANewLayoutReplacesTheOldOneAndCancellingChangesNothing)
{
    QDir().mkpath(workFolder());
    touch(workFolder() + "OLD.XML");
    touch(workFolder() + "Old.RTM");
    touch(workFolder() + "LOGO.BMP");
    touch(workFolder() + "Old.RTM.discarded"); // changes discarded on the old layout
    const QString package = pack("good.7z", wholeLayout());

    const QMap<QString, QByteArray> before = snapshot(workFolder());
    // A cancelled progress dialog must leave the old files exactly as they were.
    dialogs.cancelProgress = true;
    load(package);
    EXPECT_EQ(snapshot(workFolder()), before);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(RecordingHost::paths.isEmpty());

    dialogs.cancelProgress = false;
    load(package);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // The sweep takes .XML and .RTM, and the changes discarded on the old layout.
    QStringList expected = wholeLayout() << "LOGO.BMP";
    expected.sort();
    // QMap keys come out sorted, which is why the expected list was sorted.
    QStringList names = snapshot(workFolder()).keys();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(RecordingHost::paths, QStringList{workFolderName()});
}

TEST_F(LoadPackageTest, APackThatCannotBeWrittenSaysSoAndKeepsTheOldPackage)
{
    load(pack("good.7z", wholeLayout()));
    ASSERT_TRUE(LayoutLoaded);
    QTemporaryDir destination;
    // Built with native separators because the messages name the package that way.
    const QString package =
        QDir::toNativeSeparators(destination.path()) + QDir::separator() + "VORNLayout.7z";
    // A folder stands where the package should go.
    QDir().mkpath(package);
    dialogs.folders = {destination.path()};
    window->btnGerar->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Não foi possível gravar o arquivo \"%1\": existe "
                                                "uma pasta com esse nome.")
                                     .arg(package));
    EXPECT_EQ(QDir(destination.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"VORNLayout.7z"});

    // Written whole: the success message, and a cancelled pack leaves it as it was.
    QDir().rmdir(package);
    dialogs.errors.clear();
    dialogs.folders = {destination.path()};
    window->btnGerar->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Arquivo \"%1\" salvo com sucesso.").arg(package)});
    const QMap<QString, QByteArray> written = snapshot(destination.path());
    // Touching the template changes the work folder, so a package written from it would differ
    // from the saved snapshot.
    touch(workFolder() + "Rel01.RTM");
    dialogs.cancelProgress = true;
    dialogs.folders = {destination.path()};
    window->btnGerar->click();
    EXPECT_EQ(snapshot(destination.path()), written);
    // Still only the success message of the earlier generate.
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The runner of long work: the user-interface thread goes on handling events
// (a timer fires while the work waits for it), user input is held back, the
// progress dialog is shown and its cancel reaches the work only when the work
// can be cancelled, and an exception of the work comes back to the caller.
TEST(RunWithProgress, KeepsTheWindowsAliveAndHoldsInputBack)
{
    // The button serves as a target for clicks sent while the work runs.
    ScriptedDialogs dialogs;
    QPushButton button(QStringLiteral("Sair"));
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Delivers a press and a release straight to the button at a point inside it, as a real click
    // would.
    const auto clickButton = [&] {
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QApplication::sendEvent(&button, &release);
    };

    // Atomic because the timer callback writes it while the work loop reads it.
    std::atomic<bool> handled{false};
    // The timer fires 10 ms in, while the work is running; the work polls handled every
    // millisecond for up to 20000 ms, about 20 seconds.
    QTimer::singleShot(10, [&] {
        clickButton();
        handled = true;
    });
    runWithProgress(dialogs, &button, QStringLiteral("Trabalhando..."), [&](WorkProgress &) {
        for (int i = 0; i < 20000 && !handled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(handled) << "the timer fired while the work ran";
    EXPECT_EQ(clicks, 0) << "the click during the work was held back";
    // Once runWithProgress has returned, the same click reaches the button.
    clickButton();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialogs.progress, QStringList{QStringLiteral("Trabalhando...")});

    dialogs.cancelProgress = true;
    for (const bool cancellable : {true, false}) {
        // sawCancel starts opposite to the expected value, so a run that never calls the work also
        // fails.
        bool sawCancel = !cancellable;
        runWithProgress(
            dialogs, nullptr, QStringLiteral("Cancelável"),
            [&](WorkProgress &progress) { sawCancel = progress.cancelled(); }, cancellable);
        // With cancelProgress set, the work sees cancelled() true only when the run was made
        // cancellable.
        EXPECT_EQ(sawCancel, cancellable);
    }

    // An Error thrown by the work must come out of runWithProgress to its caller.
    EXPECT_THROW(runWithProgress(dialogs, nullptr, QStringLiteral("Falha"),
                                 [](WorkProgress &) { throw Error(QStringLiteral("falhou")); }),
                 Error);
}
