#pragma once

#include "report/ReportModel.h"

#include <QString>

#include <vector>

namespace designer {

// One band on the design page: its area, then its labelled divider below it.
struct BandSlot
{
    report::Band band;
    double top = 0;    // logical pixels from the top of the page
    double height = 0; // the band's height in logical pixels
    double dividerTop() const { return top + height; }
    double bottom() const;
};

// Where the bands of a layout sit on the design page: stacked in print order,
// each followed by its divider. Recomputed whenever a band height changes.
class PageGeometry
{
public:
    static constexpr double kDividerHeight = 18.0;

    void update(const report::ReportLayout &layout) { update(layout.root()); }
    // The bands of `report`: the main report or a sub-report's child report.
    void update(const report::Object &report);

    double width() const { return m_width; } // the printable width
    double height() const;
    const std::vector<BandSlot> &bandSlots() const { return m_slots; }
    const BandSlot *slotOf(const report::Object *band) const;
    // The band whose area or divider holds `y`; null above or below all bands.
    const BandSlot *slotAt(double y) const;

private:
    double m_width = 0;
    std::vector<BandSlot> m_slots;
};

inline double BandSlot::bottom() const
{
    return top + height + PageGeometry::kDividerHeight;
}

// The band's label on its divider, translated ("Detail", "Group header: FIELD").
QString bandCaption(const report::ConstBand &band);

} // namespace designer
