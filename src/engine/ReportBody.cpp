/*
 * Gathers a report's bands by kind, decides which bands must stay on one page, and runs a report
 * body over the records of its pipeline. runBody moves the RecordCursor one record at a time and
 * works out each group's break value from that record. When a value changes, it closes that group
 * and every group inside it, innermost first, then reopens them. Each band is laid out by the
 * BandLayouter and handed to the BodyOutput with its role and group index. When a ScriptRuntime is
 * present, report, group and record events fire around these steps.
 */
#include "engine/ReportBody.h"

#include "engine/RecordCursor.h"
#include "engine/ScriptRuntime.h"

#include <utility>

using report::Object;

namespace engine {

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
    // Groups are pushed in the order groupsOf yields them, and runBody treats index 0 as the
    // outermost.
    for (const report::Group &g : report::ReportLayout::groupsOf(report))
        b.groups.push_back({g.object(), g.header().object(), g.footer().object()});
    return b;
}

bool keepsTogether(const Object &o)
{
    return boolOf(o, "KeepTogether", false);
}

namespace {

// A band that is kept on one page: KeepTogether on the band or on a region
// in it.
bool keptWhole(const Object &band)
{
    if (keepsTogether(band))
        return true;
    bool kept = false;
    // The callback returns false after a kept region is found or at a child report, which ends the
    // search there.
    band.forEach([&](const Object &o) {
        if (report::isRegion(o) && keepsTogether(o))
            kept = true;
        // Sub-reports decide for their own content.
        return !kept && !report::isChildReport(o);
    });
    return kept;
}

} // namespace

bool KeptBands::whole(const Object &band)
{
    const auto it = m_known.find(&band);
    if (it != m_known.end())
        return it->second;
    // The result is cached by band address, so each band is searched at most once per KeptBands.
    return m_known[&band] = keptWhole(band);
}

namespace {

// The value a group breaks on, for the current record. `field` caches the
// index of a break field in its pipeline (-2 until looked up).
QString breakValue(const RunParts &parts, const Object &report, const Object &group, int &field)
{
    const report::ConstGroup g(&group);
    const QString name = g.breakName();
    if (g.breaksOnComponent()) {
        const Object *component = report.findByName(name.toUtf8());
        if (!component)
            return {};
        const report::ConstElement e(component);
        return e.isDataAware() ? parts.lay.dataText(e) : e.text();
    }
    // The group's own dataset is preferred, and the report's dataset is used otherwise.
    const datasets::DataSet *data = parts.lay.source().dataFor(group);
    if (!data)
        data = parts.lay.source().dataFor(report);
    if (!data)
        return {};
    // Only -2 triggers a lookup, so a name that fieldIndex does not find is not searched again on
    // later records.
    if (field == -2)
        field = data->fieldIndex(name);
    const int row = parts.records.row(data);
    // A bad field or row gives an empty string, the same as a null value, so the two never count
    // as a break between each other.
    if (field < 0 || row < 0 || row >= data->recordCount())
        return {};
    const QVariant v = data->record(row).at(field);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

void runBody(const RunParts &parts, const Object &report, int fullWidth, int columnWidth,
             BodyOutput &out)
{
    BandLayouter &lay = parts.lay;
    ScriptRuntime *scripts = parts.scripts;
    const ReportBands bands = collectBands(report);
    const datasets::DataSet *data = parts.lay.source().dataFor(report);
    // Without a pipeline the detail prints once.
    const int rows = data ? data->recordCount() : 1;
    const int groupCount = int(bands.groups.size());
    lay.resetTotals(report, nullptr);
    if (scripts)
        scripts->reportStarts(report);
    if (prints(bands.title))
        out.put(lay.layoutBand(*bands.title, fullWidth), Role::Title, -1, *bands.title);

    // Details printed since each group started.
    std::vector<int> details(static_cast<std::size_t>(groupCount), 0);
    auto footer = [&](int g) {
        const Object *band = bands.groups[std::size_t(g)].footer;
        if (scripts)
            scripts->groupEnds(*bands.groups[std::size_t(g)].group);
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
            parts.records.setRow(data, r);
        std::vector<QString> now(static_cast<std::size_t>(groupCount));
        for (int g = 0; g < groupCount; ++g)
            now[std::size_t(g)] = breakValue(parts, report, *bands.groups[std::size_t(g)].group,
                                             breakFields[std::size_t(g)]);
        // On the first record every group starts. With groups A and B, a change from (x,1) to
        // (x,2) gives firstBreak 1, so only B restarts. A change from (x,1) to (y,1) gives
        // firstBreak 0, so B restarts as well even though its value is the same.
        int firstBreak = r == 0 ? 0 : groupCount;
        for (int g = 0; r > 0 && g < groupCount; ++g) {
            if (now[std::size_t(g)] != last[std::size_t(g)]) {
                firstBreak = g;
                break;
            }
        }
        if (r > 0 && firstBreak < groupCount) {
            // Footers are laid out while the cursor is on the closing group's last record. data
            // cannot be null here, because without a pipeline rows is 1 and r never exceeds 0.
            parts.records.setRow(data, r - 1);
            for (int g = groupCount - 1; g >= firstBreak; --g)
                footer(g);
            parts.records.setRow(data, r);
        }
        // Code sees the record before any band of it is laid out (a new
        // page's header too), after the groups that start have reset.
        if (scripts) {
            for (int g = firstBreak; g < groupCount; ++g)
                scripts->groupStarts(*bands.groups[std::size_t(g)].group);
            scripts->traversed(report);
        }
        for (int g = firstBreak; g < groupCount; ++g) {
            const ReportBands::Group &group = bands.groups[std::size_t(g)];
            // Totals are reset before the header is laid out, so the header sees a fresh group.
            lay.resetTotals(report, group.group);
            details[std::size_t(g)] = 0;
            out.groupStarts(g, *group.group, now[std::size_t(g)]);
            if (prints(group.header))
                out.put(lay.layoutBand(*group.header, columnWidth), Role::GroupHeader, g,
                        *group.header);
        }
        last = std::move(now);
        // The record is accumulated after the group headers and before the detail, so headers
        // exclude it and the detail includes it.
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
    // reportEnds fires after the last group footers and before the summary is laid out.
    if (scripts)
        scripts->reportEnds(report);
    if (prints(bands.summary))
        out.put(lay.layoutBand(*bands.summary, fullWidth), Role::Summary, -1, *bands.summary);
}

} // namespace engine
