#include "component/AppState.h"

#include <QDir>
#include <QFile>

bool LayoutLoaded = false;

namespace {
MainWindowAccess *g_mainWindow = nullptr;
}

MainWindowAccess *mainWindowAccess()
{
    return g_mainWindow;
}

void setMainWindowAccess(MainWindowAccess *access)
{
    g_mainWindow = access;
}

namespace {
// Not ending in the template's or a dataset's extension: the working folder's
// sweep and template search pass it by.
const QLatin1StringView kDiscardedSuffix(".discarded");
} // namespace

QString discardedEditsPath(const QString &templatePath)
{
    return templatePath + kDiscardedSuffix;
}

void dropDiscardedEdits(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*") + kDiscardedSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}
