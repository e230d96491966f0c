/*
 * Answers naming questions over a template tree by walking every object with forEach: whether a
 * user name is taken, the first free numbered one, which names repeat, and the font face used
 * most. Names are compared with letter case ignored, by uppercasing or a case-insensitive compare,
 * and user names come only from element objects.
 */
#include "report/Names.h"

#include "report/ReportModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

QString userNameOf(const Object &o)
{
    // Non-elements, and elements without a string UserName, give an empty name.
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
        // Each visit overwrites `used`, and the callback returns false on the first match, so
        // `used` ends true only if the walk stops there.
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
    // Candidates are never empty, so the empty names of non-elements never block one. With LABEL1
    // and LABEL2 taken, base Label gives Label3.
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
            // The first holder of a name stays in the map and every later one is reported against
            // it, so three alike give two entries.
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
    // A report uses a handful of faces: a short list beats hashing a key
    // built for every component.
    struct Count
    {
        FontFace face;
        int uses = 0;
    };
    std::vector<Count> counts;
    report.forEach([&](const Object &o) {
        const Value *name = o.find("Font.Name");
        const Value *size = o.find("Font.Size");
        // A face with only one of the two properties takes the other from a default Font.
        if ((!name && !size) || !isElementObject(o))
            return true;
        static const Font plain;
        FontFace f{name ? name->toString() : plain.name,
                   size && size->isInteger() ? int(size->toInteger()) : plain.size};
        auto it = std::find_if(counts.begin(), counts.end(), [&](const Count &c) {
            return c.face.size == f.size &&
                   c.face.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (it == counts.end())
            counts.push_back({std::move(f), 1});
        else
            ++it->uses;
        return true;
    });
    // The first met wins a tie.
    const Count *best = nullptr;
    for (const Count &c : counts) {
        if (!best || c.uses > best->uses)
            best = &c;
    }
    if (!best)
        return std::nullopt;
    return best->face;
}

} // namespace report
