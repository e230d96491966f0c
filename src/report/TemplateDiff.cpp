/*
 * Compares two report layout trees and lists what was added, deleted or changed, then renders that
 * list as translated text. Matcher pairs the objects of the two trees in passes: by key, then by
 * class under paired parents, then components by user name. Differ uses those pairs to walk the
 * new tree and then the old one. It records a TemplateChange for each changed pair and for each
 * object only one side has, and flags drawing-order changes through reorderedChildren. The
 * describe functions turn each entry into a heading and detail lines, formatting values by
 * property name and value type.
 */
#include "report/TemplateDiff.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using Subject = TemplateChange::Subject;
using ChangeKind = TemplateChange::Kind;

bool isGeometry(QByteArrayView name)
{
    // These four names are the ones rectOf reads; compareProperties skips them for components
    // because the rectangle is reported separately.
    return name == "mmLeft" || name == "mmTop" || name == "mmWidth" || name == "mmHeight";
}

QByteArrayView lastSegment(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // Keeps what follows the last dot, so "Font.Size" gives "Size"; a name without a dot is
    // returned whole.
    return dot < 0 ? name : name.sliced(dot + 1);
}

// Decimal text with a comma, at most `decimals` digits after it, no trailing zeros.
QString brazilianNumber(double v, int decimals)
{
    // Example: 12.7 with 3 decimals gives "12.700", the zeros and then the dot are chopped to
    // "12.7", and the result is "12,7"; 0.0004 gives "0.000", then "0.", then "0".
    QString text = QString::number(v, 'f', decimals);
    // Only a text with a decimal point loses trailing zeros, so a result of "100" from zero
    // decimals keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative number rounded to zero prints as "-0" and is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(u'.', u',');
}

QString quoted(const QString &text)
{
    constexpr qsizetype kShown = 60;
    // RTF content is summarised by its length instead of showing its markup.
    if (text.startsWith(QLatin1String("{\\rtf")))
        return QCoreApplication::translate("report", "RTF text (%1 characters)").arg(text.size());
    // The text is cut at 60 characters before line breaks become markers, so the markers do not
    // count toward the limit.
    QString shown = text.left(kShown);
    // CRLF is replaced first so that a Windows line break yields one marker, not two.
    shown.replace(QLatin1String("\r\n"), QStringLiteral(" ⏎ "));
    shown.replace(u'\n', QStringLiteral(" ⏎ "));
    shown.replace(u'\r', QStringLiteral(" ⏎ "));
    shown.replace(u'\t', u' ');
    QString out = u'\'' + shown + u'\'';
    // The suffix gives the full length of the original text, not of the part shown.
    if (text.size() > kShown)
        out += QCoreApplication::translate("report", "… (%1 characters)").arg(text.size());
    return out;
}

QString fontStyleName(const QByteArray &name)
{
    if (name == "fsBold")
        return QCoreApplication::translate("report", "bold");
    if (name == "fsItalic")
        return QCoreApplication::translate("report", "italic");
    if (name == "fsUnderline")
        return QCoreApplication::translate("report", "underline");
    if (name == "fsStrikeOut")
        return QCoreApplication::translate("report", "strikeout");
    // Style names other than these four are shown as stored.
    return QString::fromUtf8(name);
}

QString colourText(const Value &v)
{
    // The value goes through TColor and back; when that yields an identifier, the colour's
    // constant name is shown.
    const TColor c = TColor::fromValue(v, TColor{});
    const Value named = c.toValue();
    if (named.type() == ValueType::Ident)
        return named.toString();
    // Otherwise the rgb value is printed as six upper-case hex digits with leading zeros, so 255
    // gives "#0000FF".
    return u'#' + QStringLiteral("%1").arg(c.rgb(), 6, 16, QLatin1Char('0')).toUpper();
}

QString bandCaption(const Object &band)
{
    // Group bands carry their group's break name; without a group the name is empty and the
    // caption ends after the colon.
    const ConstGroup g = ConstBand(&band).group();
    const QString breakName = g ? g.breakName() : QString();
    switch (bandKindOfClass(band.className)) {
    case BandKind::Header:
        return QCoreApplication::translate("report", "Header");
    case BandKind::Title:
        return QCoreApplication::translate("report", "Title");
    case BandKind::ColumnHeader:
        return QCoreApplication::translate("report", "Column header");
    case BandKind::GroupHeader:
        return QCoreApplication::translate("report", "Group header: %1").arg(breakName);
    case BandKind::Detail:
        return QCoreApplication::translate("report", "Detail");
    case BandKind::GroupFooter:
        return QCoreApplication::translate("report", "Group footer: %1").arg(breakName);
    case BandKind::ColumnFooter:
        return QCoreApplication::translate("report", "Column footer");
    case BandKind::Summary:
        return QCoreApplication::translate("report", "Summary");
    case BandKind::Footer:
        return QCoreApplication::translate("report", "Footer");
    case BandKind::PageStyle:
        return QCoreApplication::translate("report", "Page style");
    case BandKind::Unknown:
        break;
    }
    // A class of unknown band kind is shown by its class name.
    return band.classNameString();
}

bool isBand(const Object &o)
{
    return bandKindOfClass(o.className) != BandKind::Unknown;
}

QString userOrComponentName(const Object &o)
{
    const Value user = o.value("UserName");
    const QString name = user.isString() ? user.toString() : QString();
    // A non-empty string UserName wins; otherwise the component name is used.
    return name.isEmpty() ? o.nameString() : name;
}

// "of sub-report X" for objects inside a sub-report's child report.
QString subReportPlace(const Object &o)
{
    const Object *report = reportOf(&o);
    // Empty for objects outside any report, for objects of the top-level report (which has no
    // parent), and for the report object itself.
    if (!report || !report->parent() || report == &o)
        return {};
    return QCoreApplication::translate("report", "of sub-report %1")
        .arg(userOrComponentName(*report->parent()));
}

// Where a component sits: its band, the region that holds it, the sub-report.
QString placeOf(const Object &element)
{
    const Object *container = element.parent();
    QString region;
    // Climbs to the nearest band, remembering only the first region met on the way up, which is
    // the innermost one.
    while (container && !isBand(*container)) {
        if (region.isEmpty() && isRegion(*container))
            region = userOrComponentName(*container);
        container = container->parent();
    }
    // Without a band among the ancestors, the place starts empty and may hold only the region and
    // sub-report parts.
    QString place = container ? bandCaption(*container) : QString();
    if (!region.isEmpty())
        place += QCoreApplication::translate("report", ", region %1").arg(region);
    const QString subReport = subReportPlace(element);
    return subReport.isEmpty() ? place : place + u' ' + subReport;
}

// The checks run in this order and the first match decides the subject.
Subject subjectOf(const Object &o)
{
    if (isReportObject(o))
        return Subject::Report;
    if (isElementObject(o))
        return Subject::Component;
    if (isBand(o))
        return Subject::Band;
    if (isGroup(o))
        return Subject::Group;
    return Subject::Other;
}

UmRect rectOf(const Object &o)
{
    // A missing coordinate counts as 0.
    return {intOf(o, "mmLeft", 0), intOf(o, "mmTop", 0), intOf(o, "mmWidth", 0),
            intOf(o, "mmHeight", 0)};
}

// The identity and place of an object, without what changed.
TemplateChange entryFor(const Object &o, ChangeKind kind)
{
    TemplateChange c;
    c.kind = kind;
    c.subject = subjectOf(o);
    c.componentName = o.name;
    c.className = o.className;
    switch (c.subject) {
    case Subject::Report:
        // A nested report is named after its parent component, the sub-report that holds it.
        c.name = o.parent() ? QCoreApplication::translate("report", "Sub-report %1")
                                  .arg(userOrComponentName(*o.parent()))
                            : QCoreApplication::translate("report", "Report");
        break;
    case Subject::Band:
        c.name = bandCaption(o);
        c.place = subReportPlace(o);
        break;
    case Subject::Component:
        c.name = userOrComponentName(o);
        c.place = placeOf(o);
        break;
    case Subject::Group:
    case Subject::Other:
        c.name = o.name.isEmpty() ? o.classNameString() : userOrComponentName(o);
        c.place = subReportPlace(o);
        // A group gets its break name in parentheses when it has one.
        if (const QString breakName = ConstGroup(&o).breakName();
            c.subject == Subject::Group && !breakName.isEmpty())
            c.name =
                QCoreApplication::translate("report", "%1 (break on %2)").arg(c.name, breakName);
        break;
    }
    return c;
}

// Pairs the objects of two trees.
class Matcher
{
public:
    Matcher(const Object &before, const Object &after)
    {
        // Pairing runs in fixed steps: roots, then equal keys, then leftovers by place, then
        // leftover components by user name; each later step only touches objects still unpaired.
        QHash<QByteArray, const Object *> beforeKeys;
        collect(before,
                [&](const QByteArray &key, const Object &o) { beforeKeys.insert(key, &o); });
        // The roots are paired first and unconditionally, so the key pass can test their
        // children's parents.
        pair(&before, &after);
        // Parents come before their children; only components change parents.
        collect(after, [&](const QByteArray &key, const Object &o) {
            const Object *b = beforeKeys.value(key);
            // Besides an equal key, the class must match, and a non-component is paired only when
            // its old parent is already paired with its new parent; a component may pair under any
            // parent and is then reported as moved.
            if (b && b->className == o.className &&
                (isElementObject(o) || m_toAfter.value(b->parent()) == o.parent()))
                pair(b, &o);
        });
        // Leftover non-components under paired parents are paired by class and position.
        pairByPlace(before);
        // Leftover components are paired last, by class and user name.
        pairByUserName(before, after);
    }

    // Both lookups return null for an object without a partner.
    const Object *afterOf(const Object *b) const { return m_toAfter.value(b); }
    const Object *beforeOf(const Object *a) const { return m_toBefore.value(a); }

private:
    void pair(const Object *b, const Object *a)
    {
        m_toAfter.insert(b, a);
        m_toBefore.insert(a, b);
    }

    // Keys: the component name (upper case) and its occurrence; unnamed
    // objects by class and index under their parent's key.
    template <typename F> static void collect(const Object &root, F &&visit)
    {
        QHash<QByteArray, int> seen;
        QHash<const Object *, QByteArray> keys;
        root.forEach([&](const Object &o) {
            QByteArray key;
            if (&o == &root) {
                // The root gets a key unlike the "N:" and "/" forms and is not passed to `visit`.
                key = QByteArrayLiteral("\x01root");
            } else if (!o.name.isEmpty()) {
                // Upper-casing makes the match ignore ASCII case.
                key = "N:" + o.name.toUpper();
                // The occurrence counter runs over the whole tree in visiting order: the first
                // "lblX" gets "N:LBLX#0", the second "N:LBLX#1".
                key += '#' + QByteArray::number(seen[key]++);
            } else {
                // This relies on the parent having been keyed before its children.
                const QByteArray parentKey = keys.value(o.parent());
                int index = 0;
                // The index counts the earlier unnamed siblings of the same class, so a third
                // unnamed TppLine under "N:BAND#0" gets "N:BAND#0/TppLine#2".
                for (const auto &sibling : o.parent()->children()) {
                    if (sibling.get() == &o)
                        break;
                    if (sibling->name.isEmpty() && sibling->className == o.className)
                        ++index;
                }
                key = parentKey + '/' + o.className + '#' + QByteArray::number(index);
            }
            keys.insert(&o, key);
            if (&o != &root)
                visit(key, o);
            return true;
        });
    }

    // Bands, groups and the report's other objects left over under paired
    // parents, by class in order: one report's detail band is the other's,
    // whatever the two are named.
    void pairByPlace(const Object &before)
    {
        // Only children of already paired objects are considered; pairs made here let their own
        // children be matched when the walk reaches them.
        before.forEach([&](const Object &b) {
            const Object *a = m_toAfter.value(&b);
            if (!a)
                return true;
            QHash<QByteArray, std::vector<const Object *>> left;
            // The unpaired non-component children of the old object, grouped by class in child
            // order.
            for (const auto &c : b.children()) {
                if (!m_toAfter.contains(c.get()) && !isElementObject(*c))
                    left[c->className].push_back(c.get());
            }
            QHash<QByteArray, std::size_t> used;
            // Each unpaired non-component child of the new object takes the next unused old child
            // of its class; surplus on either side stays unpaired.
            for (const auto &c : a->children()) {
                if (m_toBefore.contains(c.get()) || isElementObject(*c))
                    continue;
                const auto it = left.constFind(c->className);
                std::size_t &next = used[c->className];
                if (it != left.cend() && next < it->size())
                    pair((*it)[next++], c.get());
            }
            return true;
        });
    }

    // Components left over on both sides, of one class and one user name.
    void pairByUserName(const Object &before, const Object &after)
    {
        // The key joins class name and user name with a newline; old components without a user
        // name are collected but never asked for.
        QHash<QString, std::vector<const Object *>> left;
        before.forEach([&](const Object &o) {
            if (isElementObject(o) && !m_toAfter.contains(&o))
                left[o.classNameString() + u'\n' + o.value("UserName").toString()].push_back(&o);
            return true;
        });
        QHash<QString, std::size_t> used;
        after.forEach([&](const Object &o) {
            // New components without a user name are not matched here.
            if (!isElementObject(o) || m_toBefore.contains(&o) ||
                o.value("UserName").toString().isEmpty())
                return true;
            const QString key = o.classNameString() + u'\n' + o.value("UserName").toString();
            const auto it = left.constFind(key);
            std::size_t &next = used[key];
            // The n-th leftover of a key in the old tree pairs with the n-th in the new tree.
            if (it != left.cend() && next < it->size())
                pair((*it)[next++], &o);
            return true;
        });
    }

    QHash<const Object *, const Object *> m_toAfter;
    QHash<const Object *, const Object *> m_toBefore;
};

// The children of `a` that keep their paired partner under `b` but not their
// order among those: the ones outside a longest common subsequence.
std::vector<const Object *> reorderedChildren(const Matcher &m, const Object &b, const Object &a)
{
    // seqB lists the new partners of b's children that still sit under a, in b's order; seqA lists
    // a's children whose partners sit under b, in a's order, so both hold the same objects.
    std::vector<const Object *> seqB, seqA; // both as objects of the new tree
    for (const auto &c : b.children()) {
        const Object *partner = m.afterOf(c.get());
        if (partner && partner->parent() == &a)
            seqB.push_back(partner);
    }
    for (const auto &c : a.children()) {
        const Object *partner = m.beforeOf(c.get());
        if (partner && partner->parent() == &b)
            seqA.push_back(c.get());
    }
    // Identical orders mean nothing was reordered.
    if (seqA == seqB)
        return {};
    const std::size_t n = seqB.size(), k = seqA.size();
    // lcs[i][j] is the length of a longest common subsequence of seqB from i and seqA from j,
    // filled from the ends backwards.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(k + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = k; j-- > 0;)
            lcs[i][j] =
                seqB[i] == seqA[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
    std::vector<const Object *> kept;
    // Walks one longest common subsequence forward, advancing in seqB on ties; example: seqB x,y,z
    // and seqA y,z,x keep y and z, so only x is reported.
    for (std::size_t i = 0, j = 0; i < n && j < k;) {
        if (seqB[i] == seqA[j]) {
            kept.push_back(seqA[j]);
            ++i, ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    std::vector<const Object *> out;
    for (const Object *o : seqA) {
        if (std::find(kept.begin(), kept.end(), o) == kept.end())
            out.push_back(o);
    }
    return out;
}

void compareProperties(const Object &b, const Object &a, bool skipGeometry, bool skipBandCodes,
                       std::vector<PropertyChange> &out)
{
    // Geometry is skipped when the caller reports the rectangle itself; BandType and GroupNo are
    // skipped when the object moved to another place.
    const auto skipped = [&](QByteArrayView name) {
        return (skipGeometry && isGeometry(name)) ||
               (skipBandCodes && (name == "BandType" || name == "GroupNo"));
    };
    for (const Property &p : a.properties) {
        if (skipped(p.name))
            continue;
        const Value *old = b.find(p.name);
        // A property the old object did not store is listed with a default-constructed Value as
        // its before value.
        if (!old || !old->sameContent(p.value))
            out.push_back({p.name, old ? *old : Value(), p.value});
    }
    // Properties only the old object stored come after the new object's, with an empty after
    // value.
    for (const Property &p : b.properties) {
        if (!skipped(p.name) && !a.has(p.name))
            out.push_back({p.name, p.value, Value()});
    }
}

class Differ
{
public:
    Differ(const Object &before, const Object &after) : m_matcher(before, after)
    {
        // The reordered set is filled in a full pass first, because changed() reads it for every
        // pair.
        after.forEach([&](const Object &a) {
            if (const Object *b = m_matcher.beforeOf(&a)) {
                for (const Object *o : reorderedChildren(m_matcher, *b, a))
                    m_reordered.insert(o);
            }
            return true;
        });
        // Changed and added entries come in the new tree's order, then deleted ones in the old
        // tree's order.
        after.forEach([&](const Object &a) {
            if (const Object *b = m_matcher.beforeOf(&a))
                changed(*b, a);
            else
                unpaired(a, ChangeKind::Added,
                         [&](const Object *o) { return m_matcher.beforeOf(o); });
            return true;
        });
        before.forEach([&](const Object &b) {
            if (!m_matcher.afterOf(&b))
                unpaired(b, ChangeKind::Deleted,
                         [&](const Object *o) { return m_matcher.afterOf(o); });
            return true;
        });
    }

    TemplateDiff result;

private:
    void changed(const Object &b, const Object &a)
    {
        // The entry's name and place are taken from the new object.
        TemplateChange c = entryFor(a, ChangeKind::Changed);
        const bool component = c.subject == Subject::Component;
        if (component) {
            // Only components carry a rectangle, and only when it differs.
            const UmRect rb = rectOf(b), ra = rectOf(a);
            if (rb != ra) {
                c.rectBefore = rb;
                c.rectAfter = ra;
            }
            // When the old parent's partner is not the new parent, the component moved, and its
            // old place is described from the old tree.
            if (m_matcher.afterOf(b.parent()) != a.parent())
                c.previousPlace = placeOf(b);
        }
        c.reordered = m_reordered.contains(&a);
        // The root's name is not compared, because roots are paired whatever their names.
        if (a.parent() && b.name != a.name)
            c.properties.push_back(
                {"Name", Value::string(b.nameString()), Value::string(a.nameString())});
        if (b.flags != a.flags)
            c.properties.push_back({"Flags", Value::integer(b.flags), Value::integer(a.flags)});
        if (!b.childPos.sameContent(a.childPos))
            c.properties.push_back({"ChildPos", b.childPos, a.childPos});
        // The band codes are skipped only when the object moved to another place; a component's
        // geometry is always skipped.
        compareProperties(b, a, component, c.movedToAnotherPlace(), c.properties);
        // A pair with no difference gets no entry.
        if (c.rectBefore || c.movedToAnotherPlace() || c.reordered || !c.properties.empty())
            result.changes.push_back(std::move(c));
    }

    // An object only one side has: listed when its parent is on both sides,
    // and always when it is a component (each pasted one is named).
    template <typename Partner> void unpaired(const Object &o, ChangeKind kind, Partner partner)
    {
        // A non-component whose parent has no partner is skipped, since the parent's own entry
        // already reports the whole subtree.
        if (o.parent() && partner(o.parent()) == nullptr && !isElementObject(o))
            return;
        TemplateChange c = entryFor(o, kind);
        if (c.subject == Subject::Component) {
            (kind == ChangeKind::Added ? c.rectAfter : c.rectBefore) = rectOf(o);
        }
        result.changes.push_back(std::move(c));
    }

    Matcher m_matcher;
    QSet<const Object *> m_reordered;
};

// Whole heading sentences per subject (in Subject's order) and kind (in
// Kind's order), so that a language can make the words agree: in Portuguese a
// band is feminine.
const char *const kHeadings[][3] = {
    {QT_TRANSLATE_NOOP("report", "%1: added"), QT_TRANSLATE_NOOP("report", "%1: deleted"),
     QT_TRANSLATE_NOOP("report", "%1: changed")},
    {QT_TRANSLATE_NOOP("report", "Band %1: added"), QT_TRANSLATE_NOOP("report", "Band %1: deleted"),
     QT_TRANSLATE_NOOP("report", "Band %1: changed")},
    {QT_TRANSLATE_NOOP("report", "Group %1: added"),
     QT_TRANSLATE_NOOP("report", "Group %1: deleted"),
     QT_TRANSLATE_NOOP("report", "Group %1: changed")},
    {QT_TRANSLATE_NOOP("report", "Component %1 (%2), band %3: added"),
     QT_TRANSLATE_NOOP("report", "Component %1 (%2), band %3: deleted"),
     QT_TRANSLATE_NOOP("report", "Component %1 (%2), band %3: changed")},
    {QT_TRANSLATE_NOOP("report", "Object %1 (%2): added"),
     QT_TRANSLATE_NOOP("report", "Object %1 (%2): deleted"),
     QT_TRANSLATE_NOOP("report", "Object %1 (%2): changed")},
};

// "left 1 mm → 2 mm; top ..." for the coordinates that differ; `label` untranslated.
QString coordinateChanges(std::initializer_list<std::tuple<const char *, int, int>> coords)
{
    // Coordinates that are equal are left out, so a change of left alone gives one part.
    QStringList parts;
    for (const auto &[label, before, after] : coords) {
        if (before != after)
            parts << QStringLiteral("%1 %2 → %3")
                         .arg(QCoreApplication::translate("report", label), describeMm(before),
                              describeMm(after));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

bool TemplateChange::moved() const
{
    // Both rectangles must exist, so added and deleted entries never count as moved.
    return rectBefore && rectAfter &&
           (rectBefore->left != rectAfter->left || rectBefore->top != rectAfter->top);
}

bool TemplateChange::resized() const
{
    // Both rectangles must exist, so added and deleted entries never count as resized.
    return rectBefore && rectAfter &&
           (rectBefore->width != rectAfter->width || rectBefore->height != rectAfter->height);
}

TemplateDiff diffTemplates(const Object &before, const Object &after)
{
    // The result is moved out of the temporary Differ, which holds the finished list once its
    // constructor returns.
    return std::move(Differ(before, after).result);
}

QString describeMm(int thousandths)
{
    // Example: 12700 gives 12.7 and "12,7 mm"; three decimals keep the thousandths.
    return brazilianNumber(thousandths / 1000.0, 3) + QStringLiteral(" mm");
}

QString describeValue(QByteArrayView property, const Value &v)
{
    const QByteArrayView last = lastSegment(property);
    switch (v.type()) {
    case ValueType::Null:
        return QCoreApplication::translate("report", "(default)");
    case ValueType::Nil:
        return QCoreApplication::translate("report", "none");
    case ValueType::False:
    case ValueType::True:
        return v.toBool() ? QCoreApplication::translate("report", "Yes")
                          : QCoreApplication::translate("report", "No");
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
        // Only names starting with "mm" followed by an upper-case letter are lengths, such as
        // "mmLeft"; "mm" alone does not qualify.
        if (last.startsWith("mm") && last.size() > 2 && QChar::isUpper(last[2]))
            return describeMm(int(v.toInteger()));
        if (last.endsWith("Color"))
            return colourText(v);
        // The font size is recognised by its full dotted name, not by its last segment.
        if (property == "Font.Size")
            return QStringLiteral("%1 pt").arg(v.toInteger());
        return QString::number(v.toInteger());
    case ValueType::Extended:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
    case ValueType::Currency: {
        const double d = v.toDouble();
        // Infinity and NaN bypass the comma formatting.
        if (!std::isfinite(d))
            return QString::number(d);
        // Up to six decimals; names ending in "Weight" get " pt".
        return brazilianNumber(d, 6) +
               (last.endsWith("Weight") ? QStringLiteral(" pt") : QString());
    }
    case ValueType::String:
    case ValueType::LString:
    case ValueType::WString:
    case ValueType::Utf8String:
        return quoted(v.toString());
    case ValueType::Ident:
        return last.endsWith("Color") ? colourText(v) : v.toString();
    case ValueType::Binary: {
        // Binary Data under a Picture property is decoded as a picture; when that fails, only the
        // byte count is shown.
        if (last == "Data" && property.startsWith("Picture")) {
            const Picture p = Picture::fromData(v.bytes());
            if (!p.isNull())
                return QCoreApplication::translate("report", "picture %1 (%2 bytes)")
                    .arg(QString::fromUtf8(p.graphicClass))
                    .arg(p.imageBytes().size());
        }
        return QCoreApplication::translate("report", "binary data (%1 bytes)")
            .arg(v.bytes().size());
    }
    case ValueType::Set: {
        if (v.setNames().isEmpty())
            return QCoreApplication::translate("report", "none");
        QStringList names;
        for (const QByteArray &name : v.setNames())
            names << (property == "Font.Style" ? fontStyleName(name) : QString::fromUtf8(name));
        return names.join(QStringLiteral(", "));
    }
    case ValueType::List: {
        QStringList items;
        for (const Value &item : v.items())
            items << describeValue({}, item);
        const QString text = u'(' + items.join(QStringLiteral(" / ")) + u')';
        // Longer texts are cut at 120 characters and followed by the item count.
        if (text.size() <= 120)
            return text;
        return text.left(120) +
               QCoreApplication::translate("report", "… (%1 items)").arg(v.items().size());
    }
    case ValueType::Collection:
        return QCoreApplication::translate("report", "collection of %1 items")
            .arg(v.collectionItems().size());
    }
    // Any type not handled above gives an empty text.
    return {};
}

QString describeHeading(const TemplateChange &c)
{
    // The row is chosen by Subject and the column by Kind, so the rows of kHeadings must follow
    // Subject's order and the columns Kind's.
    const QString pattern =
        QCoreApplication::translate("report", kHeadings[int(c.subject)][int(c.kind)]);
    switch (c.subject) {
    case Subject::Component:
        // Components take three arguments: name, class and band place.
        return pattern.arg(c.name, QString::fromUtf8(c.className), c.place);
    case Subject::Other:
        // Other objects take two arguments, with the place joined to the name.
        return pattern.arg(c.place.isEmpty() ? c.name : c.name + u' ' + c.place,
                           QString::fromUtf8(c.className));
    case Subject::Report:
    case Subject::Band:
    case Subject::Group:
        break;
    }
    // Report, band and group headings take one argument, the name with its place when there is
    // one.
    return pattern.arg(c.place.isEmpty() ? c.name : c.name + u' ' + c.place);
}

QStringList describeDetails(const TemplateChange &c)
{
    QStringList out;
    if (c.kind != ChangeKind::Changed) {
        // Added and deleted entries show only the rectangle of the side that exists, and nothing
        // for non-components.
        const std::optional<UmRect> &r = c.kind == ChangeKind::Added ? c.rectAfter : c.rectBefore;
        if (r)
            out << QCoreApplication::translate("report", "left %1; top %2; width %3; height %4")
                       .arg(describeMm(r->left), describeMm(r->top), describeMm(r->width),
                            describeMm(r->height));
        return out;
    }
    // The previous and current places come from the old and new trees.
    if (c.movedToAnotherPlace())
        out << QCoreApplication::translate("report", "moved from band %1 to band %2")
                   .arg(c.previousPlace, c.place);
    if (c.moved())
        out << QCoreApplication::translate("report", "position: %1")
                   .arg(coordinateChanges({{QT_TRANSLATE_NOOP("report", "left"), c.rectBefore->left,
                                            c.rectAfter->left},
                                           {QT_TRANSLATE_NOOP("report", "top"), c.rectBefore->top,
                                            c.rectAfter->top}}));
    if (c.resized())
        out << QCoreApplication::translate("report", "size: %1")
                   .arg(coordinateChanges({{QT_TRANSLATE_NOOP("report", "width"),
                                            c.rectBefore->width, c.rectAfter->width},
                                           {QT_TRANSLATE_NOOP("report", "height"),
                                            c.rectBefore->height, c.rectAfter->height}}));
    if (c.reordered)
        out << QCoreApplication::translate("report", "drawing order changed");
    for (const PropertyChange &p : c.properties) {
        const QString before = describeValue(p.name, p.before);
        const QString after = describeValue(p.name, p.after);
        QString line = QStringLiteral("%1: %2 → %3").arg(QString::fromUtf8(p.name), before, after);
        // Binary data of one size, texts that differ past the part shown.
        if (before == after)
            line = QCoreApplication::translate("report", "%1 (the contents differ)").arg(line);
        out << line;
    }
    return out;
}

QStringList TemplateDiff::lines() const
{
    QStringList out;
    // Each heading is followed by its details, indented by two spaces.
    for (const TemplateChange &c : changes) {
        out << describeHeading(c);
        for (const QString &detail : describeDetails(c))
            out << QStringLiteral("  ") + detail;
    }
    return out;
}

} // namespace report
