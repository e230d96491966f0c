/*
 * Draws designer icons with QPainter at whatever size is asked for, rather than loading images.
 * Each public function wraps a GlyphEngine that holds one of three optional keys. paint() checks
 * the alignment key first, then the view key, and otherwise draws a palette glyph, dimming the
 * Disabled mode to 40% opacity. Every shape is laid out on a 16×16 grid scaled by u = width / 16,
 * so a 32-pixel icon doubles each coordinate and pen width.
 */
#include "designer/PaletteIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace designer {

using report::ElementKind;

namespace {

// With no kind it draws a pointer arrow. Data-aware kinds are drawn in the accent colour and the
// rest in ink. The font size is 9u with a floor of 6 pixels: 9 at 16 px, and 6 rather than 4 at 8
// px.
void drawGlyph(QPainter &p, std::optional<ElementKind> kind, const QRectF &r)
{
    const QColor ink(45, 55, 72);
    const QColor accent(0, 102, 204);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = r.width() / 16.0;
    // Maps grid units to pixels. Calls with zero width and height serve only to turn a grid point
    // into a pixel point via topLeft().
    auto box = [&](double x, double y, double w, double h) {
        return QRectF(r.left() + x * u, r.top() + y * u, w * u, h * u);
    };
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(std::max(6, int(9 * u)));
    p.setFont(font);
    if (!kind) {
        QPainterPath arrow;
        arrow.moveTo(box(4, 2, 0, 0).topLeft());
        arrow.lineTo(box(4, 13, 0, 0).topLeft());
        arrow.lineTo(box(7, 10, 0, 0).topLeft());
        arrow.lineTo(box(9.5, 14.5, 0, 0).topLeft());
        arrow.lineTo(box(11, 13.5, 0, 0).topLeft());
        arrow.lineTo(box(8.5, 9.5, 0, 0).topLeft());
        arrow.lineTo(box(12, 9.5, 0, 0).topLeft());
        arrow.closeSubpath();
        p.setPen(QPen(ink, u));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        return;
    }
    const bool data = report::isDataAware(*kind);
    p.setPen(QPen(data ? accent : ink, u));
    p.setBrush(Qt::NoBrush);
    switch (*kind) {
    case ElementKind::Label:
    // The data-aware variant adds a frame around the letter. The text pen is reset without a width
    // because drawText uses only its colour.
    case ElementKind::DBText:
        if (data)
            p.drawRect(box(1, 3, 14, 10));
        p.setPen(data ? accent : ink);
        p.drawText(box(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case ElementKind::Memo:
    case ElementKind::DBMemo:
        p.drawRect(box(2, 1.5, 12, 13));
        for (double y : {4.5, 7.0, 9.5, 12.0})
            p.drawLine(box(4, y, 0, 0).topLeft(), box(12, y, 0, 0).topLeft());
        break;
    case ElementKind::Image:
    case ElementKind::DBImage: {
        p.drawRect(box(1.5, 2.5, 13, 11));
        QPainterPath hill;
        hill.moveTo(box(2, 13, 0, 0).topLeft());
        hill.lineTo(box(6.5, 7, 0, 0).topLeft());
        hill.lineTo(box(10, 11, 0, 0).topLeft());
        hill.lineTo(box(12, 9, 0, 0).topLeft());
        hill.lineTo(box(14, 13, 0, 0).topLeft());
        p.drawPath(hill);
        p.drawEllipse(box(10, 4.5, 2.5, 2.5));
        break;
    }
    case ElementKind::Shape:
        p.setBrush(QColor(210, 222, 240));
        p.drawRect(box(2, 4, 12, 8));
        break;
    case ElementKind::Line:
        p.setPen(QPen(ink, 1.5 * u));
        p.drawLine(box(2, 8, 0, 0).topLeft(), box(14, 8, 0, 0).topLeft());
        break;
    case ElementKind::SystemVariable:
        p.drawEllipse(box(2, 2, 12, 12));
        p.drawLine(box(8, 8, 0, 0).topLeft(), box(8, 4, 0, 0).topLeft());
        p.drawLine(box(8, 8, 0, 0).topLeft(), box(11, 9.5, 0, 0).topLeft());
        break;
    case ElementKind::DBCalc:
        p.setPen(accent);
        p.drawText(box(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(0x03A3)));
        break;
    case ElementKind::RichText:
    case ElementKind::DBRichText:
        // A bold initial beside the first lines, full lines under it.
        p.setPen(data ? accent : ink);
        p.drawText(box(0.5, 0, 8, 10), Qt::AlignCenter, QStringLiteral("R"));
        p.setPen(QPen(data ? accent : ink, u));
        for (double y : {3.5, 6.5})
            p.drawLine(box(9.5, y, 0, 0).topLeft(), box(14.5, y, 0, 0).topLeft());
        for (double y : {10.5, 13.5})
            p.drawLine(box(1.5, y, 0, 0).topLeft(), box(14.5, y, 0, 0).topLeft());
        break;
    case ElementKind::Variable:
        p.setPen(ink);
        p.drawText(box(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("x="));
        break;
    case ElementKind::BarCode:
    case ElementKind::DBBarCode: {
        // Bars of mixed widths, filled in the pen's colour.
        p.setPen(Qt::NoPen);
        p.setBrush(data ? accent : ink);
        // Each pair is {x, width} in grid units, and every bar runs 10 units down from y = 3.
        const double bars[][2] = {{1.5, 1}, {3, 2}, {6, 1}, {8, 1}, {10, 2}, {13, 1.5}};
        for (const auto &b : bars)
            p.drawRect(box(b[0], 3, b[1], 10));
        break;
    }
    case ElementKind::CheckBox:
    case ElementKind::DBCheckBox: {
        p.setBrush(Qt::white);
        p.drawRect(box(2.5, 2.5, 11, 11));
        QPainterPath tick;
        tick.moveTo(box(4.5, 8, 0, 0).topLeft());
        tick.lineTo(box(7, 10.5, 0, 0).topLeft());
        tick.lineTo(box(11.5, 5, 0, 0).topLeft());
        p.setPen(QPen(data ? accent : ink, 1.8 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case ElementKind::Region:
        p.setPen(QPen(ink, u, Qt::DashLine));
        p.drawRect(box(1.5, 2.5, 13, 11));
        break;
    // Kinds not listed above get a plain square.
    default:
        p.drawRect(box(2, 2, 12, 12));
        break;
    }
}

// ZoomActual writes "1" in the lens. The other icons draw a horizontal bar, and ZoomIn adds a
// vertical one to make a plus. The font has a floor of 5 pixels.
void drawMagnifier(QPainter &p, ViewIcon icon, const QRectF &r)
{
    const double u = r.width() / 16.0;
    const QColor ink(45, 55, 72);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.5 * u));
    p.setBrush(Qt::white);
    const QRectF lens(r.left() + 1.5 * u, r.top() + 1.5 * u, 9 * u, 9 * u);
    p.drawEllipse(lens);
    p.setPen(QPen(ink, 2.2 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 9.5 * u, r.top() + 9.5 * u),
               QPointF(r.left() + 14 * u, r.top() + 14 * u));
    p.setPen(QPen(ink, 1.3 * u));
    const QPointF c = lens.center();
    if (icon == ViewIcon::ZoomActual) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(5, int(6 * u)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(lens, Qt::AlignCenter, QStringLiteral("1"));
        return;
    }
    p.drawLine(QPointF(c.x() - 2.5 * u, c.y()), QPointF(c.x() + 2.5 * u, c.y()));
    if (icon == ViewIcon::ZoomIn)
        p.drawLine(QPointF(c.x(), c.y() - 2.5 * u), QPointF(c.x(), c.y() + 2.5 * u));
}

// Two boxes of different size against the line they share.
void drawAlignment(QPainter &p, AlignIcon icon, const QRectF &r)
{
    // Tops, Bottoms and VerticalCentres reuse the vertical-line numbers with x and y, and width
    // and height, swapped by rect. With Rights, the long box at 3.5 plus 10 and the short box at
    // 7.5 plus 6 both end on the line at 13.5. With centres, 3 + 10/2 and 5 + 6/2 both give 8.
    const double u = r.width() / 16.0;
    const QColor ink(45, 55, 72);
    const QColor accent(0, 102, 204);
    p.setRenderHint(QPainter::Antialiasing);
    const bool vertical = icon == AlignIcon::Tops || icon == AlignIcon::Bottoms ||
                          icon == AlignIcon::VerticalCentres;
    // Laid out for a vertical line at x (boxes stacked); turned for the others.
    double line = 8;
    double longX = 4, shortX = 5.5;
    switch (icon) {
    case AlignIcon::Lefts:
    case AlignIcon::Tops:
        line = 2.5;
        longX = shortX = 2.5;
        break;
    case AlignIcon::Rights:
    case AlignIcon::Bottoms:
        line = 13.5;
        longX = 13.5 - 10;
        shortX = 13.5 - 6;
        break;
    case AlignIcon::HorizontalCentres:
    case AlignIcon::VerticalCentres:
        line = 8;
        longX = 3;
        shortX = 5;
        break;
    }
    const auto rect = [&](double x, double y, double w, double h) {
        return vertical ? QRectF(r.left() + y * u, r.top() + x * u, h * u, w * u)
                        : QRectF(r.left() + x * u, r.top() + y * u, w * u, h * u);
    };
    p.setPen(QPen(ink, 1.0 * u));
    p.setBrush(accent.lighter(170));
    p.drawRect(rect(longX, 3, 10, 4));
    p.drawRect(rect(shortX, 9, 6, 4));
    p.setPen(QPen(accent, 1.5 * u, Qt::SolidLine, Qt::FlatCap));
    // A zero-width rectangle from y = 1 to 15 at the line's position. Its corners give the end
    // points, and rect turns it when the layout is vertical.
    const QRectF l = rect(line, 1, 0, 14);
    p.drawLine(l.topLeft(), l.bottomRight());
}

class GlyphEngine : public QIconEngine
{
public:
    // Each constructor sets one key. A kind of nullopt leaves all three empty, so paint() falls
    // through to drawGlyph and draws the arrow.
    explicit GlyphEngine(std::optional<ElementKind> kind) : m_kind(kind) {}
    explicit GlyphEngine(ViewIcon view) : m_view(view) {}
    explicit GlyphEngine(AlignIcon align) : m_align(align) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        if (m_align)
            drawAlignment(*painter, *m_align, QRectF(rect));
        else if (m_view)
            drawMagnifier(*painter, *m_view, QRectF(rect));
        else
            drawGlyph(*painter, m_kind, QRectF(rect));
        painter->restore();
    }
    // The copy carries all three optional keys, so a clone draws the same icon.
    QIconEngine *clone() const override { return new GlyphEngine(*this); }
    // Paints onto a transparent pixmap of the requested size, so each size is drawn afresh rather
    // than scaled from another.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

private:
    std::optional<ElementKind> m_kind;
    std::optional<ViewIcon> m_view;
    std::optional<AlignIcon> m_align;
};

} // namespace

QIcon paletteIcon(std::optional<ElementKind> kind)
{
    return QIcon(new GlyphEngine(kind));
}

QIcon viewIcon(ViewIcon icon)
{
    return QIcon(new GlyphEngine(icon));
}

QIcon alignIcon(AlignIcon icon)
{
    return QIcon(new GlyphEngine(icon));
}

} // namespace designer
