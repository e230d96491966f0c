#pragma once

#include <QColor>
#include <QList>
#include <QToolButton>

class Dialogs;

namespace designer {

// A button showing a colour, with a drop-down of the report's named colours
// and, once it has dialogs, "Other colours…" for any colour (the named ones
// offered as presets).
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Picks a colour as the user does (sets it and emits colorPicked).
    void pick(const QColor &color);
    // Where the free colour picker is asked (null: only the named colours).
    void setDialogs(Dialogs *dialogs);
    // Asks the dialogs for any colour and picks it; false when cancelled or
    // there are no dialogs.
    bool chooseOther();

    // The colours the template has names for, each once, in the table's order.
    static QList<QColor> namedColors();

signals:
    void colorPicked(const QColor &color);

private:
    QColor m_color;
    Dialogs *m_dialogs = nullptr;
    QAction *m_other;
};

} // namespace designer
