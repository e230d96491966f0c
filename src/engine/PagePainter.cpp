#include "PagePainter.h"

#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <unordered_map>

namespace engine {

namespace {

struct DeviceFont
{
    QFont font;
    QFontMetricsF metrics;
};

} // namespace

void paintPage(QPainter &painter, const Page &page, double scale, QPointF origin,
               const std::vector<int> &highlighted, QColor highlight)
{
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
        // The size in device pixels, expressed in points of this device.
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

    for (const PageItem &item : page.items) {
        const QRectF r = map(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Line:
            painter.setPen(pen(item));
            painter.drawLine(r.topLeft(), r.bottomRight());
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
                // A single line is cut at the sides only.
                painter.setClipRect(lineCount == 1 ? r.adjusted(0, -r.height(), 0, r.height()) : r,
                                    Qt::IntersectClip);
            }
            auto drawLine = [&](const QString &line, double y, int laidOutWidth) {
                if (line.isEmpty())
                    return;
                double x = r.left();
                if (f.hAlign == report::HAlign::Right || f.hAlign == report::HAlign::Center) {
                    // The width the layout measured, else this device's.
                    const double w = laidOutWidth >= 0 ? laidOutWidth * scale
                                                       : df.metrics.horizontalAdvance(line);
                    x = f.hAlign == report::HAlign::Right ? r.right() - w
                                                          : r.left() + (r.width() - w) / 2;
                }
                painter.drawText(QPointF(x, y + df.metrics.ascent()), line);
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
    if (!highlighted.empty()) {
        painter.setPen(Qt::NoPen);
        for (int index : highlighted) {
            if (index >= 0 && std::size_t(index) < page.items.size())
                painter.fillRect(map(page.items[std::size_t(index)].rect), highlight);
        }
    }
    painter.restore();
}

} // namespace engine
