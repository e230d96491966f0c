#pragma once

#include "component/AppState.h"

#include <QString>

class Dialogs;
class TppDesigner;
class TppReport;

// The designer host form of one design run: never shown; it carries the
// report with its default layout and the end-user designer bound to it.
class Tfrmabrelayout : public THostForm
{
public:
    Tfrmabrelayout(TComponent *owner, Dialogs &dialogs);
    ~Tfrmabrelayout() override;
    QString className() const override { return QStringLiteral("Tfrmabrelayout"); }

    TppReport *ppReport = nullptr;
    TppDesigner *ppDesigner = nullptr;

    // Loads the layout in `path` (ending in a separator), opens the designer
    // modally, asks whether to save and, on Yes, saves the template and runs
    // the main window's generate command. On No, changes made since the
    // layout was opened or last saved are kept beside the template.
    void showLayout(const QString &path) override;

private:
    Dialogs &m_dialogs;
};
