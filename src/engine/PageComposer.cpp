#include "engine/PageComposer.h"

#include "engine/RecordCursor.h"
#include "engine/ScriptRuntime.h"
#include "engine/SubReports.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

using report::Object;

namespace engine {

namespace {

// The lowest place at which `block` may be cut with at most `avail` above
// the cut; 0 when there is none.
int cutWithin(const Block &block, int avail)
{
    for (auto it = block.breaks.rbegin(); it != block.breaks.rend(); ++it) {
        if (*it > 0 && *it <= avail)
            return *it;
    }
    return 0;
}

} // namespace

PageComposer::PageComposer(const RunParts &parts, const Object &report, const Object &setupHolder,
                           PageRun &run)
    : m_parts(parts), m_bands(collectBands(report)), m_run(run)
{
    const report::ConstPageSetup setup(&setupHolder);
    m_paperW = setup.paperWidth();
    m_paperH = setup.paperHeight();
    if (setup.landscape() && m_paperW < m_paperH)
        std::swap(m_paperW, m_paperH);
    m_marginL = setup.marginLeft();
    m_marginT = setup.marginTop();
    m_marginB = setup.marginBottom();
    m_printableW = std::max(1, setup.printableWidth());
    const report::ConstPageSetup own(&report);
    m_columns = std::max(1, own.columns());
    const int columnWidth = own.columnWidth();
    m_columnW = m_columns > 1 && columnWidth > 0 ? columnWidth : m_printableW / m_columns;
    const report::Value positions = report.value("ColumnPositions.Strings");
    for (int c = 0; c < m_columns; ++c) {
        int left = m_marginL + c * m_columnW;
        if (positions.type() == report::ValueType::List &&
            std::size_t(c) < positions.items().size()) {
            bool ok = false;
            const int at = positions.items()[std::size_t(c)].toString().toInt(&ok);
            if (ok)
                left = at;
        }
        m_columnLefts.push_back(left);
    }
    const report::ConstBand detail(m_bands.detail);
    m_leftToRight = detail && detail.columnsLeftToRight();
    m_printCount = detail ? detail.printCount() : 0;
    m_reserved = 0;
    if (prints(m_bands.footer))
        m_reserved += report::ConstBand(m_bands.footer).height();
    if (prints(m_bands.columnFooter))
        m_reserved += report::ConstBand(m_bands.columnFooter).height();
    m_freshTop = m_marginT;
    for (const Object *band : {m_bands.header, m_bands.columnHeader}) {
        if (prints(band))
            m_freshTop += report::ConstBand(band).height();
    }
    m_activeHeaders.resize(m_bands.groups.size());
}

void PageComposer::put(Block &&block, Role role, int group, const Object &band)
{
    Event e;
    e.kind = Event::Put;
    e.block = std::move(block);
    e.role = role;
    e.group = group;
    e.band = &band;
    e.sections = std::exchange(m_run.sections, {});
    if (m_keeping >= 0) {
        m_keepHeight += e.block.height;
        m_keepEvents.push_back(std::move(e));
        // Taller than a page: it cannot be kept together; it flows.
        if (m_keepHeight > freshCapacity())
            releaseKept(false);
        return;
    }
    place(std::move(e));
}

void PageComposer::groupStarts(int g, const Object &group, const QString &value)
{
    if (m_keeping >= 0) {
        Event e;
        e.kind = Event::Start;
        e.group = g;
        e.groupObject = &group;
        e.value = value;
        m_keepEvents.push_back(std::move(e));
        return;
    }
    startGroup(g, group, value);
    if (!m_replayingKept && keepsTogether(group)) {
        m_keeping = g;
        m_keepHeight = 0;
    }
}

void PageComposer::groupEnded(int g)
{
    if (m_keeping >= 0) {
        if (g != m_keeping) {
            Event e;
            e.kind = Event::End;
            e.group = g;
            m_keepEvents.push_back(std::move(e));
            return;
        }
        releaseKept(true);
    }
    endGroup(g);
}

void PageComposer::finish()
{
    if (!m_open && !m_printed)
        openPage(); // an empty report still has its page
    if (m_open)
        closePage(true);
}

// The kept group is complete (`whole`), or has grown taller than a page:
// what was held back goes out, on a new column or page when the complete
// group does not fit where it would start.
void PageComposer::releaseKept(bool whole)
{
    std::vector<Event> events = std::exchange(m_keepEvents, {});
    m_keeping = -1;
    if (whole && m_keepHeight > spaceLeft() && m_open && hasContent())
        advance(true);
    const bool saved = m_replayingKept;
    m_replayingKept = whole;
    for (Event &e : events) {
        switch (e.kind) {
        case Event::Put:
            if (m_keeping >= 0) {
                m_run.sections = std::move(e.sections);
                put(std::move(e.block), e.role, e.group, *e.band);
            } else {
                place(std::move(e));
            }
            break;
        case Event::Start:
            groupStarts(e.group, *e.groupObject, e.value);
            break;
        case Event::End:
            groupEnded(e.group);
            break;
        }
    }
    m_replayingKept = saved;
}

void PageComposer::startGroup(int g, const Object &group, const QString &value)
{
    for (std::size_t k = std::size_t(g); k < m_activeHeaders.size(); ++k)
        m_activeHeaders[k].reset();
    const report::ConstGroup settings(&group);
    const bool reset = settings.resetPageNo();
    if (settings.newPage() && m_open && hasContent()) {
        m_run.resetPending |= reset;
        newPage();
    } else if (reset) {
        if (m_open && !hasContent())
            restartNumbering();
        else
            m_run.resetPending = true;
    }
    const int threshold = settings.newPageThreshold();
    if (threshold > 0 && m_open && hasContent() && m_limit - m_y < threshold)
        newPage();
    m_run.outline.open(value.isEmpty() ? QCoreApplication::translate("engine", "(empty)") : value,
                       settings.createsOutlineNode());
}

void PageComposer::endGroup(int g)
{
    m_activeHeaders[std::size_t(g)].reset();
    m_run.outline.close();
}

void PageComposer::place(Event &&e)
{
    if (m_breakPending) {
        m_breakPending = false;
        // A kept group may already have moved to a new page.
        if (m_open && hasContent())
            newPage();
    }
    Block block = std::move(e.block);
    const bool splittable = !m_kept.whole(*e.band);
    // A band that holds only section sub-reports leaves no trace of its own.
    const bool skip = !e.sections.empty() && block.items.empty();
    if (!skip) {
        switch (e.role) {
        case Role::Title: {
            const bool ownPage = report::ConstBand(e.band).newPage();
            placeFlow(std::move(block), false, splittable);
            m_breakPending = ownPage;
            break;
        }
        case Role::Summary:
            if (report::ConstBand(e.band).newPage() && m_open && hasContent())
                newPage();
            placeFlow(std::move(block), false, splittable);
            break;
        case Role::GroupHeader: {
            // Kept for the pages the group goes on to, once it is placed.
            Block copy = block;
            placeFlow(std::move(block), true, splittable);
            m_activeHeaders[std::size_t(e.group)] = std::move(copy);
            break;
        }
        case Role::GroupFooter:
            placeFlow(std::move(block), true, splittable);
            break;
        case Role::Detail:
            if (m_printCount > 0 && m_open && m_detailsOnPage >= m_printCount)
                newPage();
            ++m_detailsOnPage;
            if (m_columns > 1 && m_leftToRight)
                placeAcross(std::move(block));
            else
                placeFlow(std::move(block), true, splittable, true);
            break;
        }
    }
    printSections(e.sections);
}

// Each section sub-report starts on a new page, with its own page setup
// unless it takes its parent's, and ends its last page.
void PageComposer::printSections(const std::vector<const Object *> &subReports)
{
    for (const Object *sub : subReports) {
        const Object *child = report::childOf(*sub, report::ObjectRole::ChildReport);
        if (!child)
            continue;
        if (m_open) {
            if (hasContent())
                closePage(false);
            else
                discardPage();
        }
        m_printed = true;
        const report::ConstElement subReport(sub);
        if (subReport.resetPageNo())
            m_run.resetPending = true;
        const bool ownSetup = !subReport.parentPrinterSetup();
        const Object *root = sub;
        while (root->parent())
            root = root->parent();
        const QString name = subReport.userName();
        m_run.outline.open(name.isEmpty() ? sub->nameString() : name,
                           subReport.createsOutlineNode());
        m_run.subReports->printSection(*child, ownSetup ? *child : *root);
        m_run.outline.close();
    }
}

void PageComposer::restartNumbering()
{
    m_run.pageNo = 1;
    ++m_run.pageSet;
    m_page.pageNo = m_run.pageNo;
    m_page.pageSetId = m_run.pageSet;
}

void PageComposer::placeAt(Block &&block, int x, int y)
{
    translateItems(block.items, x, y);
    m_page.items.insert(m_page.items.end(), std::make_move_iterator(block.items.begin()),
                        std::make_move_iterator(block.items.end()));
}

// Bands of the page frame: sub-reports in them print inline only.
Block PageComposer::frameBand(const Object &band, int width)
{
    Block b = m_parts.lay.layoutBand(band, width);
    m_run.sections.clear();
    return b;
}

void PageComposer::placeBand(const Object *band, int x, int width)
{
    if (!prints(band))
        return;
    Block b = frameBand(*band, width);
    const int h = b.height;
    placeAt(std::move(b), x, m_y);
    m_y += h;
}

// The page style prints on every page, or on the pages its StartPage,
// EndPage and SinglePage name.
bool PageComposer::pageStylePrints() const
{
    if (!prints(m_bands.pageStyle))
        return false;
    const report::ConstBand style(m_bands.pageStyle);
    const int page = m_run.pageIndex;
    const int single = style.singlePage();
    if (single > 0)
        return page == single;
    const int first = style.startPage();
    if (first <= 0)
        return true;
    const int lastPage = style.endPage();
    return page >= first && (lastPage <= 0 || page <= lastPage);
}

void PageComposer::openPage()
{
    if (m_run.pageIndex >= m_run.maxPages)
        throw PageLimitReached();
    m_open = true;
    m_printed = true;
    ++m_run.pageIndex;
    ++m_pagesHere;
    m_page = Page();
    m_page.width = m_paperW;
    m_page.height = m_paperH;
    if (m_run.resetPending) {
        m_run.resetPending = false;
        m_run.pageNo = 0;
        ++m_run.pageSet;
    }
    m_page.pageNo = ++m_run.pageNo;
    m_page.pageSetId = m_run.pageSet;
    m_parts.lay.pageStarted();
    if (m_parts.scripts)
        m_parts.scripts->pageStarts(m_page.pageNo, m_run.pageIndex);
    m_detailsOnPage = 0;
    m_column = 0;
    m_acrossColumn = 0;
    m_y = m_marginT;
    m_limit = m_paperH - m_marginB - m_reserved;
    // Behind everything else on the page.
    if (pageStylePrints()) {
        Block style = frameBand(*m_bands.pageStyle, m_printableW);
        placeAt(std::move(style), m_marginL, m_marginT);
    }
    m_run.outline.pageOpened(m_run.pageIndex - 1);
    if (!(m_pagesHere == 1 && m_bands.header &&
          !report::ConstBand(m_bands.header).printOnFirstPage()))
        placeBand(m_bands.header, m_marginL, m_printableW);
    m_columnTop = m_y;
    m_maxColumnBottom = m_y;
    startColumn();
}

// Throws away the page just opened, when nothing was put on it.
void PageComposer::discardPage()
{
    m_open = false;
    --m_run.pageIndex;
    --m_pagesHere;
    --m_run.pageNo;
    m_page = Page();
}

void PageComposer::startColumn()
{
    m_y = m_columnTop;
    if (prints(m_bands.columnHeader)) {
        // Details across the page: every column gets its header at once.
        const bool across = m_columns > 1 && m_leftToRight;
        int h = 0;
        for (int c = across ? 0 : m_column; c < (across ? m_columns : m_column + 1); ++c) {
            Block b = frameBand(*m_bands.columnHeader, m_columnW);
            h = std::max(h, b.height);
            placeAt(std::move(b), m_columnLefts[std::size_t(c)], m_y);
        }
        m_y += h;
    }
    m_freshTop = m_y;
    // Groups that go on print their headers again.
    for (std::size_t g = 0; g < m_activeHeaders.size(); ++g) {
        if (!m_activeHeaders[g] ||
            !report::ConstGroup(m_bands.groups[g].group).reprintOnSubsequentPage())
            continue;
        Block again = *m_activeHeaders[g];
        const int h = again.height;
        placeAt(std::move(again), m_columnLefts[std::size_t(m_column)], m_y);
        m_y += h;
    }
    m_contentTop = m_y;
}

void PageComposer::closePage(bool last)
{
    if (m_parts.scripts)
        m_parts.scripts->pageEnds();
    if (prints(m_bands.columnFooter)) {
        const bool bottom = report::ConstBand(m_bands.columnFooter).alignToBottom();
        const int y = bottom ? m_limit : std::max(m_y, m_maxColumnBottom);
        const int columnsUsed = m_leftToRight ? m_columns : m_column + 1;
        for (int c = 0; c < columnsUsed; ++c) {
            Block b = frameBand(*m_bands.columnFooter, m_columnW);
            placeAt(std::move(b), m_columnLefts[std::size_t(c)], y);
        }
    }
    const Object *footer = m_bands.footer;
    if (prints(footer) && !(last && !report::ConstBand(footer).printOnLastPage()) &&
        !(m_pagesHere == 1 && !report::ConstBand(footer).printOnFirstPage())) {
        Block b = frameBand(*footer, m_printableW);
        const int y = m_paperH - m_marginB - b.height;
        placeAt(std::move(b), m_marginL, y);
    }
    for (PageItem &item : m_page.items) {
        if (item.pageVariable == PageVariable::PageNo ||
            item.pageVariable == PageVariable::PageNoDesc) {
            item.text = pageVariableText(item.pageVariable, m_page.pageNo, 0, item.displayFormat);
            item.pageVariable = PageVariable::None;
        }
    }
    m_open = false;
    m_run.output(std::move(m_page));
    m_page = Page();
}

void PageComposer::newPage()
{
    closePage(false);
    openPage();
}

// Next column, or next page after the last one.
void PageComposer::advance(bool columnBand)
{
    m_maxColumnBottom = std::max(m_maxColumnBottom, m_y);
    if (columnBand && m_columns > 1 && !m_leftToRight && m_column + 1 < m_columns) {
        ++m_column;
        startColumn();
        return;
    }
    newPage();
}

// A band of `height` lands at `y`; an empty one marks no place.
void PageComposer::landed(int y, int height, bool detail)
{
    if (height > 0)
        m_run.outline.placed(m_run.pageIndex - 1, y, detail);
}

// Places a band in the flow. A band that does not fit goes to the next
// column or page; with `splittable`, a band whose sub-reports can be cut
// between their bands fills the page first and goes on after the break.
void PageComposer::placeFlow(Block &&block, bool columnBand, bool splittable, bool detail)
{
    if (!m_open)
        openPage();
    if (m_acrossColumn > 0)
        m_acrossColumn = 0; // a band after a row of details starts below the row
    for (;;) {
        if (!columnBand && m_columns > 1)
            m_y = std::max(m_y, m_maxColumnBottom);
        const int x =
            columnBand && m_columns > 1 ? m_columnLefts[std::size_t(m_column)] : m_marginL;
        const int avail = m_limit - m_y;
        if (block.height <= avail) {
            const int h = block.height;
            landed(m_y, h, detail);
            placeAt(std::move(block), x, m_y);
            m_y += h;
            if (!columnBand || m_columns == 1)
                m_maxColumnBottom = std::max(m_maxColumnBottom, m_y);
            return;
        }
        if (hasContent()) {
            const int cut = splittable ? cutWithin(block, avail) : 0;
            if (cut > 0) {
                Block rest = splitBlock(block, cut);
                landed(m_y, cut, detail);
                placeAt(std::move(block), x, m_y);
                m_y += cut;
                block = std::move(rest);
            }
            advance(columnBand);
            continue;
        }
        if (avail <= 0) {
            // Headers fill the page: print the band over the footer
            // rather than never.
            const int h = block.height;
            landed(m_y, h, detail);
            placeAt(std::move(block), x, m_y);
            m_y += h;
            return;
        }
        // Taller than an empty page: cut it, at a band of a sub-report
        // when one ends in reach.
        int cut = cutWithin(block, avail);
        if (cut == 0)
            cut = avail;
        Block rest = splitBlock(block, cut);
        landed(m_y, cut, detail);
        placeAt(std::move(block), x, m_y);
        m_y += cut;
        advance(columnBand);
        block = std::move(rest);
        if (block.height <= 0 && block.items.empty())
            return;
    }
}

// Details side by side, left to right, row under row.
void PageComposer::placeAcross(Block &&block)
{
    if (!m_open)
        openPage();
    if (m_acrossColumn == 0) {
        if (m_y + block.height > m_limit && hasContent())
            newPage();
        m_rowTop = m_y;
        m_rowHeight = 0;
    }
    m_rowHeight = std::max(m_rowHeight, block.height);
    landed(m_rowTop, block.height, true);
    placeAt(std::move(block), m_columnLefts[std::size_t(m_acrossColumn)], m_rowTop);
    m_y = m_rowTop + m_rowHeight;
    m_acrossColumn = (m_acrossColumn + 1) % m_columns;
}

} // namespace engine
