#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QUndoCommand>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

class DesignDocument;

// The generic edit: runs a change on a set of objects and keeps their state
// (properties, and place in the tree when `structural`) before and after.
// Undo and redo assign the kept states back, so an undone edit gives back
// the very bytes that were read. Commands of one gesture merge.
class ObjectStateCommand : public QUndoCommand
{
public:
    static constexpr int kId = 0x564F;

    ObjectStateCommand(DesignDocument *doc, const QString &text,
                       const QList<report::Object *> &objects, std::function<void()> edit,
                       int gesture, bool structural);

    void redo() override;
    void undo() override;
    int id() const override { return m_gesture ? kId : -1; }
    bool mergeWith(const QUndoCommand *other) override;
    int gesture() const { return m_gesture; }

private:
    struct State
    {
        report::Object *parent = nullptr;
        int index = -1;
        std::vector<report::Property> properties;
        bool operator==(const State &) const = default;
    };
    struct Entry
    {
        report::Object *object;
        State before;
        State after;
    };

    State capture(report::Object *o) const;
    void apply(bool after);
    bool isNoOp() const;

    DesignDocument *m_doc;
    std::vector<Entry> m_entries;
    std::function<void()> m_edit;
    int m_gesture;
    bool m_structural;
    bool m_done = false;
};

// Adds elements: the first redo creates them, undo detaches and keeps them.
class InsertElementsCommand : public QUndoCommand
{
public:
    InsertElementsCommand(DesignDocument *doc, const QString &text,
                          std::function<QList<report::Object *>()> create);
    void redo() override;
    void undo() override;
    const QList<report::Object *> &created() const { return m_objects; }

private:
    struct Place
    {
        report::Object *parent;
        int index;
    };
    DesignDocument *m_doc;
    std::function<QList<report::Object *>()> m_create;
    QList<report::Object *> m_objects; // the created roots
    std::vector<Place> m_places;
    std::vector<std::unique_ptr<report::Object>> m_detached;
};

// Deletes elements, keeping them (and their place) for undo.
class RemoveElementsCommand : public QUndoCommand
{
public:
    RemoveElementsCommand(DesignDocument *doc, const QString &text,
                          const QList<report::Object *> &roots);
    void redo() override;
    void undo() override;

private:
    struct Removed
    {
        report::Object *object;
        report::Object *parent = nullptr;
        int index = -1;
        std::unique_ptr<report::Object> owned;
    };
    DesignDocument *m_doc;
    std::vector<Removed> m_removed;
};

// Puts another layout in the report's place; undo puts the first one back.
// Both trees stay alive, so the commands around it keep their objects.
class ReplaceLayoutCommand : public QUndoCommand
{
public:
    ReplaceLayoutCommand(DesignDocument *doc, const QString &text, report::ReportLayout layout);
    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    void swap();
    DesignDocument *m_doc;
    std::optional<report::ReportLayout> m_other; // the layout not in the report
};

} // namespace designer
