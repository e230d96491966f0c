#include "PagePainter.h"

#include "ElementRender.h"
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

struct DeviceFont
{
    QFont font;
    QFontMetricsF metrics;
};

// A straight line whose width covers whole device pixels and whose edges lie
// on pixel boundaries; thinner than a pixel it is drawn one pixel wide.
void drawSnappedLine(QPainter &painter, QPointF a, QPointF b, QPen pen)
{
    const QTransform t = painter.deviceTransform();
    const bool horizontal = qFuzzyCompare(a.y() + 1, b.y() + 1);
    const bool vertical = qFuzzyCompare(a.x() + 1, b.x() + 1);
    if (t.m12() != 0 || t.m21() != 0 || (!horizontal && !vertical)) {
        painter.setPen(pen);
        painter.drawLine(a, b);
        return;
    }
    const double m = horizontal ? std::abs(t.m22()) : std::abs(t.m11());
    if (m <= 0) {
        painter.setPen(pen);
        painter.drawLine(a, b);
        return;
    }
    const double pixels = std::max(1.0, std::round(pen.widthF() * m));
    pen.setWidthF(pixels / m);
    painter.setPen(pen);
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

} // namespace

void paintItems(QPainter &painter, const std::vector<PageItem> &items, double scale,
                QPointF origin)
{
    if (items.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double dpiY = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto map = [&](const report::MmRect &r) {
        return QRectF(origin.x() + r.left * scale, origin.y() + r.top * scale, r.width * scale,
                      r.height * scale);
    };
    std::unordered_map<const TextFormat *, DeviceFont> fonts;
    auto deviceFont = [&](const TextFormat &f) -> const DeviceFont & {
        auto it = fonts.find(&f);
        if (it != fonts.end())
            return it->second;
        QFont font = f.font;
        // The size in pixels, expressed in points of this device.
        const double pixels = f.font.pointSizeF() * kUmPerPoint * scale;
        font.setPointSizeF(std::max(0.1, pixels * 72.0 / dpiY));
        return fonts.emplace(&f, DeviceFont{font, QFontMetricsF(font, painter.device())})
            .first->second;
    };
    auto pen = [&](const PageItem &item) {
        if (!item.hasPen || item.penStyle == Qt::NoPen)
            return QPen(Qt::NoPen);
        return QPen(QColor::fromRgba(item.penColor), item.penWidth * scale, item.penStyle,
                    Qt::FlatCap, Qt::MiterJoin);
    };

    for (const PageItem &item : items) {
        const QRectF r = map(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Line:
            if (item.hasPen && item.penStyle != Qt::NoPen)
                drawSnappedLine(painter, r.topLeft(), r.bottomRight(), pen(item));
            break;
        case PageItem::Kind::Rectangle:
        case PageItem::Kind::RoundRect:
        case PageItem::Kind::Ellipse:
            painter.setPen(pen(item));
            painter.setBrush(item.hasFill ? QBrush(QColor::fromRgba(item.fillColor))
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
        case PageItem::Kind::Image:
            if (item.image)
                painter.drawImage(r, *item.image);
            break;
        case PageItem::Kind::Text: {
            if (item.rich) {
                item.rich->paint(painter, r, scale, item.clip);
                break;
            }
            if (!item.format || item.text.isEmpty())
                break;
            const TextFormat &f = *item.format;
            const DeviceFont &df = deviceFont(f);
            painter.setFont(df.font);
            painter.setPen(QColor::fromRgba(f.color));
            const qsizetype lineCount = item.text.count(u'\n') + 1;
            const double lh = f.lineHeight * scale;
            const double blockHeight = lh * lineCount;
            double top = r.top();
            if (f.vAlign == report::VAlign::Center)
                top += (r.height() - blockHeight) / 2;
            else if (f.vAlign == report::VAlign::Bottom)
                top += r.height() - blockHeight;
            if (item.clip) {
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
            }
            auto drawLine = [&](const QString &line, double y, int laidOutWidth) {
                if (line.isEmpty())
                    return;
                const double baseline = y + df.metrics.ascent();
                if (f.hAlign == report::HAlign::Justify && line.endsWith(u' ')) {
                    // A line broken at a space: its words spread to both edges.
                    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                    if (words.size() > 1) {
                        std::vector<double> widths;
                        double total = 0;
                        for (const QString &word : words)
                            total += widths.emplace_back(df.metrics.horizontalAdvance(word));
                        const double gap = (r.width() - total) / double(words.size() - 1);
                        double x = r.left();
                        for (qsizetype i = 0; i < words.size(); ++i) {
                            painter.drawText(QPointF(x, baseline), words[i]);
                            x += widths[std::size_t(i)] + gap;
                        }
                        return;
                    }
                }
                double x = r.left();
                if (f.hAlign == report::HAlign::Right || f.hAlign == report::HAlign::Center) {
                    // The width the layout measured, else this device's.
                    const double w = laidOutWidth >= 0 ? laidOutWidth * scale
                                                       : df.metrics.horizontalAdvance(line);
                    x = f.hAlign == report::HAlign::Right ? r.right() - w
                                                          : r.left() + (r.width() - w) / 2;
                }
                painter.drawText(QPointF(x, baseline), line);
            };
            if (lineCount == 1) {
                drawLine(item.text, top, item.textWidth);
            } else {
                const QStringList lines = item.text.split(u'\n');
                for (qsizetype i = 0; i < lines.size(); ++i)
                    drawLine(lines[i], top + i * lh, -1);
            }
            if (item.clip)
                painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void paintPage(QPainter &painter, const Page &page, double scale, QPointF origin,
               const std::vector<int> &highlighted, QColor highlight)
{
    paintItems(painter, page.items, scale, origin);
    if (highlighted.empty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int index : highlighted) {
        if (index < 0 || std::size_t(index) >= page.items.size())
            continue;
        const report::MmRect &r = page.items[std::size_t(index)].rect;
        painter.fillRect(QRectF(origin.x() + r.left * scale, origin.y() + r.top * scale,
                                r.width * scale, r.height * scale),
                         highlight);
    }
    painter.restore();
}

} // namespace engine
