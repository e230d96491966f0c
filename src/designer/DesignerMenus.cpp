/*
 * Places the designer window's existing actions into its menu bar, its four toolbars and the
 * page's context menu; it creates no actions of its own. One action can sit in several menus and
 * bars at once, and its enabled and checked state then shows everywhere it appears.
 * buildMenusAndToolBars must run after the window's dock widgets exist, because the Panels submenu
 * lists only the docks it finds at that moment. Every title is translated in the
 * designer::DesignerWindow context through WindowTexts.
 */
#include "designer/DesignerMenus.h"

#include "designer/DesignerActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace designer {

namespace {

// The menus' and toolbars' titles belong to the window.
struct WindowTexts
{
    // Gives this helper a static tr() in the designer::DesignerWindow context, so menu and toolbar
    // titles are looked up among the window's translations instead of a context of their own.
    Q_DECLARE_TR_FUNCTIONS(designer::DesignerWindow)
};

} // namespace

// The order of addMenu calls fixes the menu bar's order: File, Edit, View, Arrange, Report,
// Insert. The View menu is built after all four toolbars, so its Panels submenu can take their
// toggle actions. The toolbars land in order: standard and palette on the first row, then the
// caller's `format` bar and alignment on the second.
void buildMenusAndToolBars(QMainWindow &window, const DesignerActions &a, QWidget *zoomBox,
                           QToolBar *format)
{
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(WindowTexts::tr("&File"));
    file->addAction(a.open);
    file->addAction(a.save);
    file->addAction(a.saveAs);
    file->addSeparator();
    file->addAction(a.print);
    file->addAction(a.preview);
    file->addSeparator();
    file->addAction(a.close);

    QMenu *edit = bar->addMenu(WindowTexts::tr("&Edit"));
    edit->addAction(a.undo);
    edit->addAction(a.redo);
    edit->addSeparator();
    edit->addAction(a.cut);
    edit->addAction(a.copy);
    edit->addAction(a.paste);
    edit->addAction(a.duplicate);
    edit->addAction(a.deleteSelection);
    edit->addAction(a.selectAll);
    edit->addSeparator();
    edit->addAction(a.find);
    edit->addAction(a.findNext);
    edit->addAction(a.findPrevious);

    // QMainWindow::saveState and restoreState find toolbars by object name, so the stored panel
    // layout can only put back a bar that has one.
    QToolBar *standard = window.addToolBar(WindowTexts::tr("Standard"));
    standard->setObjectName(QStringLiteral("standardToolBar"));
    standard->addAction(a.open);
    standard->addAction(a.save);
    standard->addSeparator();
    standard->addAction(a.undo);
    standard->addAction(a.redo);
    standard->addAction(a.deleteSelection);
    standard->addSeparator();
    standard->addAction(a.zoomOut);
    standard->addAction(a.zoomActual);
    standard->addAction(a.zoomIn);
    // The zoom box goes between the zoom buttons and the check and preview buttons; the toolbar
    // becomes its parent widget.
    standard->addWidget(zoomBox);
    standard->addSeparator();
    standard->addAction(a.checkLayout);
    standard->addAction(a.preview);

    QToolBar *palette = window.addToolBar(WindowTexts::tr("Components"));
    palette->setObjectName(QStringLiteral("paletteToolBar"));
    palette->addAction(a.pointer);
    palette->addSeparator();
    // These palette actions are added again to the Insert menu further down. Both places hold the
    // same QAction objects, so picking a kind in either one checks the same action.
    for (QAction *p : std::as_const(a.palette))
        palette->addAction(p);

    // Formatting and alignment on a second row, so that a window of common
    // width shows every button of the four bars.
    window.addToolBarBreak();
    // Added right after the break, so the caller's format bar starts the second row.
    window.addToolBar(format);

    QToolBar *align = window.addToolBar(WindowTexts::tr("Alignment"));
    align->setObjectName(QStringLiteral("alignToolBar"));
    // The toolbar keeps the on-screen order (left, centre, right), whereas the Arrange menu lists
    // left, right, then centre.
    for (QAction *x : {a.alignLefts, a.alignHorizontalCentres, a.alignRights})
        align->addAction(x);
    align->addSeparator();
    for (QAction *x : {a.alignTops, a.alignVerticalCentres, a.alignBottoms})
        align->addAction(x);

    QMenu *view = bar->addMenu(WindowTexts::tr("&View"));
    view->addAction(a.zoomIn);
    view->addAction(a.zoomOut);
    view->addAction(a.zoomActual);
    view->addAction(a.zoomFitWidth);
    view->addAction(a.zoomFitPage);
    view->addSeparator();
    view->addAction(a.preview);
    view->addSeparator();
    view->addAction(a.snapToGrid);
    view->addAction(a.focusInspector);
    view->addAction(a.nextPanel);
    view->addAction(a.previousPanel);
    view->addSeparator();
    view->addAction(a.checkLayout);
    view->addSeparator();
    // Each dock's toggleViewAction shows or hides it and is checked while it is visible; a dock
    // added to the window after this call would be missing from the list.
    QMenu *panels = view->addMenu(WindowTexts::tr("&Panels"));
    for (QDockWidget *dock : window.findChildren<QDockWidget *>())
        panels->addAction(dock->toggleViewAction());
    // The toolbars' own toggle actions follow the docks, so every bar can be hidden and brought
    // back from the same submenu.
    panels->addAction(standard->toggleViewAction());
    panels->addAction(palette->toggleViewAction());
    panels->addAction(format->toggleViewAction());
    panels->addAction(align->toggleViewAction());

    QMenu *arrange = bar->addMenu(WindowTexts::tr("&Arrange"));
    for (QAction *x : {a.alignLefts, a.alignRights, a.alignHorizontalCentres})
        arrange->addAction(x);
    arrange->addSeparator();
    for (QAction *x : {a.alignTops, a.alignBottoms, a.alignVerticalCentres})
        arrange->addAction(x);
    arrange->addSeparator();
    for (QAction *x : {a.sameWidth, a.sameHeight, a.sameSize})
        arrange->addAction(x);
    arrange->addSeparator();
    arrange->addAction(a.spaceHorizontally);
    arrange->addAction(a.spaceVertically);
    arrange->addSeparator();
    arrange->addAction(a.centreHorizontally);
    arrange->addAction(a.centreVertically);
    arrange->addSeparator();
    arrange->addAction(a.bringToFront);
    arrange->addAction(a.sendToBack);
    arrange->addSeparator();
    arrange->addAction(a.lockPosition);

    // The band toggles are listed in the order the bands run down a page (title, header, column
    // header, column footer, footer, summary), not in the order bandToggles returns them.
    QMenu *reportMenu = bar->addMenu(WindowTexts::tr("&Report"));
    reportMenu->addAction(a.pageSetup);
    reportMenu->addSeparator();
    reportMenu->addAction(a.titleBand);
    reportMenu->addAction(a.headerBand);
    reportMenu->addAction(a.columnHeaderBand);
    reportMenu->addAction(a.columnFooterBand);
    reportMenu->addAction(a.footerBand);
    reportMenu->addAction(a.summaryBand);
    reportMenu->addSeparator();
    reportMenu->addAction(a.newGroup);
    reportMenu->addAction(a.deleteGroup);
    reportMenu->addSeparator();
    reportMenu->addAction(a.changes);

    // The palette kinds first (the same actions as the palette toolbar), then the four commands
    // that insert a sub-report or a crosstab into the selected band at once.
    QMenu *insert = bar->addMenu(WindowTexts::tr("&Insert"));
    for (QAction *p : std::as_const(a.palette))
        insert->addAction(p);
    insert->addSeparator();
    for (QAction *x : {a.insertFixedSubReport, a.insertStretchingSubReport,
                       a.insertSectionSubReport, a.insertCrossTab})
        insert->addAction(x);
}

// Only adds the shared actions to a menu the caller made and keeps. The alignment submenu is
// created as a child of that menu and goes with it.
void fillContextMenu(QMenu &menu, const DesignerActions &a)
{
    for (QAction *x : {a.cut, a.copy, a.paste, a.duplicate, a.deleteSelection})
        menu.addAction(x);
    menu.addSeparator();
    menu.addAction(a.bringToFront);
    menu.addAction(a.sendToBack);
    menu.addAction(a.lockPosition);
    menu.addSeparator();
    QMenu *align = menu.addMenu(WindowTexts::tr("A&lign"));
    for (QAction *x : {a.alignLefts, a.alignHorizontalCentres, a.alignRights})
        align->addAction(x);
    align->addSeparator();
    for (QAction *x : {a.alignTops, a.alignVerticalCentres, a.alignBottoms})
        align->addAction(x);
    align->addSeparator();
    align->addAction(a.centreHorizontally);
    align->addAction(a.centreVertically);
    menu.addSeparator();
    menu.addAction(a.focusInspector);
}

} // namespace designer
