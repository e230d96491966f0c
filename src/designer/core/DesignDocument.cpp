#include "designer/core/DesignDocument.h"

#include "designer/core/EditCommands.h"
#include "designer/core/PastePlacement.h"
#include "platform/Error.h"
#include "engine/TextMeasure.h"
#include "report/CodeModule.h"
#include "report/Names.h"
#include "reportcomponent/Report.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace designer {

using report::Element;
using report::Object;

DesignDocument::DesignDocument(TppReport &report, QObject *parent)
    : QObject(parent), m_report(report)
{}

DesignDocument::~DesignDocument() = default;

report::ReportLayout &DesignDocument::layout() const
{
    return m_report.layout();
}

void DesignDocument::reset()
{
    m_selection.clear();
    m_selected.clear();
    m_locked.clear();
    m_undoStack.clear();
    emit layoutReset();
    emit selectionChanged();
}

// -- selection

void DesignDocument::setSelection(const QList<Object *> &objects)
{
    QList<Object *> unique;
    QSet<Object *> set;
    for (Object *o : objects) {
        if (o && !set.contains(o)) {
            set.insert(o);
            unique << o;
        }
    }
    if (unique == m_selection)
        return;
    m_selection = unique;
    m_selected = set;
    emit selectionChanged();
}

void DesignDocument::addToSelection(const QList<Object *> &objects)
{
    setSelection(m_selection + objects);
}

void DesignDocument::toggleSelected(Object *object)
{
    QList<Object *> s = m_selection;
    if (m_selected.contains(object))
        s.removeOne(object);
    else
        s << object;
    setSelection(s);
}

QList<Object *> DesignDocument::selectionRoots() const
{
    QList<Object *> roots;
    for (Object *o : m_selection) {
        // A selected band is no component to arrange or copy.
        if (!report::isElementObject(*o))
            continue;
        bool inside = false;
        for (Object *p = o->parent(); p && !inside && report::isElementObject(*p); p = p->parent())
            inside = m_selected.contains(p);
        if (!inside)
            roots << o;
    }
    return roots;
}

QList<Object *> DesignDocument::selectedElements() const
{
    return onlyElements(selectionRoots());
}

QList<Object *> DesignDocument::onlyElements(const QList<Object *> &objects)
{
    QList<Object *> out;
    for (Object *o : objects) {
        if (report::isElementObject(*o))
            out << o;
    }
    return out;
}

// -- locks

bool DesignDocument::isLocked(const Object *element) const
{
    for (const Object *o = element; o && report::isElementObject(*o); o = o->parent()) {
        if (m_locked.contains(o))
            return true;
    }
    return false;
}

void DesignDocument::setLocked(const QList<Object *> &elements, bool locked)
{
    QList<Object *> changed;
    for (Object *o : elements) {
        if (!report::isElementObject(*o) || m_locked.contains(o) == locked)
            continue;
        if (locked)
            m_locked.insert(o);
        else
            m_locked.remove(o);
        changed << o;
    }
    if (!changed.isEmpty())
        emit lockChanged(withDescendants(changed));
}

QList<Object *> DesignDocument::unlocked(const QList<Object *> &elements) const
{
    QList<Object *> out;
    for (Object *o : elements) {
        if (!isLocked(o))
            out << o;
    }
    return out;
}

QList<Object *> DesignDocument::withDescendants(const QList<Object *> &elements)
{
    QList<Object *> out;
    std::function<void(Object *)> add = [&](Object *o) {
        out << o;
        for (const Element &child : Element(o).children()) {
            if (report::isElementObject(*child.object()))
                add(child.object());
        }
    };
    for (Object *o : elements)
        add(o);
    return out;
}

// -- edits

bool DesignDocument::runEdit(const QString &text, const QList<Object *> &scope, const Edit &edit,
                             int gesture, bool replacesLayout)
{
    const Snapshot before = Snapshot::of(scope);
    Detached detached;
    try {
        edit(detached);
    } catch (const std::exception &e) {
        // Whatever the edit added goes with `kept`.
        KeptObjects kept;
        for (auto &d : detached) {
            Object *key = d.get();
            kept[key] = std::move(d);
        }
        restoreSnapshot(before, kept);
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
    KeptObjects kept;
    for (auto &d : detached) {
        Object *key = d.get();
        kept[key] = std::move(d);
    }
    // What the edit made needs no state of its own: undone, it is kept as it is.
    auto *step = new SnapshotCommand(
        this, text, before, Snapshot::of(scope), std::move(kept), gesture,
        replacesLayout ? SnapshotCommand::Notify::Reset : SnapshotCommand::Notify::Changes);
    if (step->isEmpty()) {
        delete step;
        // Nothing to undo; the views still look again at what was edited.
        notifyChanged(scope, false);
        return true;
    }
    m_undoStack.push(step);
    return true;
}

QList<Object *> DesignDocument::wholeTree() const
{
    QList<Object *> all;
    layout().root().forEach([&](Object &o) {
        all << &o;
        return true;
    });
    return all;
}

namespace {

// The parents of the objects, each once.
QList<Object *> parentsOf(const QList<Object *> &objects)
{
    QList<Object *> parents;
    for (Object *o : objects) {
        if (o->parent() && !parents.contains(o->parent()))
            parents << o->parent();
    }
    return parents;
}

} // namespace

void DesignDocument::moveElements(const QList<Object *> &picked, int dx, int dy, int gesture)
{
    // A picked band or the report does not move with the components, nor
    // does a locked component.
    const QList<Object *> elements = unlocked(onlyElements(picked));
    if (elements.isEmpty() || (dx == 0 && dy == 0))
        return;
    const QList<Object *> all = withDescendants(elements);
    runEdit(
        tr("Move"), all,
        [&](Detached &) {
            for (Object *o : all)
                Element(o).moveBy(dx, dy);
        },
        gesture);
}

void DesignDocument::setElementRect(Object *element, const report::UmRect &rect, int gesture)
{
    if (isLocked(element))
        return;
    runEdit(tr("Resize"), {element}, [&](Detached &) { Element(element).setRect(rect); }, gesture);
}

void DesignDocument::moveElementsToBand(const QList<Object *> &movable, Object *band, int dy,
                                        int gesture)
{
    const QList<Object *> elements = unlocked(movable);
    if (elements.isEmpty())
        return;
    const QList<Object *> all = withDescendants(elements);
    report::ReportLayout &l = layout();
    runEdit(
        tr("Move"), all + parentsOf(elements) + QList<Object *>{band},
        [&](Detached &) {
            for (Object *o : elements)
                l.moveElement(Element(o), band);
            for (Object *o : all)
                Element(o).moveBy(0, dy);
        },
        gesture);
}

void DesignDocument::setBandHeight(Object *band, int height, int gesture)
{
    runEdit(
        tr("Band height"), {band},
        [&](Detached &) { report::Band(band).setHeight(std::max(0, height)); }, gesture);
}

void DesignDocument::editElements(const QList<Object *> &picked, const QString &text,
                                  const std::function<void(const Element &)> &edit, int gesture)
{
    const QList<Object *> elements = onlyElements(picked);
    if (elements.isEmpty())
        return;
    runEdit(
        text, elements,
        [&](Detached &) {
            for (Object *o : elements)
                edit(Element(o));
        },
        gesture);
}

void DesignDocument::renameElement(Object *element, const QString &name)
{
    if (onlyElements({element}).isEmpty())
        return;
    const Element e(element);
    const std::vector<report::BindingChange> bindings =
        report::bindingRenames(m_report.layout().root(), e.userName(), name);
    QList<Object *> objects{element};
    for (const report::BindingChange &c : bindings)
        objects << c.object;
    const bool done = runEdit(tr("Rename"), objects, [&](Detached &) {
        if (name.trimmed().isEmpty())
            throw Error(tr("A component needs a name."));
        // The template's code tells components apart by their user names.
        if (report::userNameInUse(layout().root(), name, element))
            throw Error(tr("The name \"%1\" is already used by another component.").arg(name));
        e.setUserName(name);
        for (const report::BindingChange &c : bindings)
            report::setProperty(*c.object, c.property, c.after);
    });
    // The views that took the refused name show the kept one again.
    if (!done)
        notifyChanged({element}, false);
}

namespace {

// Components just added to `container` (new or pasted) move together by
// (dx, dy). Into a band they stay whole inside it: moved to start inside it
// and, where they fit, to end within the page's printable width; the band
// grows to hold them.
void keepInBand(Object *container, const QList<Object *> &added, int dx = 0, int dy = 0)
{
    if (added.isEmpty())
        return;
    QList<report::UmRect> rects;
    for (Object *o : added)
        rects << Element(o).rect();
    const report::Band band(container);
    const bool intoBand = band.kind() != report::BandKind::Unknown;
    Object *owner = intoBand ? report::reportOf(container) : nullptr;
    const int width = owner ? report::PageSetup(owner).printableWidth() : 0;
    const arrange::Placement placed =
        intoBand ? arrange::placedInBand(rects, dx, dy, band.height(), width)
                 : arrange::Placement{dx, dy, 0};
    if (placed.dx || placed.dy) {
        for (Object *o : DesignDocument::withDescendants(added))
            Element(o).moveBy(placed.dx, placed.dy);
    }
    if (intoBand && placed.bandHeight > band.height())
        band.setHeight(placed.bandHeight);
}

// Components just added to a band (at its top left) move together to the
// first free place among the band's other components.
void moveToFreePlace(Object *container, const QList<Object *> &added)
{
    constexpr int kGap = 1000;
    const report::Band band(container);
    if (added.isEmpty() || band.kind() == report::BandKind::Unknown)
        return;
    QList<report::UmRect> taken;
    for (const Element &e : band.elements()) {
        if (!added.contains(e.object()))
            taken << e.rect();
    }
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (Object *o : added) {
        const report::UmRect r = Element(o).rect();
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    Object *owner = report::reportOf(container);
    const int width = owner ? report::PageSetup(owner).printableWidth() : 0;
    const QPoint at = arrange::firstFreePlace(taken, right - left, bottom - top, band.height(),
                                              width, kGap);
    for (Object *o : DesignDocument::withDescendants(added))
        Element(o).moveBy(at.x() - left, at.y() - top);
}

} // namespace

Element DesignDocument::insertElement(Object *band, report::ElementKind kind)
{
    const report::Kind &k = report::kindOf(kind);
    Element added;
    runEdit(tr("Add component"), {band}, [&](Detached &) {
        added = layout().addElement(report::Band(band), kind,
                                    report::UmRect{0, 0, k.defaultWidth, k.defaultHeight});
        if (added) {
            moveToFreePlace(band, {added.object()});
            keepInBand(band, {added.object()});
        }
    });
    return added;
}

Element DesignDocument::insertSubReport(Object *band, SubReportStyle style,
                                        const PipelineRef &pipeline)
{
    const report::Kind &k = report::kindOf(report::ElementKind::SubReport);
    Element added;
    const bool done = runEdit(tr("Add subreport"), {band}, [&](Detached &) {
        Object *owner = report::reportOf(band);
        const int pageWidth = owner ? report::PageSetup(owner).printableWidth() : 0;
        // A stretching or section one spans the page as its own report does.
        const bool spans = style != SubReportStyle::Fixed && pageWidth > 0;
        const Element e = layout().addElement(
            report::Band(band), report::ElementKind::SubReport,
            report::UmRect{0, 0, spans ? pageWidth : k.defaultWidth, k.defaultHeight});
        Object &sub = *e.object();
        if (style == SubReportStyle::Fixed)
            report::setProperty(sub, "PrintBehavior", report::Value::ident("pbFixed"));
        else if (style == SubReportStyle::Section)
            report::setProperty(sub, "PrintBehavior", report::Value::ident("pbSection"));
        if (spans)
            report::setProperty(sub, "ParentWidth", report::Value::boolean(true));
        if (!pipeline.userName.isEmpty())
            report::setProperty(sub, "DataPipelineName", report::Value::string(pipeline.userName));
        // The child report, named before it joins the tree so the names stay unique.
        auto child = std::make_unique<Object>("TppChildReport", layout().uniqueName("TppChildReport"));
        if (!pipeline.componentName.isEmpty())
            report::setProperty(*child, "DataPipeline",
                                report::Value::ident(pipeline.componentName.toUtf8()));
        if (!pipeline.userName.isEmpty())
            report::setProperty(*child, "DataPipelineName",
                                report::Value::string(pipeline.userName));
        Object *childReport = sub.appendChild(std::move(child));
        auto detail = std::make_unique<Object>("TppDetailBand", layout().uniqueName("TppDetailBand"));
        report::setProperty(*detail, "mmHeight", report::Value::integer(k.defaultHeight));
        childReport->appendChild(std::move(detail));
        moveToFreePlace(band, {e.object()});
        keepInBand(band, {e.object()});
        added = e;
    });
    if (!done)
        return Element();
    if (!pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
    return added;
}

Element DesignDocument::addElement(Object *band, report::ElementKind kind,
                                   const report::UmRect &rect)
{
    Element added;
    runEdit(tr("Add component"), {band}, [&](Detached &) {
        added = layout().addElement(report::Band(band), kind, rect);
        if (added)
            keepInBand(band, {added.object()});
    });
    return added;
}

Element DesignDocument::addDataField(Object *band, const report::UmRect &rect,
                                     const PipelineRef &pipeline, const QString &field)
{
    Element added;
    const bool done = runEdit(tr("Add data field"), {band}, [&](Detached &) {
        const Element e = layout().addElement(report::Band(band), report::ElementKind::DBText, rect);
        e.setDataPipeline(pipeline.componentName, pipeline.userName);
        e.setDataField(field);
        keepInBand(band, {e.object()});
        added = e;
    });
    if (!done)
        return Element();
    if (!pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
    return added;
}

namespace {

// The width a caption takes in its font (a rough one without a font database).
int captionWidth(const Element &label, const QString &text)
{
    const report::Font font = label.font();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return engine::MeasuredFont(font).width(text);
    return int(text.size() * font.size * engine::kUmPerPoint * 0.6);
}

} // namespace

QList<Object *> DesignDocument::addDataFields(Object *band, std::optional<QPoint> at,
                                              const QList<DataFieldRef> &fields, bool withLabels)
{
    constexpr int kLabelGap = 1000; // between a caption and its field
    constexpr int kFieldGap = 3000; // between one field and the next caption
    const int fieldWidth = report::kindOf(report::ElementKind::DBText).defaultWidth;
    const int height = report::kindOf(report::ElementKind::DBText).defaultHeight;
    QList<Object *> added;
    const bool done = runEdit(fields.size() == 1 ? tr("Add data field") : tr("Add data fields"),
                              {band}, [&](Detached &) {
        int x = std::max(0, at ? at->x() : 0);
        const int y = std::max(0, at ? at->y() : 0);
        for (const DataFieldRef &f : fields) {
            if (withLabels) {
                const Element label =
                    layout().addElement(report::Band(band), report::ElementKind::Label,
                                        {x, y, report::kindOf(report::ElementKind::Label).defaultWidth,
                                         height});
                label.setText(f.field);
                report::UmRect r = label.rect();
                r.width = captionWidth(label, f.field) + 500;
                label.setRect(r);
                added << label.object();
                x = r.right() + kLabelGap;
            }
            const Element e = layout().addElement(report::Band(band), report::ElementKind::DBText,
                                                  {x, y, fieldWidth, height});
            e.setDataPipeline(f.pipeline.componentName, f.pipeline.userName);
            e.setDataField(f.field);
            added << e.object();
            x += fieldWidth + kFieldGap;
        }
        if (!at)
            moveToFreePlace(band, added);
        keepInBand(band, added);
    });
    if (!done)
        return {};
    QSet<QString> bound;
    for (const DataFieldRef &f : fields) {
        if (!f.pipeline.componentName.isEmpty() && !bound.contains(f.pipeline.componentName)) {
            m_report.bindPipeline(f.pipeline.componentName);
            bound << f.pipeline.componentName;
        }
    }
    return added;
}

void DesignDocument::deleteElements(const QList<Object *> &elements)
{
    // Only the outermost: an element inside a deleted region goes with it.
    QSet<Object *> set(elements.begin(), elements.end());
    QList<Object *> roots;
    for (Object *o : elements) {
        if (!report::isElementObject(*o))
            continue; // bands and the report go through their own commands
        bool inside = false;
        for (Object *p = o->parent(); p && !inside; p = p->parent())
            inside = set.contains(p);
        if (!inside && !roots.contains(o))
            roots << o;
    }
    if (roots.isEmpty())
        return;
    runEdit(tr("Delete"), parentsOf(roots), [&](Detached &detached) {
        for (Object *o : roots)
            detached.push_back(o->parent()->takeChild(o->parent()->indexOfChild(o)));
    });
}

// -- clipboard

QByteArray DesignDocument::copyText(const QList<Object *> &elements)
{
    std::vector<Element> list;
    for (Object *o : elements)
        list.emplace_back(o);
    return report::ReportLayout::copyElements(list);
}

QList<Object *> DesignDocument::paste(Object *container, const QByteArray &text, int dx, int dy)
{
    if (!container || text.trimmed().isEmpty())
        return {};
    QList<Object *> pasted;
    const bool done = runEdit(tr("Paste"), {container}, [&](Detached &) {
        QList<Object *> roots;
        for (const Element &e : layout().pasteElements(container, text))
            roots << e.object();
        keepInBand(container, roots, dx, dy);
        pasted = roots;
    });
    if (!done)
        return {};
    // From another report the pipelines are bound by name, where this one has them.
    for (Object *o : withDescendants(pasted)) {
        const QString pipeline = Element(o).dataPipeline();
        if (!pipeline.isEmpty())
            m_report.bindPipeline(pipeline);
    }
    return pasted;
}

// -- arranging

void DesignDocument::arrange(const QString &text, const QList<Object *> &elements,
                             const std::function<QList<report::UmRect>(QList<report::UmRect>)> &edit,
                             int minimum)
{
    if (elements.size() < minimum)
        return;
    const QList<Object *> all = withDescendants(unlocked(elements));
    if (all.isEmpty())
        return;
    runEdit(text, all, [&](Detached &) {
        QList<report::UmRect> before;
        for (Object *o : elements)
            before << Element(o).rect();
        const QList<report::UmRect> after = edit(before);
        for (qsizetype i = 0; i < elements.size(); ++i) {
            // Locked components take part (one may lead) but stay where they are.
            if (isLocked(elements[i]))
                continue;
            const int dx = after[i].left - before[i].left;
            const int dy = after[i].top - before[i].top;
            // Whatever it holds moves along; its own size changes alone.
            for (Object *inner : withDescendants({elements[i]})) {
                if (inner != elements[i] && (dx || dy))
                    Element(inner).moveBy(dx, dy);
            }
            Element(elements[i]).setRect(after[i]);
        }
    });
}

void DesignDocument::alignElements(const QList<Object *> &elements, Align how)
{
    arrange(tr("Align"), elements,
            [how](QList<report::UmRect> rects) { return arrange::aligned(std::move(rects), how); });
}

void DesignDocument::makeSameSize(const QList<Object *> &elements, Size what)
{
    arrange(tr("Same size"), elements,
            [what](QList<report::UmRect> rects) { return arrange::sameSize(std::move(rects), what); });
}

void DesignDocument::spaceEvenly(const QList<Object *> &elements, Qt::Orientation direction)
{
    arrange(
        tr("Equal spacing"), elements,
        [direction](QList<report::UmRect> rects) {
            return arrange::spacedEvenly(std::move(rects), direction);
        },
        3);
}

void DesignDocument::centreInBand(const QList<Object *> &elements, Qt::Orientation direction)
{
    // The space each component is centred in: its region, or its band across
    // the printable width of the page. The components of one container move
    // as one block.
    QList<report::UmRect> spaces;
    QList<int> blocks;
    QHash<Object *, int> blockOf;
    for (Object *o : elements) {
        const Element e(o);
        Object *container = e.container();
        if (container && report::isElementObject(*container)) {
            spaces << Element(container).rect();
        } else {
            Object *report = report::reportOf(e.band().object());
            const int width = report ? report::PageSetup(report).printableWidth() : 0;
            spaces << report::UmRect{0, 0, width, e.band().height()};
        }
        auto block = blockOf.find(container);
        if (block == blockOf.end())
            block = blockOf.insert(container, int(blockOf.size()));
        blocks << *block;
    }
    arrange(
        tr("Centre in band"), elements,
        [&](QList<report::UmRect> rects) {
            return arrange::centredInSpaces(std::move(rects), spaces, blocks, direction);
        },
        1);
}

namespace {

// The elements in the order they sit in their parents.
QList<Object *> inTreeOrder(QList<Object *> elements)
{
    std::stable_sort(elements.begin(), elements.end(), [](Object *a, Object *b) {
        if (a->parent() != b->parent())
            return a->parent() < b->parent();
        return a->parent()->indexOfChild(a) < a->parent()->indexOfChild(b);
    });
    return elements;
}

} // namespace

void DesignDocument::bringToFront(const QList<Object *> &elements)
{
    const QList<Object *> roots = inTreeOrder(elements);
    if (roots.isEmpty())
        return;
    runEdit(tr("Bring to front"), parentsOf(roots), [&](Detached &) {
        for (Object *o : roots) {
            Object *parent = o->parent();
            parent->appendChild(parent->takeChild(parent->indexOfChild(o)));
        }
    });
}

void DesignDocument::sendToBack(const QList<Object *> &elements)
{
    const QList<Object *> roots = inTreeOrder(elements);
    if (roots.isEmpty())
        return;
    runEdit(tr("Send to back"), parentsOf(roots), [&](Detached &) {
        // Behind the first element of the parent, after whatever else it holds.
        QHash<Object *, int> next;
        for (Object *o : roots) {
            Object *parent = o->parent();
            if (!next.contains(parent)) {
                int first = 0;
                while (first < parent->childCount() &&
                       !report::isElementObject(*parent->child(first)))
                    ++first;
                next.insert(parent, first);
            }
            std::unique_ptr<Object> taken = parent->takeChild(parent->indexOfChild(o));
            parent->insertChild(next[parent]++, std::move(taken));
        }
    });
}

void DesignDocument::replaceLayout(report::ReportLayout replacement, const QString &text)
{
    m_locked.clear(); // the components are other ones
    // The root stays; its header, properties and children become the replacement's.
    runEdit(
        text, wholeTree(),
        [&](Detached &detached) {
            Object &root = layout().root();
            Object &other = replacement.root();
            Snapshot::Header::of(other).applyTo(root);
            root.properties = other.properties;
            while (root.childCount() > 0)
                detached.push_back(root.takeChild(root.childCount() - 1));
            while (other.childCount() > 0)
                root.appendChild(other.takeChild(0));
        },
        0, true);
}

// -- notifications from the undo steps

void DesignDocument::notifyChanged(const QList<Object *> &objects, bool structural)
{
    bool bands = false;
    for (Object *o : objects)
        bands = bands || !report::isElementObject(*o);
    emit objectsChanged(objects, structural);
    if (bands)
        emit bandsChanged();
}

namespace {

bool inTree(const Object *o, const Object *root)
{
    while (o && o->parent())
        o = o->parent();
    return o == root;
}

// Where the children of some objects sit: the objects whose children an
// edit changed, in one of the two states.
struct ChildPlaces
{
    struct Place
    {
        Object *parent;
        std::size_t index;
        bool holdsElements; // the parent's: a child taken out is known as a component by it
    };
    std::unordered_map<Object *, Place> at;
    std::vector<Object *> order; // the children, parent by parent
    std::vector<const Snapshot::Node *> parents;

    void add(const Snapshot::Node &n)
    {
        parents.push_back(&n);
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            at[n.children[i]] = {n.object, i, n.holdsElements};
            order.push_back(n.children[i]);
        }
    }

    // Each child's rank among its parent's children that sit under the same
    // parent in `other` too: a child whose rank differs between the states moved.
    std::unordered_map<Object *, std::size_t> ranksAmong(const ChildPlaces &other) const
    {
        std::unordered_map<Object *, std::size_t> ranks;
        for (const Snapshot::Node *n : parents) {
            std::size_t i = 0;
            for (Object *c : n->children) {
                auto it = other.at.find(c);
                if (it != other.at.end() && it->second.parent == n->object)
                    ranks[c] = i++;
            }
        }
        return ranks;
    }
};

// What an undo step did, as the views are told of it.
struct EditDelta
{
    QList<Object *> changed; // properties changed, or moved within the tree
    bool structural = false; // some children changed places
    // What left the tree and what came into it, each with what it holds, and
    // the components among them.
    QList<Object *> removed, inserted, removedElements, insertedElements;
};

// Compares the two states of an undo step (each holding only the objects
// that differ) on the tree under `root` as it is after the step.
EditDelta editDelta(const Snapshot &from, const Snapshot &to, const Object *root)
{
    EditDelta d;
    // Objects whose own state changed, and where the children of the objects
    // whose children changed sat before and sit now.
    const auto fromByObject = from.byObject();
    std::unordered_set<Object *> changedSet;
    ChildPlaces was, now;
    std::unordered_set<Object *> inTo;
    for (const Snapshot::Node &n : to.nodes) {
        inTo.insert(n.object);
        auto f = fromByObject.find(n.object);
        const Snapshot::Node *before = f == fromByObject.end() ? nullptr : f->second;
        if (before && (before->properties != n.properties || before->header != n.header)) {
            d.changed << n.object;
            changedSet.insert(n.object);
        }
        if (!before || before->children != n.children) {
            now.add(n);
            if (before)
                was.add(*before);
        }
    }
    for (const Snapshot::Node &n : from.nodes) {
        if (!inTo.contains(n.object))
            was.add(n);
    }
    d.structural = !was.at.empty() || !now.at.empty();

    // What left the tree and what came into it, with what they hold; what
    // stayed in another place changed. A component taken out is known as one
    // by the object that held it.
    std::unordered_set<Object *> listed;
    const auto collect = [&](Object *top, bool elementTop, bool wanted, QList<Object *> &out,
                             QList<Object *> &elements) {
        top->forEach([&](Object &o) {
            if (inTree(&o, root) == wanted && listed.insert(&o).second) {
                out << &o;
                if (&o == top ? elementTop : report::isElementObject(o))
                    elements << &o;
            }
            return true;
        });
    };
    for (Object *o : was.order) {
        if (!now.at.contains(o))
            collect(o, was.at.at(o).holdsElements, false, d.removed, d.removedElements);
    }
    // Among the children that stay with their parent, those whose order
    // changed moved; so did those with another parent.
    std::unordered_map<Object *, std::size_t> rankWas = was.ranksAmong(now);
    std::unordered_map<Object *, std::size_t> rankNow = now.ranksAmong(was);
    for (Object *o : now.order) {
        auto w = was.at.find(o);
        if (w == was.at.end()) {
            collect(o, report::isElementObject(*o), true, d.inserted, d.insertedElements);
            continue;
        }
        const bool moved = w->second.parent != now.at.at(o).parent || rankWas[o] != rankNow[o];
        if (moved && changedSet.insert(o).second)
            d.changed << o;
    }
    // Objects that left or came in are told of as such.
    if (!listed.empty())
        d.changed.removeIf([&](Object *o) { return listed.contains(o); });
    return d;
}

} // namespace

void DesignDocument::notifyEdited(const Snapshot &from, const Snapshot &to)
{
    const EditDelta d = editDelta(from, to, &layout().root());
    if (!d.removed.isEmpty())
        forgetRemoved(d.removed);
    if (!d.removedElements.isEmpty() || !d.insertedElements.isEmpty())
        emit structureChanged(d.removedElements, d.insertedElements);
    if (!d.changed.isEmpty())
        emit objectsChanged(d.changed, d.structural);
    if (d.removedElements.size() != d.removed.size() ||
        d.insertedElements.size() != d.inserted.size() ||
        onlyElements(d.changed).size() != d.changed.size())
        emit bandsChanged();
}

void DesignDocument::forgetRemoved(const QList<Object *> &removed)
{
    const QSet<Object *> gone(removed.begin(), removed.end());
    QList<Object *> keep;
    for (Object *o : m_selection) {
        if (!gone.contains(o))
            keep << o;
    }
    setSelection(keep);
    // A removed object may be freed with its undo step; its address must
    // not lock whatever is made there next.
    for (Object *o : removed)
        m_locked.remove(o);
}

void DesignDocument::notifyLayoutReplaced()
{
    // The template's own pipelines and the bindings follow the objects now in place.
    m_report.setLayout(std::move(m_report.layout()));
    m_selection.clear();
    m_selected.clear();
    emit layoutReset();
    emit selectionChanged();
}

} // namespace designer
