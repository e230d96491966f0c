#pragma once

#include "component/Forms.h"

#include <QString>
#include <functional>

// Process-wide state shared by the main window and the design run, kept below
// both so that neither library depends on the other.

// False at start-up; set by every design run, never reset.
extern bool LayoutLoaded;

// What a design run uses of the main window.
class MainWindowAccess
{
public:
    virtual ~MainWindowAccess() = default;
    // Sets the first status panel's text and repaints the bar at once.
    virtual void setStatusPanelText(const QString &text) = 0;
    virtual QString statusPanelText() const = 0;
    // Runs the generate command as a click of its button does.
    virtual void clickGenerate() = 0;
};

// The main window, once it exists.
MainWindowAccess *mainWindowAccess();
void setMainWindowAccess(MainWindowAccess *access);

// The designer host form of a design run: created by the main window's
// commands with the application as owner, asked to show one layout, freed.
class THostForm : public TForm
{
public:
    using TForm::TForm;
    virtual void showLayout(const QString &path) = 0;
};

using HostFormFactory = std::function<THostForm *(TComponent *owner)>;

// The edits of a design run closed without saving, kept beside its template
// until another layout is loaded in its place; the next design run on that
// template offers them once.
QString discardedEditsPath(const QString &templatePath);
// Removes the kept edits of every template in `folder` (ending in a separator).
void dropDiscardedEdits(const QString &folder);
