#include "ElementPainter.h"

#include "Barcode.h"
#include "TextMeasure.h"
#include "Units.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

#include <cmath>

namespace designer {

using report::ElementKind;

QColor toQColor(report::TColor color)
{
    return QColor::fromRgb(QRgb(0xFF000000u | color.rgb()));
}

report::TColor fromQColor(const QColor &color)
{
    return report::TColor::fromRgb(quint32(color.rgb()) & 0xFFFFFFu);
}

namespace {

// The readable text of rich text: control words and groups dropped, \par as line ends.
QString plainFromRtf(const QString &rtf)
{
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return rtf;
    QString out;
    int depth = 0;
    int skipDepth = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            ++depth;
            if (skipDepth < 0 && i + 2 < rtf.size() && rtf[i + 1] == u'\\' && rtf[i + 2] == u'*')
                skipDepth = depth;
            continue;
        }
        if (c == u'}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        if (c == u'\\') {
            qsizetype j = i + 1;
            while (j < rtf.size() && rtf[j].isLetter())
                ++j;
            const QString word = rtf.mid(i + 1, j - i - 1);
            if (word.isEmpty()) { // an escaped symbol, \'hh a code page byte
                if (j < rtf.size() && rtf[j] == u'\'' && j + 2 < rtf.size()) {
                    bool ok = false;
                    const char byte = char(rtf.mid(j + 1, 2).toInt(&ok, 16));
                    if (ok && skipDepth < 0)
                        out += report::fromWindows1252(QByteArrayView(&byte, 1));
                    i = j + 2;
                } else {
                    if (j < rtf.size() && skipDepth < 0)
                        out += rtf[j];
                    i = j;
                }
                continue;
            }
            while (j < rtf.size() && (rtf[j].isDigit() || rtf[j] == u'-'))
                ++j;
            if (j < rtf.size() && rtf[j] == u' ')
                ++j;
            if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") ||
                word == QLatin1String("stylesheet") || word == QLatin1String("info"))
                skipDepth = depth;
            if (skipDepth < 0 && (word == QLatin1String("par") || word == QLatin1String("line")))
                out += u'\n';
            i = j - 1;
            continue;
        }
        if (skipDepth < 0 && c != u'\r' && c != u'\n')
            out += c;
    }
    return out.trimmed();
}

QString calculationText(const report::Element &e)
{
    const QByteArray type = report::identOf(*e.object(), "DBCalcType", "dcSum");
    QString function;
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

QString textOf(const report::Element &e, const ComponentKind &kind)
{
    switch (kind.textSource) {
    case TextSource::None:
        return {};
    case TextSource::Text:
        if (kind.kind == ElementKind::RichText)
            return plainFromRtf(e.text());
        if (kind.kind == ElementKind::BarCode)
            return e.property("Data").toString();
        return e.text();
    case TextSource::DataField: {
        const QString field = e.dataField();
        return field.isEmpty() ? e.userName() : field;
    }
    case TextSource::SystemVariable:
        return systemVariableSample(e.varType());
    case TextSource::Calculation:
        return calculationText(e);
    case TextSource::UserName:
        return e.userName();
    }
    return {};
}

Qt::Alignment alignmentOf(const report::Element &e)
{
    Qt::Alignment a;
    switch (e.textAlignment()) {
    case report::HAlign::Left:
        a = Qt::AlignLeft;
        break;
    case report::HAlign::Right:
        a = Qt::AlignRight;
        break;
    case report::HAlign::Center:
        a = Qt::AlignHCenter;
        break;
    case report::HAlign::Justify:
        a = Qt::AlignJustify;
        break;
    }
    switch (e.verticalAlignment()) {
    case report::VAlign::Top:
        a |= Qt::AlignTop;
        break;
    case report::VAlign::Center:
        a |= Qt::AlignVCenter;
        break;
    case report::VAlign::Bottom:
        a |= Qt::AlignBottom;
        break;
    }
    return a;
}

// A font whose size, on this device, is `px` logical pixels.
QFont deviceFont(const QFont &font, double px, const QPaintDevice *device)
{
    QFont f = font;
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    f.setPointSizeF(std::max(0.5, px * 72.0 / dpi));
    return f;
}

void layOutText(const ElementLook &look, const QSizeF &size, const QPaintDevice *device)
{
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    if (look.laidOutDpi == dpi && look.laidOutFor == size)
        return;
    look.laidOutDpi = dpi;
    look.laidOutFor = size;
    look.laidOutFont = deviceFont(look.font, look.fontPx, device);
    QString text = look.text;
    text.replace(u'\n', QChar::LineSeparator);
    look.laidOut.setText(text);
    look.laidOut.setTextFormat(Qt::PlainText);
    QTextOption option(look.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(look.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    look.laidOut.setTextOption(option);
    look.laidOut.setTextWidth(look.wordWrap ? size.width() : -1);
    look.laidOut.prepare(QTransform(), look.laidOutFont);
    const QSizeF textSize = look.laidOut.size();
    look.overflows =
        textSize.width() > size.width() + 0.5 || textSize.height() > size.height() + 0.5;
}

void paintText(QPainter &p, const ElementLook &look, const QRectF &r)
{
    if (!look.transparent)
        p.fillRect(r, look.background);
    if (look.text.isEmpty()) {
        // Keep an empty transparent component findable.
        if (look.transparent) {
            p.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
        return;
    }
    layOutText(look, r.size(), p.device());
    const QSizeF size = look.laidOut.size();
    QPointF at = r.topLeft();
    if (!look.wordWrap) {
        if (look.alignment & Qt::AlignRight)
            at.rx() += r.width() - size.width();
        else if (look.alignment & Qt::AlignHCenter)
            at.rx() += (r.width() - size.width()) / 2;
    }
    if (look.alignment & Qt::AlignBottom)
        at.ry() += r.height() - size.height();
    else if (look.alignment & Qt::AlignVCenter)
        at.ry() += (r.height() - size.height()) / 2;
    if (look.overflows) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    p.setFont(look.laidOutFont);
    p.setPen(look.textColor);
    p.drawStaticText(at, look.laidOut);
    if (look.overflows)
        p.restore();
}

void paintBorder(QPainter &p, const ElementLook &look, const QRectF &r)
{
    if (!(look.borderLeft || look.borderTop || look.borderRight || look.borderBottom))
        return;
    p.setPen(look.borderPen);
    const double half = look.borderPen.widthF() / 2;
    const QRectF b = r.adjusted(half, half, -half, -half);
    if (look.borderTop)
        p.drawLine(QPointF(r.left(), b.top()), QPointF(r.right(), b.top()));
    if (look.borderBottom)
        p.drawLine(QPointF(r.left(), b.bottom()), QPointF(r.right(), b.bottom()));
    if (look.borderLeft)
        p.drawLine(QPointF(b.left(), r.top()), QPointF(b.left(), r.bottom()));
    if (look.borderRight)
        p.drawLine(QPointF(b.right(), r.top()), QPointF(b.right(), r.bottom()));
}

void paintLine(QPainter &p, const ElementLook &look, const QRectF &r)
{
    QPen pen = look.pen;
    const double w = pen.widthF();
    p.setPen(pen);
    auto line = [&](double offset) {
        if (look.linePosition == "lpLeft")
            p.drawLine(QPointF(r.left() + offset, r.top()), QPointF(r.left() + offset, r.bottom()));
        else if (look.linePosition == "lpRight")
            p.drawLine(QPointF(r.right() - offset, r.top()),
                       QPointF(r.right() - offset, r.bottom()));
        else if (look.linePosition == "lpBottom")
            p.drawLine(QPointF(r.left(), r.bottom() - offset),
                       QPointF(r.right(), r.bottom() - offset));
        else
            p.drawLine(QPointF(r.left(), r.top() + offset), QPointF(r.right(), r.top() + offset));
    };
    line(w / 2);
    if (look.doubleLine)
        line(w * 2.5);
}

void paintShape(QPainter &p, const ElementLook &look, const QRectF &r)
{
    p.setPen(look.pen);
    p.setBrush(look.brush);
    const double half = look.pen.style() == Qt::NoPen ? 0 : look.pen.widthF() / 2;
    QRectF s = r.adjusted(half, half, -half, -half);
    const QByteArray &t = look.shapeType;
    if (t == "stSquare" || t == "stRoundSquare" || t == "stCircle") {
        const double side = std::min(s.width(), s.height());
        s = QRectF(s.center().x() - side / 2, s.center().y() - side / 2, side, side);
    }
    if (t == "stEllipse" || t == "stCircle") {
        p.drawEllipse(s);
    } else if (t == "stRoundRect" || t == "stRoundSquare") {
        const double radius = std::min(s.width(), s.height()) / 4;
        p.drawRoundedRect(s, radius, radius);
    } else {
        p.drawRect(s);
    }
}

void paintPlaceholder(QPainter &p, const QRectF &r, const QString &caption)
{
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

void paintImage(QPainter &p, const ElementLook &look, const QRectF &r)
{
    if (!look.imageDecoded) {
        look.imageDecoded = true;
        if (!look.imageBytes.isEmpty())
            look.image = QImage::fromData(look.imageBytes);
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    if (look.image.isNull()) {
        paintPlaceholder(p, r, look.text);
    } else {
        const QSizeF natural(look.image.width(), look.image.height());
        QRectF target;
        if (look.stretch && look.keepAspect) {
            QSizeF s = natural.scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(
                look.center ? r.center() - QPointF(s.width() / 2, s.height() / 2) : r.topLeft(), s);
        } else if (look.stretch) {
            target = r;
        } else {
            target =
                QRectF(look.center ? r.center() - QPointF(natural.width() / 2, natural.height() / 2)
                                   : r.topLeft(),
                       natural);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, look.image);
    }
    p.restore();
}

void paintBarCode(QPainter &p, const ElementLook &look, const QRectF &r)
{
    if (!look.transparent)
        p.fillRect(r, look.background);
    if (look.barcodeBox.isEmpty())
        return;
    const double sx = r.width() / look.barcodeBox.width();
    const double sy = r.height() / look.barcodeBox.height();
    auto place = [&](const QRectF &mm) {
        return QRectF(r.left() + mm.left() * sx, r.top() + mm.top() * sy, mm.width() * sx,
                      mm.height() * sy);
    };
    p.setPen(look.barcodeColor);
    if (!look.barcodeMessage.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setFont(deviceFont(look.font, look.fontPx, p.device()));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, look.barcodeMessage);
        return;
    }
    for (const QRectF &bar : look.barcodeBars)
        p.fillRect(place(bar), look.barcodeColor);
    if (!look.text.isEmpty() && !look.barcodeTextRect.isEmpty()) {
        p.setFont(deviceFont(look.font, look.fontPx, p.device()));
        p.setPen(look.textColor);
        p.drawText(place(look.barcodeTextRect), Qt::AlignHCenter | Qt::AlignTop, look.text);
    }
}

// The symbol a bar code prints for its value, or for a sample value of its type
// when the value comes from data.
void setBarcodeLook(ElementLook &look, const report::Element &e)
{
    const report::Object &o = *e.object();
    engine::BarcodeSpec spec = engine::BarcodeSpec::fromObject(o, {});
    spec.data = e.kind() == ElementKind::BarCode
                    ? e.property("Data").toString()
                    : engine::barcodeSampleValue(spec.type, spec.checkDigit);
    const report::MmRect box{0, 0, e.rect().width, e.rect().height};
    const int textHeight = engine::MeasuredFont(e.font()).height(); // as the page measures it
    const engine::BarcodeGeometry g = engine::placeBarcode(spec, box, textHeight);
    look.barcodeBox = QSizeF(std::max(1, box.width), std::max(1, box.height));
    look.barcodeColor = QColor::fromRgba(spec.color);
    look.barcodeMessage = g.message;
    look.text = g.text;
    look.barcodeTextRect =
        QRectF(g.textRect.left, g.textRect.top, g.textRect.width, g.textRect.height);
    for (const report::MmRect &bar : g.bars)
        look.barcodeBars.emplace_back(bar.left, bar.top, bar.width, bar.height);
}

void paintCheckBox(QPainter &p, const ElementLook &look, const QRectF &r)
{
    const double side = std::min(r.width(), r.height());
    const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
    p.setPen(QPen(look.textColor, std::max(1.0, side / 12)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(1, 1, -1, -1));
}

void paintFrame(QPainter &p, const ElementLook &look, const QRectF &r)
{
    if (look.kind == ElementKind::Region) {
        paintShape(p, look, r);
    } else {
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
    const ComponentKind &kind = componentRegistry().kind(look.kind);
    QString caption = look.kind == ElementKind::Unknown
                          ? look.className
                          : kind.displayName() + QStringLiteral(": ") + look.text;
    QFont f;
    f.setFamily(QStringLiteral("Arial"));
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(deviceFont(f, 11, p.device()));
    p.setPen(QColor(100, 100, 100));
    p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop, caption);
    p.restore();
}

} // namespace

QString systemVariableSample(const QByteArray &varType)
{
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
    return locale.toString(now.date(), QStringLiteral("dd/MM/yyyy"));
}

ElementLook lookOf(const report::Element &e)
{
    ElementLook look;
    const ComponentKind &kind = componentRegistry().kind(e.kind());
    look.kind = e.kind();
    look.drawStyle = kind.drawStyle;
    look.className = e.object()->classNameString();
    look.userName = e.userName();
    look.visible = e.visible();
    look.text = textOf(e, kind);

    if (e.hasFont() || kind.drawStyle == DrawStyle::Text || kind.drawStyle == DrawStyle::BarCode) {
        const report::Font f = e.font();
        look.font.setFamily(f.name);
        look.font.setBold(f.bold);
        look.font.setItalic(f.italic);
        look.font.setUnderline(f.underline);
        look.font.setStrikeOut(f.strikeOut);
        look.fontPx = ptToPx(f.size > 0 ? f.size : 10);
        look.textColor = toQColor(f.color);
    }
    look.transparent = e.transparent();
    look.background = toQColor(e.color());
    look.alignment = alignmentOf(e);
    look.wordWrap = e.wordWrap() || e.kind() == ElementKind::Memo ||
                    e.kind() == ElementKind::DBMemo || e.kind() == ElementKind::RichText;

    const report::Border b = e.border();
    if (b.visible) {
        look.borderLeft = b.left;
        look.borderTop = b.top;
        look.borderRight = b.right;
        look.borderBottom = b.bottom;
        look.borderPen = QPen(toQColor(b.color), std::max(ptToPx(b.weight), 0.5),
                              report::penStyleOf(b.style), Qt::FlatCap);
    }

    switch (kind.drawStyle) {
    case DrawStyle::Line:
        look.linePosition = e.linePosition();
        look.doubleLine = report::identOf(*e.object(), "Style", "lsSingle") == "lsDouble";
        look.pen = QPen(toQColor(e.penColor()), std::max(ptToPx(e.lineWeight()), 0.5),
                        report::penStyleOf(report::identOf(*e.object(), "Pen.Style", "psSolid")),
                        Qt::FlatCap);
        break;
    case DrawStyle::Shape:
    case DrawStyle::Frame: {
        look.shapeType = e.shapeType();
        const report::Value width = e.property("Pen.Width");
        const Qt::PenStyle penStyle =
            report::penStyleOf(report::identOf(*e.object(), "Pen.Style", "psSolid"));
        look.pen = QPen(toQColor(e.penColor()), width.isInteger() ? double(width.toInteger()) : 1.0,
                        penStyle, Qt::SquareCap, Qt::MiterJoin);
        // Regions draw no frame of their own unless their pen says so.
        if (e.kind() == ElementKind::Region && !e.object()->has("Pen.Style"))
            look.pen = Qt::NoPen;
        const QByteArray brushStyle = report::identOf(
            *e.object(), "Brush.Style", e.kind() == ElementKind::Region ? "bsClear" : "bsSolid");
        look.brush =
            brushStyle == "bsClear" ? QBrush(Qt::NoBrush) : QBrush(toQColor(e.brushColor()));
        break;
    }
    case DrawStyle::BarCode:
        setBarcodeLook(look, e);
        break;
    case DrawStyle::Image:
        look.imageBytes = e.picture().imageBytes();
        look.stretch = e.stretch();
        look.keepAspect = report::boolOf(*e.object(), "MaintainAspectRatio", false);
        look.center = report::boolOf(*e.object(), "Center", false);
        break;
    default:
        break;
    }
    return look;
}

void changeFont(const report::Element &e, const std::function<void(report::Font &)> &change)
{
    report::Font f = e.font();
    change(f);
    e.setFont(f);
    if (e.autoSize() && e.kind() == report::ElementKind::Label)
        e.setRect(autoSizedRect(e));
}

report::MmRect autoSizedRect(const report::Element &e)
{
    const report::Font f = e.font();
    QFont font(f.name);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    // Measure at the page's 96 dots per inch, whatever the screen.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(font, &device);
    const QStringList lines = e.text().split(u'\n');
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    report::MmRect r = e.rect();
    const int newWidth = pxToMm(std::ceil(width));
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
    r.height = pxToMm(std::ceil(metrics.height() * lines.size()));
    return r;
}

double paintOverhang(const ElementLook &look)
{
    double w = 1;
    if (look.drawStyle == DrawStyle::Line)
        w = look.pen.widthF() * (look.doubleLine ? 3 : 1);
    return std::max({w, look.borderPen.widthF(), look.pen.widthF()});
}

void paintElement(QPainter &p, const ElementLook &look, const QRectF &r)
{
    // No save/restore: every part sets the pen, brush and font it uses, and
    // the opacity is put back, which keeps painting thousands of items cheap.
    const qreal opacity = p.opacity();
    if (!look.visible)
        p.setOpacity(opacity * 0.45);
    switch (look.drawStyle) {
    case DrawStyle::Text:
        paintText(p, look, r);
        break;
    case DrawStyle::Line:
        paintLine(p, look, r);
        break;
    case DrawStyle::Shape:
        paintShape(p, look, r);
        break;
    case DrawStyle::Image:
        paintImage(p, look, r);
        break;
    case DrawStyle::BarCode:
        paintBarCode(p, look, r);
        break;
    case DrawStyle::CheckBox:
        paintCheckBox(p, look, r);
        break;
    case DrawStyle::Frame:
        paintFrame(p, look, r);
        break;
    }
    if (look.drawStyle != DrawStyle::Line && look.drawStyle != DrawStyle::Shape)
        paintBorder(p, look, r);
    p.setOpacity(opacity);
}

} // namespace designer
