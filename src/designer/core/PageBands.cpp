// The document's page setup, band and group edits.
#include "designer/core/DesignDocument.h"

#include "designer/core/EditCommands.h"
#include "designer/core/PageSettings.h"
#include "reportcomponent/Report.h"
#include "designer/core/TreeEditCommand.h"

#include <QSet>

namespace designer {

using report::Object;

namespace {

using Detached = std::vector<std::unique_ptr<Object>>;

bool inTree(const Object *o, const Object *root)
{
    while (o && o->parent())
        o = o->parent();
    return o == root;
}

} // namespace

void DesignDocument::setPageSetup(const PageSettings &settings, int gesture)
{
    Object *root = &layout().root();
    // The command records root's state around the lambda. settings is captured by value, so the
    // lambda does not depend on the caller's copy.
    push(new ObjectStateCommand(
        this, tr("Page setup"), {root},
        [root, settings] { settings.applyTo(report::PageSetup(root)); }, gesture, false));
}

void DesignDocument::setBandShown(report::BandKind kind, bool shown)
{
    // Only title and summary bands can be shown or hidden; other kinds return without pushing a
    // step.
    if (kind != report::BandKind::Title && kind != report::BandKind::Summary)
        return;
    report::ReportLayout *l = &layout();
    // If the band is already in the requested state, no undo step is pushed.
    if (bool(l->band(kind)) == shown)
        return;
    const QString text = kind == report::BandKind::Title
                             ? (shown ? tr("Show title band") : tr("Hide title band"))
                             : (shown ? tr("Show summary band") : tr("Hide summary band"));
    // The lambda returns what it detaches, so a hidden band taken from the tree is handed to the
    // command to keep alive.
    push(new TreeEditCommand(this, text, &l->root(), [l, kind, shown]() -> Detached {
        Detached out;
        if (shown)
            l->addBand(kind);
        else if (const report::Band b = l->band(kind))
            out.push_back(l->takeObject(b.object()));
        return out;
    }));
}

void DesignDocument::editBand(Object *band, const QString &text,
                              const std::function<void(const report::Band &)> &edit, int gesture)
{
    if (!band)
        return;
    push(new ObjectStateCommand(
        this, text, {band}, [band, edit] { edit(report::Band(band)); }, gesture, false));
}

report::Group DesignDocument::addGroup(const PipelineRef &pipeline, const QString &field)
{
    report::ReportLayout *l = &layout();
    // The shared pointer lets the lambda, copied into the command, report the new group's object
    // back here after push runs it.
    auto created = std::make_shared<Object *>(nullptr);
    const bool done =
        push(new TreeEditCommand(this, tr("New group"), &l->root(), [=]() -> Detached {
            *created = l->addGroup(pipeline.componentName, pipeline.userName, field).object();
            return {};
        }));
    // When push reports failure, an empty Group is returned and no pipeline is bound.
    if (!done)
        return report::Group();
    // The pipeline is bound only after the group exists; an empty component name binds nothing.
    if (!pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
    return report::Group(*created);
}

void DesignDocument::removeGroup(Object *group)
{
    if (!group || !report::isGroup(*group))
        return;
    report::ReportLayout *l = &layout();
    push(new TreeEditCommand(this, tr("Delete group"), &l->root(), [l, group]() -> Detached {
        Detached out;
        // The object removeGroup detaches is returned for the command to keep.
        out.push_back(l->removeGroup(report::Group(group)));
        return out;
    }));
}

void DesignDocument::setGroupBreak(Object *group, const PipelineRef &pipeline, const QString &field)
{
    if (!group)
        return;
    const bool done = push(new ObjectStateCommand(
        this, tr("Group break"), {group},
        [group, pipeline, field] {
            report::Group(group).setBreakField(pipeline.componentName, pipeline.userName, field);
        },
        0, false));
    if (done && !pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
}

void DesignDocument::editGroup(Object *group, const QString &text,
                               const std::function<void(const report::Group &)> &edit)
{
    if (!group)
        return;
    push(new ObjectStateCommand(
        this, text, {group}, [group, edit] { edit(report::Group(group)); }, 0, false));
}

void DesignDocument::notifyStructureChanged(const QList<Object *> &removed,
                                            const QList<Object *> &inserted,
                                            const QList<Object *> &changed)
{
    const Object *root = &layout().root();
    QList<Object *> keep;
    // Selected objects no longer under root, which the edit removed, are dropped before any
    // signal, so listeners never see a selection of detached objects.
    for (Object *o : m_selection) {
        if (inTree(o, root))
            keep << o;
    }
    setSelection(keep);
    QList<Object *> removedElements, insertedElements;
    // Only element objects go into the removal and insertion signals; band and group changes are
    // announced by bandsChanged.
    for (Object *o : removed) {
        if (report::isElementObject(*o))
            removedElements << o;
    }
    for (Object *o : inserted) {
        if (report::isElementObject(*o))
            insertedElements << o;
    }
    // The signals go in this order: about-to-be-removed, changed, bandsChanged, then inserted.
    if (!removedElements.isEmpty())
        emit elementsAboutToBeRemoved(removedElements);
    if (!changed.isEmpty())
        emit objectsChanged(changed, true);
    emit bandsChanged();
    if (!insertedElements.isEmpty())
        emit elementsInserted(insertedElements);
}

} // namespace designer
