#pragma once

// Inside the engine: the outline of a report built while its pages are laid
// out (OutlineSettings): a node for the report, for each group value and
// section sub-report, starting where its first content lands, and page
// nodes under the innermost of them.

#include "engine/PageModel.h"

#include <vector>

namespace engine {

class OutlineBuilder
{
public:
    // Reads the report's OutlineSettings; `title` names the report's node.
    void configure(const report::Object &report, const QString &title);

    // A level under the innermost open one; a hidden level has no node and
    // leaves what it holds to its parent.
    void open(const QString &text, bool shown = true);
    void close();
    // Content lands on `page` (an index) at `top`: open nodes without a place
    // start there; with `pageNode`, the innermost node lists the page.
    void placed(int page, int top, bool pageNode);
    // A new page of a report without groups.
    void pageOpened(int page);

    Outline take() { return std::move(m_outline); }

private:
    struct Level
    {
        int index;    // in its parent's children; -1 for a hidden level
        int lastPage; // the last page listed under it
    };

    std::vector<OutlineNode> &current();

    bool m_enabled = false;
    bool m_pageNodes = false;
    bool m_reportNode = false;
    bool m_pagesAtTop = false;
    Outline m_outline;
    std::vector<Level> m_levels;
    int m_rootLastPage = -1;
};

} // namespace engine
