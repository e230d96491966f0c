#include "ReportEngine.h"

#include "BandLayout.h"
#include "DisplayFormat.h"
#include "ScriptRuntime.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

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
    return band && boolOf(*band, "Visible", true);
}

ReportBands collectBands(const Object &report)
{
    using report::BandKind;
    ReportBands b;
    for (const auto &c : report.children()) {
        switch (report::bandKindOfClass(c->className)) {
        case BandKind::Header:
            b.header = c.get();
            break;
        case BandKind::Title:
            b.title = c.get();
            break;
        case BandKind::ColumnHeader:
            b.columnHeader = c.get();
            break;
        case BandKind::Detail:
            b.detail = c.get();
            break;
        case BandKind::ColumnFooter:
            b.columnFooter = c.get();
            break;
        case BandKind::Summary:
            b.summary = c.get();
            break;
        case BandKind::Footer:
            b.footer = c.get();
            break;
        case BandKind::PageStyle:
            b.pageStyle = c.get();
            break;
        default:
            if (c->className == "TppGroup")
                b.groups.push_back({c.get(), c->findChild("TppGroupHeaderBand"),
                                    c->findChild("TppGroupFooterBand")});
            break;
        }
    }
    return b;
}

enum class Role { Title, GroupHeader, Detail, GroupFooter, Summary };

// Where the bands of a report body go: pages for the report, a stack for a
// sub-report.
class BodyOutput
{
public:
    virtual ~BodyOutput() = default;
    virtual void put(Block &&block, Role role, int group) = 0;
    virtual void groupStarts(int group, const Object &groupObject) = 0;
    virtual void groupEnded(int group) = 0;
};

// The value a group breaks on, for the current record.
QString breakValue(BandLayouter &lay, const Object &report, const Object &group)
{
    const QString name = report::Value(group.value("BreakName")).toString();
    if (identOf(group, "BreakType") == "btCustomField") {
        const Object *component = report.findByName(name.toUtf8());
        if (!component)
            return {};
        const report::Element e(const_cast<Object *>(component));
        return e.isDataAware() ? lay.dataText(e) : e.text();
    }
    const Object &holder = lay.source().dataFor(group) ? group : report;
    const QVariant v = lay.fieldValue(holder, name);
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
        out.put(lay.layoutBand(*bands.title, fullWidth), Role::Title, -1);

    auto footer = [&](int g) {
        const Object *band = bands.groups[std::size_t(g)].footer;
        if (lay.scripts)
            lay.scripts->groupEnds(*bands.groups[std::size_t(g)].group);
        if (prints(band))
            out.put(lay.layoutBand(*band, columnWidth), Role::GroupFooter, g);
        out.groupEnded(g);
    };
    std::vector<QString> last(static_cast<std::size_t>(groupCount));
    for (int r = 0; r < rows; ++r) {
        if (data)
            lay.setRow(data, r);
        std::vector<QString> now(static_cast<std::size_t>(groupCount));
        for (int g = 0; g < groupCount; ++g)
            now[std::size_t(g)] = breakValue(lay, report, *bands.groups[std::size_t(g)].group);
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
            out.groupStarts(g, *group.group);
            if (prints(group.header))
                out.put(lay.layoutBand(*group.header, columnWidth), Role::GroupHeader, g);
        }
        last = std::move(now);
        lay.accumulate(report);
        if (prints(bands.detail))
            out.put(lay.layoutBand(*bands.detail, columnWidth, r), Role::Detail, -1);
    }
    if (rows > 0) {
        for (int g = groupCount - 1; g >= 0; --g)
            footer(g);
    }
    if (lay.scripts)
        lay.scripts->reportEnds(report);
    if (prints(bands.summary))
        out.put(lay.layoutBand(*bands.summary, fullWidth), Role::Summary, -1);
}

// A child report's bands one under the other.
class StackOutput : public BodyOutput
{
public:
    void put(Block &&block, Role, int) override
    {
        const int y = stack.height;
        if (y > 0)
            stack.breaks.push_back(y);
        stack.height += block.height;
        stack.append(std::move(block), 0, y);
    }
    void groupStarts(int, const Object &) override {}
    void groupEnded(int) override {}
    Block stack;
};

struct PageLimitReached
{
};

// Lays the main report's bands out on pages.
class Composer : public BodyOutput
{
public:
    Composer(BandLayouter &lay, const report::ReportLayout &layout,
             std::function<void(Page &&)> output, int maxPages)
        : m_lay(lay), m_bands(collectBands(layout.root())), m_emit(std::move(output)),
          m_maxPages(maxPages)
    {
        const report::PageSetup setup = layout.pageSetup();
        m_paperW = setup.paperWidth();
        m_paperH = setup.paperHeight();
        if (setup.landscape() && m_paperW < m_paperH)
            std::swap(m_paperW, m_paperH);
        m_marginL = setup.marginLeft();
        m_marginT = setup.marginTop();
        m_marginB = setup.marginBottom();
        m_printableW = std::max(1, setup.printableWidth());
        const Object &root = layout.root();
        m_columns = std::max(1, setup.columns());
        const int columnWidth = intOf(root, "mmColumnWidth", 0);
        m_columnW = m_columns > 1 && columnWidth > 0 ? columnWidth : m_printableW / m_columns;
        const report::Value positions = root.value("ColumnPositions.Strings");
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
        m_leftToRight =
            m_bands.detail && identOf(*m_bands.detail, "ColumnTraversal") == "ctLeftToRight";
        m_printCount = m_bands.detail ? intOf(*m_bands.detail, "PrintCount", 0) : 0;
        m_reserved = 0;
        if (prints(m_bands.footer))
            m_reserved += report::Band(const_cast<Object *>(m_bands.footer)).height();
        if (prints(m_bands.columnFooter))
            m_reserved += report::Band(const_cast<Object *>(m_bands.columnFooter)).height();
        m_activeHeaders.resize(m_bands.groups.size());
    }

    int fullWidth() const { return m_printableW; }
    int columnWidth() const { return m_columnW; }
    int pageCount() const { return m_pageIndex; }

    void put(Block &&block, Role role, int group) override
    {
        if (m_breakPending) {
            m_breakPending = false;
            if (m_open)
                newPage();
        }
        switch (role) {
        case Role::Title: {
            const bool ownPage = boolOf(*m_bands.title, "NewPage", false);
            placeFlow(std::move(block), false);
            m_breakPending = ownPage;
            break;
        }
        case Role::Summary:
            if (boolOf(*m_bands.summary, "NewPage", false) && m_open && hasContent())
                newPage();
            placeFlow(std::move(block), false);
            break;
        case Role::GroupHeader: {
            // Kept for the pages the group goes on to, once it is placed.
            Block copy = block;
            placeFlow(std::move(block), true);
            m_activeHeaders[std::size_t(group)] = std::move(copy);
            break;
        }
        case Role::GroupFooter:
            placeFlow(std::move(block), true);
            break;
        case Role::Detail:
            if (m_printCount > 0 && m_open && m_detailsOnPage >= m_printCount)
                newPage();
            ++m_detailsOnPage;
            if (m_columns > 1 && m_leftToRight)
                placeAcross(std::move(block));
            else
                placeFlow(std::move(block), true);
            break;
        }
    }

    void groupStarts(int g, const Object &group) override
    {
        for (std::size_t k = std::size_t(g); k < m_activeHeaders.size(); ++k)
            m_activeHeaders[k].reset();
        const bool reset = boolOf(group, "ResetPageNo", false);
        if (boolOf(group, "NewPage", false) && m_open && hasContent()) {
            m_resetPending |= reset;
            newPage();
        } else if (reset) {
            if (m_open && !hasContent())
                restartNumbering();
            else
                m_resetPending = true;
        }
        const int threshold = intOf(group, "mmNewPageThreshold", 0);
        if (threshold > 0 && m_open && hasContent() && m_limit - m_y < threshold)
            newPage();
    }

    void groupEnded(int g) override { m_activeHeaders[std::size_t(g)].reset(); }

    void finish()
    {
        if (!m_open)
            openPage(); // an empty report still has its page
        closePage(true);
    }

private:
    bool hasContent() const { return m_y > m_contentTop || m_column > 0 || m_acrossColumn > 0; }

    void restartNumbering()
    {
        m_pageNo = 1;
        ++m_pageSet;
        m_page.pageNo = m_pageNo;
        m_page.pageSetId = m_pageSet;
    }

    void placeAt(Block &&block, int x, int y)
    {
        translateItems(block.items, x, y);
        m_page.items.insert(m_page.items.end(), std::make_move_iterator(block.items.begin()),
                            std::make_move_iterator(block.items.end()));
    }

    void placeBand(const Object *band, int x, int width)
    {
        if (!prints(band))
            return;
        Block b = m_lay.layoutBand(*band, width);
        const int h = b.height;
        placeAt(std::move(b), x, m_y);
        m_y += h;
    }

    void openPage()
    {
        if (m_pageIndex >= m_maxPages)
            throw PageLimitReached();
        m_open = true;
        ++m_pageIndex;
        m_page = Page();
        m_page.width = m_paperW;
        m_page.height = m_paperH;
        if (m_resetPending) {
            m_resetPending = false;
            m_pageNo = 0;
            ++m_pageSet;
        }
        m_page.pageNo = ++m_pageNo;
        m_page.pageSetId = m_pageSet;
        m_lay.pageStarted();
        if (m_lay.scripts)
            m_lay.scripts->pageStarts(m_page.pageNo, m_pageIndex);
        m_detailsOnPage = 0;
        m_column = 0;
        m_acrossColumn = 0;
        m_y = m_marginT;
        m_limit = m_paperH - m_marginB - m_reserved;
        if (prints(m_bands.pageStyle)) {
            Block style = m_lay.layoutBand(*m_bands.pageStyle, m_printableW);
            placeAt(std::move(style), m_marginL, m_marginT);
        }
        if (!(m_pageIndex == 1 && m_bands.header &&
              !boolOf(*m_bands.header, "PrintOnFirstPage", true)))
            placeBand(m_bands.header, m_marginL, m_printableW);
        m_columnTop = m_y;
        m_maxColumnBottom = m_y;
        startColumn();
    }

    void startColumn()
    {
        m_y = m_columnTop;
        placeBand(m_bands.columnHeader, m_columnLefts[std::size_t(m_column)], m_columnW);
        // Groups that go on print their headers again.
        for (std::size_t g = 0; g < m_activeHeaders.size(); ++g) {
            if (!m_activeHeaders[g] ||
                !boolOf(*m_bands.groups[g].group, "ReprintOnSubsequentPage", true))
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
            const bool bottom = boolOf(*m_bands.columnFooter, "AlignToBottom", false);
            const int y = bottom ? m_limit : std::max(m_y, m_maxColumnBottom);
            const int columnsUsed = m_leftToRight ? m_columns : m_column + 1;
            for (int c = 0; c < columnsUsed; ++c) {
                Block b = m_lay.layoutBand(*m_bands.columnFooter, m_columnW);
                placeAt(std::move(b), m_columnLefts[std::size_t(c)], y);
            }
        }
        const Object *footer = m_bands.footer;
        if (prints(footer) && !(last && !boolOf(*footer, "PrintOnLastPage", true)) &&
            !(m_pageIndex == 1 && !boolOf(*footer, "PrintOnFirstPage", true))) {
            Block b = m_lay.layoutBand(*footer, m_printableW);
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
        m_emit(std::move(m_page));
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

    void placeFlow(Block &&block, bool columnBand)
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
                placeAt(std::move(block), x, m_y);
                m_y += h;
                if (!columnBand || m_columns == 1)
                    m_maxColumnBottom = std::max(m_maxColumnBottom, m_y);
                return;
            }
            if (hasContent()) {
                advance(columnBand);
                continue;
            }
            if (avail <= 0) {
                // Headers fill the page: print the band over the footer
                // rather than never.
                const int h = block.height;
                placeAt(std::move(block), x, m_y);
                m_y += h;
                return;
            }
            // Taller than an empty page: cut it, at a band of a sub-report
            // when one ends in reach.
            int cut = avail;
            for (auto it = block.breaks.rbegin(); it != block.breaks.rend(); ++it) {
                if (*it > 0 && *it <= avail) {
                    cut = *it;
                    break;
                }
            }
            Block rest = splitBlock(block, cut);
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
        placeAt(std::move(block), m_columnLefts[std::size_t(m_acrossColumn)], m_rowTop);
        m_y = m_rowTop + m_rowHeight;
        m_acrossColumn = (m_acrossColumn + 1) % m_columns;
    }

    BandLayouter &m_lay;
    ReportBands m_bands;
    std::function<void(Page &&)> m_emit;
    int m_maxPages;

    int m_paperW = 0, m_paperH = 0, m_marginL = 0, m_marginT = 0, m_marginB = 0;
    int m_printableW = 0, m_columns = 1, m_columnW = 0, m_reserved = 0, m_printCount = 0;
    std::vector<int> m_columnLefts;
    bool m_leftToRight = false;

    bool m_open = false;
    Page m_page;
    int m_pageIndex = 0, m_pageNo = 0, m_pageSet = 0;
    bool m_resetPending = false, m_breakPending = false;
    int m_y = 0, m_limit = 0, m_contentTop = 0, m_columnTop = 0, m_maxColumnBottom = 0;
    int m_column = 0, m_acrossColumn = 0, m_rowTop = 0, m_rowHeight = 0, m_detailsOnPage = 0;
    std::vector<std::optional<Block>> m_activeHeaders;
};

bool showsPageCount(const report::ReportLayout &layout)
{
    bool found = false;
    layout.root().forEach([&](const Object &o) {
        if (o.className == "TppSystemVariable") {
            const QByteArray type = identOf(o, "VarType");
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

// One run of the layout; pages go to `output`.
GenerateResult run(const ReportSource &stored, const QDateTime &when, int maxPages,
                   const std::function<void(Page &&)> &output)
{
    GenerateResult result;
    result.notices = layoutNotices(stored.layout());
    // Code changes properties as it runs: on a copy of the stored layout,
    // made afresh for every run.
    std::optional<ReportSource> working;
    if (ScriptRuntime::hasPrograms(stored.layout()))
        working.emplace(stored.withLayout(stored.layout().clone()));
    const ReportSource &source = working ? *working : stored;
    const report::ReportLayout &layout = source.layout();
    result.title = report::Value(layout.root().value("PrinterSetup.DocumentName")).toString();
    BandLayouter lay(source, when);
    std::unique_ptr<ScriptRuntime> scripts;
    if (working) {
        scripts = std::make_unique<ScriptRuntime>(const_cast<report::ReportLayout &>(layout),
                                                  source, lay);
        lay.scripts = scripts.get();
    }
    int depth = 0;
    lay.layoutChildReport = [&](const Object &child, int width) -> Block {
        if (depth >= kMaxSubReportDepth)
            return {};
        ++depth;
        const datasets::DataSet *data = source.dataFor(child);
        const int saved = lay.row(data);
        StackOutput stack;
        runBody(lay, child, width, width, stack);
        lay.setRow(data, saved);
        --depth;
        return std::move(stack.stack);
    };
    Composer composer(lay, layout, output, maxPages);
    try {
        runBody(lay, layout.root(), composer.fullWidth(), composer.columnWidth(), composer);
        composer.finish();
    } catch (const PageLimitReached &) {
        result.notices << QStringLiteral("A geração parou em %1 páginas; o restante do relatório "
                                         "não foi gerado.")
                              .arg(maxPages);
    }
    result.pageCount = composer.pageCount();
    if (scripts)
        result.notices << scripts->notices();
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
    const GenerateResult result = run(source, when, options.maxPages,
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
            const QByteArray type = identOf(o, "BarCodeType", "bcCode39");
            if (barcodeBars(type, QStringLiteral("0123456789"), 254, 2.5).empty()) {
                const QString name =
                    QString::fromLatin1(type.startsWith("bc") ? type.mid(2) : type);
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
            listed << QStringLiteral("e mais %1").arg(methods.size() - kListed);
        notices << QStringLiteral("Eventos ligados a métodos do programa de origem do layout não "
                                  "são executados: %1.")
                       .arg(listed.join(QStringLiteral(", ")));
    }
    if (variables)
        notices << QStringLiteral("As variáveis sem código que as calcule aparecem vazias.");
    if (!unknown.isEmpty())
        notices << QStringLiteral("Componentes que a visualização não desenha: %1.")
                       .arg(unknown.join(QStringLiteral(", ")));
    if (!barcodes.isEmpty())
        notices << QStringLiteral("Códigos de barras %1 aparecem só como texto.")
                       .arg(barcodes.join(QStringLiteral(", ")));
    return notices;
}

} // namespace engine
