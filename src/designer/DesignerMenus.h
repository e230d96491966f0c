#pragma once

class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace designer {

class DesignerActions;

// Every menu and toolbar of the designer window, built from its actions: the
// menu bar, the standard toolbar (with `zoomBox`), the component palette and
// `format`. The panels menu lists the window's docks, so they come first.
void buildMenusAndToolBars(QMainWindow &window, const DesignerActions &actions, QWidget *zoomBox,
                           QToolBar *format);

// The context menu of the page and the outline: clipboard, duplicate and
// delete, order, lock, alignment and properties.
void fillContextMenu(QMenu &menu, const DesignerActions &actions);

} // namespace designer
