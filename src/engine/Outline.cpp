/*
 * Builds the outline while pages are laid out. m_levels is a stack of indices into nested child
 * lists, one entry for each open level, and placed and current walk it from the root. Hidden
 * levels keep a -1 entry so that open and close stay paired. Nothing is recorded when the outline
 * is disabled.
 */
#include "engine/Outline.h"

#include <QCoreApplication>

using report::Object;

namespace engine {

void OutlineBuilder::configure(const Object &report, const QString &title)
{
    m_enabled = boolOf(report, "OutlineSettings.Enabled", false);
    m_pageNodes = boolOf(report, "OutlineSettings.CreatePageNodes", true);
    m_outline.visible = m_enabled && boolOf(report, "OutlineSettings.Visible", true);
    m_reportNode = m_enabled && boolOf(report, "OutlineSettings.CreateNode", true);
    // With groups, pages are listed under the groups that print on them.
    m_pagesAtTop = report::childOf(report, report::ObjectRole::Group) == nullptr;
    if (m_reportNode)
        open(title.isEmpty() ? QCoreApplication::translate("engine", "Report") : title);
}

void OutlineBuilder::open(const QString &text, bool shown)
{
    if (!m_enabled)
        return;
    if (!shown) {
        // The -1 is skipped by current and placed, so content under a hidden level goes to its
        // parent.
        m_levels.push_back({-1, -1});
        return;
    }
    std::vector<OutlineNode> &list = current();
    OutlineNode node;
    node.text = text;
    list.push_back(std::move(node));
    // The index is read after the push, so it is the new node's slot. A lastPage of -1 lets the
    // first page be listed.
    m_levels.push_back({int(list.size()) - 1, -1});
}

void OutlineBuilder::close()
{
    if (m_enabled && !m_levels.empty())
        m_levels.pop_back();
}

void OutlineBuilder::placed(int page, int top, bool pageNode)
{
    if (!m_enabled)
        return;
    std::vector<OutlineNode> *list = &m_outline.nodes;
    int *last = &m_rootLastPage;
    for (Level &level : m_levels) {
        if (level.index < 0)
            continue;
        OutlineNode &n = (*list)[std::size_t(level.index)];
        if (n.page < 0) {
            n.page = page;
            n.top = top;
        }
        list = &n.children;
        last = &level.lastPage;
    }
    // last tracks the page last listed under the innermost shown node. Two placements on page
    // index 2 therefore add one "Page 3" node.
    if (pageNode && m_pageNodes && *last != page) {
        *last = page;
        OutlineNode node;
        node.text = QCoreApplication::translate("engine", "Page %1").arg(page + 1);
        node.page = page;
        node.top = top;
        list->push_back(std::move(node));
    }
}

void OutlineBuilder::pageOpened(int page)
{
    if (!m_pagesAtTop)
        return;
    int shown = 0;
    for (const Level &level : m_levels)
        shown += level.index >= 0 ? 1 : 0;
    // Page nodes go in only when no shown level other than the report node is open. With a report
    // node, shown is 1 while only that node is open.
    if (shown <= (m_reportNode ? 1 : 0))
        placed(page, 0, true);
}

std::vector<OutlineNode> &OutlineBuilder::current()
{
    std::vector<OutlineNode> *list = &m_outline.nodes;
    for (const Level &level : m_levels) {
        if (level.index >= 0)
            list = &(*list)[std::size_t(level.index)].children;
    }
    return *list;
}

} // namespace engine
