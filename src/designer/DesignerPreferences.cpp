#include "DesignerPreferences.h"

#include "Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace designer {

namespace {

const QString kGroup = QStringLiteral("Designer");

} // namespace

DesignerPreferences DesignerPreferences::load(const QString &iniPath)
{
    DesignerPreferences p;
    if (iniPath.isEmpty())
        return p;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    const QString state = ini.value(QStringLiteral("WindowState")).toString();
    if (!state.isEmpty()) {
        p.stored = true;
        p.maximized = state.compare(QLatin1String("Maximized"), Qt::CaseInsensitive) == 0;
    }
    p.geometry = ini.value(QStringLiteral("WindowGeometry")).toByteArray();
    p.panelLayout = ini.value(QStringLiteral("PanelLayout")).toByteArray();
    bool ok = false;
    const int percent = ini.value(QStringLiteral("Zoom")).toInt(&ok);
    if (ok && percent >= 25 && percent <= 400)
        p.zoom = percent / 100.0;
    p.snapToGrid = ini.value(QStringLiteral("SnapToGrid"), true).toBool();
    // Between a tenth of a millimetre and 5 cm; anything else is a damaged file.
    const int grid = ini.value(QStringLiteral("GridSize")).toInt(&ok);
    if (ok && grid >= 100 && grid <= 50000)
        p.gridSize = grid;
    return p;
}

void DesignerPreferences::save(const QString &iniPath) const
{
    if (iniPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    ini.setValue(QStringLiteral("WindowState"),
                 maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    ini.setValue(QStringLiteral("WindowGeometry"), geometry);
    ini.setValue(QStringLiteral("PanelLayout"), panelLayout);
    ini.setValue(QStringLiteral("Zoom"), qRound(zoom * 100));
    ini.setValue(QStringLiteral("SnapToGrid"), snapToGrid);
    ini.setValue(QStringLiteral("GridSize"), gridSize);
    ini.endGroup();
    ini.sync();
}

QString resolveIniPath(const QString &storageName)
{
    QString path = storageName;
    const QString macro = QStringLiteral("($LocalAppData)");
    if (path.startsWith(macro, Qt::CaseInsensitive))
        path = Platform::localAppDataDirectory() + path.mid(macro.size());
    path.replace(u'\\', u'/');
    return QDir::cleanPath(path);
}

} // namespace designer
