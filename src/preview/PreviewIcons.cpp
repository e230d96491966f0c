/*
 * Draws the preview toolbar's icons with QPainter strokes on a 16-unit grid instead of loading
 * bitmaps. previewIcon wraps one icon kind in an icon engine. The engine's paint draws the shape
 * straight into the requested rectangle, and its pixmap runs that same paint into a transparent
 * pixmap of the asked size, so every size and device scale comes from the vector drawing. Disabled
 * icons are the same drawing at reduced opacity.
 */
#include "preview/PreviewIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace preview {

namespace {

// Draws on a 16 x 16 grid scaled to `r`.
void draw(QPainter &p, PreviewIcon icon, const QRectF &r)
{
    const QColor ink(45, 55, 72);
    const QColor accent(0, 102, 204);
    p.setRenderHint(QPainter::Antialiasing);
    // u is one grid unit in pixels, taken from the width only, so a non-square rectangle sizes the
    // shapes by its width. A 24-pixel rectangle gives u = 1.5, so the 1.4-unit pen is 2.1 pixels
    // wide.
    const double u = r.width() / 16.0;
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    auto box = [&](double x, double y, double w, double h) {
        return QRectF(pt(x, y), QSizeF(w * u, h * u));
    };
    const QPen pen(ink, 1.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The handle starts on the lens at 0.72 of the radius along each axis and runs 4 units
    // diagonally down-right with a thicker pen. The shared thin pen is then restored so later
    // strokes in the same icon, such as the zoom bars, use it.
    auto magnifier = [&](double cx, double cy, double radius) {
        p.drawEllipse(QPointF(pt(cx, cy)), radius * u, radius * u);
        p.setPen(QPen(ink, 2.2 * u, Qt::SolidLine, Qt::RoundCap));
        const double d = radius * 0.72;
        p.drawLine(pt(cx + d, cy + d), pt(cx + d + 4, cy + d + 4));
        p.setPen(pen);
    };
    switch (icon) {
    case PreviewIcon::Print:
        p.drawRect(box(4.5, 1.5, 7, 4));           // paper in
        p.setBrush(QColor(225, 230, 238));
        p.drawRoundedRect(box(1.5, 5.5, 13, 6), u, u); // body
        p.setBrush(Qt::white);
        p.drawRect(box(4.5, 9.5, 7, 5));           // paper out
        p.drawLine(pt(6, 11.5), pt(10, 11.5));
        break;
    case PreviewIcon::Find:
        magnifier(6.5, 6.5, 4.5);
        break;
    case PreviewIcon::FindPrevious:
    case PreviewIcon::FindNext: {
        // Both chevrons share one path with the y values swapped: FindPrevious points up, FindNext
        // down.
        const bool up = icon == PreviewIcon::FindPrevious;
        QPainterPath chevron;
        chevron.moveTo(pt(3, up ? 10.5 : 5.5));
        chevron.lineTo(pt(8, up ? 5.5 : 10.5));
        chevron.lineTo(pt(13, up ? 10.5 : 5.5));
        p.setPen(QPen(ink, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(chevron);
        break;
    }
    case PreviewIcon::ZoomIn:
    case PreviewIcon::ZoomOut:
        magnifier(6.5, 6.5, 4.5);
        p.drawLine(pt(4.5, 6.5), pt(8.5, 6.5));
        // Zoom out is the magnifier with a horizontal bar; zoom in adds the vertical bar to make a
        // plus.
        if (icon == PreviewIcon::ZoomIn)
            p.drawLine(pt(6.5, 4.5), pt(6.5, 8.5));
        break;
    case PreviewIcon::Thumbnails:
        p.setBrush(Qt::white);
        for (double y : {1.5, 9.0})
            p.drawRect(box(4.5, y, 7, 5.5));
        break;
    case PreviewIcon::Outline:
        p.drawLine(pt(3, 2.5), pt(3, 13));
        p.drawLine(pt(3, 7.5), pt(6, 7.5));
        p.drawLine(pt(3, 13), pt(6, 13));
        p.drawLine(pt(2, 2.5), pt(14, 2.5));
        p.drawLine(pt(8, 7.5), pt(14, 7.5));
        p.drawLine(pt(8, 13), pt(14, 13));
        break;
    case PreviewIcon::SampleData:
        // A table with rows filled in.
        p.drawRect(box(1.5, 2.5, 13, 11));
        p.drawLine(pt(1.5, 6), pt(14.5, 6));
        p.drawLine(pt(6, 2.5), pt(6, 13.5));
        p.setPen(QPen(accent, 1.4 * u, Qt::SolidLine, Qt::RoundCap));
        for (double y : {8.5, 11.0}) {
            p.drawLine(pt(3, y), pt(4.5, y));
            p.drawLine(pt(7.5, y), pt(12.5, y));
        }
        break;
    case PreviewIcon::Close:
        p.setPen(QPen(ink, 2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pt(4, 4), pt(12, 12));
        p.drawLine(pt(12, 4), pt(4, 12));
        break;
    }
}

class IconEngine : public QIconEngine
{
public:
    explicit IconEngine(PreviewIcon icon) : m_icon(icon) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // save and restore keep the opacity, pen and brush changes made here from leaking into the
        // caller's painter.
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        draw(*painter, m_icon, QRectF(rect));
        painter->restore();
    }
    // The engine holds only the icon kind, so a copy is a full clone.
    QIconEngine *clone() const override { return new IconEngine(*this); }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // The pixmap starts transparent so only the strokes show over the toolbar.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

private:
    PreviewIcon m_icon;
};

} // namespace

QIcon previewIcon(PreviewIcon icon)
{
    return QIcon(new IconEngine(icon));
}

} // namespace preview
