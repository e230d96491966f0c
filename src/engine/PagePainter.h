#pragma once

#include "engine/PageModel.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QStaticText>

#include <vector>

class QPainter;

namespace engine {

// Draws page items with `painter`: thousandths of a millimetre are
// multiplied by `scale` (pixels per thousandth of a millimetre) and moved by
// `origin` (pixels). Text keeps the lines and widths of the layout at every
// scale; straight lines and borders are snapped to whole device pixels so
// that they look the same wherever the page is shown.
//
// With a `cache` the text is shaped once and kept for the next calls with the
// same items, scale, origin and device resolution (the designer repaints the
// same components often). Leaves the painter's pen, brush and font changed.
class TextCache;
void paintItems(QPainter &painter, const std::vector<PageItem> &items, double scale,
                QPointF origin = {}, TextCache *cache = nullptr);

class TextCache
{
public:
    void clear() { m_entries.clear(); }

private:
    friend void paintItems(QPainter &, const std::vector<PageItem> &, double, QPointF, TextCache *);
    struct Line
    {
        QPointF topLeft;
        QStaticText text;
        QFont font;
    };
    struct Entry
    {
        std::vector<Line> lines;
        QRectF clip; // where the lines are cut, when the item clips
    };
    double m_scale = 0;
    QPointF m_origin;
    int m_dpi = 0;
    std::vector<Entry> m_entries; // by item index; empty: not prepared
};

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
