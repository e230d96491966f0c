#pragma once

#include "component/AppState.h"
#include "platform/FixedTexts.h"

#include <QString>
#include <QWidget>
#include <functional>

class Dialogs;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

// The main window: title band, the four command buttons and the status bar.
class TFrmPrincipal_Layout : public QWidget, public MainWindowAccess
{
    Q_OBJECT
public:
    TFrmPrincipal_Layout(Dialogs &dialogs, HostFormFactory hostFactory, QWidget *parent = nullptr);
    ~TFrmPrincipal_Layout() override;

    // Components of the form description, in their order of declaration.
    QFrame *Panel1 = nullptr;
    QFrame *Panel3 = nullptr;
    QPushButton *btnCarregar = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btnUltimo = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnSair = nullptr;
    QStatusBar *sts = nullptr;

    // Commands; exceptions go to the default handler (runCommand).
    void btnCarregarClick();
    void btnUltimoClick();
    void btnGerarClick();
    void btnSairClick();
    void FormShow();

    // Working folder (static: they read no state of the window).
    static QString GetTemporaryDir();
    static QString IncludeBackslash(const QString &path);
    static void ClearWorkFolder(const QString &folder);
    static QString FindTemplateFile(const QString &folder);
    static QString WorkFolderPath();

    // MainWindowAccess
    void setStatusPanelText(const QString &text) override;
    QString statusPanelText() const override;
    void clickGenerate() override;

    // Runs a command and hands any exception to the default handler: the
    // error box with the application title; the program goes on.
    void runCommand(const std::function<void()> &command);

    // The component that stands for this window among the application's forms.
    TForm *formComponent() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString ChooseArchive();
    void openDesignRun(const QString &folder);
    // Unpacks `package` beside the working folder and, when it holds a whole
    // layout, puts it in place of the working folder's layout. Otherwise the
    // working folder stays as it was and the cause is shown; false then.
    bool unpackLayout(const QString &package, const QString &folder);

    Dialogs &m_dialogs;
    HostFormFactory m_hostFactory;
    QLabel *m_statusPanel = nullptr;
    TForm *m_form = nullptr;
};

// Process-wide reference to the main window.
extern TFrmPrincipal_Layout *FrmPrincipal_Layout;
// The host form of the current design run.
extern THostForm *frmabrelayout;

// The prefix, then " (" and the four numbers of the program's version, then
// ")"; the bare version for a prefix made of blanks only.
QString VersionCaption(const QString &prefix);

// Removes leading and trailing characters with codes up to 32.
QString TrimBlanks(const QString &text);

// The application's title, the caption of message and error boxes.
inline QString applicationTitle()
{
    return fixedtext::applicationTitle();
}
