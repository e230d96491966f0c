/*
 * Makes a structural edit undoable by recording each object's properties and child pointers before
 * and after the edit runs once, keeping only the objects that differ. Replaying a state detaches
 * the children of every listed object and re-attaches them in recorded order. Subtrees left
 * without a parent are parked in m_kept, keyed by address, so objects keep their addresses across
 * undo and redo. Every switch tells the document which objects left the tree, joined it or
 * changed.
 */
#include "designer/core/TreeEditCommand.h"

#include "designer/core/DesignDocument.h"

#include <unordered_set>

namespace designer {

using report::Object;

namespace {

// Collects root and every object forEach visits under it.
std::unordered_set<Object *> objectsOf(Object *root)
{
    std::unordered_set<Object *> all;
    root->forEach([&](Object &o) {
        all.insert(&o);
        return true;
    });
    return all;
}

} // namespace

TreeEditCommand::TreeEditCommand(DesignDocument *doc, const QString &text, Object *root, Edit edit)
    : QUndoCommand(text), m_doc(doc), m_root(root), m_edit(std::move(edit))
{}

TreeEditCommand::~TreeEditCommand() = default;

// One Node per visited object; children are recorded as raw pointers, not owned.
TreeEditCommand::State TreeEditCommand::capture() const
{
    State s;
    m_root->forEach([&](Object &o) {
        Node n{&o, o.properties, {}};
        n.children.reserve(o.children().size());
        for (const auto &c : o.children())
            n.children.push_back(c.get());
        s.push_back(std::move(n));
        return true;
    });
    return s;
}

void TreeEditCommand::restore(const State &state)
{
    for (const Node &n : state) {
        // The first pass empties every listed object before any is refilled, so a child moving
        // between parents is free when its new parent asks for it. Taking from the back avoids
        // shifting the rest.
        while (n.object->childCount() > 0) {
            std::unique_ptr<Object> c = n.object->takeChild(n.object->childCount() - 1);
            Object *key = c.get();
            m_kept[key] = std::move(c);
        }
    }
    // Children not named by any node stay in m_kept, owned by the command.
    for (const Node &n : state) {
        n.object->properties = n.properties;
        for (Object *c : n.children) {
            auto it = m_kept.find(c);
            if (it == m_kept.end())
                continue; // cannot happen while the states alternate
            n.object->appendChild(std::move(it->second));
            m_kept.erase(it);
        }
    }
}

void TreeEditCommand::redo()
{
    if (m_edit) {
        // The tree before the edit, to tell removed from inserted objects afterwards.
        const std::unordered_set<Object *> inTree = objectsOf(m_root);
        State before = capture();
        std::vector<std::unique_ptr<Object>> detached;
        try {
            detached = m_edit();
        } catch (...) {
            // Whatever the edit added is dropped with the command.
            restore(before);
            throw;
        }
        // Clearing the edit sends later redo calls down the replay path.
        m_edit = nullptr;
        // The subtrees the edit detached are now owned by the command.
        for (auto &d : detached) {
            Object *key = d.get();
            m_kept[key] = std::move(d);
        }
        State after = capture();
        // Keep only what differs between the two states.
        std::unordered_map<Object *, const Node *> afterByObject;
        for (const Node &n : after)
            afterByObject[n.object] = &n;
        // Nodes equal in both states are dropped. m_before keeps objects that changed or left, and
        // m_after keeps objects that changed or are new.
        std::unordered_set<Object *> same;
        for (const Node &n : before) {
            auto it = afterByObject.find(n.object);
            if (it != afterByObject.end() && *it->second == n)
                same.insert(n.object);
            else
                m_before.push_back(n);
        }
        for (const Node &n : after) {
            if (!same.contains(n.object))
                m_after.push_back(n);
        }
        // A command with no difference is marked obsolete, so QUndoStack discards it.
        setObsolete(m_before.empty() && m_after.empty());
        const std::unordered_set<Object *> now = objectsOf(m_root);
        QList<Object *> removed, inserted, changed;
        for (Object *o : inTree) {
            if (!now.contains(o))
                removed << o;
        }
        for (Object *o : now) {
            if (!inTree.contains(o))
                inserted << o;
        }
        // Only objects present both before and after count as changed.
        for (const Node &n : m_after) {
            if (now.contains(n.object) && inTree.contains(n.object))
                changed << n.object;
        }
        m_doc->notifyStructureChanged(removed, inserted, changed);
        return;
    }
    notify(m_before, m_after);
}

void TreeEditCommand::undo()
{
    // Undo restores m_before; the changed objects come from m_after's nodes.
    notify(m_after, m_before);
}

void TreeEditCommand::notify(const State &from, const State &to)
{
    const std::unordered_set<Object *> was = objectsOf(m_root);
    restore(to);
    const std::unordered_set<Object *> now = objectsOf(m_root);
    QList<Object *> removed, inserted, changed;
    for (Object *o : was) {
        if (!now.contains(o))
            removed << o;
    }
    for (Object *o : now) {
        if (!was.contains(o))
            inserted << o;
    }
    // `from` names the nodes reported as changed, limited to objects in the tree on both sides of
    // the switch.
    for (const Node &n : from) {
        if (now.contains(n.object) && was.contains(n.object))
            changed << n.object;
    }
    m_doc->notifyStructureChanged(removed, inserted, changed);
}

} // namespace designer
