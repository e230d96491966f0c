#pragma once

#include <functional>

#include "ComponentRegistry.h"
#include "ReportModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QStaticText>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace designer {

// What a component looks like on the design page, read once from the model
// so that painting does not parse properties.
struct ElementLook
{
    report::ElementKind kind = report::ElementKind::Unknown;
    DrawStyle drawStyle = DrawStyle::Frame;
    QString className;
    QString userName;
    bool visible = true;

    QString text;
    QFont font;           // family and style; the size is fontPx
    double fontPx = 13.0; // logical pixels
    QColor textColor = Qt::black;
    bool transparent = true;
    QColor background = Qt::white;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;

    bool borderLeft = false, borderTop = false, borderRight = false, borderBottom = false;
    QPen borderPen;

    QByteArray linePosition; // lines: lpTop, lpBottom, lpLeft, lpRight
    bool doubleLine = false;
    QByteArray shapeType;    // shapes and regions
    QPen pen;
    QBrush brush;

    QByteArray imageBytes; // images: the file's bytes, decoded on first paint
    bool stretch = false;
    bool keepAspect = false;
    bool center = false;
    mutable QImage image;
    mutable bool imageDecoded = false;

    // Bar codes: the symbol for the stored or a sample value, placed in a box
    // of `barcodeBox` (thousandths of a millimetre) and scaled to the rectangle.
    QSizeF barcodeBox;
    std::vector<QRectF> barcodeBars;
    QRectF barcodeTextRect;
    QString barcodeMessage; // instead of the symbol, framed
    QColor barcodeColor = Qt::black;

    // The laid-out text, kept while the size and the device's resolution hold.
    mutable QStaticText laidOut;
    mutable QFont laidOutFont;
    mutable QSizeF laidOutFor;
    mutable int laidOutDpi = 0;
    mutable bool overflows = false;
};

ElementLook lookOf(const report::Element &element);

// Paints `look` into `rect` (logical pixels at 100 % zoom; the painter's
// transform does the zoom). Leaves pen, brush and font changed.
void paintElement(QPainter &painter, const ElementLook &look, const QRectF &rect);

// How far a component's drawing may reach outside its rectangle (thick lines).
double paintOverhang(const ElementLook &look);

// The rectangle an auto-sized label takes for its text and font; its aligned
// edge (left, right or centre) stays where it is.
report::MmRect autoSizedRect(const report::Element &element);
// Changes the element's font; an auto-sized label takes its new size.
void changeFont(const report::Element &element, const std::function<void(report::Font &)> &change);

// A sample of a system variable as it prints ("Página 1 de 1", today's date).
QString systemVariableSample(const QByteArray &varType);

QColor toQColor(report::TColor color);
report::TColor fromQColor(const QColor &color);

} // namespace designer
