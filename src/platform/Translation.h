#pragma once

#include <QLocale>

// The texts a user reads come in English from the code and are shown in the
// language installed here: the catalogue of the libraries below the designer
// (compiled in) and Qt's own (standard buttons, file dialogs) from Qt's
// translations folder. A later call replaces what an earlier one installed;
// nothing is installed without a QCoreApplication.
void installTranslations(const QLocale &locale);

// The program runs in Brazilian Portuguese whatever the machine's locale:
// the default locale (numbers, dates) and the translations above.
void useBrazilianPortuguese();
