#include "engine/ReportEngine.h"

#include "engine/BandLayout.h"
#include "engine/FontSubstitution.h"
#include "engine/LayoutNotices.h"
#include "engine/PageComposer.h"
#include "engine/RecordCursor.h"
#include "engine/ReportBody.h"
#include "engine/ScriptRuntime.h"
#include "engine/SubReports.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using report::Object;

namespace engine {

namespace {

constexpr int kMaxSubReportDepth = 8;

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

// One run of the layout: the parts of a generation wired together, the
// pages going to `output`. It is the SubReports the layouter and the
// composer ask for sub-reports' content.
class ReportRun final : public SubReports
{
public:
    ReportRun(const ReportSource &stored, const QDateTime &when, int maxPages,
              std::function<void(Page &&)> output)
        : m_working(workingCopy(stored)), m_source(m_working ? *m_working : stored),
          m_scripts(m_working ? scriptsFor(*m_working, m_records) : nullptr),
          m_lay(m_source, when, {&m_records, m_scripts.get(), this}),
          m_parts{m_lay, m_records, m_scripts.get()}
    {
        m_pages.output = std::move(output);
        m_pages.maxPages = maxPages;
        m_pages.subReports = this;
    }

    // Lays the report out; `result` already holds the layout's notices.
    void generate(GenerateResult &result)
    {
        const report::ReportLayout &layout = m_source.layout();
        result.title = reportTitle(layout);
        if (result.title.isEmpty())
            result.title = report::ConstPageSetup(&layout.root()).documentName();
        m_pages.outline.configure(layout.root(), result.title);
        PageComposer composer(m_parts, layout.root(), layout.root(), m_pages);
        m_bodyHeight = composer.bodyHeight();
        try {
            runBody(m_parts, layout.root(), composer.fullWidth(), composer.columnWidth(), composer);
            composer.finish();
        } catch (const PageLimitReached &) {
            result.notices
                << QCoreApplication::translate(
                       "engine",
                       "Generation stopped at %1 pages; the rest of the report was not generated.")
                       .arg(m_pages.maxPages);
        }
        result.notices << m_lay.notices();
        result.pageCount = m_pages.pageIndex;
        result.outline = m_pages.outline.take();
        if (m_scripts)
            result.notices << m_scripts->notices();
    }

    // A section prints later on pages of its own (nothing stays in the band);
    // a child or fixed one is stacked.
    Block childReport(const Object &child, int width) override
    {
        if (m_depth >= kMaxSubReportDepth)
            return {};
        const Object *sub = child.parent();
        if (sub && report::ConstElement(sub).printBehavior() == "pbSection") {
            m_pages.sections.push_back(sub);
            return {};
        }
        ++m_depth;
        Block block = stackChildReport(m_parts, child, width, m_bodyHeight);
        --m_depth;
        return block;
    }

    void printSection(const Object &child, const Object &setupHolder) override
    {
        const datasets::DataSet *data = m_source.dataFor(child);
        const int saved = m_records.row(data);
        PageComposer section(m_parts, child, setupHolder, m_pages);
        runBody(m_parts, child, section.fullWidth(), section.columnWidth(), section);
        section.finish();
        m_records.setRow(data, saved);
    }

private:
    // Code changes properties as it runs: on a copy of the stored layout,
    // made afresh for every run.
    static std::optional<ReportSource> workingCopy(const ReportSource &stored)
    {
        if (!ScriptRuntime::hasPrograms(stored.layout()))
            return std::nullopt;
        return stored.withLayout(stored.layout().clone());
    }
    static std::unique_ptr<ScriptRuntime> scriptsFor(ReportSource &working,
                                                     const RecordCursor &records)
    {
        return std::make_unique<ScriptRuntime>(
            const_cast<report::ReportLayout &>(working.layout()), working, records);
    }

    std::optional<ReportSource> m_working;
    const ReportSource &m_source;
    RecordCursor m_records;
    std::unique_ptr<ScriptRuntime> m_scripts;
    BandLayouter m_lay;
    RunParts m_parts;
    PageRun m_pages;
    int m_bodyHeight = 0;
    int m_depth = 0; // sub-reports stacked inside each other
};

// One run of the layout; pages go to `output`.
GenerateResult run(const ReportSource &stored, const QDateTime &when, int maxPages,
                   const std::function<void(Page &&)> &output)
{
    GenerateResult result;
    FontUseRecorder fonts;
    result.notices = layoutNotices(stored.layout());
    ReportRun(stored, when, maxPages, output).generate(result);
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

} // namespace engine
