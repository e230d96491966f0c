#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QUndoCommand>

#include <memory>
#include <unordered_map>
#include <vector>

namespace designer {

class DesignDocument;

// The state of some objects of the report tree: each one's header,
// properties and the children it holds, in order.
struct Snapshot
{
    struct Header
    {
        quint8 flags = 0;
        bool emptyPrefix = false;
        report::Value childPos;
        QByteArray className;
        QByteArray name;
        bool operator==(const Header &) const = default;

        static Header of(const report::Object &o);
        void applyTo(report::Object &o) const;
    };
    struct Node
    {
        report::Object *object;
        Header header;
        std::vector<report::Property> properties;
        std::vector<report::Object *> children;
        // Its children are components (it is a band or region), known while
        // it holds some: a child taken out is no component by itself.
        bool holdsElements = false;
        bool operator==(const Node &) const = default;
    };
    std::vector<Node> nodes;

    static Snapshot of(const QList<report::Object *> &objects);
    // Each node by its object.
    std::unordered_map<report::Object *, const Node *> byObject() const;
};

// Objects out of the tree that an edit or an undo step keeps alive.
using KeptObjects = std::unordered_map<report::Object *, std::unique_ptr<report::Object>>;

// Gives every object of `state` its properties and children back. Children
// it takes off come into `kept`; those it puts back come from there.
void restoreSnapshot(const Snapshot &state, KeptObjects &kept);

// One undo step: the objects that differ between the states before and after
// an edit the document has already made. Undo and redo put those states
// back, so objects keep their addresses and an undone edit gives back the
// very bytes that were read. Steps of one gesture (nonzero) merge.
class SnapshotCommand : public QUndoCommand
{
public:
    static constexpr int kId = 0x564F;

    // How views learn of the change: the objects that changed, or (a layout
    // put in the report's place) a reset of everything.
    enum class Notify { Changes, Reset };

    SnapshotCommand(DesignDocument *doc, const QString &text, const Snapshot &before,
                    const Snapshot &after, KeptObjects kept, int gesture,
                    Notify notify = Notify::Changes);

    // Before and after are the same: there is nothing to undo.
    bool isEmpty() const { return m_before.nodes.empty() && m_after.nodes.empty(); }

    void redo() override;
    void undo() override;
    int id() const override { return m_gesture ? kId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void notify(const Snapshot &from, const Snapshot &to);

    DesignDocument *m_doc;
    Snapshot m_before; // only the objects that differ
    Snapshot m_after;
    KeptObjects m_kept;
    int m_gesture;
    Notify m_notify;
    bool m_done = false; // the first redo finds the edit made
};

} // namespace designer
