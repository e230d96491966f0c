#include "UPrincipal_Layout.h"

#include "Error.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A design run that records what it was asked and can be told to fail.
class RecordingHost : public THostForm
{
public:
    using THostForm::THostForm;
    ~RecordingHost() override { ++destroyed; }
    void showLayout(const QString &path) override
    {
        paths << path;
        if (!failWith.isEmpty())
            throw Error(failWith);
        LayoutLoaded = true;
    }
    static inline QStringList paths;
    static inline QString failWith;
    static inline int destroyed = 0;
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        LayoutLoaded = false;
        RecordingHost::paths.clear();
        RecordingHost::failWith.clear();
        RecordingHost::destroyed = 0;
        window = std::make_unique<TFrmPrincipal_Layout>(
            dialogs, [](TComponent *owner) -> THostForm * { return new RecordingHost(owner); });
    }
    void TearDown() override
    {
        window.reset();
        delete frmabrelayout;
        frmabrelayout = nullptr;
        qputenv("TMPDIR", m_oldTmp);
        LayoutLoaded = false;
    }
    QString workFolder() const { return m_tmp.path() + QStringLiteral("/VORN_LAYOUT/"); }
    void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmPrincipal_Layout> window;

private:
    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
};

} // namespace

TEST_F(MainWindowTest, TextsAndGeometry)
{
    window->show();
    EXPECT_EQ(window->windowTitle(),
              VersionCaption(QStringLiteral("Editor de Layout Web - versão: ")));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("versão:  (")));
    EXPECT_EQ(window->size(), QSize(649, 87));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("  Sistema gerenciador de layouts Web"));
    struct Button
    {
        QPushButton *button;
        QString caption;
        QRect geometry;
    };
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
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Application().findComponent(QStringLiteral("frmprincipal_layout")),
              window->formComponent());
}

TEST_F(MainWindowTest, CancelledPackageChoicePreparesTheFolderSilently)
{
    for (const QString &choice : {QString(), QStringLiteral("   "), QStringLiteral(" \t")}) {
        QDir().mkpath(workFolder() + "keep");
        touch(workFolder() + "CABREL.XML");
        touch(workFolder() + "Rel.rtm");
        touch(workFolder() + "LOGO.BMP");
        dialogs.openFiles.push_back(choice);
        window->btnCarregar->click();
        EXPECT_FALSE(QFile::exists(workFolder() + "CABREL.XML"));
        EXPECT_FALSE(QFile::exists(workFolder() + "Rel.rtm"));
        EXPECT_TRUE(QFile::exists(workFolder() + "LOGO.BMP"));
        EXPECT_TRUE(QDir(workFolder() + "keep").exists());
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(RecordingHost::paths.isEmpty());

    window->btnUltimo->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Último layout não foi encontrado.")}));
}

TEST_F(MainWindowTest, CancelledPackageChoiceCreatesAMissingFolder)
{
    ASSERT_FALSE(QDir(workFolder()).exists());
    dialogs.openFiles.push_back(QString());
    window->btnCarregar->click();
    EXPECT_TRUE(QDir(workFolder()).exists());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainWindowTest, LastLayoutNeedsTheHeaderAsAFile)
{
    QDir().mkpath(workFolder() + "CABREL.XML");
    window->btnUltimo->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Último layout não foi encontrado.")}));
    EXPECT_TRUE(RecordingHost::paths.isEmpty());

    QDir(workFolder()).rmdir("CABREL.XML");
    touch(workFolder() + "cabrel.xml");
    window->btnUltimo->click();
    EXPECT_EQ(RecordingHost::paths, QStringList({workFolder()}));
    EXPECT_EQ(RecordingHost::destroyed, 1);
    EXPECT_EQ(frmabrelayout, nullptr);
    EXPECT_TRUE(QFile::exists(workFolder() + "cabrel.xml")); // nothing deleted
}

TEST_F(MainWindowTest, DesignRunErrorGoesToTheErrorBoxAndTheHostFormStays)
{
    touch((QDir().mkpath(workFolder()), workFolder() + "CABREL.XML"));
    RecordingHost::failWith = QStringLiteral("boom");
    window->btnUltimo->click();
    EXPECT_EQ(dialogs.errors, QStringList({QStringLiteral("boom")}));
    EXPECT_NE(frmabrelayout, nullptr);
    EXPECT_EQ(RecordingHost::destroyed, 0);
    EXPECT_EQ(frmabrelayout->owner(), &Application());
}

TEST_F(MainWindowTest, GenerateBeforeAnyDesignRun)
{
    QDir().mkpath(workFolder());
    touch(workFolder() + "CABREL.XML");
    touch(workFolder() + "Rel.RTM");
    window->btnGerar->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Nenhum layout foi carregado.")}));
}

TEST_F(MainWindowTest, GenerateWithCancelledOrMissingDestination)
{
    LayoutLoaded = true;
    dialogs.folders = {QString(), QStringLiteral("/no/such/folder")};
    window->btnGerar->click();
    window->btnGerar->click();
    EXPECT_EQ(dialogs.messages, QStringList({QStringLiteral("Pasta selecionada inexistente."),
                                             QStringLiteral("Pasta selecionada inexistente.")}));
}
