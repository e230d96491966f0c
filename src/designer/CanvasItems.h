#pragma once

#include "designer/core/ElementPainter.h"
#include "designer/core/PageGeometry.h"

#include <QGraphicsItem>

namespace designer {

// A band on the page: its white area and the labelled divider below it. The
// band's components are its child items.
class BandItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };
    BandItem(report::Object *band, const BandSlot &slot, double width);

    int type() const override { return Type; }
    report::Object *band() const { return m_band; }
    void setSlot(const BandSlot &slot, double width);
    // The grid step in logical pixels; 0 draws no grid.
    void setGrid(double step);
    double areaHeight() const { return m_height; }
    // True when `localY` lies on the divider.
    bool isOnDivider(double localY) const { return localY >= m_height; }
    // The band is selected: its divider is drawn highlighted.
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    report::Object *m_band;
    double m_width = 0;
    double m_height = 0;
    QString m_caption;
    bool m_visible = true;
    double m_grid = 0;
    bool m_highlighted = false;
};

// One component: a thin view that re-reads its look from the model when told
// it changed, and draws the printed items of it with the design decoration
// (frame, caption, resize handles when selected, padlock).
class ElementItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 2 };
    explicit ElementItem(report::Object *element, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    report::Object *element() const { return m_element; }

    // Re-reads position and size; the look is re-read on the next paint.
    void sync();
    // The component's own rectangle in item coordinates.
    QRectF elementRect() const { return QRectF(0, 0, m_size.width(), m_size.height()); }

    bool isPicked() const { return m_picked; }
    void setPicked(bool picked);
    // A locked component shows a padlock and no resize handles.
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    // Handle index 0..7 (clockwise from top left) under `localPos`, or -1.
    int handleAt(const QPointF &localPos) const;
    QRectF handleRect(int index) const;

    // Size of the handles in scene units (depends on the zoom).
    static void setHandleSize(double sceneUnits);
    static double handleSize();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    report::Object *m_element;
    QSizeF m_size;
    bool m_picked = false;
    bool m_locked = false;
    // The look, read again on the next paint when dirty.
    const ElementLook &refreshLook() const;
    mutable bool m_lookDirty = true;
    mutable ElementLook m_look;
    mutable std::vector<report::Property> m_lookProperties; // what m_look was read from
    QRectF m_bounds; // where an auto-sized text draws; null: the box
};

} // namespace designer
