/*
 * Prints a generated document to a QPrinter, picking pages from the printer's range setting and
 * giving each sheet the size and orientation of its own page, with zero margins in full-page mode.
 */
#include "preview/PrintDocument.h"

#include "engine/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace preview {

namespace {

QPageLayout layoutOf(const engine::Page &page)
{
    const bool landscape = page.width > page.height;
    // Page sizes divided by 1000 are taken as millimetres and passed short side first with the
    // orientation flag; e.g. 297000×210000 becomes 210×297 mm, Landscape.
    const QSizeF size = landscape ? QSizeF(page.height / 1000.0, page.width / 1000.0)
                                  : QSizeF(page.width / 1000.0, page.height / 1000.0);
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool printDocument(const engine::Document &doc, QPrinter &printer, int currentPage)
{
    if (doc.pages.empty())
        return false;
    int first = 0;
    int last = int(doc.pages.size()) - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // A fromPage of 0 means no range was entered, so every page prints; a toPage of 0 runs to
        // the end, e.g. 3–0 on five pages prints indices 2–4.
        if (printer.fromPage() > 0) {
            first = std::clamp(printer.fromPage() - 1, 0, last);
            last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
        }
        break;
    case QPrinter::CurrentPage:
        first = last = std::clamp(currentPage, 0, last);
        break;
    default:
        break;
    }
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    printer.setPageLayout(layoutOf(doc.pages[std::size_t(first)]));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = first; i <= last; ++i) {
        const engine::Page &page = doc.pages[std::size_t(i)];
        // The next page's layout must be set before newPage() so that sheet takes it.
        if (i > first) {
            printer.setPageLayout(layoutOf(page));
            printer.newPage();
        }
        engine::paintPage(painter, page, engine::scaleForDpi(printer.resolution()));
    }
    return painter.end();
}

} // namespace preview
