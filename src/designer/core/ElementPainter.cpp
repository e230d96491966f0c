/*
 * Builds and paints how each report component looks on the design page. lookOf takes the
 * component's kind from the registry and runs the report's own element renderer through
 * DesignValues, which supplies field names, captions and system-variable samples in place of data.
 * It then works out a caption, the area the printed items cover, and whether to add an outline or
 * an image placeholder. paintElement draws a stored look: the items, then the frame and marks,
 * dimmed for hidden components. One shared renderer also measures fonts for auto-sized labels, and
 * two helpers convert colours between the model and Qt.
 */
#include "designer/core/ElementPainter.h"

#include "engine/Barcode.h"
#include "engine/TextMeasure.h"
#include "designer/core/Units.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace designer {

using report::ElementKind;

QColor toQColor(report::TColor color)
{
    // The model colour has only 24 RGB bits, so OR-ing in 0xFF000000 makes the QColor fully
    // opaque; 0x336699 becomes 0xFF336699.
    return QColor::fromRgb(QRgb(0xFF000000u | color.rgb()));
}

report::TColor fromQColor(const QColor &color)
{
    // Masking to 0xFFFFFF drops the alpha byte, so any translucency in the QColor is lost in the
    // model.
    return report::TColor::fromRgb(quint32(color.rgb()) & 0xFFFFFFu);
}

namespace {

// Logical pixels (96 per inch) per thousandth of a millimetre.
constexpr double kPxPerUm = kLogicalDpi / kMicronsPerInch;

QString calculationText(const report::Element &e)
{
    const QByteArray type = e.calcType();
    QString function;
    // Any calc type other than the four named ones, including an empty one, is shown as Sum; dcMax
    // on field Total gives "Max(Total)".
    if (type == "dcCount")
        function = QCoreApplication::translate("designer::ElementPainter", "Count");
    else if (type == "dcMin")
        function = QCoreApplication::translate("designer::ElementPainter", "Min");
    else if (type == "dcMax")
        function = QCoreApplication::translate("designer::ElementPainter", "Max");
    else if (type == "dcAverage")
        function = QCoreApplication::translate("designer::ElementPainter", "Average");
    else
        function = QCoreApplication::translate("designer::ElementPainter", "Sum");
    return QStringLiteral("%1(%2)").arg(function, e.dataField());
}

// A font whose size, on this device, is `px` logical pixels.
QFont deviceFont(const QFont &font, double px, const QPaintDevice *device)
{
    QFont f = font;
    // Without a device, or with a device that reports no dpi, 96 is assumed. Points are px × 72 /
    // dpi, so 11 px at 96 dpi is 8.25 pt. The 0.5 floor keeps the point size positive.
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    f.setPointSizeF(std::max(0.5, px * 72.0 / dpi));
    return f;
}

void paintPlaceholder(QPainter &p, const QRectF &r, const QString &caption)
{
    // The grey fill with a cross marks an image that has no picture; any caption is wrapped and
    // centred on top of it.
    p.fillRect(r, QColor(236, 236, 236));
    p.setPen(QPen(QColor(170, 170, 170), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    if (!caption.isEmpty()) {
        p.setPen(QColor(90, 90, 90));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
}

void paintFrame(QPainter &p, const ElementLook &look, const QRectF &r)
{
    // Regions get no solid border, only the dotted design frame below. Unknown classes get a
    // dashed border and sub-reports a light fill.
    if (look.kind != ElementKind::Region) {
        p.setPen(QPen(QColor(120, 120, 120), 0,
                      look.kind == ElementKind::Unknown ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(look.kind == ElementKind::SubReport ? QBrush(QColor(245, 245, 250))
                                                       : QBrush(Qt::NoBrush));
        p.drawRect(r);
    }
    // The design frame and caption that name the component.
    p.setPen(QPen(QColor(150, 150, 150), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    QFont f;
    f.setFamily(QStringLiteral("Arial"));
    // save and restore bracket the clip and the caption font so they do not leak into later
    // painting.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(deviceFont(f, 11, p.device()));
    p.setPen(QColor(100, 100, 100));
    p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, look.caption);
    p.restore();
}

} // namespace

// -- DesignValues

engine::ValueSource::Text DesignValues::text(const report::Element &e)
{
    const ComponentKind &kind = componentRegistry().kind(e.kind());
    Text t;
    // The registry's textSource decides what stands in for data on the design page.
    switch (kind.textSource) {
    case TextSource::None:
        break;
    case TextSource::Text:
        // Bar codes keep their text in the Data property, not in the element's text.
        t.text = kind.kind == ElementKind::BarCode ? e.property("Data").toString() : e.text();
        break;
    case TextSource::DataField: {
        const QString field = e.dataField();
        // A text with no data field bound shows the component's user name instead, so it stays
        // recognisable.
        t.text = field.isEmpty() ? e.userName() : field;
        break;
    }
    case TextSource::SystemVariable:
        t.text = systemVariableSample(e.varType());
        break;
    case TextSource::Calculation:
        t.text = calculationText(e);
        break;
    case TextSource::UserName:
        t.text = e.userName();
        break;
    }
    return t;
}

QString DesignValues::mergeField(const report::Element &, const QString &field, const QString &)
{
    // A merge field shows as its name in angle brackets, for example "<Name>", whatever the
    // display format.
    return QStringLiteral("<%1>").arg(field);
}

std::shared_ptr<const QImage> DesignValues::image(const report::Element &e)
{
    if (e.kind() != ElementKind::Image)
        return nullptr;
    QByteArray bytes;
    // A read that throws becomes null, the same as no picture, so lookOf sets showPlaceholder.
    try {
        bytes = e.picture().imageBytes();
    } catch (const std::exception &) {
        return nullptr; // damaged picture data shows the placeholder
    }
    QImage image;
    // Empty bytes, or bytes QImage cannot decode, also give no image.
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

bool DesignValues::checked(const report::Element &e)
{
    return e.kind() == ElementKind::CheckBox && e.checked();
}

QString DesignValues::barcodeData(const report::Element &e)
{
    // A data-bound bar code shows a value its type encodes.
    if (e.kind() == ElementKind::BarCode)
        return e.property("Data").toString();
    // For other kinds, the type and check digit are read from the object's bar code settings, and
    // a sample value of that type stands in for data.
    const engine::BarcodeSpec spec = engine::BarcodeSpec::fromObject(*e.object(), {});
    return engine::barcodeSampleValue(spec.type, spec.checkDigit);
}

engine::ElementRenderer &designRenderer()
{
    // The values are declared before the renderer that holds their address, so they are built
    // first and destroyed last. Every caller shares this one renderer.
    static DesignValues values;
    static engine::ElementRenderer renderer(&values);
    return renderer;
}

QString systemVariableSample(const QByteArray &varType)
{
    // Samples use Brazilian Portuguese formatting. Page variables show 1 as both the page number
    // and the count.
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const QDateTime now = QDateTime::currentDateTime();
    if (varType == "vtPageNo")
        return QStringLiteral("1");
    if (varType == "vtPageNoDesc")
        return QCoreApplication::translate("designer::ElementPainter", "Page %1").arg(1);
    if (varType == "vtPageCount")
        return QStringLiteral("1");
    if (varType == "vtPageSet")
        return QCoreApplication::translate("designer::ElementPainter", "%1 of %2").arg(1).arg(1);
    if (varType == "vtPageSetDesc")
        return QCoreApplication::translate("designer::ElementPainter", "Page %1 of %2")
            .arg(1)
            .arg(1);
    if (varType == "vtTime")
        return locale.toString(now.time(), QStringLiteral("HH:mm"));
    if (varType == "vtDateTime" || varType == "vtPrintDateTime")
        return locale.toString(now, QStringLiteral("dd/MM/yyyy HH:mm"));
    if (varType == "vtDocumentName")
        return QStringLiteral("Report");
    // Any other varType, including the date types, shows today's date as day/month/year.
    return locale.toString(now.date(), QStringLiteral("dd/MM/yyyy"));
}

ElementLook lookOf(const report::Element &e)
{
    const report::UmRect r = e.rect();
    // Negative widths and heights are clamped to 0 before rendering.
    return lookOf(e, std::max(0, r.width), std::max(0, r.height));
}

ElementLook lookOf(const report::Element &e, int width, int height)
{
    ElementLook look;
    const ComponentKind &kind = componentRegistry().kind(e.kind());
    look.kind = e.kind();
    look.drawStyle = kind.drawStyle;
    look.className = e.object()->classNameString();
    look.visible = e.visible();
    const report::ElementStyle style = report::styleOf(e);
    engine::ElementRenderer &renderer = designRenderer();
    // Sub-reports, cross-tabs and unknown classes render no items; only their frame and caption
    // show them.
    if (kind.kind != ElementKind::SubReport && kind.kind != ElementKind::CrossTab &&
        kind.kind != ElementKind::Unknown)
        renderer.render(e, style, {0, 0, width, height}, look.items);

    // Frame-style components are captioned "Display name: text", and unknown classes by their
    // class name. Image-style components use their text, which the placeholder shows.
    if (kind.drawStyle == DrawStyle::Frame)
        look.caption =
            look.kind == ElementKind::Unknown
                ? look.className
                : kind.displayName() + QStringLiteral(": ") + renderer.values().text(e).text;
    else if (kind.drawStyle == DrawStyle::Image)
        look.caption = renderer.values().text(e).text;
    bool hasText = false, hasImage = false;
    // bounds starts as the component box in pixels and grows to cover every item. kPxPerUm is
    // 96/25400, so a 25400 µm wide box is 96 px.
    QRectF bounds(0, 0, width * kPxPerUm, height * kPxPerUm);
    for (const engine::PageItem &item : look.items) {
        hasText |= item.kind == engine::PageItem::Kind::Text;
        hasImage |= item.kind == engine::PageItem::Kind::Image;
        // A stroked item reaches out by its pen width in pixels, but never less than 1 px on each
        // side. Unstroked items add nothing.
        const double pen = item.hasPen ? std::max(1.0, item.penWidth * kPxPerUm) : 0;
        bounds |= QRectF(item.rect.left * kPxPerUm, item.rect.top * kPxPerUm,
                         item.rect.width * kPxPerUm, item.rect.height * kPxPerUm)
                      .normalized()
                      .adjusted(-pen, -pen, pen, pen);
    }
    look.bounds = bounds;
    // The outline is only for a transparent text component that rendered no text item, which would
    // otherwise be invisible.
    look.showOutline = style.text && !hasText && style.transparent;
    look.showPlaceholder = kind.drawStyle == DrawStyle::Image && !hasImage;
    return look;
}

void paintElement(QPainter &p, const ElementLook &look, const QRectF &r)
{
    const qreal opacity = p.opacity();
    // Hidden components paint at 45 % of the current opacity. The original opacity is restored at
    // the end, so the caller's painter is left as it was.
    if (!look.visible)
        p.setOpacity(opacity * 0.45);
    if (look.showPlaceholder)
        paintPlaceholder(p, r, look.caption);
    // Items are in µm from the component's corner, so they are scaled by kPxPerUm and moved to r's
    // top left. The mutable textCache lets a const look keep its shaped text between paints.
    engine::paintItems(p, look.items, kPxPerUm, r.topLeft(), &look.textCache);
    // The frame is drawn after the items, so it stays on top of them.
    if (look.drawStyle == DrawStyle::Frame)
        paintFrame(p, look, r);
    if (look.showOutline) {
        p.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    p.setOpacity(opacity);
}

void changeFont(const report::Element &e, const std::function<void(report::Font &)> &change)
{
    report::Font f = e.font();
    change(f);
    e.setFont(f);
    // Only auto-sized labels are resized after a font change; every other element keeps its rect.
    if (e.autoSize() && e.kind() == report::ElementKind::Label)
        e.setRect(autoSizedRect(e));
}

report::UmRect autoSizedRect(const report::Element &e)
{
    // Measured as the report lays it out, whatever the screen.
    report::Font f = e.font();
    // A negative or zero font size is measured as a positive one: -12 measures as 12, and 0 as 1.
    f.size = std::max(1, std::abs(f.size));
    const engine::MeasuredFont &font = designRenderer().font(f);
    // The widest line sets the width, and the line count times the font height sets the height.
    // "ab\ncde" is as wide as "cde" and two lines tall.
    const QStringList lines = e.text().split(u'\n');
    int newWidth = 0;
    for (const QString &line : lines)
        newWidth = std::max(newWidth, font.width(line));
    report::UmRect r = e.rect();
    // Right alignment keeps the right edge. Centre alignment moves the left edge by half the width
    // change, so shrinking from 10000 to 6000 moves it right by 2000. Left alignment keeps the
    // left edge.
    switch (e.textAlignment()) {
    case report::HAlign::Right:
        r.left = r.right() - newWidth;
        break;
    case report::HAlign::Center:
        r.left += (r.width - newWidth) / 2;
        break;
    default:
        break;
    }
    r.width = newWidth;
    r.height = font.height() * int(lines.size());
    return r;
}

} // namespace designer
