// The designer window's Report menu: page setup, the optional bands, groups.
#include "designer/DesignerWindow.h"

#include "designer/DataTree.h"
#include "designer/core/DesignDocument.h"
#include "designer/DesignerActions.h"
#include "dialogs/Dialogs.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <QAction>

namespace designer {

using report::Object;

// Each Report command is enabled only while a document is open, and the `any &&` guards keep m_doc
// from being read when it is null. A band toggle is checked when the layout has a band of its
// kind. Delete group also needs at least one group.
void DesignerWindow::updatePageBandActions()
{
    DesignerActions *a = m_actions;
    const bool any = m_doc != nullptr;
    for (QAction *x : {a->pageSetup, a->newGroup})
        x->setEnabled(any);
    for (const auto &[action, kind] : a->bandToggles()) {
        action->setEnabled(any);
        action->setChecked(any && m_doc->layout().band(kind));
    }
    a->deleteGroup->setEnabled(any && !m_doc->layout().groups().empty());
}

void DesignerWindow::addGroup()
{
    if (!m_doc || !m_report)
        return;
    // items and breaks are filled in step, so the position of the picked text in items is the
    // position of its pipeline and field in breaks. A choice whose pipeline is null offers no
    // fields and is skipped.
    QStringList items;
    std::vector<std::pair<PipelineRef, QString>> breaks;
    for (const PipelineChoice &c : pipelineChoices(*m_report)) {
        if (!c.pipeline)
            continue;
        for (const QString &field : c.pipeline->fieldNames()) {
            items << c.ref.userName + u'.' + field;
            breaks.emplace_back(c.ref, field);
        }
    }
    if (items.isEmpty()) {
        m_dialogs.showMessage(this, tr("The report reaches no data pipeline to group on."));
        return;
    }
    // A cancelled choice, or a text not in the list, gives -1 and adds nothing. When the new group
    // has a header, that header becomes the selection.
    const qsizetype i = items.indexOf(
        m_dialogs.chooseItem(this, tr("New group"), tr("Break on the field:"), items));
    if (i < 0)
        return;
    const report::Group g =
        m_doc->addGroup(breaks[std::size_t(i)].first, breaks[std::size_t(i)].second);
    if (g && g.header())
        m_doc->setSelection({g.header().object()});
}

void DesignerWindow::deleteGroup()
{
    if (!m_doc)
        return;
    // The group of the selected band or component, else the one the user picks.
    report::Group group;
    if (!m_doc->selection().isEmpty()) {
        Object *o = m_doc->selection().first();
        if (report::isElementObject(*o))
            group = report::Element(o).band().group();
        else if (o->parent() && report::bandKindOfClass(o->className) != report::BandKind::Unknown)
            group = report::Band(o).group();
    }
    const std::vector<report::Group> groups = m_doc->layout().groups();
    // When the selection gives no group and the layout has exactly one, that group is removed
    // without asking. With several, the user picks one by user name and break field, and a
    // cancelled pick removes nothing.
    if (!group && groups.size() == 1)
        group = groups.front();
    if (!group && !groups.empty()) {
        QStringList items;
        for (const report::Group &g : groups)
            items << tr("%1 (breaks on %2)").arg(g.userName(), g.breakName());
        const qsizetype i =
            items.indexOf(m_dialogs.chooseItem(this, tr("Delete group"), tr("Group:"), items));
        if (i >= 0)
            group = groups[std::size_t(i)];
    }
    if (group)
        m_doc->removeGroup(group.object());
}

} // namespace designer
