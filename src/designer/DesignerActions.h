#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;

namespace designer {

// Every command of the designer window, with its standard key sequence and a
// tool tip that names it. buildMenusAndToolBars (DesignerMenus.h) places them.
class DesignerActions : public QObject
{
    Q_OBJECT
public:
    explicit DesignerActions(QWidget *window);

    QAction *open;
    QAction *save;
    QAction *saveAs;
    QAction *close;
    QAction *undo;
    QAction *redo;
    QAction *cut;
    QAction *copy;
    QAction *paste;
    QAction *duplicate;
    QAction *deleteSelection;
    QAction *selectAll;
    QAction *zoomIn;
    QAction *zoomOut;
    QAction *zoomActual;
    QAction *zoomFitWidth;
    QAction *zoomFitPage;
    QAction *print;   // prints through the preview's printing
    QAction *preview;
    QAction *find;         // shows the find bar
    QAction *findNext;     // the next component the find bar's text matches
    QAction *findPrevious;
    // On the page and the outline: the menu key or Shift+F10 opens the context menu.
    QAction *contextMenu;
    QAction *snapToGrid; // checkable; the grid is drawn while it is on
    // Outline and check.
    QAction *checkLayout; // runs the layout check into its panel

    // Arranging the selection (the first picked leads).
    QAction *alignLefts;
    QAction *alignRights;
    QAction *alignTops;
    QAction *alignBottoms;
    QAction *alignHorizontalCentres;
    QAction *alignVerticalCentres;
    QAction *sameWidth;
    QAction *sameHeight;
    QAction *sameSize;
    QAction *spaceHorizontally;
    QAction *spaceVertically;
    QAction *bringToFront;
    QAction *sendToBack;
    QAction *centreHorizontally;
    QAction *centreVertically;
    QAction *lockPosition; // checkable: on while every selected component is locked
    QAction *focusInspector;
    // F6 / Shift+F6: the keys go to the next (previous) panel of the window.
    QAction *nextPanel;
    QAction *previousPanel;
    // Inserted at once into the selected band, each with a child report.
    QAction *insertFixedSubReport;
    QAction *insertStretchingSubReport;
    QAction *insertSectionSubReport;
    QAction *insertCrossTab;
    // Enabled by how many components are selected.
    void updateArrangeActions(qsizetype selected);

    // Page and bands.
    QAction *pageSetup;
    QAction *titleBand;   // checkable: the report has a title band
    QAction *summaryBand; // checkable: the report has a summary band
    QAction *headerBand;  // checkable: page header
    QAction *footerBand;  // checkable: page footer
    QAction *columnHeaderBand;
    QAction *columnFooterBand;
    QAction *newGroup;
    QAction *deleteGroup;
    QAction *changes; // what changed since the layout was opened

    // The palette: the arrow, then one checkable action per component kind
    // (its data is the report::ElementKind as an int).
    QAction *pointer;
    QList<QAction *> palette;
    QActionGroup *paletteGroup;

    // The band toggles above (title to column footer) with the band each shows.
    std::vector<std::pair<QAction *, report::BandKind>> bandToggles() const
    {
        using report::BandKind;
        return {{titleBand, BandKind::Title},
                {summaryBand, BandKind::Summary},
                {headerBand, BandKind::Header},
                {footerBand, BandKind::Footer},
                {columnHeaderBand, BandKind::ColumnHeader},
                {columnFooterBand, BandKind::ColumnFooter}};
    }

    static void addShortcutToToolTip(QAction *action);
    // A key the platform adds to a standard command (Ctrl+D for Delete on
    // some desktops) gives way to a command of the window that has it too:
    // two actions on one key fire neither.
    static void dropSharedKeys(QWidget *window);
};

} // namespace designer
