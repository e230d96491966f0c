#pragma once

#include "component/Component.h"

#include <QLocale>
#include <QSize>
#include <QString>
#include <functional>

class Dialogs;
class QWidget;
class TppReport;

namespace designer {
class DesignDocument;
class DesignerWindow;
} // namespace designer

// The end-user report designer component: its settings, and ShowModal, which
// opens the designer window on the bound report and returns when the user
// closes it. The window is created on first use and belongs to the component.
class TppDesigner : public TComponent
{
public:
    enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
    enum TWindowState { wsNormal, wsMinimized, wsMaximized };
    enum TppSQLType { sqBDELocal, sqBDERemote, sqSQL1, sqSQL2 };
    enum TppGuidCollationType { gcString, gcBinary };

    struct TppDataSettings
    {
        QString SessionType = QStringLiteral("BDESession");
        TppSQLType SQLType = sqBDELocal;
        bool AllowEditSQL = false;
        TppGuidCollationType GuidCollationType = gcString;
        bool IsCaseSensitive = true;
    };

    TppDesigner(TComponent *owner, Dialogs &dialogs);
    ~TppDesigner() override;
    QString className() const override { return QStringLiteral("TppDesigner"); }

    TppReport *Report() const { return m_report; }
    // Binding the report that is already bound changes nothing.
    void setReport(TppReport *report);

    // Settings, with the component's defaults.
    QString Caption = QStringLiteral("ReportBuilder");
    TPosition Position = poScreenCenter;
    TWindowState WindowState = wsNormal;
    int WindowLeft = 100;
    int WindowTop = 50;
    int WindowWidth = 600;
    int WindowHeight = 400;
    bool ShowData = true;
    bool AllowDataSettingsChange = false;
    TppDataSettings DataSettings;
    QString IniStorageType = QStringLiteral("IniFile");
    QString IniStorageName = QStringLiteral("($LocalAppData)\\RBuilder\\RBuilder.ini");
    bool AllowSaveToFile = true;

    // Shows the designer window modally on Report(); returns when it closes.
    void ShowModal();

    // When set, ShowModal runs this instead of the window's event loop (tests
    // script a design session with it).
    std::function<void(TppDesigner &)> modalOverride;

    // The designer window once created (null before the first ShowModal).
    QWidget *window() const;
    designer::DesignerWindow *designerWindow() const;
    // The document of the session in progress (null outside ShowModal).
    designer::DesignDocument *document() const;
    Dialogs &dialogs() const { return m_dialogs; }

    // The preferences file with its macro resolved.
    QString iniFilePath() const;

protected:
    void notification(TComponent *component) override;

private:
    Dialogs &m_dialogs;
    TppReport *m_report = nullptr;
    struct Private;
    Private *d = nullptr;
};

// Installs the designer's translation for `locale` (Brazilian Portuguese), with
// the libraries' and Qt's own (installTranslations).
void installDesignerTranslation(const QLocale &locale);

// Opens the designer offscreen on a template file and saves a picture of it.
bool renderDesignerScreenshot(const QString &templatePath, const QString &pngPath, QSize size,
                              Dialogs &dialogs);
