#pragma once

#include "PageModel.h"

#include <QColor>
#include <QPointF>

#include <vector>

class QPainter;

namespace engine {

// Draws a page's items with `painter`: thousandths of a millimetre are
// multiplied by `scale` (device pixels per thousandth of a millimetre) and
// moved by `origin` (device pixels). The paper itself is not painted.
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
