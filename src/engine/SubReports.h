#pragma once

// Inside the engine: sub-reports as the band layouter and the page composer
// meet them. The run implements SubReports: it runs a child report's body
// (ReportBody.h), stacked for a band or on pages of its own for a section;
// the layouter and the composer only ask.

#include "engine/BandLayout.h"

namespace engine {

struct RunParts;

class SubReports
{
public:
    virtual ~SubReports() = default;
    // The content of a child report for the band being laid out, `width`
    // wide. A section sub-report gives nothing here: it is noted for the
    // composer, which prints it after the band.
    virtual Block childReport(const report::Object &childReport, int width) = 0;
    // Prints a section's child report on pages of its own; `setupHolder`
    // holds the PrinterSetup it uses.
    virtual void printSection(const report::Object &childReport,
                              const report::Object &setupHolder) = 0;
};

// A child or fixed sub-report's content as its PrintBehavior says: its bands
// one under the other, which a page may cut between two bands except inside
// a band or group kept together; a fixed one cut to its design height.
// `pageHeight` is the height a page gives a body.
Block stackChildReport(const RunParts &parts, const report::Object &childReport, int width,
                       int pageHeight);

} // namespace engine
