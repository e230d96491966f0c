#include "designhost/UAbreLayout.h"

#include "component/Forms.h"
#include "designer/Autosave.h"
#include "designer/DesignerWindow.h"
#include "designer/TppDesigner.h"
#include "dialogs/Dialogs.h"
#include "layout/LoadRel.h"
#include "platform/Error.h"
#include "platform/FixedTexts.h"
#include "reportcomponent/Report.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The form's name, made unique among the application's forms as form
// creation does ("frmabrelayout_1" while an earlier one still exists).
QString uniqueFormName(TComponent *owner)
{
    const QString base = QStringLiteral("frmabrelayout");
    if (!owner || !owner->findComponent(base))
        return base;
    for (int i = 1;; ++i) {
        const QString name = base + QStringLiteral("_%1").arg(i);
        if (!owner->findComponent(name))
            return name;
    }
}

} // namespace

Tfrmabrelayout::Tfrmabrelayout(TComponent *owner, Dialogs &dialogs)
    : THostForm(owner), m_dialogs(dialogs)
{
    setName(uniqueFormName(owner));

    ppReport = new TppReport(this);
    ppReport->setName(QStringLiteral("ppReport"));

    ppDesigner = new TppDesigner(this, dialogs);
    ppDesigner->setName(QStringLiteral("ppDesigner"));
    ppDesigner->setReport(ppReport);
    ppDesigner->Caption = QStringLiteral("ReportBuilder");
    ppDesigner->Position = TppDesigner::poMainFormCenter;
    ppDesigner->WindowState = TppDesigner::wsMaximized;
    ppDesigner->WindowLeft = 100;
    ppDesigner->WindowTop = 50;
    ppDesigner->WindowWidth = 600;
    ppDesigner->WindowHeight = 400;
    ppDesigner->ShowData = false;
    ppDesigner->AllowDataSettingsChange = true;
    ppDesigner->DataSettings.SessionType = QStringLiteral("BDESession");
    ppDesigner->DataSettings.SQLType = TppDesigner::sqBDELocal;
    ppDesigner->DataSettings.AllowEditSQL = false;
    ppDesigner->DataSettings.GuidCollationType = TppDesigner::gcString;
    ppDesigner->DataSettings.IsCaseSensitive = true;
    ppDesigner->IniStorageType = QStringLiteral("IniFile");
    ppDesigner->IniStorageName = QStringLiteral("($LocalAppData)\\RBuilder\\RBuilder.ini");
}

Tfrmabrelayout::~Tfrmabrelayout() = default;

void Tfrmabrelayout::showLayout(const QString &path)
{
    ppDesigner->setReport(ppReport);

    TLoadRel loader; // freed however the run ends
    // The descriptor files (a logo dataset may be large) are read on a worker
    // thread while the windows stay alive; the components it builds are not
    // touched by the user-interface thread until it has finished.
    QString templatePath;
    runWithProgress(
        m_dialogs, nullptr, QCoreApplication::translate("designhost", "Loading the layout..."),
        [&](WorkProgress &) { templatePath = loader.LoadRel(this, path); },
        false); // the layout is in place already: there is nothing left to go back to

    ppReport->Template.FileName = templatePath;
    const QString title = loader.NomeRel();
    MainWindowAccess *main = mainWindowAccess();
    const QString previousStatus = main ? main->statusPanelText() : QString();
    if (main)
        main->setStatusPanelText(fixedtext::reportStatusPrefix() + title);

    try {
        ppReport->Template.LoadFromFile();
    } catch (const std::exception &e) {
        // Only a missing template leaves the default layout to design anew; one
        // that is there but does not read would be overwritten by it on "Yes".
        if (QFileInfo::exists(templatePath)) {
            if (main)
                main->setStatusPanelText(previousStatus);
            throw Error(QCoreApplication::translate("designhost", "The layout was not opened.\n%1")
                            .arg(QString::fromUtf8(e.what())));
        }
    }

    ppDesigner->ShowData = false;
    LayoutLoaded = true;
    ppDesigner->ShowModal();

    const Dialogs::Answer answer =
        m_dialogs.ask(nullptr, fixedtext::saveQuestion(), fixedtext::saveQuestionCaption(), false);
    if (answer == Dialogs::Answer::Yes) {
        ppReport->Template.SaveToFile();
        if (main)
            main->clickGenerate();
    } else if (const designer::DesignerWindow *window = ppDesigner->designerWindow();
               window && window->layoutChanged()) {
        // The template stays as it is; the edits wait beside it for the next
        // run on this layout, which offers them once.
        designer::Autosave::keepDiscardedEdits(*ppReport);
    }
}
