/*
 * Holds a template's report tree and carries out the designer's structural edits on it: adding
 * bands and groups, adding, moving, copying and pasting elements, and removing groups. Helpers in
 * the anonymous namespace keep each element's BandType, GroupNo and design layer in step with the
 * band and report it sits in. uniqueName scans the whole tree on each call, so an object's name
 * only blocks later names once that object is in the tree. The default report and each element
 * kind's defaults are parsed from text once and then cloned for every use.
 */
#include "report/ReportLayout.h"

#include "report/Names.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace report {

namespace {

// Depth-first over a subtree; `descend` sees each object and says whether to
// go into its children.
void walk(Object &o, const std::function<bool(Object &)> &descend)
{
    // A false from descend skips only the children, since the object itself has already been seen;
    // callers use this to stop at sub-reports.
    if (!descend(o))
        return;
    for (const auto &c : o.children())
        walk(*c, descend);
}

// Drops a single leading T, so TppLabel gives ppLabel; a name without one comes back unchanged.
QByteArray stripT(QByteArrayView className)
{
    return (className.startsWith('T') ? className.sliced(1) : className).toByteArray();
}

// The user name the product gives: the class name without Tpp, then the number.
QByteArray defaultUserName(QByteArrayView className, QByteArrayView componentName)
{
    QByteArray base = stripT(className);
    if (base.startsWith("pp"))
        base = base.mid(2);
    // Counts back over trailing ASCII digits: for ppLabel12 this stops at 7, so the suffix is 12
    // and TppLabel gives Label12; a name with no digits gives just Label.
    qsizetype digits = componentName.size();
    while (digits > 0 && componentName[digits - 1] >= '0' && componentName[digits - 1] <= '9')
        --digits;
    return base + componentName.sliced(digits).toByteArray();
}

// Searches the whole report for a design layer whose component name matches, ignoring case; the
// callback returns false once found, and the result is null when nothing matches.
const Object *findLayer(const Object &report, QByteArrayView name)
{
    const Object *found = nullptr;
    report.forEach([&](const Object &o) {
        if (isDesignLayer(o) && o.name.compare(name, Qt::CaseInsensitive) == 0) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

// Only layers inside a design-layers child of the report count; the outer loop does not stop, so
// with several such containers the last one's first layer is returned, and null when there are
// none.
const Object *firstLayer(const Object &report)
{
    const Object *found = nullptr;
    for (const auto &c : report.children()) {
        if (!isDesignLayers(*c))
            continue;
        for (const auto &l : c->children()) {
            if (isDesignLayer(*l)) {
                found = l.get();
                break;
            }
        }
    }
    return found;
}

// BandType, GroupNo and the design layer of an element (and what it holds)
// after it came into `container`.
void fitToContainer(Object &element, Object *container)
{
    // The container may be a band or a region inside one; bandOf climbs to the band, and with none
    // found only the layer is fitted.
    Object *band = bandOf(container);
    Object *report = reportOf(container);
    const Band b(band);
    // The element has just been detached, so it has no parent and isElementObject would reject it;
    // the identity check lets it through, while other non-element objects are passed over but
    // still descended into.
    walk(element, [&](Object &o) {
        if (&o != &element && !isElementObject(o))
            return true;
        if (band) {
            setProperty(o, "BandType", Value::integer(b.bandTypeCode()));
            // A band outside any group gives -1, and then a GroupNo left over from an earlier
            // group band is removed.
            if (b.groupNo() >= 0)
                setProperty(o, "GroupNo", Value::integer(b.groupNo()));
            else
                removeProperty(o, "GroupNo");
        }
        if (report && o.has("DesignLayer")) {
            const Value layer = o.value("DesignLayer");
            // Only a layer the target report lacks is changed, e.g. one pasted from another
            // template: the element goes to the report's first layer, or loses both layer
            // properties when the report has none.
            if (!findLayer(*report, layer.bytes())) {
                if (const Object *first = firstLayer(*report)) {
                    setProperty(o, "DesignLayer", Value::ident(first->name));
                    setProperty(o, "LayerName",
                                Value::ident(first->value("UserName").toString().toUtf8()));
                } else {
                    removeProperty(o, "DesignLayer");
                    removeProperty(o, "LayerName");
                }
            }
        }
        // Elements of a sub-report's child report keep their own bands.
        return !isSubReport(o);
    });
}

// Turns a component name into the UTF-8 bytes an ident value holds.
QByteArray ident(const QString &s)
{
    return s.toUtf8();
}

} // namespace

namespace {

// A fresh band with the properties the product writes for it.
std::unique_ptr<Object> newBand(BandKind kind, const QByteArray &name)
{
    // Every new band gets the same set of properties; only group footers also get
    // HideWhenOneDetail.
    auto o = std::make_unique<Object>(bandClassName(kind), name);
    setProperty(*o, "Background.Brush.Style", Value::ident("bsClear"));
    if (kind == BandKind::GroupFooter)
        setProperty(*o, "HideWhenOneDetail", Value::boolean(false));
    setProperty(*o, "mmBottomOffset", Value::integer(0));
    setProperty(*o, "mmHeight", Value::integer(13229));
    setProperty(*o, "mmPrintPosition", Value::integer(0));
    return o;
}

} // namespace

// The root is moved in before the check, so when this throws it is destroyed along with the
// object; the message names the root's class, or says missing for a null root.
ReportLayout::ReportLayout(std::unique_ptr<Object> root) : m_root(std::move(root))
{
    if (!m_root || !isReportObject(*m_root))
        throw Error(QCoreApplication::translate("report", "The template does not hold a report (its root is %1)")
                        .arg(m_root ? m_root->classNameString() : QCoreApplication::translate("report", "missing")));
}

ReportLayout ReportLayout::defaultLayout(const QByteArray &reportName)
{
    // The template ships as a text resource; parsed once, copied from then on.
    static const std::unique_ptr<Object> prototype = [] {
        // If the resource cannot be opened, the static's initialisation throws, and under C++
        // rules the next call tries it again.
        QFile f(QStringLiteral(":/vorn/report/DefaultLayout.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("The default layout resource is missing"));
        return readText(f.readAll());
    }();
    // Each call renames its own clone, so the shared prototype keeps its name.
    auto root = prototype->clone();
    root->name = reportName;
    return ReportLayout(std::move(root));
}

ReportLayout ReportLayout::fromBytes(const QByteArray &bytes, StreamFormat *format)
{
    // The constructor rejects a parsed root that is not a report, so a stream holding another
    // component type throws here.
    return ReportLayout(readStream(bytes, format));
}

std::vector<Band> ReportLayout::bands() const
{
    return bandsOf(*m_root);
}

std::vector<Band> ReportLayout::bandsOf(const Object &report)
{
    // Page style bands are left out; the rest are sorted by print rank, and stable_sort keeps tree
    // order among bands of equal rank.
    std::vector<Band> simple;
    std::vector<Group> groups = groupsOf(report);
    for (const auto &c : report.children()) {
        if (isBandObject(*c) && !isPageStyle(*c))
            simple.emplace_back(c.get());
    }
    auto rank = [](const Band &b) { return kindOf(b.kind()).printRank; };
    std::stable_sort(simple.begin(), simple.end(),
                     [&](const Band &a, const Band &b) { return rank(a) < rank(b); });
    std::vector<Band> out;
    auto addRanks = [&](int from, int to) {
        for (const Band &b : simple) {
            if (rank(b) >= from && rank(b) <= to)
                out.push_back(b);
        }
    };
    // Ranks 0 to 2 come before the group headers, rank 4 between headers and footers, and 5 to 9
    // after them; a simple band of any other rank is not listed.
    addRanks(0, 2);
    // Headers follow the groups' tree order and footers the reverse: for groups A then B the
    // result is A header, B header, rank-4 bands, B footer, A footer.
    for (const Group &g : groups) {
        if (g.header())
            out.push_back(g.header());
    }
    addRanks(4, 4);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (it->footer())
            out.push_back(it->footer());
    }
    addRanks(5, 9);
    return out;
}

Band ReportLayout::band(BandKind kind) const
{
    // Only direct children of the root are checked, so bands inside group objects are never found;
    // the first match wins, and a null Band means none.
    for (const auto &c : m_root->children()) {
        if (bandKindOfClass(c->className) == kind)
            return Band(c.get());
    }
    return Band();
}

std::vector<Group> ReportLayout::groups() const
{
    return groupsOf(*m_root);
}

std::vector<Group> ReportLayout::groupsOf(const Object &report)
{
    std::vector<Group> out;
    for (const auto &c : report.children()) {
        if (isGroup(*c))
            out.emplace_back(c.get());
    }
    return out;
}

Band ReportLayout::addBand(BandKind kind)
{
    // A band of a kind that already exists is not added twice; the existing one is returned.
    if (Band existing = band(kind))
        return existing;
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter || kind == BandKind::Unknown)
        throw Error(QCoreApplication::translate("report", "Group bands come with their group"));
    // The name is chosen before the insert, while the new band is not yet in the tree.
    auto o = newBand(kind, uniqueName(bandClassName(kind)));
    // Bands come first among the report's children, in the order the product
    // writes them (title before header, summary after footer).
    int index = 0;
    // Walks the leading run of bands and stops at the first non-band or the first band ranked
    // later in stream order: with leading ranks 1, 3, 5 and a new rank 4, index becomes 2.
    for (const auto &c : m_root->children()) {
        if (!isBandObject(*c) ||
            kindOf(bandKindOfClass(c->className)).streamRank > kindOf(kind).streamRank)
            break;
        ++index;
    }
    return Band(m_root->insertChild(index, std::move(o)));
}

Group ReportLayout::addGroup(const QString &pipelineComponent, const QString &pipelineUserName,
                             const QString &field)
{
    const QByteArray groupClass = roleClassName(ObjectRole::Group);
    // The name is taken before the group joins the tree; its header and footer use other class
    // names, so they cannot be handed the same name.
    const QByteArray name = uniqueName(groupClass);
    auto g = std::make_unique<Object>(groupClass, name);
    Object &o = *g;
    setProperty(o, "BreakName", Value::string(field));
    if (!pipelineComponent.isEmpty())
        setProperty(o, "DataPipeline", Value::ident(ident(pipelineComponent)));
    setProperty(o, "GroupFileSettings.NewFile", Value::boolean(false));
    setProperty(o, "GroupFileSettings.EmailFile", Value::boolean(false));
    setProperty(o, "OutlineSettings.CreateNode", Value::boolean(true));
    setProperty(o, "StartOnOddPage", Value::boolean(false));
    // The user name keeps the digits of the new name, so a name ending in 3 gives a user name
    // ending in 3.
    setProperty(o, "UserName", Value::string(QString::fromUtf8(defaultUserName(groupClass, name))));
    setProperty(o, "mmNewColumnThreshold", Value::integer(0));
    setProperty(o, "mmNewPageThreshold", Value::integer(0));
    // Without a pipeline the user name is still written, as an empty string.
    setProperty(o, "DataPipelineName",
                Value::string(pipelineComponent.isEmpty() ? QString() : pipelineUserName));
    setProperty(o, "NewFile", Value::boolean(false));
    o.appendChild(newBand(BandKind::GroupHeader, uniqueName(bandClassName(BandKind::GroupHeader))));
    o.appendChild(newBand(BandKind::GroupFooter, uniqueName(bandClassName(BandKind::GroupFooter))));

    // After the last group, else after the bands.
    int index = 0;
    // Checks every child, not only the leading ones: for Header, Detail, Footer, Group1,
    // DesignLayers the index becomes 4, just after Group1.
    for (int i = 0; i < m_root->childCount(); ++i) {
        const Object *c = m_root->child(i);
        if (isGroup(*c) || isBandObject(*c))
            index = i + 1;
    }
    return Group(m_root->insertChild(index, std::move(g)));
}

std::unique_ptr<Object> ReportLayout::removeGroup(const Group &group)
{
    Object *report = group.object()->parent();
    const QByteArray name = group.object()->name;
    // The group is detached first, so groupsOf below no longer counts it and each remaining
    // group's position i is its new number; a group without a parent makes takeObject throw.
    auto taken = takeObject(group.object());
    // Elements carry the number of their group: those after it move up one.
    const std::vector<Group> rest = groupsOf(*report);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        for (const Band &b : {rest[i].header(), rest[i].footer()}) {
            if (!b)
                continue;
            walk(*b.object(), [&](Object &o) {
                // Only elements that already carry GroupNo change, and only when the stored number
                // differs: removing group 0 of three turns 1 and 2 into 0 and 1.
                if (&o != b.object() && isElementObject(o)) {
                    const Value *no = o.find("GroupNo");
                    if (no && no->toInteger() != qint64(i))
                        setProperty(o, "GroupNo", Value::integer(int(i)));
                }
                return !isSubReport(o);
            });
        }
    }
    // An unnamed group skips this scan; otherwise every object whose ResetGroup matches the name,
    // ignoring case, loses that property.
    if (!name.isEmpty()) {
        report->forEach([&](Object &o) {
            const Value *reset = o.find("ResetGroup");
            if (reset && reset->bytes().compare(name, Qt::CaseInsensitive) == 0)
                removeProperty(o, "ResetGroup");
            return true;
        });
    }
    return taken;
}

std::vector<Element> ReportLayout::elements(bool intoSubReports) const
{
    std::vector<Element> out;
    // Sub-report objects are themselves listed as elements; only their contents are skipped when
    // intoSubReports is false.
    walk(*m_root, [&](Object &o) {
        if (isElementObject(o))
            out.emplace_back(&o);
        return intoSubReports || !isSubReport(o);
    });
    return out;
}

Element ReportLayout::findElement(QByteArrayView name) const
{
    // A match that is a band, group or other non-element gives a null Element.
    Object *o = m_root->findByName(name);
    return Element(o && isElementObject(*o) ? o : nullptr);
}

QByteArray ReportLayout::uniqueName(QByteArrayView className) const
{
    // The number is free for the name and for the user name it brings.
    QSet<QByteArray> used, usedUser;
    // Names and element user names are collected upper-cased, so ppLabel1 and PPLABEL1 count as
    // the same.
    m_root->forEach([&](const Object &o) {
        used.insert(o.name.toUpper());
        if (isElementObject(o)) {
            if (const Value *v = o.find("UserName"); v && v->isString())
                usedUser.insert(v->toString().toUtf8().toUpper());
        }
        return true;
    });
    const QByteArray base = stripT(className);
    // Counts up from 1 until both the name and its default user name are free: with ppLabel1 taken
    // and user name Label2 in use, TppLabel gives ppLabel3.
    for (int n = 1;; ++n) {
        const QByteArray candidate = base + QByteArray::number(n);
        if (!used.contains(candidate.toUpper()) &&
            !usedUser.contains(defaultUserName(className, candidate).toUpper()))
            return candidate;
    }
}

Element ReportLayout::addElement(const Band &band, ElementKind kind, const UmRect &rect,
                                 const QByteArray &givenName, const FontFace *face)
{
    const QByteArray cls = elementClassName(kind);
    if (cls.isEmpty() || !band)
        throw Error(QCoreApplication::translate("report", "Cannot add an element of this kind"));
    // A name that is passed in is used without checking it against the tree.
    const QByteArray name = givenName.isEmpty() ? uniqueName(cls) : givenName;
    // The defaults of each kind are parsed once and copied from then on.
    static const auto prototypes = [] {
        // Each element kind's default body is wrapped into one-object text under the placeholder
        // name x and parsed; the map is built on the first call and shared afterwards.
        std::map<ElementKind, std::unique_ptr<Object>> m;
        for (const Kind &k : kinds()) {
            if (k.role == ObjectRole::Element)
                m[k.element] = readText(QByteArray("object x: ") + k.className + "\n" +
                                        k.defaultBody + "end\n");
        }
        return m;
    }();
    // at throws std::out_of_range for a kind with no prototype; cloning leaves the shared
    // prototype untouched.
    auto body = prototypes.at(kind)->clone();
    body->name = name;
    Object &o = *body;
    setProperty(o, "UserName", Value::string(QString::fromUtf8(defaultUserName(cls, name))));
    // A label also shows its user name as its caption, e.g. with class TppLabel, ppLabel4 gets
    // Label4 for both.
    if (kind == ElementKind::Label)
        setProperty(o, "Caption", Value::string(QString::fromUtf8(defaultUserName(cls, name))));
    // The band must lie under a report, because reportOf's result is dereferenced; without layers,
    // the layer properties stay as the prototype has them.
    if (const Object *layer = firstLayer(*reportOf(band.object()))) {
        setProperty(o, "DesignLayer", Value::ident(layer->name));
        setProperty(o, "LayerName", Value::ident(layer->value("UserName").toString().toUtf8()));
    }
    Element e(&o);
    e.setRect(rect);
    // Only kinds whose prototype stores a font name or size get a face.
    if (e.hasFont()) {
        std::optional<FontFace> prevailing;
        if (!face) {
            // The report is walked only when no face is passed; prevailing lives in this block, so
            // the pointer taken from it stays valid until the font is set.
            if (const Object *report = reportOf(band.object()))
                prevailing = prevailingFont(*report);
            face = prevailing ? &*prevailing : nullptr;
        }
        if (face) {
            Font f = e.font();
            f.name = face->name;
            f.size = face->size;
            e.setFont(f);
        }
    }
    // GroupNo is written only inside a group band, as in fitToContainer.
    setProperty(o, "BandType", Value::integer(band.bandTypeCode()));
    if (band.groupNo() >= 0)
        setProperty(o, "GroupNo", Value::integer(band.groupNo()));
    if (isStretchable(kind)) {
        // Stretchable kinds get these offsets zeroed, and memos also get a zero leading.
        for (const char *p :
             {"mmBottomOffset", "mmOverFlowOffset", "mmStopPosition", "mmMinHeight"})
            setProperty(o, p, Value::integer(0));
        if (kind == ElementKind::Memo || kind == ElementKind::DBMemo)
            setProperty(o, "mmLeading", Value::integer(0));
    }
    // Appended last, which puts the new element on top of the band's others.
    return Element(band.object()->appendChild(std::move(body)));
}

std::unique_ptr<Object> ReportLayout::takeObject(Object *o, Object **parent, int *index)
{
    Object *p = o ? o->parent() : nullptr;
    // A null object, or the root, which has no parent, throws; otherwise parent and index are
    // reported so insertObject can put the subtree back where it was.
    if (!p)
        throw Error(QCoreApplication::translate("report", "The report itself cannot be removed"));
    const int i = p->indexOfChild(o);
    if (parent)
        *parent = p;
    if (index)
        *index = i;
    return p->takeChild(i);
}

Object *ReportLayout::insertObject(Object *parent, int index, std::unique_ptr<Object> o)
{
    return parent->insertChild(index, std::move(o));
}

void ReportLayout::moveElement(const Element &e, Object *newContainer, int index)
{
    Object *o = e.object();
    // Climbs from the target to the root; meeting the element means the target is the element or
    // lies inside it.
    for (Object *p = newContainer; p; p = p->parent()) {
        if (p == o)
            throw Error(QCoreApplication::translate("report", "An element cannot move into itself"));
    }
    // The element is detached before fitting, so when it stays in the same container, index counts
    // positions without it.
    auto taken = takeObject(o);
    fitToContainer(*taken, newContainer);
    newContainer->insertChild(index, std::move(taken));
}

QByteArray ReportLayout::copyElements(const std::vector<Element> &elements)
{
    QByteArray text;
    // The text forms are simply joined; pasteElements reads such a sequence back.
    for (const Element &e : elements)
        text += writeText(*e.object());
    return text;
}

std::vector<Element> ReportLayout::pasteElements(Object *container, const QByteArray &text)
{
    std::vector<std::unique_ptr<Object>> objects = readTextObjects(text);
    if (objects.empty())
        throw Error(QCoreApplication::translate("report", "The clipboard holds no report components"));
    for (const auto &o : objects) {
        // All objects are checked before any is placed, so a rejected paste leaves the container
        // unchanged.
        if (isBandObject(*o) || isReportObject(*o) || isGroup(*o))
            throw Error(QCoreApplication::translate("report", "Only components can be pasted into a band"));
    }
    // Names must be unique across the template and the pasted objects.
    std::vector<Element> out;
    for (auto &o : objects) {
        // Placed before renaming, so the count below includes the object itself: 1 means no clash,
        // 2 means another object shares the name.
        Object *placed = container->appendChild(std::move(o));
        // Rename against everything else in the tree, this object excluded.
        placed->forEach([&](Object &x) {
            if (x.name.isEmpty())
                return true;
            int sameName = 0;
            m_root->forEach([&](const Object &y) {
                sameName += y.name.compare(x.name, Qt::CaseInsensitive) == 0;
                // Counting stops at two, since one clash is enough to rename.
                return sameName < 2;
            });
            if (sameName < 2)
                return true;
            const QByteArray oldName = x.name;
            // Cleared first so that x's own old name is not among the names uniqueName collects.
            x.name.clear();
            x.name = uniqueName(x.className);
            const Value user = x.value("UserName");
            // A user name still at its default follows the rename: ppLabel1 with Label1 becoming
            // ppLabel5 gets Label5, while a hand-chosen user name stays.
            if (user.isString() &&
                user.toString().toUtf8() == defaultUserName(x.className, oldName))
                setProperty(x, "UserName",
                            Value::string(QString::fromUtf8(defaultUserName(x.className, x.name))));
            return true;
        });
        // A user name another component has gets the next free number.
        placed->forEach([&](Object &x) {
            const Value *user = isElementObject(x) ? x.find("UserName") : nullptr;
            // Second pass: only string user names that userNameInUse reports for another object
            // are changed.
            if (!user || !user->isString() || !userNameInUse(*m_root, user->toString(), &x))
                return true;
            QString base = user->toString();
            // Trailing digits are stripped, so Label7 gives the base Label for freeUserName.
            while (!base.isEmpty() && base.back().isDigit())
                base.chop(1);
            setProperty(x, "UserName", Value::string(freeUserName(*m_root, base, &x)));
            return true;
        });
        // Fitted after both renaming passes, once the object sits in its container.
        fitToContainer(*placed, container);
        out.emplace_back(placed);
    }
    return out;
}

std::vector<ReportLayout::PipelineReference> ReportLayout::pipelineReferences() const
{
    std::vector<PipelineReference> out;
    m_root->forEach([&](Object &o) {
        const Value *v = o.find("DataPipeline");
        // Only non-empty ident values are listed; a DataPipeline stored as any other value type is
        // not.
        if (v && v->type() == ValueType::Ident && !v->bytes().isEmpty())
            out.push_back({&o, v->toString()});
        return true;
    });
    return out;
}

QByteArray ReportLayout::defaultDesignLayer() const
{
    // The same lookup addElement uses, so this names the layer new elements receive.
    const Object *layer = firstLayer(*m_root);
    return layer ? layer->name : QByteArray();
}

} // namespace report
