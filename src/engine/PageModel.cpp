/*
 * Answers text queries on generated pages and turns page variables into printed text. Page::texts
 * and Document::find both walk items in paint order. find records a (page, item) index pair for
 * each text item whose text, with its line breaks read as spaces, contains the needle with letter
 * case ignored.
 */
#include "engine/PageModel.h"

#include "engine/DisplayFormat.h"

#include <QCoreApplication>

namespace engine {

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &item : items) {
        if (item.kind == PageItem::Kind::Text)
            out << item.text;
    }
    return out;
}

std::vector<Document::Match> Document::find(const QString &needle) const
{
    std::vector<Match> matches;
    // An empty needle yields no matches rather than matching every text item.
    if (needle.isEmpty())
        return matches;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<PageItem> &items = pages[p].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind != PageItem::Kind::Text)
                continue;
            // Lines broken by the layout still match across the break.
            QString text = items[i].text;
            text.replace(u'\n', u' ');
            if (text.contains(needle, Qt::CaseInsensitive))
                matches.push_back({int(p), int(i)});
        }
    }
    return matches;
}

QString pageVariableText(PageVariable v, int pageNo, int pageCount, const QString &displayFormat)
{
    switch (v) {
    case PageVariable::PageNo:
        return displayFormat.isEmpty() ? QString::number(pageNo)
                                       : formatFloat(displayFormat, pageNo);
    case PageVariable::PageNoDesc:
        // The descriptive variants ignore displayFormat and use the translated pattern:
        // PageSetDesc with 3 and 12 gives "Page 3 of 12" before translation.
        return QCoreApplication::translate("engine", "Page %1").arg(pageNo);
    case PageVariable::PageCount:
        return displayFormat.isEmpty() ? QString::number(pageCount)
                                       : formatFloat(displayFormat, pageCount);
    case PageVariable::PageSet:
        return QCoreApplication::translate("engine", "%1 of %2").arg(pageNo).arg(pageCount);
    case PageVariable::PageSetDesc:
        return QCoreApplication::translate("engine", "Page %1 of %2").arg(pageNo).arg(pageCount);
    case PageVariable::None:
        break;
    }
    // None falls through to an empty string.
    return {};
}

} // namespace engine
