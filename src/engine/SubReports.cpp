#include "engine/SubReports.h"

#include "engine/RecordCursor.h"
#include "engine/ReportBody.h"

#include <algorithm>
#include <utility>

using report::Object;

namespace engine {

namespace {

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

} // namespace

// Kept together (itself or a region around it), the content is not cut
// between its bands.
Block stackChildReport(const RunParts &parts, const Object &child, int width, int pageHeight)
{
    const Object *sub = child.parent();
    const QByteArray behavior = sub ? report::ConstElement(sub).printBehavior() : "pbChild";
    const datasets::DataSet *data = parts.lay.source().dataFor(child);
    const int saved = parts.records.row(data);
    StackOutput stack(pageHeight);
    runBody(parts, child, width, width, stack);
    parts.records.setRow(data, saved);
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

} // namespace engine
