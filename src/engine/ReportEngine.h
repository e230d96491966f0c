#pragma once

// Page generation: lays a report out band by band over the records of its
// pipeline (title, page header, group headers and footers, one detail band
// per record, summary, page footer; stretching memos and regions, shifting,
// page and column breaks, sub-reports) into pages of positioned primitives.
// Widget-free; needs a QGuiApplication for fonts and images.
//
//   ReportSource source = ReportSource::capture(report);
//   Document doc = generateDocument(source);          // every page kept
//   PdfFileSink pdf(...); generatePages(source, pdf); // pages streamed
//
// The code a template stores runs as the pages are laid out (ScriptRuntime.h);
// its errors, and event properties that name methods of the program that owned
// the template (which cannot run), are listed in the notices, after what the
// static check of the layout finds (LayoutNotices.h).

#include "engine/PageModel.h"
#include "engine/ReportSource.h"

#include <QDateTime>
#include <QStringList>

namespace engine {

struct GenerateOptions
{
    // The print date and time the system variables show; now when invalid.
    QDateTime printDateTime;
    // A layout that never ends (a band taller than any page that keeps
    // coming back) stops here, with a notice.
    int maxPages = 100000;
};

// Receives pages one by one, complete (page numbers and counts filled in).
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page &&page) = 0;
};

struct GenerateResult
{
    int pageCount = 0;
    QString title;
    QStringList notices;
    Outline outline;
};

// Streams the pages to `sink` without keeping them. A layout that shows the
// page count is laid out twice, the first time only to count.
GenerateResult generatePages(const ReportSource &source, PageSink &sink,
                             const GenerateOptions &options = {});

// Generates and keeps every page.
Document generateDocument(const ReportSource &source, const GenerateOptions &options = {});

} // namespace engine
