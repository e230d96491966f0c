/*
 * A tool button that shows the current colour as a swatch and drops down a menu of fixed colours;
 * each menu action calls pick, which updates the icon and tooltip through setColor and then emits
 * colorPicked. The "Other colours…" entry stays hidden until setDialogs receives a non-null
 * Dialogs, after which chooseOther asks it for any colour and offers namedColors as presets.
 * namedColors is built from the script layer's colour constants, not from the menu table. Calling
 * setColor alone changes what the button shows without emitting anything.
 */
#include "designer/ColorButton.h"

#include "dialogs/Dialogs.h"
#include "script/Script.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>

namespace designer {

namespace {

// One menu entry: rgb is packed as 0xRRGGBB for QColor::fromRgb, and name is an untranslated
// source string that is looked up when the menu is built.
struct NamedColor
{
    QRgb rgb;
    const char *name;
};

// The colours the template names (written back as clBlack, clNavy, ...).
const NamedColor kColors[] = {
    {0x000000, QT_TRANSLATE_NOOP("designer::ColorButton", "Black")},
    {0x800000, QT_TRANSLATE_NOOP("designer::ColorButton", "Maroon")},
    {0x008000, QT_TRANSLATE_NOOP("designer::ColorButton", "Green")},
    {0x808000, QT_TRANSLATE_NOOP("designer::ColorButton", "Olive")},
    {0x000080, QT_TRANSLATE_NOOP("designer::ColorButton", "Navy")},
    {0x800080, QT_TRANSLATE_NOOP("designer::ColorButton", "Purple")},
    {0x008080, QT_TRANSLATE_NOOP("designer::ColorButton", "Teal")},
    {0x808080, QT_TRANSLATE_NOOP("designer::ColorButton", "Gray")},
    {0xC0C0C0, QT_TRANSLATE_NOOP("designer::ColorButton", "Silver")},
    {0xA0A0A4, QT_TRANSLATE_NOOP("designer::ColorButton", "Medium gray")},
    {0xFF0000, QT_TRANSLATE_NOOP("designer::ColorButton", "Red")},
    {0x00FF00, QT_TRANSLATE_NOOP("designer::ColorButton", "Lime")},
    {0xFFFF00, QT_TRANSLATE_NOOP("designer::ColorButton", "Yellow")},
    {0x0000FF, QT_TRANSLATE_NOOP("designer::ColorButton", "Blue")},
    {0xFF00FF, QT_TRANSLATE_NOOP("designer::ColorButton", "Fuchsia")},
    {0x00FFFF, QT_TRANSLATE_NOOP("designer::ColorButton", "Aqua")},
    {0xC0DCC0, QT_TRANSLATE_NOOP("designer::ColorButton", "Money green")},
    {0xA6CAF0, QT_TRANSLATE_NOOP("designer::ColorButton", "Sky blue")},
    {0xFFFBF0, QT_TRANSLATE_NOOP("designer::ColorButton", "Cream")},
    {0xFFFFFF, QT_TRANSLATE_NOOP("designer::ColorButton", "White")},
};

// A 16-pixel icon with a grey outlined square; an invalid colour is filled white, so an unset
// colour still shows an empty box rather than nothing.
QIcon swatch(const QColor &color)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(color.isValid() ? color : QColor(Qt::white));
    p.drawRect(1, 1, 13, 13);
    return QIcon(pm);
}

} // namespace

ColorButton::ColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The menu is parented to the button, which owns and deletes it.
    auto *menu = new QMenu(this);
    for (const NamedColor &c : kColors) {
        const QColor color = QColor::fromRgb(c.rgb);
        QAction *a = menu->addAction(swatch(color), QCoreApplication::translate("designer::ColorButton", c.name));
        // Each lambda captures its own colour by value, so every action picks the colour of its
        // own row.
        connect(a, &QAction::triggered, this, [this, color] { pick(color); });
    }
    menu->addSeparator();
    m_other = menu->addAction(tr("Other colours…"));
    m_other->setObjectName(QStringLiteral("otherColour"));
    // Hidden until setDialogs gets a non-null Dialogs; only then can the free picker be reached.
    m_other->setVisible(false);
    connect(m_other, &QAction::triggered, this, [this] { chooseOther(); });
    setMenu(menu);
    // Starts black through setColor, so construction emits no colorPicked.
    setColor(Qt::black);
}

QList<QColor> ColorButton::namedColors()
{
    QList<QColor> out;
    for (const script::ColorConstant &c : script::colorConstants()) {
        // Only values up to 0xFFFFFF are treated as plain colours.
        if (c.value > 0xFFFFFF)
            continue; // system colours and the "none"/"default" markers
        // The table holds the template's blue-green-red order.
        const QColor color(int(c.value & 0xFF), int(c.value >> 8 & 0xFF), int(c.value >> 16 & 0xFF));
        // Constants that map to the same colour are kept once, at their first position.
        if (!out.contains(color))
            out << color;
    }
    return out;
}

void ColorButton::setDialogs(Dialogs *dialogs)
{
    m_dialogs = dialogs;
    m_other->setVisible(dialogs != nullptr);
}

bool ColorButton::chooseOther()
{
    if (!m_dialogs)
        return false;
    // The current colour is offered as the starting point and the named colours as presets; the
    // dialog is parented to this button's window.
    const QColor chosen = m_dialogs->chooseColor(window(), m_color, namedColors());
    if (!chosen.isValid())
        return false;
    pick(QColor(chosen.rgb())); // opaque: the template has no alpha
    return true;
}

void ColorButton::setColor(const QColor &color)
{
    m_color = color;
    setIcon(swatch(color));
    setToolTip(color.name().toUpper());
}

void ColorButton::pick(const QColor &color)
{
    setColor(color);
    // setColor runs before the signal, so slots that read color() already see the new value.
    emit colorPicked(color);
}

} // namespace designer
