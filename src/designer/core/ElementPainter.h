#pragma once

#include <functional>

#include "designer/core/ComponentRegistry.h"
#include "engine/ElementRender.h"
#include "engine/PagePainter.h"
#include "report/ReportModel.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace designer {

// The values the designer shows: field names for data, captions, samples of
// system variables, the picture of an image, no data pictures.
class DesignValues : public engine::ValueSource
{
public:
    Text text(const report::Element &e) override;
    QString mergeField(const report::Element &e, const QString &field,
                       const QString &displayFormat) override;
    std::shared_ptr<const QImage> image(const report::Element &e) override;
    bool checked(const report::Element &e) override;
    QString barcodeData(const report::Element &e) override;
};

// The renderer of the design page (the report's, with DesignValues).
engine::ElementRenderer &designRenderer();

// A component on the design page: what the report prints for it with the
// designer's values, and what the designer draws around that.
struct ElementLook
{
    report::ElementKind kind = report::ElementKind::Unknown;
    DrawStyle drawStyle = DrawStyle::Frame;
    QString className;
    QString caption; // names frames and pictureless images
    bool visible = true;
    // The printed items, in thousandths of a millimetre from the component's
    // top left corner.
    std::vector<engine::PageItem> items;
    bool showOutline = false;     // an empty transparent text: a dotted outline keeps it findable
    bool showPlaceholder = false; // an image without a picture
    // What the items cover beyond the component's box (thick lines, AutoSize
    // text), in logical pixels from its top left corner.
    QRectF bounds;
    mutable engine::TextCache textCache; // the items' text shaped for the last paint
};

// The look of `element` for a box `width` x `height` (thousandths of a mm).
ElementLook lookOf(const report::Element &element, int width, int height);
ElementLook lookOf(const report::Element &element);

// Paints `look` into `rect` (logical pixels at 100 % zoom; the painter's
// transform does the zoom).
void paintElement(QPainter &painter, const ElementLook &look, const QRectF &rect);

// The rectangle an auto-sized label takes for its text and font; its aligned
// edge (left, right or centre) stays where it is.
report::UmRect autoSizedRect(const report::Element &element);
// Changes the element's font; an auto-sized label takes its new size.
void changeFont(const report::Element &element, const std::function<void(report::Font &)> &change);

// A sample of a system variable as it prints ("Página 1 de 1", today's date).
QString systemVariableSample(const QByteArray &varType);

QColor toQColor(report::TColor color);
report::TColor fromQColor(const QColor &color);

} // namespace designer
