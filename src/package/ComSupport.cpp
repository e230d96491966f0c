/*
 * Converts between QString and the plug-in's wide strings that end in a zero unit: toWide copies
 * each UTF-16 unit into a wchar_t and appends the zero, and fromWide rebuilds the text, splitting
 * wider units into surrogate pairs.
 */
#include "package/ComSupport.h"

namespace SevenZip {

std::vector<wchar_t> toWide(const QString &text)
{
    std::vector<wchar_t> units;
    units.reserve(std::size_t(text.size()) + 1);
    for (const QChar unit : text)
        units.push_back(wchar_t(unit.unicode()));
    units.push_back(0);
    return units;
}

QString fromWide(const wchar_t *text)
{
    QString result;
    if (!text)
        return result;
    for (; *text; ++text) {
        const auto unit = std::uint32_t(*text);
        if (unit > 0xFFFF && unit <= 0x10FFFF) {
            result.append(QChar::highSurrogate(unit));
            result.append(QChar::lowSurrogate(unit));
        } else if (unit <= 0xFFFF) {
            result.append(QChar(char16_t(unit)));
        } else {
            // Values above 0x10FFFF are not code points and become U+FFFD.
            result.append(QChar::ReplacementCharacter);
        }
    }
    return result;
}

} // namespace SevenZip
