/*
 * Draws the design page's bands and components as graphics items. A BandItem paints a band's white
 * area, an optional dot grid and the captioned divider strip below it, and setSlot moves and
 * resizes it. An ElementItem is placed from the element's rectangle through umToPx. It caches the
 * element's look together with the property list the look was built from, so sync rebuilds the
 * look only when something other than position and size changed. Picking and locking widen the
 * margin around the box, so their setters announce a geometry change first. All element items
 * share one handle size, which is set from the zoom.
 */
#include "designer/CanvasItems.h"

#include "designer/core/Units.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace designer {

namespace {

// Shared by every ElementItem, in scene units. setHandleSize changes it without telling the items,
// so each item's bounds follow only the next time they are computed.
double g_handleSize = 6.0;
// The smallest margin added on each side of an element's bounding rectangle; picked and locked
// items widen it.
constexpr double kItemMargin = 2.0;

} // namespace

// -- BandItem

BandItem::BandItem(report::Object *band, const BandSlot &slot, double width) : m_band(band)
{
    // setSlot sets the size, caption, visibility and position, so the constructor needs nothing
    // else.
    setSlot(slot, width);
}

void BandItem::setSlot(const BandSlot &slot, double width)
{
    // boundingRect depends on width and height, so the scene must hear of the change before they
    // are stored. A change of top alone only moves the item through setPos.
    if (width != m_width || slot.height != m_height)
        prepareGeometryChange();
    m_width = width;
    m_height = slot.height;
    m_caption = bandCaption(slot.band);
    m_visible = slot.band.visible();
    setPos(0, slot.top);
    update();
}

QRectF BandItem::boundingRect() const
{
    // The divider lies below the area, at y = m_height, and is part of the item; isOnDivider
    // relies on this.
    return QRectF(0, 0, m_width, m_height + PageGeometry::kDividerHeight);
}

void BandItem::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    update();
}

void BandItem::setGrid(double step)
{
    // Both values are offset by 1 because qFuzzyCompare cannot compare with 0. Setting 0 while the
    // step is already 0 therefore returns early.
    if (qFuzzyCompare(step + 1.0, m_grid + 1.0))
        return;
    m_grid = step;
    update();
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF area(0, 0, m_width, m_height);
    painter->fillRect(area, Qt::white);
    // Dots closer than 4 pixels on screen would grey the band out.
    const double scale = painter->worldTransform().m11();
    if (m_grid > 0 && m_grid * scale >= 4.0) {
        painter->setPen(QPen(QColor(190, 196, 206), 0));
        QVector<QPointF> dots;
        // Dots start one step in, so none fall on the top or left edge. All of them are drawn in
        // one drawPoints call.
        for (double y = m_grid; y < m_height; y += m_grid) {
            for (double x = m_grid; x < m_width; x += m_grid)
                dots << QPointF(x, y);
        }
        painter->drawPoints(dots.constData(), int(dots.size()));
    }

    const QRectF divider(0, m_height, m_width, PageGeometry::kDividerHeight);
    QLinearGradient gradient(divider.topLeft(), divider.bottomLeft());
    if (m_highlighted) {
        gradient.setColorAt(0, QColor(196, 220, 250));
        gradient.setColorAt(1, QColor(150, 190, 240));
    } else {
        gradient.setColorAt(0, QColor(226, 229, 235));
        gradient.setColorAt(1, QColor(204, 209, 218));
    }
    painter->fillRect(divider, gradient);
    painter->setPen(QPen(m_highlighted ? QColor(0, 102, 204) : QColor(150, 156, 168), 0));
    painter->drawLine(divider.topLeft(), divider.topRight());
    painter->drawLine(divider.bottomLeft(), divider.bottomRight());

    // The application's font, whatever the components drew with.
    QFont font;
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setPen(m_visible ? QColor(40, 44, 52) : QColor(120, 120, 120));
    QString caption = QStringLiteral("\u25B2 ") + m_caption;
    if (!m_visible)
        caption += QCoreApplication::translate("designer::BandItem", " (hidden)");
    // The caption is inset 6 units on each side and centred vertically in the divider.
    painter->drawText(divider.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

// -- ElementItem

ElementItem::ElementItem(report::Object *element, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_element(element)
{
    // Sets the first position and size. m_lookDirty starts true, so the look is built on the first
    // paint unless the element auto-sizes.
    sync();
}

void ElementItem::setHandleSize(double sceneUnits)
{
    g_handleSize = sceneUnits;
}

double ElementItem::handleSize()
{
    return g_handleSize;
}

namespace {

bool isGeometry(const QByteArray &name)
{
    return name == "mmLeft" || name == "mmTop" || name == "mmWidth" || name == "mmHeight";
}

// True when the two property lists differ only in position and size.
bool sameLook(const std::vector<report::Property> &a, const std::vector<report::Property> &b)
{
    // Walks both lists in order and skips geometry entries on each side. The same properties in a
    // different order count as different, which only causes a rebuild. Example: [mmLeft=1, Font=A]
    // against [mmLeft=2, Font=A] gives true.
    auto ia = a.begin(), ib = b.begin();
    for (;;) {
        while (ia != a.end() && isGeometry(ia->name))
            ++ia;
        while (ib != b.end() && isGeometry(ib->name))
            ++ib;
        // The lists match only when both run out together; an extra non-geometry property on
        // either side makes them differ.
        if (ia == a.end() || ib == b.end())
            return ia == a.end() && ib == b.end();
        if (!(*ia == *ib))
            return false;
        ++ia;
        ++ib;
    }
}

} // namespace

void ElementItem::sync()
{
    // A negative width or height is drawn as 0.
    const report::UmRect r = report::Element(m_element).rect();
    const QSizeF size(umToPx(std::max(0, r.width)), umToPx(std::max(0, r.height)));
    const bool resized = size != m_size;
    if (resized) {
        prepareGeometryChange();
        m_size = size;
    }
    // Position is always applied. boundingRect is in item coordinates, so a move needs no
    // prepareGeometryChange.
    setPos(umToPx(r.left), umToPx(r.top));
    // A plain move keeps the look (and its laid-out text): the most frequent
    // change, many times a second while dragging.
    if (m_lookDirty || resized || !sameLook(m_lookProperties, m_element->properties)) {
        m_lookDirty = true;
        // An auto-sized text may reach outside the box: its look is read now
        // to know where it draws. Others wait for their first paint.
        const report::Element e(m_element);
        // For an auto-sized element, refreshLook runs now and clears the dirty flag. Other
        // elements keep a null m_bounds and stay dirty until paint.
        const QRectF bounds = e.autoSize() ? refreshLook().bounds : QRectF();
        // m_bounds feeds boundingRect, so the geometry change is announced before it is stored.
        if (bounds != m_bounds) {
            prepareGeometryChange();
            m_bounds = bounds;
        }
        update();
    }
}

const ElementLook &ElementItem::refreshLook() const
{
    // Const, but it fills the mutable cache. It also records the properties it read so that sync
    // can later tell a plain move from a change of look.
    if (m_lookDirty) {
        const report::UmRect r = report::Element(m_element).rect();
        m_look = lookOf(report::Element(m_element), std::max(0, r.width), std::max(0, r.height));
        m_lookProperties = m_element->properties;
        m_lookDirty = false;
    }
    return m_look;
}

void ElementItem::setPicked(bool picked)
{
    if (picked == m_picked)
        return;
    // Picking changes the margin in boundingRect.
    prepareGeometryChange();
    m_picked = picked;
    update();
}

void ElementItem::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    prepareGeometryChange();
    m_locked = locked;
    update();
}

QRectF ElementItem::handleRect(int index) const
{
    const QRectF r = elementRect();
    const double xs[3] = {r.left(), r.center().x(), r.right()};
    const double ys[3] = {r.top(), r.center().y(), r.bottom()};
    // Clockwise from the top left corner.
    static const int col[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    static const int row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    const double s = g_handleSize;
    // Each handle is centred on its point. With a size of 6, the top left handle spans -3..3 on
    // both axes.
    return QRectF(xs[col[index]] - s / 2, ys[row[index]] - s / 2, s, s);
}

int ElementItem::handleAt(const QPointF &localPos) const
{
    // Locked items report no handle, which matches paint drawing none.
    if (m_locked)
        return -1;
    for (int i = 0; i < 8; ++i) {
        // The hit area is one unit larger on each side than the drawn handle.
        if (handleRect(i).adjusted(-1, -1, 1, 1).contains(localPos))
            return i;
    }
    return -1;
}

QRectF ElementItem::boundingRect() const
{
    // A picked item gets at least half a handle plus 1, so handles that stick out of the box stay
    // inside; a size of 6 gives 4. A locked item gets at least 1.5 handle sizes, which is 9 for a
    // size of 6.
    double m = m_picked ? std::max(kItemMargin, g_handleSize / 2 + 1) : kItemMargin;
    if (m_locked)
        m = std::max(m, g_handleSize * 1.5);
    // An auto-sized text that reaches outside its box widens the bounds to cover it.
    const QRectF r = m_bounds.isNull() ? elementRect() : elementRect() | m_bounds;
    return r.adjusted(-m, -m, m, m);
}

void ElementItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintElement(*painter, refreshLook(), elementRect());
    if (!m_picked && !m_locked)
        return;
    // Render hints and pens set for the decoration are restored at the end, so they do not leak.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (m_picked) {
        painter->setPen(QPen(QColor(0, 102, 204), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(elementRect());
    }
    if (m_picked && !m_locked) {
        painter->setPen(QPen(QColor(0, 70, 160), 0));
        painter->setBrush(QColor(255, 255, 255));
        for (int i = 0; i < 8; ++i)
            painter->drawRect(handleRect(i));
    }
    if (m_locked) {
        // A small padlock in the top right corner, the size of a handle.
        const double s = g_handleSize * 1.4;
        // The padlock body is s wide and 0.6 s high, with its right edge on the box's right edge.
        // s is 1.4 handle sizes.
        const QRectF body(elementRect().right() - s, elementRect().top() + s * 0.45, s, s * 0.6);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(QColor(150, 60, 0), s * 0.14));
        painter->setBrush(Qt::NoBrush);
        // Qt gives angles in sixteenths of a degree, so 0 to 180*16 draws the upper half of the
        // ellipse, the shackle above the body.
        painter->drawArc(QRectF(body.left() + s * 0.22, body.top() - s * 0.4, s * 0.56, s * 0.8), 0,
                         180 * 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(200, 90, 0));
        painter->drawRect(body);
    }
    painter->restore();
}

} // namespace designer
