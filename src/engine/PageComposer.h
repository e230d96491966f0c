#pragma once

// Inside the engine: the page composer lays the bands of a report body out
// on pages, in the order the body hands them over. It owns the page-breaking
// rules: bands that do not fit go to the next column or page, or are cut at
// a sub-report's band; page and column headers and footers; groups that
// start on a new page or are kept together; details across columns; page
// numbers and page sets; section sub-reports on pages of their own.
//
//   PageRun run;  run.output = ...;
//   PageComposer composer(parts, report, report, run);
//   runBody(parts, report, composer.fullWidth(), composer.columnWidth(), composer);
//   composer.finish();
//
// It calls down only: the band layouter for the bands of the page frame, the
// template's code for the page events, and the run (through SubReports) for
// the sections it prints.

#include "engine/Outline.h"
#include "engine/ReportBody.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class SubReports;

// What the report and its section sub-reports share while pages are laid
// out: the output, the page counters and the outline.
struct PageRun
{
    std::function<void(Page &&)> output;
    int maxPages = 100000;
    int pageIndex = 0; // pages opened so far
    int pageNo = 0;
    int pageSet = 0;
    bool resetPending = false;
    OutlineBuilder outline;
    // Section sub-reports met while a band was laid out; they print after it.
    std::vector<const report::Object *> sections;
    SubReports *subReports = nullptr;
};

// Thrown when a page past PageRun::maxPages would open.
struct PageLimitReached
{
};

class PageComposer : public BodyOutput
{
public:
    // `setupHolder` holds the PrinterSetup (the report itself, or the main
    // report for a section that uses its parent's).
    PageComposer(const RunParts &parts, const report::Object &report,
                 const report::Object &setupHolder, PageRun &run);

    // The widths the body lays its bands out at, and the height of a page
    // between its margins.
    int fullWidth() const { return m_printableW; }
    int columnWidth() const { return m_columnW; }
    int bodyHeight() const { return m_paperH - m_marginT - m_marginB; }

    void put(Block &&block, Role role, int group, const report::Object &band) override;
    void groupStarts(int g, const report::Object &group, const QString &value) override;
    void groupEnded(int g) override;
    // Closes the last page; a report that put nothing still has its page.
    void finish();

private:
    // A band or group event held back while a group is kept together.
    struct Event
    {
        enum Kind { Put, Start, End } kind = Put;
        Block block;
        Role role = Role::Detail;
        int group = -1;
        const report::Object *band = nullptr;
        const report::Object *groupObject = nullptr;
        QString value;
        std::vector<const report::Object *> sections;
    };

    bool hasContent() const { return m_y > m_contentTop || m_column > 0 || m_acrossColumn > 0; }
    int freshCapacity() const { return m_paperH - m_marginB - m_reserved - m_freshTop; }
    int spaceLeft() const { return m_open ? m_limit - m_y : freshCapacity(); }

    void releaseKept(bool whole);
    void startGroup(int g, const report::Object &group, const QString &value);
    void endGroup(int g);
    void place(Event &&e);
    void printSections(const std::vector<const report::Object *> &subReports);
    void restartNumbering();
    void placeAt(Block &&block, int x, int y);
    Block frameBand(const report::Object &band, int width);
    void placeBand(const report::Object *band, int x, int width);
    bool pageStylePrints() const;
    void openPage();
    void discardPage();
    void startColumn();
    void closePage(bool last);
    void newPage();
    void advance(bool columnBand);
    void landed(int y, int height, bool detail);
    void placeFlow(Block &&block, bool columnBand, bool splittable, bool detail = false);
    void placeAcross(Block &&block);

    RunParts m_parts;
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

} // namespace engine
