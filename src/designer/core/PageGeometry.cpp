/*
 * Lays out a report's bands as a vertical stack of slots in logical pixels, each a band area
 * followed by a fixed 18 px divider. It answers which slot holds a given band or a given y
 * position, and bandCaption names each divider. The slots are a cached copy, so update must run
 * again after bands or their heights change.
 */
#include "designer/core/PageGeometry.h"

#include "designer/core/Units.h"

#include <QCoreApplication>

namespace designer {

void PageGeometry::update(const report::Object &report)
{
    const report::ConstPageSetup page(&report);
    int printable = page.printableWidth();
    // A zero or negative printable width falls back to the paper width, and then to a fixed 197300
    // µm.
    if (printable <= 0)
        printable = page.paperWidth() > 0 ? page.paperWidth() : 197300;
    m_width = umToPx(printable);

    m_slots.clear();
    double y = 0;
    std::vector<report::Band> bands = report::ReportLayout::bandsOf(report);
    // The page style prints behind every page; it is edited below the others.
    if (report::Object *style = report::childOf(report, report::BandKind::PageStyle))
        bands.emplace_back(style);
    // Each slot starts at the previous bottom. Bands of 100 px and 50 px span 0 to 118 and 118 to
    // 186, dividers included.
    for (const report::Band &band : bands) {
        BandSlot slot;
        slot.band = band;
        slot.top = y;
        // A negative band height counts as 0.
        slot.height = umToPx(std::max(0, band.height()));
        m_slots.push_back(slot);
        y = slot.bottom();
    }
}

double PageGeometry::height() const
{
    return m_slots.empty() ? 0 : m_slots.back().bottom();
}

const BandSlot *PageGeometry::slotOf(const report::Object *band) const
{
    for (const BandSlot &slot : m_slots) {
        if (slot.band.object() == band)
            return &slot;
    }
    return nullptr;
}

const BandSlot *PageGeometry::slotAt(double y) const
{
    for (const BandSlot &slot : m_slots) {
        // Slots are half-open, so a y on a boundary belongs to the lower slot, and a y on a
        // divider belongs to the band above it.
        if (y >= slot.top && y < slot.bottom())
            return &slot;
    }
    return nullptr;
}

QString bandCaption(const report::ConstBand &band)
{
    switch (band.kind()) {
    case report::BandKind::Header:
        return QCoreApplication::translate("designer::Band", "Header");
    case report::BandKind::Title:
        return QCoreApplication::translate("designer::Band", "Title");
    case report::BandKind::ColumnHeader:
        return QCoreApplication::translate("designer::Band", "Column header");
    case report::BandKind::GroupHeader:
        return QCoreApplication::translate("designer::Band", "Group header: %1")
            .arg(band.group().breakName());
    case report::BandKind::Detail:
        return QCoreApplication::translate("designer::Band", "Detail");
    case report::BandKind::GroupFooter:
        return QCoreApplication::translate("designer::Band", "Group footer: %1")
            .arg(band.group().breakName());
    case report::BandKind::ColumnFooter:
        return QCoreApplication::translate("designer::Band", "Column footer");
    case report::BandKind::Summary:
        return QCoreApplication::translate("designer::Band", "Summary");
    case report::BandKind::Footer:
        return QCoreApplication::translate("designer::Band", "Footer");
    case report::BandKind::PageStyle:
        return QCoreApplication::translate("designer::Band", "Page style");
    case report::BandKind::Unknown:
        break;
    }
    // Unknown band kinds are labelled with their class name.
    return band.object()->classNameString();
}

} // namespace designer
