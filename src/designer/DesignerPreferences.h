#pragma once

#include "designer/core/Grid.h"

#include <QByteArray>
#include <QString>

namespace designer {

// The designer's preferences, kept in its INI file between runs.
struct DesignerPreferences
{
    bool stored = false; // the file held a window state
    bool maximized = true;
    QByteArray geometry;    // QWidget::saveGeometry
    QByteArray panelLayout; // QMainWindow::saveState
    double zoom = 1.0;
    bool snapToGrid = true;
    int gridSize = kDefaultGridSize; // thousandths of a millimetre

    static DesignerPreferences load(const QString &iniPath);
    void save(const QString &iniPath) const;
};

// "($LocalAppData)\RBuilder\RBuilder.ini" with the macro resolved and the
// separators of the platform.
QString resolveIniPath(const QString &storageName);

} // namespace designer
