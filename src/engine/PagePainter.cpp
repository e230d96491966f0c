/*
 * Draws page display lists on a QPainter, mapping thousandths of a millimetre through scale and
 * origin. paintItems walks the items in order and dispatches on their kind. Lines go through
 * drawSnappedLine, and shapes may get a hatch from paintHatch before their outline. Text is split
 * into lines drawn with a font resized for the device, whose letter spacing is fitted to the width
 * the layout measured. An optional TextCache keeps prepared QStaticText lines per item index and
 * is reset whenever scale, origin, device DPI or item count changes; paintPage wraps paintItems in
 * save/restore and paints highlights over chosen items.
 */
#include "engine/PagePainter.h"

#include "engine/ElementRender.h"
#include "engine/TextMeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// A text format's font prepared for the current device, looked up by TextFormat address within one
// paintItems call.
struct DeviceFont
{
    // The format's font with its point size changed so it has the right pixel height on this
    // device.
    QFont font;
    // Metrics of that font on the painter's device, used for ascent, descent and justified word
    // widths.
    QFontMetricsF metrics;
    const MeasuredFont *layout; // the font the text was laid out with
};

// A straight line whose width covers whole device pixels and whose edges lie
// on pixel boundaries; thinner than a pixel it is drawn one pixel wide.
void drawSnappedLine(QPainter &painter, QPointF a, QPointF b, QPen pen)
{
    const QTransform t = painter.deviceTransform();
    // Adding 1 before qFuzzyCompare keeps its relative comparison from failing near zero, where
    // two coordinates both close to 0 would otherwise never compare equal.
    const bool horizontal = qFuzzyCompare(a.y() + 1, b.y() + 1);
    const bool vertical = qFuzzyCompare(a.x() + 1, b.x() + 1);
    // Rotated or sheared transforms and diagonal lines cannot be aligned to pixel rows, so they
    // are drawn unchanged.
    if (t.m12() != 0 || t.m21() != 0 || (!horizontal && !vertical)) {
        painter.setPen(pen);
        painter.drawLine(a, b);
        return;
    }
    // m is device pixels per logical unit across the line's thickness: the y scale for a
    // horizontal line, the x scale for a vertical one.
    const double m = horizontal ? std::abs(t.m22()) : std::abs(t.m11());
    if (m <= 0) {
        painter.setPen(pen);
        painter.drawLine(a, b);
        return;
    }
    // Example: a 0.3-unit pen at m = 5 covers 1.5 pixels and rounds to 2, so the pen becomes 0.4
    // units; a hairline (width 0) gets 1 pixel.
    const double pixels = std::max(1.0, std::round(pen.widthF() * m));
    pen.setWidthF(pixels / m);
    painter.setPen(pen);
    // snap maps the line's centre to device space, rounds its upper edge (the lower one when the
    // axis is flipped) to a whole pixel and maps the centre back. Example: a centre at device 10.3
    // with 2 pixels gives edge round(9.3) = 9 and centre 10, so the line covers 9 to 11.
    auto snap = [&](double logical, double scale, double offset) {
        const double device = logical * scale + offset;
        const double edge = std::round(device - pixels / 2 * (scale < 0 ? -1 : 1));
        return (edge + pixels / 2 * (scale < 0 ? -1 : 1) - offset) / scale;
    };
    if (horizontal) {
        const double y = snap(a.y(), t.m22(), t.dy());
        painter.drawLine(QPointF(a.x(), y), QPointF(b.x(), y));
    } else {
        const double x = snap(a.x(), t.m11(), t.dx());
        painter.drawLine(QPointF(x, a.y()), QPointF(x, b.y()));
    }
}

// The layout's fonts, to give each line the width it was laid out with.
const MeasuredFont &layoutFont(const QFont &font)
{
    // A function-level static, so the cache outlives each call and each page.
    static FontCache fonts;
    report::Font f;
    f.name = font.family();
    // The layout measures whole point sizes, so a fractional size such as 10.4 is looked up as 10.
    f.size = qRound(font.pointSizeF());
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    return fonts.get(f);
}

// `font` with its letters moved apart (or together) so that `text` is
// `width` wide: the device's hinted advances differ from the layout's.
QFont fitted(const QFont &font, const QFontMetricsF &metrics, const QString &text, double width)
{
    const double difference = width - metrics.horizontalAdvance(text);
    // Differences under a quarter of a device unit keep the font as it is, so rounding noise does
    // not change the spacing.
    if (std::abs(difference) < 0.25)
        return font;
    // The difference is spread evenly over every character: 3 units short over 12 characters adds
    // 0.25 to each advance. Empty lines never reach here, so the divisor is never zero.
    const double spacing = difference / double(text.size());
    QFont f = font;
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// Hatch lines repeat every 8 pixels of a 96-dpi screen, on paper as on screen,
// one pixel wide.
constexpr double kHatchPeriod = 25400.0 / 96.0 * 8;

// Lines of a hatch pattern across `shape` (device coordinates), cut to it.
void paintHatch(QPainter &painter, const QPainterPath &shape, Qt::BrushStyle style, QColor color,
                double scale)
{
    // The period in device units; the pen is an eighth of it, one 96-dpi pixel.
    const double period = kHatchPeriod * scale;
    const QRectF r = shape.boundingRect();
    // A non-positive scale or an empty shape draws nothing.
    if (period <= 0 || r.isEmpty())
        return;
    // save/restore keeps the clip and hatch pen from reaching the next item.
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(QPen(color, period / 8, Qt::SolidLine, Qt::FlatCap));
    const bool horizontal = style == Qt::HorPattern || style == Qt::CrossPattern;
    const bool vertical = style == Qt::VerPattern || style == Qt::CrossPattern;
    const bool down = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern;
    const bool up = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern;
    // Lines fixed to the page (multiples of the period from its origin), so
    // that neighbouring shapes join up.
    auto from = [&](double v) { return std::floor(v / period) * period; };
    if (horizontal) {
        for (double y = from(r.top()); y <= r.bottom(); y += period)
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    if (vertical) {
        for (double x = from(r.left()); x <= r.right(); x += period)
            painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    if (down) { // x - y constant
        // c runs over x - y between its extremes on the box (left - bottom to right - top). Each
        // line goes from the top edge to the bottom edge and the clip trims it to the shape.
        for (double c = from(r.left() - r.bottom()); c <= r.right() - r.top(); c += period)
            painter.drawLine(QPointF(c + r.top(), r.top()), QPointF(c + r.bottom(), r.bottom()));
    }
    if (up) { // x + y constant
        // The same for x + y, from left + top to right + bottom; x at an edge is c minus that
        // edge's y.
        for (double c = from(r.left() + r.top()); c <= r.right() + r.bottom(); c += period)
            painter.drawLine(QPointF(c - r.top(), r.top()), QPointF(c - r.bottom(), r.bottom()));
    }
    painter.restore();
}

} // namespace

void paintItems(QPainter &painter, const std::vector<PageItem> &items, double scale, QPointF origin,
                TextCache *cache)
{
    if (items.empty())
        return;
    // The caller's two render hints are kept here and put back at the end.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const int dpiY = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Only these four values are compared; item contents are not, so the cache relies on clear()
    // when they change at the same count.
    if (cache && (cache->m_scale != scale || cache->m_origin != origin || cache->m_dpi != dpiY ||
                  cache->m_entries.size() != items.size())) {
        cache->m_entries.assign(items.size(), {});
        cache->m_scale = scale;
        cache->m_origin = origin;
        cache->m_dpi = dpiY;
    }
    // Example: left 10000 at scale 0.01 with origin x 5 gives x 105.
    auto map = [&](const report::MmRect &r) {
        return QRectF(origin.x() + r.left * scale, origin.y() + r.top * scale, r.width * scale,
                      r.height * scale);
    };
    // Keyed by TextFormat address, so items sharing one format share one font and metrics, for
    // this call only.
    std::unordered_map<const TextFormat *, DeviceFont> fonts;
    auto deviceFont = [&](const TextFormat &f) -> const DeviceFont & {
        auto it = fonts.find(&f);
        if (it != fonts.end())
            return it->second;
        QFont font = f.font;
        // The size in pixels, expressed in points of this device.
        const double pixels = f.font.pointSizeF() * kUmPerPoint * scale;
        // Dividing the pixel height by dpi/72 gives the point size that produces those pixels on
        // this device; the 0.1 floor keeps the size positive.
        font.setPointSizeF(std::max(0.1, pixels * 72.0 / dpiY));
        return fonts
            .emplace(&f,
                     DeviceFont{font, QFontMetricsF(font, painter.device()), &layoutFont(f.font)})
            .first->second;
    };
    auto pen = [&](const PageItem &item) {
        if (!item.hasPen || item.penStyle == Qt::NoPen)
            return QPen(Qt::NoPen);
        // Pen width in device units; flat caps keep line ends at the given endpoints instead of
        // extending past them.
        return QPen(QColor::fromRgba(item.penColor), item.penWidth * scale, item.penStyle,
                    Qt::FlatCap, Qt::MiterJoin);
    };
    // The lines of a text item: where they start (top left) and their font.
    struct Line
    {
        QPointF at;
        QString text;
        QFont font;
    };
    std::vector<Line> lines;
    auto layOut = [&](const PageItem &item, const QRectF &r, const DeviceFont &df) {
        lines.clear();
        const TextFormat &f = *item.format;
        // lineCount counts separators plus one: "a\nb\n" gives 3, and the last empty line still
        // takes its height.
        const qsizetype lineCount = item.text.count(u'\n') + 1;
        const double lh = f.lineHeight * scale;
        double top = r.top();
        // Text taller than its box gets a negative offset for Center and Bottom, so it starts
        // above the box.
        if (f.vAlign == report::VAlign::Center)
            top += (r.height() - lh * lineCount) / 2;
        else if (f.vAlign == report::VAlign::Bottom)
            top += r.height() - lh * lineCount;
        auto line = [&](const QString &text, double y, int laidOutWidth) {
            if (text.isEmpty())
                return;
            // Only justified lines ending in a space are spread; a paragraph's last line has none
            // and falls through to left placement.
            if (f.hAlign == report::HAlign::Justify && text.endsWith(u' ')) {
                // A line broken at a space: its words spread to both edges.
                const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
                if (words.size() > 1) {
                    std::vector<double> widths;
                    double total = 0;
                    for (const QString &word : words)
                        total += widths.emplace_back(df.metrics.horizontalAdvance(word));
                    // Example: a box 100 wide with three words totalling 70 leaves two gaps of 15.
                    // Justified words keep their device widths and are not fitted.
                    const double gap = (r.width() - total) / double(words.size() - 1);
                    double x = r.left();
                    for (qsizetype i = 0; i < words.size(); ++i) {
                        lines.push_back({QPointF(x, y), words[i], df.font});
                        x += widths[std::size_t(i)] + gap;
                    }
                    return;
                }
            }
            // The width of the layout, at every scale.
            const double w = (laidOutWidth >= 0 ? laidOutWidth : df.layout->width(text)) * scale;
            double x = r.left();
            if (f.hAlign == report::HAlign::Right)
                x = r.right() - w;
            else if (f.hAlign == report::HAlign::Center)
                x = r.left() + (r.width() - w) / 2;
            // fitted changes letter spacing so the device-drawn line spans exactly w.
            lines.push_back({QPointF(x, y), text, fitted(df.font, df.metrics, text, w)});
        };
        if (lineCount == 1) {
            line(item.text, top, item.textWidth);
        } else {
            const QStringList parts = item.text.split(u'\n');
            for (qsizetype i = 0; i < parts.size(); ++i)
                line(parts[i], top + i * lh, -1);
        }
    };

    // Where a text item is cut: at its box, but never through the descent of
    // a line whose baseline lies in the box (underscores and descenders sit
    // there, and rounding at low resolutions moves them by a pixel). Lines
    // below the box stay cut at it.
    auto textClip = [&](const QRectF &r, const DeviceFont &df) {
        // One device pixel in logical units vertically; the 1e-9 floor avoids division by zero for
        // a degenerate transform.
        const double pixel = 1.0 / std::max(1e-9, std::abs(painter.deviceTransform().m22()));
        double bottom = r.bottom();
        for (const Line &line : lines) {
            const double baseline = line.at.y() + df.metrics.ascent();
            // Lines whose baseline is more than a pixel below the box do not extend the clip.
            if (baseline > r.bottom() + pixel)
                continue;
            const double below =
                std::max(df.metrics.descent(), df.metrics.underlinePos() + df.metrics.lineWidth());
            bottom = std::max(bottom, baseline + below + pixel);
        }
        // The clip only grows downwards; top, left and width stay the box's.
        return QRectF(r.left(), r.top(), r.width(), bottom - r.top());
    };

    for (std::size_t index = 0; index < items.size(); ++index) {
        const PageItem &item = items[index];
        const QRectF r = map(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Line:
            if (item.hasPen && item.penStyle != Qt::NoPen)
                drawSnappedLine(painter, r.topLeft(), r.bottomRight(), pen(item));
            break;
        case PageItem::Kind::Rectangle:
        case PageItem::Kind::RoundRect:
        case PageItem::Kind::Ellipse: {
            // Solid and NoBrush fills go through the brush; any other style is drawn by
            // paintHatch, whose lines are spaced by the page-based period.
            const bool hatched =
                item.hasFill && item.fillStyle != Qt::SolidPattern && item.fillStyle != Qt::NoBrush;
            if (hatched) {
                QPainterPath shape;
                if (item.kind == PageItem::Kind::Rectangle)
                    shape.addRect(r);
                else if (item.kind == PageItem::Kind::RoundRect)
                    shape.addRoundedRect(r, item.cornerRadius * scale, item.cornerRadius * scale);
                else
                    shape.addEllipse(r);
                paintHatch(painter, shape, item.fillStyle, QColor::fromRgba(item.fillColor), scale);
                // A hatched shape without a pen is done; with a pen it goes on to draw the outline
                // with an empty brush.
                if (!item.hasPen)
                    break;
            }
            painter.setPen(pen(item));
            painter.setBrush(item.hasFill && !hatched ? QBrush(QColor::fromRgba(item.fillColor))
                                                      : QBrush(Qt::NoBrush));
            if (item.kind == PageItem::Kind::Rectangle) {
                if (!item.hasPen) {
                    // Fills only: no antialiased seam between neighbours.
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    painter.fillRect(r, QColor::fromRgba(item.fillColor));
                    painter.setRenderHint(QPainter::Antialiasing, true);
                } else {
                    painter.drawRect(r);
                }
            } else if (item.kind == PageItem::Kind::RoundRect) {
                painter.drawRoundedRect(r, item.cornerRadius * scale, item.cornerRadius * scale);
            } else {
                painter.drawEllipse(r);
            }
            break;
        }
        case PageItem::Kind::Image:
            if (item.image)
                painter.drawImage(r, *item.image);
            break;
        case PageItem::Kind::Text: {
            // Rich text paints itself and bypasses both the cache and the format.
            if (item.rich) {
                item.rich->paint(painter, r, scale, item.clip);
                break;
            }
            if (!item.format || item.text.isEmpty())
                break;
            painter.setPen(QColor::fromRgba(item.format->color));
            if (cache) {
                // Entries are by item index; an empty line list means not prepared, so an item
                // whose lines are all empty is laid out again on each call.
                TextCache::Entry &entry = cache->m_entries[index];
                if (entry.lines.empty()) {
                    const DeviceFont &df = deviceFont(*item.format);
                    layOut(item, r, df);
                    entry.clip = textClip(r, df);
                    for (Line &line : lines) {
                        QStaticText st(line.text);
                        st.setTextFormat(Qt::PlainText);
                        // Prepared with the current transform and the fitted font, so later calls
                        // reuse the shaping.
                        st.prepare(painter.transform(), line.font);
                        // drawStaticText takes the top-left point, unlike drawText below, which
                        // needs the baseline.
                        entry.lines.push_back({line.at, std::move(st), std::move(line.font)});
                    }
                }
                if (item.clip) {
                    painter.save();
                    painter.setClipRect(entry.clip, Qt::IntersectClip);
                }
                for (const TextCache::Line &line : entry.lines) {
                    painter.setFont(line.font);
                    painter.drawStaticText(line.topLeft, line.text);
                }
            } else {
                const DeviceFont &df = deviceFont(*item.format);
                layOut(item, r, df);
                if (item.clip) {
                    painter.save();
                    painter.setClipRect(textClip(r, df), Qt::IntersectClip);
                }
                for (const Line &line : lines) {
                    painter.setFont(line.font);
                    // drawText places text on its baseline, so the ascent is added to the line's
                    // top.
                    painter.drawText(QPointF(line.at.x(), line.at.y() + df.metrics.ascent()),
                                     line.text);
                }
            }
            // Pairs with the save done in either branch when the item clips.
            if (item.clip)
                painter.restore();
            break;
        }
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void paintPage(QPainter &painter, const Page &page, double scale, QPointF origin,
               const std::vector<int> &highlighted, QColor highlight)
{
    // save/restore keeps the pen, brush and font changes made by paintItems from reaching the
    // caller; no cache is used here.
    painter.save();
    paintItems(painter, page.items, scale, origin);
    painter.setPen(Qt::NoPen);
    for (int index : highlighted) {
        // Indexes outside the page's items are skipped.
        if (index < 0 || std::size_t(index) >= page.items.size())
            continue;
        const report::MmRect &r = page.items[std::size_t(index)].rect;
        // Highlights are drawn after every item so they lie on top, mapped as paintItems maps
        // rectangles.
        painter.fillRect(QRectF(origin.x() + r.left * scale, origin.y() + r.top * scale,
                                r.width * scale, r.height * scale),
                         highlight);
    }
    painter.restore();
}

} // namespace engine
