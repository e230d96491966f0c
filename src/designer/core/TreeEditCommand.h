#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QUndoCommand>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace designer {

class DesignDocument;

// An edit of the report's structure (bands, groups) with everything it
// touches on the way (renumbered components, dropped references). The first
// redo runs the edit, which hands back the subtrees it detached; the command
// then keeps, for every object whose properties or children differ, both
// states. Undo and redo put those states back, so objects keep their
// addresses and an undone edit gives back the very bytes that were read.
class TreeEditCommand : public QUndoCommand
{
public:
    using Edit = std::function<std::vector<std::unique_ptr<report::Object>>()>;

    TreeEditCommand(DesignDocument *doc, const QString &text, report::Object *root, Edit edit);
    ~TreeEditCommand() override;

    void redo() override;
    void undo() override;

private:
    struct Node
    {
        report::Object *object;
        std::vector<report::Property> properties;
        std::vector<report::Object *> children;
        bool operator==(const Node &) const = default;
    };
    using State = std::vector<Node>;

    State capture() const;
    // Every object of `state` gets its properties and children back; objects
    // left without a place are kept by the command.
    void restore(const State &state);
    void notify(const State &from, const State &to);

    DesignDocument *m_doc;
    report::Object *m_root;
    Edit m_edit;
    State m_before; // only the objects that differ
    State m_after;
    std::unordered_map<report::Object *, std::unique_ptr<report::Object>> m_kept;
};

} // namespace designer
