#pragma once

// Inside the engine: the body of a report or child report run over the
// records of its pipeline: the title, group headers and footers, one detail
// band per record, the summary. Each band is laid out and handed on to a
// BodyOutput (the page composer for a report, a stack for a sub-report);
// the body fires the report, record and group events of the template's code.

#include "engine/BandLayout.h"

#include <unordered_map>
#include <vector>

namespace engine {

class RecordCursor;
class ScriptRuntime;

// The bands of a report or child report.
struct ReportBands
{
    const report::Object *header = nullptr;
    const report::Object *title = nullptr;
    const report::Object *columnHeader = nullptr;
    const report::Object *detail = nullptr;
    const report::Object *columnFooter = nullptr;
    const report::Object *summary = nullptr;
    const report::Object *footer = nullptr;
    const report::Object *pageStyle = nullptr;
    struct Group
    {
        const report::Object *group;
        const report::Object *header;
        const report::Object *footer;
    };
    std::vector<Group> groups; // outer first
};

ReportBands collectBands(const report::Object &report);

// A band that exists and is visible.
bool prints(const report::Object *band);

// KeepTogether on a band, group or region.
bool keepsTogether(const report::Object &o);

// Which bands are kept on one page (KeepTogether on the band or on a region
// in it), looked up once per band.
class KeptBands
{
public:
    bool whole(const report::Object &band);

private:
    std::unordered_map<const report::Object *, bool> m_known;
};

// What a band is in its report's body.
enum class Role { Title, GroupHeader, Detail, GroupFooter, Summary };

// Where the bands of a report body go.
class BodyOutput
{
public:
    virtual ~BodyOutput() = default;
    virtual void put(Block &&block, Role role, int group, const report::Object &band) = 0;
    // `value` is what the group breaks on for its first record.
    virtual void groupStarts(int group, const report::Object &groupObject,
                             const QString &value) = 0;
    virtual void groupEnded(int group) = 0;
};

// The parts of one generation a body runs with.
struct RunParts
{
    BandLayouter &lay;
    RecordCursor &records;
    ScriptRuntime *scripts = nullptr; // when the template has code
};

// Runs the body of `report`: title and summary `fullWidth` wide, the other
// bands `columnWidth` wide.
void runBody(const RunParts &parts, const report::Object &report, int fullWidth, int columnWidth,
             BodyOutput &out);

} // namespace engine
