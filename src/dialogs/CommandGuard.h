#pragma once

#include "dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <new>

// Runs one command of a window. A failure it raises is shown in an error box
// under `parent` (`failure`, then the cause) instead of leaving through the
// event loop, which would end the program; the window stays as the command
// left it. Returns false when the command failed.
template <typename Command>
bool runGuarded(Dialogs &dialogs, QWidget *parent, const QString &failure, Command &&command)
{
    QString cause;
    try {
        command();
        return true;
    } catch (const std::bad_alloc &) {
        cause = QCoreApplication::translate("dialogs", "There is not enough memory.");
    } catch (const std::exception &e) {
        cause = QString::fromUtf8(e.what());
    } catch (...) {
        // Nothing more is known of a failure that is no exception object.
    }
    dialogs.showError(parent, cause.isEmpty() ? failure : failure + u'\n' + cause);
    return false;
}
