/*
 * Paints the four button glyphs in code on a 24 x 24 transparent canvas and wraps them as icons.
 * drawGlyph holds the vector drawing for each Glyph value. render runs drawGlyph on a fresh
 * premultiplied image and, for the disabled look, turns every pixel grey while keeping its alpha.
 * glyphIcon pairs the normal and greyed pixmaps under QIcon's Normal and Disabled modes, so Qt
 * picks the greyed one by itself whenever a button is disabled.
 */
#include "shell/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Coordinates are in pixels of the 24 x 24 image. Each case sets its own pen and brush, so the
// order of the cases does not matter.
void drawGlyph(QPainter &p, Glyph glyph)
{
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::Load: { // open folder with an arrow into it
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        // The .5 offsets put one-pixel outlines on pixel centres, so antialiasing keeps them sharp
        // instead of spreading them over two pixels.
        p.drawRect(QRectF(2.5, 8.5, 19, 13));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({{2.5, 21.5}, {6.5, 12.5}, {23.5, 12.5}, {19.5, 21.5}}));
        p.setPen(QPen(QColor(0, 110, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 2), QPointF(12, 10));
        p.drawLine(QPointF(8.5, 6.5), QPointF(12, 10));
        p.drawLine(QPointF(15.5, 6.5), QPointF(12, 10));
        break;
    }
    case Glyph::Last: { // clock with a back arrow
        p.setPen(QPen(QColor(30, 80, 150), 1.6));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setPen(QPen(QColor(30, 80, 150), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    }
    case Glyph::Generate: { // package box with a down arrow
        p.setPen(QPen(QColor(120, 80, 40), 1));
        p.setBrush(QColor(205, 160, 100));
        p.drawRect(QRectF(3.5, 10.5, 17, 11));
        p.setBrush(QColor(225, 185, 125));
        p.drawRect(QRectF(2.5, 8.5, 19, 3));
        p.setPen(QPen(QColor(0, 110, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 1.5), QPointF(12, 8));
        p.drawLine(QPointF(9, 5), QPointF(12, 8));
        p.drawLine(QPointF(15, 5), QPointF(12, 8));
        break;
    }
    case Glyph::Exit: { // door with an arrow out
        p.setPen(QPen(QColor(110, 60, 30), 1));
        p.setBrush(QColor(170, 110, 60));
        p.drawRect(QRectF(4.5, 2.5, 11, 19));
        p.setPen(QPen(QColor(190, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(17.5, 8.5), QPointF(21, 12));
        p.drawLine(QPointF(17.5, 15.5), QPointF(21, 12));
        break;
    }
    }
}

QPixmap render(Glyph glyph, bool disabled)
{
    // The fill to transparent is needed because a new QImage holds undefined pixels. Anything the
    // glyph leaves unpainted would otherwise show as noise.
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        drawGlyph(p, glyph);
    }
    if (disabled) {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // qGray gives 0 to 255, so grey falls between 128 and 213 and contrast is
                // flattened toward a light grey. For example, black gives 128 and white gives 128
                // + 85 = 213.
                const int grey = 128 + qGray(line[x]) / 3;
                const int a = qAlpha(line[x]);
                // qRgba builds an unpremultiplied colour; qPremultiply converts it back to the
                // storage format of this image.
                line[x] = qPremultiply(qRgba(grey, grey, grey, a));
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

// Both pixmaps are drawn again on every call; nothing is cached.
QIcon glyphIcon(Glyph glyph)
{
    QIcon icon;
    icon.addPixmap(render(glyph, false), QIcon::Normal);
    icon.addPixmap(render(glyph, true), QIcon::Disabled);
    return icon;
}
