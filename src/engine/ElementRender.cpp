/*
 * Turns one report component and its resolved style into page items, with all positions and sizes
 * in thousandths of a millimetre. render picks an emit method from the style's kind. Text
 * components first go through layOutText, which wraps, elides, auto-sizes or builds a
 * RichTextLayout, and then through emitText, which adds the background, the text and the border.
 * All values come from the ValueSource, so the same path serves a report run and the designer.
 * Text formats are cached under a key built from the font and alignment, and a bar code that
 * cannot be encoded adds one notice per template object.
 */
#include "engine/ElementRender.h"

#include "engine/Barcode.h"

#include "engine/BandLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using report::Element;
using report::ElementKind;
using report::ElementStyle;
using report::MmRect;

namespace engine {

namespace {

// Screen pixels (pen widths, check-box frames) at 96 per inch.
constexpr double kUmPerPixel = 25400.0 / 96.0;

// Sets the alpha byte to 0xFF so that a template colour always paints opaque; for example,
// 0x808080 becomes 0xFF808080.
QRgb rgbOf(report::TColor c)
{
    return 0xFF000000u | c.rgb();
}

// The endpoints are stored as a rect whose width and height are the deltas, so the extent can be
// zero or negative; a horizontal line from (0,500) to (10000,500) gives {0,500,10000,0}.
PageItem lineItem(int x1, int y1, int x2, int y2, QRgb color, int width, Qt::PenStyle style)
{
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.rect = {x1, y1, x2 - x1, y2 - y1};
    item.hasPen = true;
    item.penColor = color;
    item.penWidth = width;
    item.penStyle = style;
    return item;
}

// A paint device of 25,400 dots per inch: one layout pixel is a thousandth
// of a millimetre, and nothing is hinted to a screen.
QPaintDevice &pageUnitDevice()
{
    // The image is created once on first call and shared by every RichTextLayout; a 1x1 image is
    // enough because the layout only reads its resolution for font metrics.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(1000000);
        image.setDotsPerMeterY(1000000);
        return image;
    }();
    return device;
}

QFont richFont(const report::RichRun &run)
{
    QFont font =
        layoutFamilyFont(run.fontName, run.bold, run.italic, run.underline, run.strikeOut);
    // A run size below one point, including zero or a negative size, is raised to 1 so that QFont
    // is always given a positive point size.
    font.setPointSizeF(std::max(1.0, run.size));
    return font;
}

} // namespace

// -- rich text

RichTextLayout::RichTextLayout(const report::RichDocument &rich, int width)
    : m_document(std::make_unique<QTextDocument>())
{
    // The document is built one paragraph at a time with a single cursor. The first paragraph
    // reuses the block a new QTextDocument starts with, and each later one inserts a block, so
    // there is one block per paragraph and an empty RichDocument still leaves one empty block.
    // Indents, spacing and tab stops are used directly as layout pixels.
    QTextDocument &doc = *m_document;
    // Laying out against the high-resolution device instead of the screen makes point sizes
    // convert to the page's units, and a zero margin keeps the text at the box's origin.
    doc.documentLayout()->setPaintDevice(&pageUnitDevice());
    doc.setDocumentMargin(0);
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    int pictures = 0;
    for (std::size_t i = 0; i < rich.paragraphs.size(); ++i) {
        const report::RichParagraph &p = rich.paragraphs[i];
        QTextBlockFormat block;
        switch (p.align) {
        case report::HAlign::Left:
            block.setAlignment(Qt::AlignLeft);
            break;
        case report::HAlign::Right:
            block.setAlignment(Qt::AlignRight);
            break;
        case report::HAlign::Center:
            block.setAlignment(Qt::AlignHCenter);
            break;
        case report::HAlign::Justify:
            block.setAlignment(Qt::AlignJustify);
            break;
        }
        block.setLeftMargin(p.leftIndent);
        block.setRightMargin(p.rightIndent);
        block.setTextIndent(p.firstIndent);
        block.setTopMargin(p.spaceBefore);
        block.setBottomMargin(p.spaceAfter);
        QList<QTextOption::Tab> tabs;
        for (int t : p.tabs)
            tabs << QTextOption::Tab(t, QTextOption::LeftTab);
        block.setTabPositions(tabs);
        // The block's character format takes the first run's font and colour, so the paragraph
        // mark, or an empty paragraph, gets that run's height instead of the default font's.
        QTextCharFormat mark;
        if (!p.runs.empty()) {
            mark.setFont(richFont(p.runs.front()));
            mark.setForeground(QColor::fromRgba(rgbOf(p.runs.front().color)));
        }
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const report::RichRun &run : p.runs) {
            // Picture data that does not decode is skipped. Each decoded picture is registered
            // under a name of the form picture:N, counted within this document. Without a stored
            // size, pixels are converted at 96 per inch, so a 96-pixel-wide image becomes 25,400
            // wide.
            if (!run.picture.isEmpty()) {
                const QImage image = QImage::fromData(run.picture);
                if (image.isNull())
                    continue;
                const QString name = QStringLiteral("picture:%1").arg(++pictures);
                doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
                QTextImageFormat format;
                format.setName(name);
                format.setWidth(run.pictureWidth > 0 ? run.pictureWidth
                                                     : image.width() * kUmPerPixel);
                format.setHeight(run.pictureHeight > 0 ? run.pictureHeight
                                                       : image.height() * kUmPerPixel);
                cursor.insertImage(format);
                continue;
            }
            if (run.text.isEmpty())
                continue;
            QTextCharFormat format;
            format.setFont(richFont(run));
            format.setForeground(QColor::fromRgba(rgbOf(run.color)));
            cursor.insertText(run.text, format);
        }
    }
    // The width is clamped to at least 1 so that a zero or negative box still lays out. The height
    // is rounded up, so 1234.2 becomes 1235 and never falls short of the drawn text.
    doc.setTextWidth(std::max(1, width));
    m_height = int(std::ceil(doc.size().height()));
}

RichTextLayout::~RichTextLayout() = default;

void RichTextLayout::paint(QPainter &painter, const QRectF &target, double scale, bool clip) const
{
    // save and restore keep the clip, translation and scale from leaking into later items. The
    // document draws in its own units from the origin, so translating to the target and scaling
    // maps it there: at scale 0.0118, a width of 10,000 becomes about 118 device pixels. Text
    // without its own colour falls back to the palette's black.
    painter.save();
    if (clip)
        painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

// -- ElementRenderer

std::shared_ptr<const TextFormat> ElementRenderer::format(const ElementStyle &s)
{
    const report::Font &f = s.font;
    // The key joins every style attribute that is copied into a TextFormat below, and styles that
    // agree on all of them share one format object; anything added to the copy needs a matching
    // part in the key. Bold, italic, underline and strike-out are written as four adjacent digits,
    // so bold alone gives 1000.
    const QString key = QStringLiteral("%1|%2|%3%4%5%6|%7|%8%9|%10")
                            .arg(f.name)
                            .arg(f.size)
                            .arg(int(f.bold))
                            .arg(int(f.italic))
                            .arg(int(f.underline))
                            .arg(int(f.strikeOut))
                            .arg(f.color.rgb())
                            .arg(int(s.hAlign))
                            .arg(int(s.vAlign))
                            .arg(s.leading);
    auto it = m_formats.find(key);
    if (it != m_formats.end())
        return *it;
    const MeasuredFont &mf = font(f);
    auto format = std::make_shared<TextFormat>();
    format->font = mf.paintFont();
    format->color = rgbOf(f.color);
    format->hAlign = s.hAlign;
    format->vAlign = s.vAlign;
    // The line pitch is the font's height plus the style's extra leading.
    format->lineHeight = mf.height() + s.leading;
    // QHash::insert returns an iterator to the stored entry, and the freshly stored format is
    // returned through it.
    return *m_formats.insert(key, std::move(format));
}

LaidText ElementRenderer::layOutText(const Element &e, const ElementStyle &s,
                                     const ValueSource::Text &value, const MmRect &design)
{
    // The design width and one line's height are the defaults that every branch keeps unless it
    // sets its own.
    LaidText t;
    t.width = design.width;
    t.variable = value.variable;
    const MeasuredFont &mf = font(s.font);
    t.needed = mf.height();
    // Page variables are not measured or wrapped here: text carries their display format, and
    // emitText stores it in the item's displayFormat.
    if (value.variable != PageVariable::None) {
        t.text = value.text;
        return t;
    }
    // The RTF is parsed with the style's font as its default, and mail-merge fields are filled in
    // through the value source. An empty result returns with no text and no layout, so emitText
    // draws only the background and border. Otherwise, needed is the laid-out document height and
    // text keeps the plain text.
    if (s.rich) {
        report::RichDocument doc = report::readRtf(value.text, s.font);
        if (s.mailMerge) {
            report::mergeFields(doc, [&](const QString &field, const QString &format) {
                return m_values->mergeField(e, field, format);
            });
        }
        if (doc.isEmpty())
            return t;
        t.text = doc.plainText();
        auto rich = std::make_shared<RichTextLayout>(doc, design.width);
        t.needed = rich->height();
        t.rich = std::move(rich);
        return t;
    }
    QString text = value.text;
    // needed counts one height per line plus leading only between lines: 3 lines of 4,000 with
    // leading 500 need 3*4000 + 2*500 = 13,000. measured stays -1, which turns off the width test
    // in emitText.
    if (s.wordWrap) {
        const QStringList lines =
            mf.wrap(text, design.width, s.charWrap, s.hAlign == report::HAlign::Justify);
        t.text = lines.join(u'\n');
        const int n = int(lines.size());
        t.needed = n * mf.height() + std::max(0, n - 1) * s.leading;
        return t;
    }
    // A single-line component shows line breaks as spaces; CRLF is replaced first so that it
    // becomes one space rather than two.
    if (text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
    }
    const int w = mf.width(text);
    t.measured = w;
    // AutoSize makes the box as wide as the text and shifts it by alignment. With a design width
    // of 20,000 and text 12,000 wide, right alignment gives left 8,000 and centre gives 4,000.
    // Text wider than the box gives a negative left, and left alignment keeps 0.
    if (s.autoSize) {
        t.width = w;
        if (s.hAlign == report::HAlign::Right)
            t.left = design.width - w;
        else if (s.hAlign == report::HAlign::Center)
            t.left = (design.width - w) / 2;
    } else if (w > design.width && s.ellipsis) {
        // Eliding happens only when the text is wider than the box, and measured is then updated
        // to the elided text's width.
        text = mf.elided(text, design.width);
        t.measured = mf.width(text);
    }
    t.text = text;
    return t;
}

void ElementRenderer::emitText(const ElementStyle &s, const LaidText &t, const MmRect &r,
                               std::vector<PageItem> &out, std::shared_ptr<const TextFormat> format)
{
    // The background fills the design box r, but the text item uses the AutoSize box, so
    // auto-sized text moves within an unchanged background. Items are appended in paint order:
    // fill, then text, then border lines on top.
    MmRect box = r;
    if (s.autoSize) {
        box.left = r.left + t.left;
        box.width = t.width;
    }
    if (!s.transparent) {
        PageItem fill;
        fill.kind = PageItem::Kind::Rectangle;
        fill.rect = r;
        fill.hasFill = true;
        fill.fillColor = rgbOf(s.background);
        out.push_back(std::move(fill));
    }
    // A text item is added only for non-empty text, a page variable or a rich layout; an empty
    // text still gets its fill and border.
    if (!t.text.isEmpty() || t.variable != PageVariable::None || t.rich) {
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = box;
        text.format = format ? std::move(format) : this->format(s);
        text.textWidth = t.measured;
        text.rich = t.rich;
        // Cut at the box unless the box follows the text.
        text.clip =
            s.clipsText() && (t.needed > box.height || (t.measured >= 0 && t.measured > box.width));
        // A page variable's size is unknown here, so whether it is clipped depends on the style
        // alone.
        if (t.variable != PageVariable::None) {
            text.pageVariable = t.variable;
            text.displayFormat = t.text;
            text.clip = s.clipsText();
        } else {
            text.text = t.text;
        }
        out.push_back(std::move(text));
    }
    emitBorder(s, r, out);
}

void ElementRenderer::emitBorder(const ElementStyle &s, const MmRect &r, std::vector<PageItem> &out)
{
    // Each side is its own line item, drawn half a pen width inside r so that a thick border stays
    // within the box; a width of 600 puts the top line's centre at top + 300. A weight of 0 still
    // gives width 1.
    const report::Border &b = s.border;
    if (!b.visible)
        return;
    const Qt::PenStyle style = report::penStyleOf(b.style);
    const int w = std::max(1, pointsToUm(b.weight));
    const int half = w / 2;
    const QRgb color = rgbOf(b.color);
    if (b.top)
        out.push_back(lineItem(r.left, r.top + half, r.right(), r.top + half, color, w, style));
    if (b.bottom)
        out.push_back(
            lineItem(r.left, r.bottom() - half, r.right(), r.bottom() - half, color, w, style));
    if (b.left)
        out.push_back(lineItem(r.left + half, r.top, r.left + half, r.bottom(), color, w, style));
    if (b.right)
        out.push_back(
            lineItem(r.right() - half, r.top, r.right() - half, r.bottom(), color, w, style));
}

void ElementRenderer::emitLine(const ElementStyle &s, const MmRect &r, std::vector<PageItem> &out)
{
    // A NoPen line draws nothing. Any position other than the three named ones, including an empty
    // one, gives a top line. The second line of a double line lies two pen widths further into the
    // box: with w 300, a bottom line at bottom - 150 gets its twin at bottom - 750.
    if (s.penStyle == Qt::NoPen)
        return;
    const int w = std::max(1, pointsToUm(s.lineWeight));
    const QRgb color = rgbOf(s.penColor);
    const QByteArray &pos = s.linePosition;
    const int half = w / 2;
    if (pos == "lpLeft" || pos == "lpRight") {
        const int x = pos == "lpLeft" ? r.left + half : r.right() - half;
        out.push_back(lineItem(x, r.top, x, r.bottom(), color, w, s.penStyle));
        if (s.doubleLine) {
            const int x2 = pos == "lpLeft" ? x + 2 * w : x - 2 * w;
            out.push_back(lineItem(x2, r.top, x2, r.bottom(), color, w, s.penStyle));
        }
    } else {
        const int y = pos == "lpBottom" ? r.bottom() - half : r.top + half;
        out.push_back(lineItem(r.left, y, r.right(), y, color, w, s.penStyle));
        if (s.doubleLine) {
            const int y2 = pos == "lpBottom" ? y - 2 * w : y + 2 * w;
            out.push_back(lineItem(r.left, y2, r.right(), y2, color, w, s.penStyle));
        }
    }
}

void ElementRenderer::emitShape(const ElementStyle &s, const MmRect &r, std::vector<PageItem> &out)
{
    const QByteArray &type = s.shapeType;
    MmRect sr = r;
    // Square, circle and round-square kinds use the largest square centred in the box; a 30,000 by
    // 10,000 box gives side 10,000 at left + 10,000. Any unlisted type becomes a plain rectangle.
    // A shape with neither pen nor fill adds no item.
    if (type == "stSquare" || type == "stCircle" || type == "stRoundSquare") {
        const int side = std::min(r.width, r.height);
        sr = {r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side};
    }
    PageItem shape;
    shape.kind = type == "stEllipse" || type == "stCircle"          ? PageItem::Kind::Ellipse
                 : type == "stRoundRect" || type == "stRoundSquare" ? PageItem::Kind::RoundRect
                                                                    : PageItem::Kind::Rectangle;
    shape.rect = sr;
    shape.cornerRadius = report::cornerRadius(sr);
    shape.hasPen = s.penStyle != Qt::NoPen;
    shape.penStyle = s.penStyle;
    shape.penColor = rgbOf(s.penColor);
    shape.penWidth = report::pixelsToUm(s.penWidth);
    shape.hasFill = s.fill;
    shape.fillColor = rgbOf(s.brushColor);
    shape.fillStyle = s.brushStyle;
    if (shape.hasPen || shape.hasFill)
        out.push_back(std::move(shape));
}

void ElementRenderer::emitImage(const Element &e, const ElementStyle &s, const MmRect &r,
                                std::vector<PageItem> &out)
{
    // With a picture and a non-empty box, the size is the box when stretched, scaled uniformly to
    // fit when keepAspect is set. Otherwise the image's own resolution sets the size, falling back
    // to 96 per inch when it has none; 300 pixels at 11,811 dots per metre come to about 25,400.
    const std::shared_ptr<const QImage> image = m_values->image(e);
    if (image && !image->isNull() && r.width > 0 && r.height > 0) {
        double w, h;
        if (s.stretchImage) {
            w = r.width;
            h = r.height;
            if (s.keepAspect) {
                const double scale =
                    std::min(double(r.width) / image->width(), double(r.height) / image->height());
                w = image->width() * scale;
                h = image->height() * scale;
            }
        } else {
            const double umX =
                image->dotsPerMeterX() > 0 ? 1e6 / image->dotsPerMeterX() : kUmPerPixel;
            const double umY =
                image->dotsPerMeterY() > 0 ? 1e6 / image->dotsPerMeterY() : kUmPerPixel;
            w = image->width() * umX;
            h = image->height() * umY;
        }
        PageItem item;
        item.kind = PageItem::Kind::Image;
        item.image = image;
        const int iw = int(std::lround(w)), ih = int(std::lround(h));
        int left = r.left, top = r.top;
        // These offsets can be negative when the image is larger than its box, and the crop below
        // handles that case.
        if (s.imageHAlign == "ahCenter")
            left += (r.width - iw) / 2;
        else if (s.imageHAlign == "ahRight")
            left += r.width - iw;
        if (s.imageVAlign == "avCenter")
            top += (r.height - ih) / 2;
        else if (s.imageVAlign == "avBottom")
            top += r.height - ih;
        item.rect = {left, top, iw, ih};
        // The visible part is the intersection of the image with the box. It is mapped back to
        // source pixels through the pixels-per-unit ratios, with at least one pixel each way, and
        // the item then carries that cropped copy and the intersection rect.
        if (iw > r.width || ih > r.height) {
            // Larger than its box: only the part inside the box prints.
            const int cl = std::max(left, r.left), ct = std::max(top, r.top);
            const int cr = std::min(left + iw, r.right()), cb = std::min(top + ih, r.bottom());
            const double sx = image->width() / w, sy = image->height() / h;
            const QRect source(int((cl - left) * sx), int((ct - top) * sy),
                               std::max(1, int((cr - cl) * sx)), std::max(1, int((cb - ct) * sy)));
            item.image = std::make_shared<const QImage>(image->copy(source));
            item.rect = {cl, ct, cr - cl, cb - ct};
        }
        out.push_back(std::move(item));
    } else if (m_imagePlaceholders && r.width > 0 && r.height > 0) {
        PageItem frame;
        frame.kind = PageItem::Kind::Rectangle;
        frame.rect = r;
        frame.hasPen = true;
        frame.penColor = 0xFF808080;
        frame.penStyle = Qt::DashLine;
        out.push_back(frame);
        ElementStyle textStyle = s;
        textStyle.hAlign = report::HAlign::Center;
        textStyle.vAlign = report::VAlign::Center;
        textStyle.font.color = report::TColor::fromRgb(0x808080);
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = r;
        text.text = QCoreApplication::translate("engine", "Image");
        text.clip = true;
        text.format = format(textStyle);
        out.push_back(std::move(text));
    }
    emitBorder(s, r, out);
}

void ElementRenderer::emitCheckBox(const Element &e, const ElementStyle &s, const MmRect &r,
                                   std::vector<PageItem> &out)
{
    // The box is a centred square on the shorter side, framed with a one-pixel pen in the font
    // colour. The tick is two strokes through fractions of the side, a tenth of the side wide:
    // side 5,000 gives width 500 and points (1000,2500), (2000,3750) and (4000,1250) from the
    // square's corner.
    const bool checked = m_values->checked(e);
    const int side = std::min(r.width, r.height);
    const MmRect box{r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side};
    const QRgb color = rgbOf(s.font.color);
    PageItem frame;
    frame.kind = PageItem::Kind::Rectangle;
    frame.rect = box;
    frame.hasPen = true;
    frame.penColor = color;
    frame.penWidth = int(kUmPerPixel);
    out.push_back(frame);
    if (checked) {
        const int w = std::max(1, side / 10);
        out.push_back(lineItem(box.left + side / 5, box.top + side / 2, box.left + side * 2 / 5,
                               box.top + side * 3 / 4, color, w, Qt::SolidLine));
        out.push_back(lineItem(box.left + side * 2 / 5, box.top + side * 3 / 4,
                               box.left + side * 4 / 5, box.top + side / 4, color, w,
                               Qt::SolidLine));
    }
    emitBorder(s, r, out);
}

void ElementRenderer::emitBarcode(const Element &e, const ElementStyle &s, const MmRect &r,
                                  std::vector<PageItem> &out)
{
    // An empty value prints only the border. The font height is passed to placement only when the
    // spec shows human-readable text, so that the bars can leave room for it.
    const QString data = m_values->barcodeData(e);
    if (data.isEmpty()) {
        emitBorder(s, r, out);
        return;
    }
    const report::Object &o = *e.object();
    const BarcodeSpec spec = BarcodeSpec::fromObject(o, data);
    const BarcodeGeometry g = placeBarcode(spec, r, spec.humanReadable ? font(s.font).height() : 0);
    ElementStyle textStyle = s;
    textStyle.hAlign = report::HAlign::Center;
    textStyle.vAlign = g.ok() ? report::VAlign::Top : report::VAlign::Center;
    textStyle.leading = 0;
    if (!g.ok()) {
        // A value the type cannot encode: a framed message instead of the symbol.
        PageItem frame;
        frame.kind = PageItem::Kind::Rectangle;
        frame.rect = r;
        frame.hasPen = true;
        frame.penColor = spec.color;
        out.push_back(frame);
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = r;
        text.text = g.message;
        text.clip = true;
        text.format = format(textStyle);
        out.push_back(std::move(text));
        // The notice is added once per template object, tracked by its address, while the framed
        // message is emitted on every render.
        if (!m_barcodeNoticed.contains(&o)) {
            m_barcodeNoticed.insert(&o);
            m_notices << QCoreApplication::translate(
                             "engine", "The bar code %1 was not printed for the value \"%2\": %3.")
                             .arg(e.userName(), data, g.error);
        }
        return;
    }
    // Each bar is a filled rectangle in the spec's colour; the readable text is centred and
    // top-aligned in the rect that placement gives it, with no leading.
    for (const MmRect &bar : g.bars) {
        PageItem item;
        item.kind = PageItem::Kind::Rectangle;
        item.rect = bar;
        item.hasFill = true;
        item.fillColor = spec.color;
        out.push_back(std::move(item));
    }
    if (!g.text.isEmpty()) {
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = g.textRect;
        text.text = g.text;
        text.format = format(textStyle);
        out.push_back(std::move(text));
    }
    emitBorder(s, r, out);
}

void ElementRenderer::render(const Element &e, const ElementStyle &s, const MmRect &r,
                             std::vector<PageItem> &out)
{
    // Lines, shapes and regions, images, bar codes and check boxes each have their own emitter.
    // Every other kind is laid out as text only when the style marks it as showing text, and
    // otherwise emits nothing.
    switch (s.kind) {
    case ElementKind::Line:
        emitLine(s, r, out);
        break;
    case ElementKind::Shape:
    case ElementKind::Region:
        emitShape(s, r, out);
        break;
    case ElementKind::Image:
    case ElementKind::DBImage:
        emitImage(e, s, r, out);
        break;
    case ElementKind::BarCode:
    case ElementKind::DBBarCode:
        emitBarcode(e, s, r, out);
        break;
    case ElementKind::CheckBox:
    case ElementKind::DBCheckBox:
        emitCheckBox(e, s, r, out);
        break;
    default:
        if (s.text)
            emitText(s, layOutText(e, s, m_values->text(e), r), r, out);
        break;
    }
}

} // namespace engine
