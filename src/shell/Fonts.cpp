/*
 * Adds the platform's existing fallback font files to the application, but only when no Tahoma
 * family is installed.
 */
#include "shell/Fonts.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFontDatabase>

void installFallbackFonts()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const QString &file : Platform::fallbackFontFiles()) {
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}
