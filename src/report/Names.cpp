#include "report/Names.h"

#include "report/ReportModel.h"

#include <QHash>
#include <QSet>

namespace report {

namespace {

QString userNameOf(const Object &o)
{
    if (!isElementObject(o))
        return {};
    const Value *v = o.find("UserName");
    return v && v->isString() ? v->toString() : QString();
}

} // namespace

bool userNameInUse(const Object &root, const QString &name, const Object *except)
{
    bool used = false;
    root.forEach([&](const Object &o) {
        used = &o != except && userNameOf(o).compare(name, Qt::CaseInsensitive) == 0;
        return !used;
    });
    return used;
}

QString freeUserName(const Object &root, const QString &base, const Object *except)
{
    QSet<QString> used;
    root.forEach([&](const Object &o) {
        if (&o != except)
            used.insert(userNameOf(o).toUpper());
        return true;
    });
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!used.contains(candidate.toUpper()))
            return candidate;
    }
}

std::vector<DuplicateName> duplicateNames(const Object &root)
{
    std::vector<DuplicateName> out;
    QHash<QString, const Object *> names, userNames;
    root.forEach([&](const Object &o) {
        if (!o.name.isEmpty()) {
            const QString key = o.nameString().toUpper();
            if (const Object *first = names.value(key))
                out.push_back({o.nameString(), false, &o, first});
            else
                names.insert(key, &o);
        }
        const QString user = userNameOf(o);
        if (!user.isEmpty()) {
            const QString key = user.toUpper();
            if (const Object *first = userNames.value(key))
                out.push_back({user, true, &o, first});
            else
                userNames.insert(key, &o);
        }
        return true;
    });
    return out;
}

std::optional<FontFace> prevailingFont(const Object &report)
{
    struct Count
    {
        FontFace face;
        int uses = 0;
        int order = 0;
    };
    QHash<QString, Count> counts;
    report.forEach([&](const Object &o) {
        if (!isElementObject(o))
            return true;
        const Element e(const_cast<Object *>(&o));
        if (!e.hasFont())
            return true;
        const Font f = e.font();
        const QString key = f.name.toUpper() + QLatin1Char('/') + QString::number(f.size);
        auto it = counts.find(key);
        if (it == counts.end())
            it = counts.insert(key, {{f.name, f.size}, 0, int(counts.size())});
        ++it->uses;
        return true;
    });
    const Count *best = nullptr;
    for (const Count &c : std::as_const(counts)) {
        if (!best || c.uses > best->uses || (c.uses == best->uses && c.order < best->order))
            best = &c;
    }
    if (!best)
        return std::nullopt;
    return best->face;
}

} // namespace report
