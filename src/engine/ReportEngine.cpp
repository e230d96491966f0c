#include "engine/ReportEngine.h"

#include "engine/BandLayout.h"
#include "engine/Barcode.h"
#include "engine/DisplayFormat.h"
#include "engine/FontSubstitution.h"
#include "engine/ScriptRuntime.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

using report::Object;

namespace engine {

namespace {

constexpr int kMaxSubReportDepth = 8;

// The bands of a report or child report.
struct ReportBands
{
    const Object *header = nullptr;
    const Object *title = nullptr;
    const Object *columnHeader = nullptr;
    const Object *detail = nullptr;
    const Object *columnFooter = nullptr;
    const Object *summary = nullptr;
    const Object *footer = nullptr;
    const Object *pageStyle = nullptr;
    struct Group
    {
        const Object *group;
        const Object *header;
        const Object *footer;
    };
    std::vector<Group> groups; // outer first
};

bool prints(const Object *band)
{
    return band && report::ConstBand(band).visible();
}

ReportBands collectBands(const Object &report)
{
    using report::BandKind;
    ReportBands b;
    for (const report::Band &band : report::ReportLayout::bandsOf(report)) {
        const Object *o = band.object();
        switch (band.kind()) {
        case BandKind::Header:
            b.header = o;
            break;
        case BandKind::Title:
            b.title = o;
            break;
        case BandKind::ColumnHeader:
            b.columnHeader = o;
            break;
        case BandKind::Detail:
            b.detail = o;
            break;
        case BandKind::ColumnFooter:
            b.columnFooter = o;
            break;
        case BandKind::Summary:
            b.summary = o;
            break;
        case BandKind::Footer:
            b.footer = o;
            break;
        default: // group bands come with their groups
            break;
        }
    }
    b.pageStyle = report::childOf(report, BandKind::PageStyle);
    for (const report::Group &g : report::ReportLayout::groupsOf(report))
        b.groups.push_back({g.object(), g.header().object(), g.footer().object()});
    return b;
}

enum class Role { Title, GroupHeader, Detail, GroupFooter, Summary };

// Where the bands of a report body go: pages for the report, a stack for a
// sub-report.
class BodyOutput
{
public:
    virtual ~BodyOutput() = default;
    virtual void put(Block &&block, Role role, int group, const Object &band) = 0;
    // `value` is what the group breaks on for its first record.
    virtual void groupStarts(int group, const Object &groupObject, const QString &value) = 0;
    virtual void groupEnded(int group) = 0;
};

// The value a group breaks on, for the current record. `field` caches the
// index of a break field in its pipeline (-2 until looked up).
QString breakValue(BandLayouter &lay, const Object &report, const Object &group, int &field)
{
    const report::ConstGroup g(&group);
    const QString name = g.breakName();
    if (g.breaksOnComponent()) {
        const Object *component = report.findByName(name.toUtf8());
        if (!component)
            return {};
        const report::ConstElement e(component);
        return e.isDataAware() ? lay.dataText(e) : e.text();
    }
    const datasets::DataSet *data = lay.source().dataFor(group);
    if (!data)
        data = lay.source().dataFor(report);
    if (!data)
        return {};
    if (field == -2)
        field = data->fieldIndex(name);
    const int row = lay.row(data);
    if (field < 0 || row < 0 || row >= data->recordCount())
        return {};
    const QVariant v = data->record(row).at(field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Title, groups, one detail per record and summary of one report body.
void runBody(BandLayouter &lay, const Object &report, int fullWidth, int columnWidth,
             BodyOutput &out)
{
    const ReportBands bands = collectBands(report);
    const datasets::DataSet *data = lay.source().dataFor(report);
    // Without a pipeline the detail prints once.
    const int rows = data ? data->recordCount() : 1;
    const int groupCount = int(bands.groups.size());
    lay.resetTotals(report, nullptr);
    if (lay.scripts)
        lay.scripts->reportStarts(report);
    if (prints(bands.title))
        out.put(lay.layoutBand(*bands.title, fullWidth), Role::Title, -1, *bands.title);

    // Details printed since each group started.
    std::vector<int> details(static_cast<std::size_t>(groupCount), 0);
    auto footer = [&](int g) {
        const Object *band = bands.groups[std::size_t(g)].footer;
        if (lay.scripts)
            lay.scripts->groupEnds(*bands.groups[std::size_t(g)].group);
        const bool hidden =
            band && details[std::size_t(g)] == 1 && report::ConstBand(band).hideWhenOneDetail();
        if (prints(band) && !hidden)
            out.put(lay.layoutBand(*band, columnWidth), Role::GroupFooter, g, *band);
        out.groupEnded(g);
    };
    std::vector<QString> last(static_cast<std::size_t>(groupCount));
    std::vector<int> breakFields(static_cast<std::size_t>(groupCount), -2);
    for (int r = 0; r < rows; ++r) {
        if (data)
            lay.setRow(data, r);
        std::vector<QString> now(static_cast<std::size_t>(groupCount));
        for (int g = 0; g < groupCount; ++g)
            now[std::size_t(g)] = breakValue(lay, report, *bands.groups[std::size_t(g)].group,
                                             breakFields[std::size_t(g)]);
        int firstBreak = r == 0 ? 0 : groupCount;
        for (int g = 0; r > 0 && g < groupCount; ++g) {
            if (now[std::size_t(g)] != last[std::size_t(g)]) {
                firstBreak = g;
                break;
            }
        }
        if (r > 0 && firstBreak < groupCount) {
            lay.setRow(data, r - 1);
            for (int g = groupCount - 1; g >= firstBreak; --g)
                footer(g);
            lay.setRow(data, r);
        }
        // Code sees the record before any band of it is laid out (a new
        // page's header too), after the groups that start have reset.
        if (lay.scripts) {
            for (int g = firstBreak; g < groupCount; ++g)
                lay.scripts->groupStarts(*bands.groups[std::size_t(g)].group);
            lay.scripts->traversed(report);
        }
        for (int g = firstBreak; g < groupCount; ++g) {
            const ReportBands::Group &group = bands.groups[std::size_t(g)];
            lay.resetTotals(report, group.group);
            details[std::size_t(g)] = 0;
            out.groupStarts(g, *group.group, now[std::size_t(g)]);
            if (prints(group.header))
                out.put(lay.layoutBand(*group.header, columnWidth), Role::GroupHeader, g,
                        *group.header);
        }
        last = std::move(now);
        lay.accumulate(report);
        for (int &n : details)
            ++n;
        if (prints(bands.detail))
            out.put(lay.layoutBand(*bands.detail, columnWidth, r), Role::Detail, -1, *bands.detail);
    }
    if (rows > 0) {
        for (int g = groupCount - 1; g >= 0; --g)
            footer(g);
    }
    if (lay.scripts)
        lay.scripts->reportEnds(report);
    if (prints(bands.summary))
        out.put(lay.layoutBand(*bands.summary, fullWidth), Role::Summary, -1, *bands.summary);
}

bool keepsTogether(const Object &o)
{
    return boolOf(o, "KeepTogether", false);
}

// A band that is kept on one page: KeepTogether on the band or on a region
// in it.
bool keptWhole(const Object &band)
{
    if (keepsTogether(band))
        return true;
    bool kept = false;
    band.forEach([&](const Object &o) {
        if (report::isRegion(o) && keepsTogether(o))
            kept = true;
        // Sub-reports decide for their own content.
        return !kept && !report::isChildReport(o);
    });
    return kept;
}

// Which bands are kept whole, looked up once per band.
class KeptBands
{
public:
    bool whole(const Object &band)
    {
        const auto it = m_known.find(&band);
        if (it != m_known.end())
            return it->second;
        return m_known[&band] = keptWhole(band);
    }

private:
    std::unordered_map<const Object *, bool> m_known;
};

// A child report's bands one under the other. Its pages may be cut between
// two bands, except inside a band or group that is kept together.
class StackOutput : public BodyOutput
{
public:
    explicit StackOutput(int pageHeight) : m_pageHeight(pageHeight) {}

    void put(Block &&block, Role, int, const Object &band) override
    {
        if (m_kept.whole(band))
            block.breaks.clear();
        const int y = stack.height;
        if (y > 0)
            stack.breaks.push_back(y);
        stack.height += block.height;
        stack.append(std::move(block), 0, y);
    }
    void groupStarts(int g, const Object &group, const QString &) override
    {
        if (m_keptGroup < 0 && keepsTogether(group)) {
            m_keptGroup = g;
            m_keptTop = stack.height;
        }
    }
    void groupEnded(int g) override
    {
        if (g != m_keptGroup)
            return;
        m_keptGroup = -1;
        // A group taller than a page is cut where it must.
        if (stack.height - m_keptTop > m_pageHeight)
            return;
        const int top = m_keptTop, bottom = stack.height;
        std::erase_if(stack.breaks, [&](int b) { return b > top && b < bottom; });
    }
    Block stack;

private:
    KeptBands m_kept;
    int m_pageHeight;
    int m_keptGroup = -1;
    int m_keptTop = 0;
};

struct PageLimitReached
{
};

// Builds the outline while pages are laid out: group, section and report
// nodes that start where their first content lands, and page nodes.
class OutlineBuilder
{
public:
    void configure(const Object &report, const QString &title)
    {
        m_enabled = boolOf(report, "OutlineSettings.Enabled", false);
        m_pageNodes = boolOf(report, "OutlineSettings.CreatePageNodes", true);
        m_outline.visible = m_enabled && boolOf(report, "OutlineSettings.Visible", true);
        m_reportNode = m_enabled && boolOf(report, "OutlineSettings.CreateNode", true);
        // With groups, pages are listed under the groups that print on them.
        m_pagesAtTop = report::childOf(report, report::ObjectRole::Group) == nullptr;
        if (m_reportNode)
            open(title.isEmpty() ? QStringLiteral("Relatório") : title);
    }

    // A level under the innermost open one; a hidden level has no node and
    // leaves what it holds to its parent.
    void open(const QString &text, bool shown = true)
    {
        if (!m_enabled)
            return;
        if (!shown) {
            m_levels.push_back({-1, -1});
            return;
        }
        std::vector<OutlineNode> &list = current();
        OutlineNode node;
        node.text = text;
        list.push_back(std::move(node));
        m_levels.push_back({int(list.size()) - 1, -1});
    }
    void close()
    {
        if (m_enabled && !m_levels.empty())
            m_levels.pop_back();
    }
    // Content lands on `page` (an index) at `top`: open nodes without a place
    // start there; with `pageNode`, the innermost node lists the page.
    void placed(int page, int top, bool pageNode)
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
        if (pageNode && m_pageNodes && *last != page) {
            *last = page;
            OutlineNode node;
            node.text = QStringLiteral("Página %1").arg(page + 1);
            node.page = page;
            node.top = top;
            list->push_back(std::move(node));
        }
    }
    // A new page of a report without groups.
    void pageOpened(int page)
    {
        if (!m_pagesAtTop)
            return;
        int shown = 0;
        for (const Level &level : m_levels)
            shown += level.index >= 0 ? 1 : 0;
        if (shown <= (m_reportNode ? 1 : 0))
            placed(page, 0, true);
    }

    Outline take() { return std::move(m_outline); }

private:
    struct Level
    {
        int index;    // in its parent's children; -1 for a hidden level
        int lastPage; // the last page listed under it
    };

    std::vector<OutlineNode> &current()
    {
        std::vector<OutlineNode> *list = &m_outline.nodes;
        for (const Level &level : m_levels) {
            if (level.index >= 0)
                list = &(*list)[std::size_t(level.index)].children;
        }
        return *list;
    }

    bool m_enabled = false;
    bool m_pageNodes = false;
    bool m_reportNode = false;
    bool m_pagesAtTop = false;
    Outline m_outline;
    std::vector<Level> m_levels;
    int m_rootLastPage = -1;
};

// What the report and its section sub-reports share while pages are laid
// out: the output, the page counters and the outline.
struct PageRun
{
    std::function<void(Page &&)> output;
    int maxPages = 0;
    int pageIndex = 0; // pages opened so far
    int pageNo = 0;
    int pageSet = 0;
    bool resetPending = false;
    OutlineBuilder outline;
    // Section sub-reports met while a band was laid out; they print after it.
    std::vector<const Object *> sections;
};

void runBody(BandLayouter &lay, const Object &report, int fullWidth, int columnWidth,
             BodyOutput &out);

// Lays the bands of a report, or of a section sub-report, out on pages.
class Composer : public BodyOutput
{
public:
    // `setupHolder` holds the PrinterSetup (the report itself, or the main
    // report for a section that uses its parent's).
    Composer(BandLayouter &lay, const Object &report, const Object &setupHolder, PageRun &run)
        : m_lay(lay), m_bands(collectBands(report)), m_run(run)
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

    int fullWidth() const { return m_printableW; }
    int columnWidth() const { return m_columnW; }
    int bodyHeight() const { return m_paperH - m_marginT - m_marginB; }

    void put(Block &&block, Role role, int group, const Object &band) override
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

    void groupStarts(int g, const Object &group, const QString &value) override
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

    void groupEnded(int g) override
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

    void finish()
    {
        if (!m_open && !m_printed)
            openPage(); // an empty report still has its page
        if (m_open)
            closePage(true);
    }

private:
    // A band or group event held back while a group is kept together.
    struct Event
    {
        enum Kind { Put, Start, End } kind = Put;
        Block block;
        Role role = Role::Detail;
        int group = -1;
        const Object *band = nullptr;
        const Object *groupObject = nullptr;
        QString value;
        std::vector<const Object *> sections;
    };

    bool hasContent() const { return m_y > m_contentTop || m_column > 0 || m_acrossColumn > 0; }

    int freshCapacity() const { return m_paperH - m_marginB - m_reserved - m_freshTop; }
    int spaceLeft() const { return m_open ? m_limit - m_y : freshCapacity(); }

    // The kept group is complete (`whole`), or has grown taller than a page:
    // what was held back goes out, on a new column or page when the complete
    // group does not fit where it would start.
    void releaseKept(bool whole)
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

    void startGroup(int g, const Object &group, const QString &value)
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
        m_run.outline.open(value.isEmpty() ? QStringLiteral("(vazio)") : value,
                           settings.createsOutlineNode());
    }

    void endGroup(int g)
    {
        m_activeHeaders[std::size_t(g)].reset();
        m_run.outline.close();
    }

    void place(Event &&e)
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
    void printSections(const std::vector<const Object *> &subReports)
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
            const datasets::DataSet *data = m_lay.source().dataFor(*child);
            const int saved = m_lay.row(data);
            Composer section(m_lay, *child, ownSetup ? *child : *root, m_run);
            runBody(m_lay, *child, section.fullWidth(), section.columnWidth(), section);
            section.finish();
            m_lay.setRow(data, saved);
            m_run.outline.close();
        }
    }

    void restartNumbering()
    {
        m_run.pageNo = 1;
        ++m_run.pageSet;
        m_page.pageNo = m_run.pageNo;
        m_page.pageSetId = m_run.pageSet;
    }

    void placeAt(Block &&block, int x, int y)
    {
        translateItems(block.items, x, y);
        m_page.items.insert(m_page.items.end(), std::make_move_iterator(block.items.begin()),
                            std::make_move_iterator(block.items.end()));
    }

    // Bands of the page frame: sub-reports in them print inline only.
    Block frameBand(const Object &band, int width)
    {
        Block b = m_lay.layoutBand(band, width);
        m_run.sections.clear();
        return b;
    }

    void placeBand(const Object *band, int x, int width)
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
    bool pageStylePrints() const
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

    void openPage()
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
        m_lay.pageStarted();
        if (m_lay.scripts)
            m_lay.scripts->pageStarts(m_page.pageNo, m_run.pageIndex);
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
    void discardPage()
    {
        m_open = false;
        --m_run.pageIndex;
        --m_pagesHere;
        --m_run.pageNo;
        m_page = Page();
    }

    void startColumn()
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

    void closePage(bool last)
    {
        if (m_lay.scripts)
            m_lay.scripts->pageEnds();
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
                item.text =
                    pageVariableText(item.pageVariable, m_page.pageNo, 0, item.displayFormat);
                item.pageVariable = PageVariable::None;
            }
        }
        m_open = false;
        m_run.output(std::move(m_page));
        m_page = Page();
    }

    void newPage()
    {
        closePage(false);
        openPage();
    }

    // Next column, or next page after the last one.
    void advance(bool columnBand)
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
    void landed(int y, int height, bool detail)
    {
        if (height > 0)
            m_run.outline.placed(m_run.pageIndex - 1, y, detail);
    }

    // The lowest place at which `block` may be cut with at most `avail` above
    // the cut; 0 when there is none.
    static int cutWithin(const Block &block, int avail)
    {
        for (auto it = block.breaks.rbegin(); it != block.breaks.rend(); ++it) {
            if (*it > 0 && *it <= avail)
                return *it;
        }
        return 0;
    }

    // Places a band in the flow. A band that does not fit goes to the next
    // column or page; with `splittable`, a band whose sub-reports can be cut
    // between their bands fills the page first and goes on after the break.
    void placeFlow(Block &&block, bool columnBand, bool splittable, bool detail = false)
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
    void placeAcross(Block &&block)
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

    BandLayouter &m_lay;
    ReportBands m_bands;
    PageRun &m_run;

    int m_paperW = 0, m_paperH = 0, m_marginL = 0, m_marginT = 0, m_marginB = 0;
    int m_printableW = 0, m_columns = 1, m_columnW = 0, m_reserved = 0, m_printCount = 0;
    std::vector<int> m_columnLefts;
    bool m_leftToRight = false;

    bool m_open = false;
    bool m_printed = false; // a page was opened, or a section printed
    Page m_page;
    int m_pagesHere = 0; // pages of this report or section
    bool m_breakPending = false;
    int m_y = 0, m_limit = 0, m_contentTop = 0, m_columnTop = 0, m_maxColumnBottom = 0;
    int m_freshTop = 0; // where bands start on a new page or column
    int m_column = 0, m_acrossColumn = 0, m_rowTop = 0, m_rowHeight = 0, m_detailsOnPage = 0;
    std::vector<std::optional<Block>> m_activeHeaders;
    KeptBands m_kept;

    // A group kept together: its events wait until it is complete.
    int m_keeping = -1;
    int m_keepHeight = 0;
    std::vector<Event> m_keepEvents;
    bool m_replayingKept = false;
};

bool showsPageCount(const report::ReportLayout &layout)
{
    bool found = false;
    layout.root().forEach([&](const Object &o) {
        if (report::isElementOfKind(o, report::ElementKind::SystemVariable)) {
            const QByteArray type = report::ConstElement(&o).varType();
            found = type == "vtPageCount" || type == "vtPageSet" || type == "vtPageSetDesc";
        }
        return !found;
    });
    return found;
}

void resolveCounts(Page &page, int count)
{
    for (PageItem &item : page.items) {
        if (item.pageVariable != PageVariable::None) {
            item.text = pageVariableText(item.pageVariable, page.pageNo, count, item.displayFormat);
            item.pageVariable = PageVariable::None;
        }
    }
}

// A sub-report's content as its PrintBehavior says: a section prints later
// on pages of its own (nothing stays in the band), a fixed one is cut to its
// design height, a child one stretches. Kept together (itself or a region
// around it), it is not cut between its bands.
Block childReportBlock(BandLayouter &lay, PageRun &pages, const Object &child, int width,
                       int pageHeight)
{
    const Object *sub = child.parent();
    const QByteArray behavior = sub ? report::ConstElement(sub).printBehavior() : "pbChild";
    if (behavior == "pbSection") {
        pages.sections.push_back(sub);
        return {};
    }
    const datasets::DataSet *data = lay.source().dataFor(child);
    const int saved = lay.row(data);
    StackOutput stack(pageHeight);
    runBody(lay, child, width, width, stack);
    lay.setRow(data, saved);
    Block block = std::move(stack.stack);
    bool kept = false;
    for (const Object *o = sub; o && !kept && !report::isReportObject(*o); o = o->parent())
        kept = keepsTogether(*o);
    if (behavior == "pbFixed") {
        const int height = std::max(0, intOf(*sub, "mmHeight", 0));
        if (block.height > height)
            splitBlock(block, height); // what does not fit is left out
        block.height = height;
        kept = true;
    }
    if (kept)
        block.breaks.clear();
    return block;
}

// One run of the layout; pages go to `output`.
GenerateResult run(const ReportSource &stored, const QDateTime &when, int maxPages,
                   const std::function<void(Page &&)> &output)
{
    GenerateResult result;
    FontUseRecorder fonts;
    result.notices = layoutNotices(stored.layout());
    // Code changes properties as it runs: on a copy of the stored layout,
    // made afresh for every run.
    std::optional<ReportSource> working;
    if (ScriptRuntime::hasPrograms(stored.layout()))
        working.emplace(stored.withLayout(stored.layout().clone()));
    const ReportSource &source = working ? *working : stored;
    const report::ReportLayout &layout = source.layout();
    result.title = reportTitle(layout);
    if (result.title.isEmpty())
        result.title = report::ConstPageSetup(&layout.root()).documentName();
    BandLayouter lay(source, when);
    std::unique_ptr<ScriptRuntime> scripts;
    if (working) {
        scripts = std::make_unique<ScriptRuntime>(const_cast<report::ReportLayout &>(layout),
                                                  source, lay);
        lay.scripts = scripts.get();
    }
    PageRun pages;
    pages.output = output;
    pages.maxPages = maxPages;
    pages.outline.configure(layout.root(), result.title);
    Composer composer(lay, layout.root(), layout.root(), pages);
    int depth = 0;
    lay.layoutChildReport = [&](const Object &child, int width) -> Block {
        if (depth >= kMaxSubReportDepth)
            return {};
        ++depth;
        Block block = childReportBlock(lay, pages, child, width, composer.bodyHeight());
        --depth;
        return block;
    };
    try {
        runBody(lay, layout.root(), composer.fullWidth(), composer.columnWidth(), composer);
        composer.finish();
    } catch (const PageLimitReached &) {
        result.notices
            << QCoreApplication::translate(
                   "engine",
                   "Generation stopped at %1 pages; the rest of the report was not generated.")
                   .arg(maxPages);
    }
    result.notices << lay.notices();
    result.pageCount = pages.pageIndex;
    result.outline = pages.outline.take();
    if (scripts)
        result.notices << scripts->notices();
    // Faces of the same widths print the layout unchanged: only the preview names them.
    if (const QString notice = fonts.notice(false); !notice.isEmpty())
        result.notices << notice;
    return result;
}

} // namespace

GenerateResult generatePages(const ReportSource &source, PageSink &sink,
                             const GenerateOptions &options)
{
    const QDateTime when =
        options.printDateTime.isValid() ? options.printDateTime : QDateTime::currentDateTime();
    if (!showsPageCount(source.layout()))
        return run(source, when, options.maxPages,
                   [&](Page &&page) { sink.addPage(std::move(page)); });
    // First only count the pages of every page set, then lay out for real.
    std::vector<int> counts;
    run(source, when, options.maxPages, [&](Page &&page) {
        if (std::size_t(page.pageSetId) >= counts.size())
            counts.resize(std::size_t(page.pageSetId) + 1);
        ++counts[std::size_t(page.pageSetId)];
    });
    return run(source, when, options.maxPages, [&](Page &&page) {
        const std::size_t set = std::size_t(page.pageSetId);
        resolveCounts(page, set < counts.size() ? counts[set] : 0);
        sink.addPage(std::move(page));
    });
}

Document generateDocument(const ReportSource &source, const GenerateOptions &options)
{
    const QDateTime when =
        options.printDateTime.isValid() ? options.printDateTime : QDateTime::currentDateTime();
    Document doc;
    GenerateResult result = run(source, when, options.maxPages,
                                [&](Page &&page) { doc.pages.push_back(std::move(page)); });
    std::vector<int> counts;
    for (const Page &page : doc.pages) {
        if (std::size_t(page.pageSetId) >= counts.size())
            counts.resize(std::size_t(page.pageSetId) + 1);
        ++counts[std::size_t(page.pageSetId)];
    }
    for (Page &page : doc.pages)
        resolveCounts(page, counts[std::size_t(page.pageSetId)]);
    doc.title = result.title;
    doc.notices = result.notices;
    doc.outline = std::move(result.outline);
    return doc;
}

QStringList layoutNotices(const report::ReportLayout &layout)
{
    static const QSet<QByteArray> kEvents = {
        "BeforePrint",
        "AfterPrint",
        "OnPrint",
        "OnCalc",
        "BeforeGenerate",
        "AfterGenerate",
        "OnGetText",
        "OnDrawCommandClick",
        "OnStartPage",
        "OnEndPage",
        "OnStartFirstPass",
        "OnEndFirstPass",
        "OnStartSecondPass",
        "OnEndSecondPass",
        "BeforeOpenDataPipelines",
        "OnPreviewFormCreate",
        "OnFileDeviceCreate",
        "OnGetBreakValue",
    };
    // Variables that code of the template calculates.
    const report::ScriptNames names(layout.root(), {});
    QSet<const Object *> calculated;
    QStringList damaged;
    for (const report::CodeModule &m : report::codeModules(layout.root())) {
        if (!m.error.isEmpty() && !damaged.contains(m.error))
            damaged << m.error;
        for (const report::Program &p : m.programs) {
            const int id = names.resolve(p.componentName);
            if (id >= 0 && p.eventName.compare(u"OnCalc", Qt::CaseInsensitive) == 0)
                calculated.insert(names.targets()[std::size_t(id)].object);
        }
    }
    QStringList methods;
    bool variables = false;
    QStringList unknown;
    QStringList barcodes;
    layout.root().forEach([&](const Object &o) {
        for (const report::Property &p : o.properties) {
            if (p.value.type() == report::ValueType::Ident && kEvents.contains(p.name)) {
                const QString binding =
                    QString::fromLatin1(p.name) + QStringLiteral(" = ") + p.value.toString();
                if (!methods.contains(binding))
                    methods << binding;
            }
        }
        if (!report::isElementObject(o))
            return true;
        const report::ElementKind kind = report::elementKindOfClass(o.className);
        if (kind == report::ElementKind::Variable && !calculated.contains(&o))
            variables = true;
        if (kind == report::ElementKind::Unknown || kind == report::ElementKind::CrossTab) {
            const QString name = o.classNameString();
            if (!unknown.contains(name))
                unknown << name;
        }
        if (kind == report::ElementKind::BarCode || kind == report::ElementKind::DBBarCode) {
            const QByteArray type = report::ConstElement(&o).barCodeType();
            if (!isKnownBarcodeType(type)) {
                const QString name = barcodeTypeName(type);
                if (!barcodes.contains(name))
                    barcodes << name;
            }
        }
        return true;
    });
    QStringList notices = damaged;
    if (!methods.isEmpty()) {
        constexpr int kListed = 8;
        QStringList listed = methods.mid(0, kListed);
        if (methods.size() > kListed)
            listed << QCoreApplication::translate("engine", "and %1 more")
                          .arg(methods.size() - kListed);
        notices
            << QCoreApplication::translate(
                   "engine",
                   "Events bound to methods of the program the layout came from are not run: %1.")
                   .arg(listed.join(QStringLiteral(", ")));
    }
    if (variables)
        notices << QCoreApplication::translate(
            "engine", "Variables without code that calculates them are shown empty.");
    if (!unknown.isEmpty())
        notices << QCoreApplication::translate("engine",
                                               "Components the preview does not draw: %1.")
                       .arg(unknown.join(QStringLiteral(", ")));
    if (!barcodes.isEmpty())
        notices << QCoreApplication::translate(
                       "engine",
                       "Bar codes of an unknown type (%1) are shown as a message in a box.")
                       .arg(barcodes.join(QStringLiteral(", ")));
    return notices;
}

} // namespace engine
