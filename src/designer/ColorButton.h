#pragma once

#include <QColor>
#include <QToolButton>

namespace designer {

// A button showing a colour, with a drop-down of the report's named colours.
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Picks a colour as the user does (sets it and emits colorPicked).
    void pick(const QColor &color);

signals:
    void colorPicked(const QColor &color);

private:
    QColor m_color;
};

} // namespace designer
