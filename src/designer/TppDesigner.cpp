/*
 * Implements the designer component and the process-wide translation setup. The component binds
 * one report with a free notification, so the binding is cleared if the report is destroyed.
 * Private keeps its window and a running flag. ShowModal needs a bound report: it creates the
 * window on first use, starts a session, and applies stored preferences or the placement settings.
 * It then shows the window and either runs a dialog loop until the window's closed signal or calls
 * modalOverride. A guard clears the flag and hides the window however the run ends.
 */
#include "designer/TppDesigner.h"

#include "designer/DesignerPreferences.h"
#include "designer/DesignerWindow.h"
#include "designer/core/DesignDocument.h"
#include "platform/Error.h"
#include "platform/Translation.h"
#include "reportcomponent/Report.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTranslator>

using designer::DesignerPreferences;
using designer::DesignerWindow;

namespace {

// Set by any call, even one whose file fails to load, so ShowModal installs its default only when
// no translation was asked for.
bool g_translationInstalled = false;
QTranslator *g_designerTranslator = nullptr;

// Unregisters and deletes the translator and nulls the caller's pointer, so a repeated call does
// nothing.
void removeTranslator(QTranslator *&t)
{
    if (t) {
        QCoreApplication::removeTranslator(t);
        delete t;
        t = nullptr;
    }
}

} // namespace

void installDesignerTranslation(const QLocale &locale)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    g_translationInstalled = true;
    // The previous translator is removed first, so switching locales never leaves two installed.
    removeTranslator(g_designerTranslator);
    auto *designer = new QTranslator(app);
    if (designer->load(locale, QStringLiteral("designer"), QStringLiteral("_"),
                       QStringLiteral(":/vorn/i18n"))) {
        QCoreApplication::installTranslator(designer);
        g_designerTranslator = designer;
    } else {
        // On failure no designer translator replaces the removed one.
        delete designer;
    }
    // The libraries below (errors, preview) and Qt's own texts.
    installTranslations(locale);
}

struct TppDesigner::Private
{
    DesignerWindow *window = nullptr;
    bool running = false;
};

TppDesigner::TppDesigner(TComponent *owner, Dialogs &dialogs)
    : TComponent(owner), m_dialogs(dialogs), d(new Private)
{
}

TppDesigner::~TppDesigner()
{
    // Drops the notification so the report no longer refers to this component.
    if (m_report)
        removeFreeNotification(m_report);
    delete d->window;
    delete d;
}

void TppDesigner::setReport(TppReport *report)
{
    if (report == m_report)
        return;
    if (m_report)
        removeFreeNotification(m_report);
    m_report = report;
    if (m_report)
        freeNotification(m_report);
    // Binding another report during a running session restarts the session on it.
    if (d->window && d->running)
        d->window->startSession(m_report);
}

void TppDesigner::notification(TComponent *component)
{
    // Only the bound report's removal matters; the session is restarted with no report.
    if (component == m_report) {
        m_report = nullptr;
        if (d->window)
            d->window->startSession(nullptr);
    }
}

QWidget *TppDesigner::window() const
{
    return d->window;
}

DesignerWindow *TppDesigner::designerWindow() const
{
    return d->window;
}

designer::DesignDocument *TppDesigner::document() const
{
    // Null unless ShowModal is running, even when the window exists.
    return d->window && d->running ? d->window->document() : nullptr;
}

QString TppDesigner::iniFilePath() const
{
    // Empty unless a name is set and the storage type is IniFile, in any letter case.
    if (IniStorageName.isEmpty() ||
        IniStorageType.compare(QLatin1String("IniFile"), Qt::CaseInsensitive) != 0)
        return {};
    return designer::resolveIniPath(IniStorageName);
}

void TppDesigner::ShowModal()
{
    if (!m_report)
        throw Error(QCoreApplication::translate("TppDesigner", "The designer has no report to edit."));
    if (!g_translationInstalled)
        installDesignerTranslation(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (!d->window)
        d->window = new DesignerWindow(m_dialogs);
    DesignerWindow *w = d->window;
    w->startSession(m_report);
    w->setWindowTitle(Caption);
    w->setWindowModality(Qt::ApplicationModal);

    const QString ini = iniFilePath();
    const DesignerPreferences prefs = DesignerPreferences::load(ini);
    w->setPreferencesFile(ini);
    w->applyPanelPreferences(prefs);

    // The normal-state geometry: the stored one, else the settings' placement.
    if (!prefs.geometry.isEmpty()) {
        w->restoreGeometry(prefs.geometry);
    } else {
        // poScreenCenter centres, say, a 600×400 frame on the available area of the active
        // window's screen, or the primary screen. poMainFormCenter centres on the active window,
        // else on the screen. poDefault sets only the size, and poDesigned uses WindowLeft and
        // WindowTop as given.
        const QRect designed(WindowLeft, WindowTop, WindowWidth, WindowHeight);
        QRect frame = designed;
        QWidget *mainForm = QApplication::activeWindow();
        QScreen *screen = mainForm ? mainForm->screen() : QGuiApplication::primaryScreen();
        if (Position == poMainFormCenter && mainForm)
            frame.moveCenter(mainForm->frameGeometry().center());
        else if ((Position == poScreenCenter || Position == poMainFormCenter) && screen)
            frame.moveCenter(screen->availableGeometry().center());
        if (Position == poDefault)
            w->resize(designed.size());
        else
            w->setGeometry(frame);
    }
    // Stored preferences decide maximising; WindowState counts only without them, and only then
    // can the window start minimised.
    const bool maximized = prefs.stored ? prefs.maximized : WindowState == wsMaximized;
    if (!prefs.stored && WindowState == wsMinimized)
        w->showMinimized();
    else if (maximized)
        w->showMaximized();
    else
        w->showNormal();
    w->raise();
    w->activateWindow();

    d->running = true;
    // Its destructor runs on a normal return and also when the override or the loop throws.
    struct EndOfRun
    {
        Private *d;
        ~EndOfRun()
        {
            d->running = false;
            if (d->window)
                d->window->hide();
        }
    } endOfRun{d};
    if (modalOverride) {
        modalOverride(*this);
        // The override may already have closed the window; if not, it is closed without a
        // question.
        if (w->isVisible())
            w->closeWithoutQuestion();
    } else {
        QEventLoop loop;
        QObject::connect(w, &DesignerWindow::closed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
}
