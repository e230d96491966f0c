#include "designer/core/DesignDocument.h"

#include "report/CodeModule.h"
#include "designer/core/EditCommands.h"
#include "reportcomponent/Report.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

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

void DesignDocument::moveElements(const QList<Object *> &picked, int dx, int dy, int gesture)
{
    // A picked band or the report does not move with the components, nor
    // does a locked component.
    const QList<Object *> elements = unlocked(onlyElements(picked));
    if (elements.isEmpty() || (dx == 0 && dy == 0))
        return;
    const QList<Object *> all = withDescendants(elements);
    push(new ObjectStateCommand(
        this, tr("Move"), all,
        [all, dx, dy] {
            for (Object *o : all)
                Element(o).moveBy(dx, dy);
        },
        gesture, false));
}

void DesignDocument::setElementRect(Object *element, const report::MmRect &rect, int gesture)
{
    if (isLocked(element))
        return;
    push(new ObjectStateCommand(
        this, tr("Resize"), {element}, [element, rect] { Element(element).setRect(rect); }, gesture,
        false));
}

void DesignDocument::moveElementsToBand(const QList<Object *> &movable, Object *band, int dy,
                                        int gesture)
{
    const QList<Object *> elements = unlocked(movable);
    if (elements.isEmpty())
        return;
    const QList<Object *> all = withDescendants(elements);
    report::ReportLayout *layout = &m_report.layout();
    push(new ObjectStateCommand(
        this, tr("Move"), all,
        [=] {
            for (Object *o : elements)
                layout->moveElement(Element(o), band);
            for (Object *o : all)
                Element(o).moveBy(0, dy);
        },
        gesture, true));
}

void DesignDocument::setBandHeight(Object *band, int height, int gesture)
{
    push(new ObjectStateCommand(
        this, tr("Band height"), {band},
        [band, height] { report::Band(band).setHeight(std::max(0, height)); }, gesture, false));
}

void DesignDocument::editElements(const QList<Object *> &picked, const QString &text,
                                  const std::function<void(const Element &)> &edit, int gesture)
{
    const QList<Object *> elements = onlyElements(picked);
    if (elements.isEmpty())
        return;
    push(new ObjectStateCommand(
        this, text, elements,
        [elements, edit] {
            for (Object *o : elements)
                edit(Element(o));
        },
        gesture, false));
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
    push(new ObjectStateCommand(
        this, tr("Rename"), objects,
        [e, name, bindings] {
            e.setUserName(name);
            for (const report::BindingChange &c : bindings)
                report::setProperty(*c.object, c.property, c.after);
        },
        0, false));
}

Element DesignDocument::addElement(Object *band, report::ElementKind kind,
                                   const report::MmRect &rect)
{
    report::ReportLayout *layout = &m_report.layout();
    auto *cmd = new InsertElementsCommand(this, tr("Add component"), [=]() -> QList<Object *> {
        return {layout->addElement(report::Band(band), kind, rect).object()};
    });
    if (!push(cmd))
        return Element();
    return cmd->created().isEmpty() ? Element() : Element(cmd->created().first());
}

Element DesignDocument::addDataField(Object *band, const report::MmRect &rect,
                                     const PipelineRef &pipeline, const QString &field)
{
    report::ReportLayout *layout = &m_report.layout();
    auto *cmd = new InsertElementsCommand(this, tr("Add data field"), [=]() -> QList<Object *> {
        Element e = layout->addElement(report::Band(band), report::ElementKind::DBText, rect);
        try {
            e.setDataPipeline(pipeline.componentName, pipeline.userName);
            e.setDataField(field);
        } catch (...) {
            layout->takeObject(e.object());
            throw;
        }
        return {e.object()};
    });
    if (!push(cmd))
        return Element();
    if (!pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
    return cmd->created().isEmpty() ? Element() : Element(cmd->created().first());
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
    push(new RemoveElementsCommand(this, tr("Delete"), roots));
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
    report::ReportLayout *layout = &m_report.layout();
    auto *cmd = new InsertElementsCommand(this, tr("Paste"), [=]() -> QList<Object *> {
        QList<Object *> roots;
        for (const Element &e : layout->pasteElements(container, text))
            roots << e.object();
        for (Object *o : withDescendants(roots))
            Element(o).moveBy(dx, dy);
        return roots;
    });
    if (!push(cmd))
        return {};
    QList<Object *> pasted = cmd->created();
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
                             const std::function<void(QList<report::MmRect> &)> &edit, int minimum)
{
    if (elements.size() < minimum)
        return;
    // Locked components take part (one may lead) but stay where they are.
    QList<bool> fixed;
    for (Object *o : elements)
        fixed << isLocked(o);
    const QList<Object *> all = withDescendants(unlocked(elements));
    if (all.isEmpty())
        return;
    push(new ObjectStateCommand(
        this, text, all,
        [elements, edit, fixed] {
            QList<report::MmRect> rects;
            for (Object *o : elements)
                rects << Element(o).rect();
            const QList<report::MmRect> before = rects;
            edit(rects);
            for (qsizetype i = 0; i < elements.size(); ++i) {
                if (fixed[i])
                    continue;
                const Element e(elements[i]);
                const int dx = rects[i].left - before[i].left;
                const int dy = rects[i].top - before[i].top;
                // Whatever it holds moves along; its own size changes alone.
                for (Object *inner : DesignDocument::withDescendants({elements[i]})) {
                    if (inner != elements[i] && (dx || dy))
                        Element(inner).moveBy(dx, dy);
                }
                e.setRect(rects[i]);
            }
        },
        0, false));
}

void DesignDocument::alignElements(const QList<Object *> &elements, Align how)
{
    arrange(tr("Align"), elements, [how](QList<report::MmRect> &rects) {
        const report::MmRect ref = rects.first();
        for (report::MmRect &r : rects) {
            switch (how) {
            case Align::Lefts:
                r.left = ref.left;
                break;
            case Align::Rights:
                r.left = ref.right() - r.width;
                break;
            case Align::Tops:
                r.top = ref.top;
                break;
            case Align::Bottoms:
                r.top = ref.bottom() - r.height;
                break;
            case Align::HorizontalCentres:
                r.left = ref.left + (ref.width - r.width) / 2;
                break;
            case Align::VerticalCentres:
                r.top = ref.top + (ref.height - r.height) / 2;
                break;
            }
        }
    });
}

void DesignDocument::makeSameSize(const QList<Object *> &elements, Size what)
{
    arrange(tr("Same size"), elements, [what](QList<report::MmRect> &rects) {
        const report::MmRect ref = rects.first();
        for (report::MmRect &r : rects) {
            if (what != Size::Height)
                r.width = ref.width;
            if (what != Size::Width)
                r.height = ref.height;
        }
    });
}

void DesignDocument::spaceEvenly(const QList<Object *> &elements, Qt::Orientation direction)
{
    if (elements.size() < 3)
        return;
    const bool horizontal = direction == Qt::Horizontal;
    arrange(tr("Equal spacing"), elements, [horizontal](QList<report::MmRect> &rects) {
        QList<report::MmRect *> order;
        for (report::MmRect &r : rects)
            order << &r;
        const auto start = [horizontal](const report::MmRect *r) {
            return horizontal ? r->left : r->top;
        };
        const auto length = [horizontal](const report::MmRect *r) {
            return horizontal ? r->width : r->height;
        };
        std::stable_sort(
            order.begin(), order.end(),
            [&](const report::MmRect *a, const report::MmRect *b) { return start(a) < start(b); });
        const int first = start(order.first());
        const int end = start(order.last()) + length(order.last());
        qint64 lengths = 0;
        for (const report::MmRect *r : order)
            lengths += length(r);
        const qint64 gaps = end - first - lengths; // negative when they overlap
        const qsizetype n = order.size();
        qint64 used = 0;
        for (qsizetype i = 0; i < n; ++i) {
            // Rounded running total, so the last one stays where it was.
            const int pos =
                int(first + used + std::llround(double(gaps) * double(i) / double(n - 1)));
            (horizontal ? order[i]->left : order[i]->top) = pos;
            used += length(order[i]);
        }
    });
}

void DesignDocument::centreInBand(const QList<Object *> &elements, Qt::Orientation direction)
{
    const bool horizontal = direction == Qt::Horizontal;
    // The space each component is centred in: its region, or its band across
    // the printable width of the page.
    QList<report::MmRect> spaces;
    for (Object *o : elements) {
        const Element e(o);
        Object *container = e.container();
        if (container && report::isElementObject(*container)) {
            spaces << Element(container).rect();
        } else {
            Object *report = report::reportOf(e.band().object());
            const int width = report ? report::PageSetup(report).printableWidth() : 0;
            spaces << report::MmRect{0, 0, width, e.band().height()};
        }
    }
    arrange(
        tr("Centre in band"), elements,
        [elements, spaces, horizontal](QList<report::MmRect> &rects) {
            // One block per container: their common box moves as a whole.
            QHash<Object *, QList<qsizetype>> blocks;
            for (qsizetype i = 0; i < elements.size(); ++i)
                blocks[Element(elements[i]).container()] << i;
            for (const QList<qsizetype> &block : std::as_const(blocks)) {
                int lo = INT_MAX, hi = INT_MIN;
                for (qsizetype i : block) {
                    lo = std::min(lo, horizontal ? rects[i].left : rects[i].top);
                    hi = std::max(hi, horizontal ? rects[i].right() : rects[i].bottom());
                }
                const report::MmRect &space = spaces[block.first()];
                const int start = horizontal ? space.left : space.top;
                const int extent = horizontal ? space.width : space.height;
                const int shift = start + (extent - (hi - lo)) / 2 - lo;
                for (qsizetype i : block)
                    (horizontal ? rects[i].left : rects[i].top) += shift;
            }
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
    push(new ObjectStateCommand(
        this, tr("Bring to front"), roots,
        [roots] {
            for (Object *o : roots) {
                Object *parent = o->parent();
                parent->appendChild(parent->takeChild(parent->indexOfChild(o)));
            }
        },
        0, true));
}

void DesignDocument::sendToBack(const QList<Object *> &elements)
{
    const QList<Object *> roots = inTreeOrder(elements);
    if (roots.isEmpty())
        return;
    push(new ObjectStateCommand(
        this, tr("Send to back"), roots,
        [roots] {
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
        },
        0, true));
}

void DesignDocument::replaceLayout(report::ReportLayout layout, const QString &text)
{
    m_locked.clear(); // the components are new ones
    push(new ReplaceLayoutCommand(this, text, std::move(layout)));
}

bool DesignDocument::push(QUndoCommand *command)
{
    try {
        m_undoStack.push(command);
        return true;
    } catch (const std::exception &e) {
        delete command; // the stack takes a command only once it has run
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
}

// -- notifications from the commands

void DesignDocument::notifyChanged(const QList<Object *> &objects, bool structural)
{
    bool bands = false;
    for (Object *o : objects)
        bands = bands || !report::isElementObject(*o);
    emit objectsChanged(objects, structural);
    if (bands)
        emit bandsChanged();
}

void DesignDocument::notifyInserted(const QList<Object *> &elements)
{
    emit elementsInserted(elements);
}

void DesignDocument::notifyReplaced()
{
    m_selection.clear();
    m_selected.clear();
    emit layoutReset();
    emit selectionChanged();
}

void DesignDocument::notifyAboutToRemove(const QList<Object *> &elements)
{
    const QSet<Object *> removed(elements.begin(), elements.end());
    QList<Object *> keep;
    for (Object *o : m_selection) {
        if (!removed.contains(o))
            keep << o;
    }
    setSelection(keep);
    // A removed object may be freed with its undo step; its address must not
    // lock whatever is made there next.
    for (Object *o : elements)
        m_locked.remove(o);
    emit elementsAboutToBeRemoved(elements);
}

} // namespace designer
