// The document's page setup, band and group edits.
#include "designer/core/DesignDocument.h"

#include "designer/core/PageSettings.h"
#include "reportcomponent/Report.h"

namespace designer {

using report::Object;

void DesignDocument::setPageSetup(const PageSettings &settings, int gesture)
{
    Object *root = &layout().root();
    // Only the root is snapshotted, so applyTo must change nothing but the root's own properties
    // and children, or undo would miss it.
    runEdit(
        tr("Page setup"), {root}, [&](Detached &) { settings.applyTo(report::PageSetup(root)); },
        gesture);
}

void DesignDocument::setBandShown(report::BandKind kind, bool shown)
{
    using report::BandKind;
    // Each band kind has its own undo text. Any kind not listed returns without an edit.
    QString text;
    switch (kind) {
    case BandKind::Title:
        text = shown ? tr("Show title band") : tr("Hide title band");
        break;
    case BandKind::Summary:
        text = shown ? tr("Show summary band") : tr("Hide summary band");
        break;
    case BandKind::Header:
        text = shown ? tr("Show page header band") : tr("Hide page header band");
        break;
    case BandKind::Footer:
        text = shown ? tr("Show page footer band") : tr("Hide page footer band");
        break;
    case BandKind::ColumnHeader:
        text = shown ? tr("Show column header band") : tr("Hide column header band");
        break;
    case BandKind::ColumnFooter:
        text = shown ? tr("Show column footer band") : tr("Hide column footer band");
        break;
    default:
        return;
    }
    report::ReportLayout *l = &layout();
    // When the band is already present or absent as asked, no undo step is pushed; hiding an
    // absent footer stops here.
    if (bool(l->band(kind)) == shown)
        return;
    // The whole tree is snapshotted because adding or removing a band changes which children its
    // parent holds. A removed band goes into `detached`, so the undo step keeps it alive with its
    // components.
    runEdit(text, wholeTree(), [&](Detached &detached) {
        if (shown)
            l->addBand(kind);
        else if (const report::Band b = l->band(kind))
            detached.push_back(l->takeObject(b.object()));
    });
}

void DesignDocument::editBand(Object *band, const QString &text,
                              const std::function<void(const report::Band &)> &edit, int gesture)
{
    // A null band is ignored.
    if (!band)
        return;
    runEdit(text, {band}, [&](Detached &) { edit(report::Band(band)); }, gesture);
}

report::Group DesignDocument::addGroup(const PipelineRef &pipeline, const QString &field)
{
    report::Group added;
    // `added` is set inside the edit and is used only when the edit succeeded.
    const bool done = runEdit(tr("New group"), wholeTree(), [&](Detached &) {
        added = layout().addGroup(pipeline.componentName, pipeline.userName, field);
    });
    // A refused edit has been rolled back, so a null group is returned.
    if (!done)
        return report::Group();
    // The pipeline is bound after the step and outside it, only on success and only when a
    // component name is given.
    if (!pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
    return added;
}

void DesignDocument::removeGroup(Object *group)
{
    // Null objects and objects that are not groups are ignored.
    if (!group || !report::isGroup(*group))
        return;
    runEdit(tr("Delete group"), wholeTree(), [&](Detached &detached) {
        // The removed group subtree is moved into `detached`, so the undo step owns it.
        detached.push_back(layout().removeGroup(report::Group(group)));
    });
}

void DesignDocument::setGroupBreak(Object *group, const PipelineRef &pipeline, const QString &field)
{
    if (!group)
        return;
    // Only the group is snapshotted; the break field is part of that group alone.
    const bool done = runEdit(tr("Group break"), {group}, [&](Detached &) {
        report::Group(group).setBreakField(pipeline.componentName, pipeline.userName, field);
    });
    // As in addGroup, the pipeline is bound only after a successful edit with a component name.
    if (done && !pipeline.componentName.isEmpty())
        m_report.bindPipeline(pipeline.componentName);
}

void DesignDocument::editGroup(Object *group, const QString &text,
                               const std::function<void(const report::Group &)> &edit)
{
    // A null group is ignored.
    if (!group)
        return;
    runEdit(text, {group}, [&](Detached &) { edit(report::Group(group)); });
}

} // namespace designer
