#pragma once

#include "PageModel.h"

#include <QColor>
#include <QPointF>

#include <vector>

class QPainter;

namespace engine {

// Draws page items with `painter`: thousandths of a millimetre are
// multiplied by `scale` (pixels per thousandth of a millimetre) and moved by
// `origin` (pixels). Text keeps the lines and widths of the layout at every
// scale; straight lines and borders are snapped to whole device pixels so
// that they look the same wherever the page is shown.
void paintItems(QPainter &painter, const std::vector<PageItem> &items, double scale,
                QPointF origin = {});

// Draws a page's items (see paintItems). The paper itself is not painted.
// `highlighted` items (indexes into page.items) get a marker over them.
void paintPage(QPainter &painter, const Page &page, double scale, QPointF origin = {},
               const std::vector<int> &highlighted = {},
               QColor highlight = QColor(255, 200, 0, 110));

// Device pixels per thousandth of a millimetre for a device's resolution.
inline double scaleForDpi(double dpi)
{
    return dpi / 25400.0;
}

} // namespace engine
