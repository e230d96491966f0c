#include "component/AppState.h"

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
