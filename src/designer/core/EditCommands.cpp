/*
 * Records and restores the state of report objects for undo. Snapshot copies, for each listed
 * object, its header fields, its properties and the pointers to its children in order.
 * restoreSnapshot makes the live tree match one such state, parking detached children in a
 * KeptObjects map. SnapshotCommand keeps only the nodes that differ between its before and after
 * states, restores one or the other on undo and redo, and then tells the DesignDocument which
 * states it moved between. Commands of the same nonzero gesture merge, keeping each object's
 * earliest before and latest after.
 */
#include "designer/core/EditCommands.h"

#include "designer/core/DesignDocument.h"
#include "reportcomponent/Report.h"

#include <unordered_set>

namespace designer {

using report::Object;

// -- Snapshot

Snapshot::Header Snapshot::Header::of(const Object &o)
{
    return {o.flags, o.emptyPrefix, o.childPos, o.className, o.name};
}

void Snapshot::Header::applyTo(Object &o) const
{
    o.flags = flags;
    o.emptyPrefix = emptyPrefix;
    o.childPos = childPos;
    o.className = className;
    o.name = name;
}

Snapshot Snapshot::of(const QList<Object *> &objects)
{
    Snapshot s;
    s.nodes.reserve(std::size_t(objects.size()));
    std::unordered_set<Object *> seen;
    for (Object *o : objects) {
        // A repeated object in the list is recorded once, at its first place; for example {A, B,
        // A} gives two nodes.
        if (!seen.insert(o).second)
            continue;
        Node n{o, Header::of(*o), o->properties, {}};
        n.children.reserve(o->children().size());
        for (const auto &c : o->children())
            n.children.push_back(c.get());
        // False for an object with no children; otherwise decided by the first child alone.
        n.holdsElements = !n.children.empty() && report::isElementObject(*n.children.front());
        s.nodes.push_back(std::move(n));
    }
    return s;
}

std::unordered_map<Object *, const Snapshot::Node *> Snapshot::byObject() const
{
    std::unordered_map<Object *, const Node *> out;
    out.reserve(nodes.size());
    for (const Node &n : nodes)
        out[n.object] = &n;
    return out;
}

namespace {

// The objects that two states hold alike: an undo step leaves them out.
std::unordered_set<Object *> unchangedObjects(const Snapshot &before, const Snapshot &after)
{
    const auto afterByObject = after.byObject();
    std::unordered_set<Object *> same;
    for (const Snapshot::Node &n : before.nodes) {
        auto it = afterByObject.find(n.object);
        // An object counts as unchanged only when it appears in both states and its two nodes
        // compare equal.
        if (it != afterByObject.end() && *it->second == n)
            same.insert(n.object);
    }
    return same;
}

// True only when `o` has the same child pointers, in the same order.
bool holds(const Object *o, const std::vector<Object *> &children)
{
    if (o->children().size() != children.size())
        return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (o->children()[i].get() != children[i])
            return false;
    }
    return true;
}

} // namespace

void restoreSnapshot(const Snapshot &state, KeptObjects &kept)
{
    // Take off the children of every object that holds others than it
    // should, then put back each one's own, in order.
    std::vector<const Snapshot::Node *> regrouped;
    for (const Snapshot::Node &n : state.nodes) {
        // Objects whose children already match keep them attached; only the others are emptied.
        if (holds(n.object, n.children))
            continue;
        regrouped.push_back(&n);
        // Taking the last child each time leaves the remaining indices unchanged. Every detached
        // child is parked in `kept`, keyed by its own pointer.
        while (n.object->childCount() > 0) {
            std::unique_ptr<Object> c = n.object->takeChild(n.object->childCount() - 1);
            Object *key = c.get();
            kept[key] = std::move(c);
        }
    }
    // Headers and properties are written to every node, including those whose children were
    // already right.
    for (const Snapshot::Node &n : state.nodes) {
        n.header.applyTo(*n.object);
        n.object->properties = n.properties;
    }
    // Children are re-appended in the snapshot's order. They are drawn from `kept`, which holds
    // both those taken off just now and those the command already owned.
    for (const Snapshot::Node *n : regrouped) {
        for (Object *c : n->children) {
            auto it = kept.find(c);
            if (it == kept.end())
                continue; // cannot happen while the states alternate
            n->object->appendChild(std::move(it->second));
            kept.erase(it);
        }
    }
}

// -- SnapshotCommand

SnapshotCommand::SnapshotCommand(DesignDocument *doc, const QString &text, const Snapshot &before,
                                 const Snapshot &after, KeptObjects kept, int gesture,
                                 Notify notify)
    : QUndoCommand(text), m_doc(doc), m_kept(std::move(kept)), m_gesture(gesture),
      m_notify(notify)
{
    // Keep only what differs between the two states.
    const std::unordered_set<Object *> same = unchangedObjects(before, after);
    // Nodes of unchanged objects are dropped, so undo and redo touch only what the edit changed.
    for (const Snapshot::Node &n : before.nodes) {
        if (!same.contains(n.object))
            m_before.nodes.push_back(n);
    }
    for (const Snapshot::Node &n : after.nodes) {
        if (!same.contains(n.object))
            m_after.nodes.push_back(n);
    }
}

void SnapshotCommand::redo()
{
    // On the first call the tree already holds the after state, because the edit ran before the
    // push, so only later redos restore it.
    if (m_done)
        restoreSnapshot(m_after, m_kept);
    m_done = true;
    notify(m_before, m_after);
}

void SnapshotCommand::undo()
{
    // Restores the before state; children that the edit had taken out come back from `m_kept`.
    restoreSnapshot(m_before, m_kept);
    notify(m_after, m_before);
}

void SnapshotCommand::notify(const Snapshot &from, const Snapshot &to)
{
    // A Reset command makes the views start over instead of following individual objects.
    if (m_notify == Notify::Reset)
        m_doc->notifyLayoutReplaced();
    else
        m_doc->notifyEdited(from, to);
}

bool SnapshotCommand::mergeWith(const QUndoCommand *other)
{
    // Merging is refused for other command types, for gesture 0, for different gestures, and when
    // the later step owns detached objects.
    const auto *o = dynamic_cast<const SnapshotCommand *>(other);
    // Objects the later step keeps would have to change hands; gestures keep none.
    if (!o || !m_gesture || o->m_gesture != m_gesture || !o->m_kept.empty())
        return false;
    // Before: the earliest state of every object; after: the latest.
    std::unordered_map<Object *, std::size_t> mine;
    // Before state: an object already here keeps its earlier node; only objects new to this
    // command are added.
    for (std::size_t i = 0; i < m_before.nodes.size(); ++i)
        mine[m_before.nodes[i].object] = i;
    for (const Snapshot::Node &n : o->m_before.nodes) {
        if (!mine.contains(n.object))
            m_before.nodes.push_back(n);
    }
    mine.clear();
    for (std::size_t i = 0; i < m_after.nodes.size(); ++i)
        mine[m_after.nodes[i].object] = i;
    // After state: the later command's node replaces this one's for the same object. For example,
    // two drags of A by 5 and then 3 end with A at x+8.
    for (const Snapshot::Node &n : o->m_after.nodes) {
        auto it = mine.find(n.object);
        if (it == mine.end())
            m_after.nodes.push_back(n);
        else
            m_after.nodes[it->second] = n;
    }
    // What came back to where it started drops out.
    const std::unordered_set<Object *> same = unchangedObjects(m_before, m_after);
    if (!same.empty()) {
        std::erase_if(m_before.nodes, [&](const Snapshot::Node &n) { return same.contains(n.object); });
        std::erase_if(m_after.nodes, [&](const Snapshot::Node &n) { return same.contains(n.object); });
    }
    // A merge that leaves no node marks the command obsolete, so the undo stack drops it. It still
    // returns true because the other command was absorbed.
    setObsolete(isEmpty());
    return true;
}

} // namespace designer
