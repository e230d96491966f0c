#include "package/ArchivePassword.h"

#include <QtGlobal>

namespace {

// The one place that holds the built-in default; it must equal the web system's password.
constexpr char16_t kDefaultPassword[] = u"kwzqbfmtyrhlcd";
static_assert(sizeof(kDefaultPassword) / sizeof(char16_t) == 14 + 1);

} // namespace

QString archivePassword()
{
    const QString setting = qEnvironmentVariable("VORN_LAYOUT_PASSWORD");
    if (!setting.isEmpty())
        return setting;
    return QString::fromUtf16(kDefaultPassword);
}
