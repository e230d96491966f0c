#include "designer/DesignerPreferences.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

namespace designer {

namespace {

const QString kGroup = QStringLiteral("Designer");

// Far above anything the designer writes: a larger file is not its file.
constexpr qint64 kMaxIniSize = 1 << 20;

// The INI text without the values Qt would decode as serialised variants
// ("@Variant(...)"): the designer writes none, and a damaged one can ask the
// decoder for gigabytes. Nothing when the file needs no change.
std::optional<QByteArray> withoutVariants(QByteArray text)
{
    // A backslash at a line's end continues the value on the next line.
    text.replace("\\\r\n", "").replace("\\\n", "");
    if (!text.contains("@Variant("))
        return std::nullopt;
    QByteArray kept;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.contains("@Variant("))
            kept += line + '\n';
    }
    return kept;
}

DesignerPreferences readPreferences(const QString &iniPath)
{
    DesignerPreferences p;
    QFile file(iniPath);
    if (!QFileInfo(iniPath).isFile() || file.size() > kMaxIniSize || !file.open(QIODevice::ReadOnly))
        return p;
    // A damaged file is read from a cleaned copy; the file itself stays as it is.
    QTemporaryDir cleaned;
    QString readPath = iniPath;
    if (const std::optional<QByteArray> text = withoutVariants(file.readAll())) {
        readPath = cleaned.filePath(QStringLiteral("RBuilder.ini"));
        QFile copy(readPath);
        if (!cleaned.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(*text) != text->size())
            return p;
    }
    file.close();
    QSettings ini(readPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return p;
    ini.beginGroup(kGroup);
    const QString state = ini.value(QStringLiteral("WindowState")).toString();
    const bool maximized = state.compare(QLatin1String("Maximized"), Qt::CaseInsensitive) == 0;
    if (maximized || state.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0) {
        p.stored = true;
        p.maximized = maximized;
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

} // namespace

DesignerPreferences DesignerPreferences::load(const QString &iniPath)
{
    if (iniPath.isEmpty())
        return {};
    try {
        return readPreferences(iniPath);
    } catch (const std::exception &) {
        return {}; // whatever the file holds, the designer opens with the defaults
    }
}

void DesignerPreferences::save(const QString &iniPath) const
{
    if (iniPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    // Writing reads every section of the file first: a damaged file is cleaned
    // (or, far too large to be the designer's, replaced) before.
    {
        QFile file(iniPath);
        if (QFileInfo(iniPath).isFile() && file.open(QIODevice::ReadWrite)) {
            const std::optional<QByteArray> text =
                file.size() > kMaxIniSize ? QByteArray() : withoutVariants(file.readAll());
            if (text) {
                file.resize(0);
                file.write(*text);
            }
        }
    }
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
