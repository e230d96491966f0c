/*
 * Installs at most two translators on the running application: the compiled-in catalogue and Qt's
 * own from its translations folder. Each lives in a file-level slot, so a later call removes and
 * deletes the earlier translator before loading the new one.
 */
#include "platform/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QTranslator *g_vorn = nullptr;
QTranslator *g_qt = nullptr;

// A load that fails leaves the slot empty, so that catalogue's texts fall back to the English
// written in the code rather than keeping the previous language.
void replace(QTranslator *&slot, const QLocale &locale, const QString &name, const QString &folder)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
        slot = nullptr;
    }
    auto *t = new QTranslator(QCoreApplication::instance());
    if (t->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(t);
        slot = t;
    } else {
        delete t;
    }
}

} // namespace

void installTranslations(const QLocale &locale)
{
    if (!QCoreApplication::instance())
        return;
    replace(g_vorn, locale, QStringLiteral("vorn"), QStringLiteral(":/vorn/i18n"));
    replace(g_qt, locale, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void useBrazilianPortuguese()
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    installTranslations(brazil);
}
