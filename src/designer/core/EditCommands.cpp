#include "designer/core/EditCommands.h"

#include "designer/core/DesignDocument.h"
#include "reportcomponent/Report.h"

#include <algorithm>

namespace designer {

using report::Object;

// -- ObjectStateCommand

ObjectStateCommand::ObjectStateCommand(DesignDocument *doc, const QString &text,
                                       const QList<Object *> &objects, std::function<void()> edit,
                                       int gesture, bool structural)
    : QUndoCommand(text), m_doc(doc), m_edit(std::move(edit)), m_gesture(gesture),
      m_structural(structural)
{
    m_entries.reserve(std::size_t(objects.size()));
    QSet<Object *> seen;
    for (Object *o : objects) {
        if (!seen.contains(o)) {
            seen.insert(o);
            m_entries.push_back({o, capture(o), {}});
        }
    }
}

ObjectStateCommand::State ObjectStateCommand::capture(Object *o) const
{
    State s;
    s.parent = o->parent();
    s.index = m_structural && s.parent ? s.parent->indexOfChild(o) : -1;
    s.properties = o->properties;
    return s;
}

bool ObjectStateCommand::isNoOp() const
{
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const Entry &e) { return e.before == e.after; });
}

void ObjectStateCommand::redo()
{
    if (!m_done) {
        try {
            m_edit();
        } catch (...) {
            // A failed edit leaves nothing behind.
            for (Entry &e : m_entries)
                e.after = e.before;
            apply(false);
            throw;
        }
        m_done = true;
        m_edit = nullptr;
        for (Entry &e : m_entries)
            e.after = capture(e.object);
        setObsolete(isNoOp());
    } else {
        apply(true);
    }
    QList<Object *> objects;
    objects.reserve(qsizetype(m_entries.size()));
    for (const Entry &e : m_entries)
        objects << e.object;
    m_doc->notifyChanged(objects, m_structural);
}

void ObjectStateCommand::undo()
{
    apply(false);
    QList<Object *> objects;
    objects.reserve(qsizetype(m_entries.size()));
    for (const Entry &e : m_entries)
        objects << e.object;
    m_doc->notifyChanged(objects, m_structural);
}

void ObjectStateCommand::apply(bool after)
{
    for (Entry &e : m_entries)
        e.object->properties = (after ? e.after : e.before).properties;
    if (!m_structural)
        return;

    // Detach every object whose place this command changes, then put each in
    // its target place, lowest index first, so that the indices hold again.
    struct Detached
    {
        const State *target;
        std::unique_ptr<Object> object;
    };
    std::vector<Detached> detached;
    for (Entry &e : m_entries) {
        if (e.before.parent == e.after.parent && e.before.index == e.after.index)
            continue;
        Object *parent = e.object->parent();
        if (!parent)
            continue;
        detached.push_back({after ? &e.after : &e.before,
                            parent->takeChild(parent->indexOfChild(e.object))});
    }
    std::sort(detached.begin(), detached.end(),
              [](const Detached &a, const Detached &b) { return a.target->index < b.target->index; });
    for (Detached &d : detached)
        d.target->parent->insertChild(d.target->index, std::move(d.object));
}

bool ObjectStateCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = dynamic_cast<const ObjectStateCommand *>(other);
    if (!o || o->m_gesture != m_gesture || !m_gesture)
        return false;
    m_structural = m_structural || o->m_structural;
    for (const Entry &theirs : o->m_entries) {
        auto mine = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.object == theirs.object; });
        if (mine == m_entries.end()) {
            m_entries.push_back(theirs);
            continue;
        }
        // A plain move keeps no index; a place change later in the gesture
        // knows it, and the place stays what the earlier step left.
        if (mine->before.index < 0 && theirs.before.parent == mine->before.parent)
            mine->before.index = theirs.before.index;
        State after = theirs.after;
        if (after.index < 0 && after.parent == mine->after.parent)
            after.index = mine->after.index;
        mine->after = std::move(after);
    }
    setObsolete(isNoOp());
    return true;
}

// -- InsertElementsCommand

InsertElementsCommand::InsertElementsCommand(DesignDocument *doc, const QString &text,
                                             std::function<QList<Object *>()> create)
    : QUndoCommand(text), m_doc(doc), m_create(std::move(create))
{
}

void InsertElementsCommand::redo()
{
    if (m_create) {
        m_objects = m_create();
        m_create = nullptr;
        for (Object *o : m_objects)
            m_places.push_back({o->parent(), o->parent()->indexOfChild(o)});
    } else {
        // Lowest index first, so every place is valid when it is filled.
        std::vector<std::size_t> order(m_places.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return m_places[a].index < m_places[b].index; });
        for (std::size_t i : order)
            m_places[i].parent->insertChild(m_places[i].index, std::move(m_detached[i]));
        m_detached.clear();
    }
    m_doc->notifyInserted(DesignDocument::withDescendants(m_objects));
}

void InsertElementsCommand::undo()
{
    m_doc->notifyAboutToRemove(DesignDocument::withDescendants(m_objects));
    m_detached.resize(m_places.size());
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        Object *o = m_objects[qsizetype(i)];
        m_detached[i] = o->parent()->takeChild(o->parent()->indexOfChild(o));
    }
}

// -- RemoveElementsCommand

RemoveElementsCommand::RemoveElementsCommand(DesignDocument *doc, const QString &text,
                                             const QList<Object *> &roots)
    : QUndoCommand(text), m_doc(doc)
{
    for (Object *o : roots)
        m_removed.push_back({o, nullptr, -1, nullptr});
}

void RemoveElementsCommand::redo()
{
    QList<Object *> roots;
    for (const Removed &r : m_removed)
        roots << r.object;
    m_doc->notifyAboutToRemove(DesignDocument::withDescendants(roots));
    for (Removed &r : m_removed) {
        r.parent = r.object->parent();
        r.index = r.parent->indexOfChild(r.object);
    }
    // Highest index first, so the recorded indices stay true while detaching.
    std::vector<Removed *> order;
    for (Removed &r : m_removed)
        order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const Removed *a, const Removed *b) {
        return a->parent != b->parent ? a->parent < b->parent : a->index > b->index;
    });
    for (Removed *r : order)
        r->owned = r->parent->takeChild(r->parent->indexOfChild(r->object));
}

void RemoveElementsCommand::undo()
{
    std::vector<Removed *> order;
    for (Removed &r : m_removed)
        order.push_back(&r);
    std::sort(order.begin(), order.end(),
              [](const Removed *a, const Removed *b) { return a->index < b->index; });
    QList<Object *> roots;
    for (Removed *r : order)
        r->parent->insertChild(r->index, std::move(r->owned));
    for (const Removed &r : m_removed)
        roots << r.object;
    m_doc->notifyInserted(DesignDocument::withDescendants(roots));
}

// -- ReplaceLayoutCommand

ReplaceLayoutCommand::ReplaceLayoutCommand(DesignDocument *doc, const QString &text,
                                           report::ReportLayout layout)
    : QUndoCommand(text), m_doc(doc), m_other(std::move(layout))
{}

void ReplaceLayoutCommand::swap()
{
    TppReport &report = m_doc->report();
    report::ReportLayout current = std::move(report.layout());
    // Rebinds the pipelines (and the template's own ones) for the layout put in.
    report.setLayout(std::move(*m_other));
    m_other = std::move(current);
    m_doc->notifyReplaced();
}

} // namespace designer
