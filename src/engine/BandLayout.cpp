#include "BandLayout.h"

#include "Barcode.h"
#include "DisplayFormat.h"
#include "ScriptRuntime.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using report::Element;
using report::ElementKind;
using report::MmRect;
using report::Object;

namespace engine {

namespace {

// Screen pixels of the designer (pen widths, unscaled pictures) at 96 dpi.
constexpr double kUmPerPixel = 25400.0 / 96.0;

bool isTextKind(ElementKind k)
{
    switch (k) {
    case ElementKind::Label:
    case ElementKind::DBText:
    case ElementKind::SystemVariable:
    case ElementKind::Variable:
    case ElementKind::DBCalc:
    case ElementKind::Memo:
    case ElementKind::DBMemo:
    case ElementKind::RichText:
    case ElementKind::DBRichText:
        return true;
    default:
        return false;
    }
}

bool isMemoKind(ElementKind k)
{
    return k == ElementKind::Memo || k == ElementKind::DBMemo || k == ElementKind::RichText ||
           k == ElementKind::DBRichText;
}

QRgb rgbOf(report::TColor c)
{
    return 0xFF000000u | c.rgb();
}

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

PageVariable pageVariableOf(const QByteArray &varType)
{
    if (varType == "vtPageNo")
        return PageVariable::PageNo;
    if (varType == "vtPageNoDesc")
        return PageVariable::PageNoDesc;
    if (varType == "vtPageCount")
        return PageVariable::PageCount;
    if (varType == "vtPageSet")
        return PageVariable::PageSet;
    if (varType == "vtPageSetDesc")
        return PageVariable::PageSetDesc;
    return PageVariable::None;
}

bool isNumeric(datasets::FieldType t)
{
    using datasets::FieldType;
    switch (t) {
    case FieldType::ShortInt:
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Word:
    case FieldType::Integer:
    case FieldType::LongWord:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Extended:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return true;
    default:
        return false;
    }
}

} // namespace

// -- Block

void translateItems(std::vector<PageItem> &items, int dx, int dy)
{
    for (PageItem &item : items) {
        item.rect.left += dx;
        item.rect.top += dy;
    }
}

void Block::append(Block &&other, int dx, int dy)
{
    translateItems(other.items, dx, dy);
    items.insert(items.end(), std::make_move_iterator(other.items.begin()),
                 std::make_move_iterator(other.items.end()));
    for (int b : other.breaks)
        breaks.push_back(b + dy);
    std::sort(breaks.begin(), breaks.end());
}

Block splitBlock(Block &block, int cut)
{
    Block rest;
    rest.height = std::max(0, block.height - cut);
    std::vector<PageItem> kept;
    for (PageItem &item : block.items) {
        const MmRect r = item.rect;
        const int top = std::min(r.top, r.top + r.height);
        const int bottom = std::max(r.top, r.top + r.height);
        if (bottom <= cut) {
            kept.push_back(std::move(item));
            continue;
        }
        if (top >= cut) {
            item.rect.top -= cut;
            rest.items.push_back(std::move(item));
            continue;
        }
        // The item crosses the cut.
        switch (item.kind) {
        case PageItem::Kind::Text: {
            const int lh = std::max(1, item.format ? item.format->lineHeight : 1);
            QStringList lines = item.text.split(u'\n');
            const int fit = std::clamp((cut - r.top) / lh, 0, int(lines.size()));
            if (fit > 0) {
                PageItem first = item;
                first.text = lines.mid(0, fit).join(u'\n');
                first.rect.height = std::min(r.height, fit * lh);
                kept.push_back(std::move(first));
            }
            if (fit < lines.size()) {
                PageItem second = item;
                second.text = lines.mid(fit).join(u'\n');
                second.rect.top = std::max(0, r.top + fit * lh - cut);
                second.rect.height = std::max(lh, r.bottom() - cut - second.rect.top);
                rest.items.push_back(std::move(second));
            }
            break;
        }
        case PageItem::Kind::Image:
            item.rect.top = 0;
            rest.items.push_back(std::move(item));
            break;
        default: {
            PageItem first = item;
            first.rect.height = cut - r.top;
            PageItem second = item;
            second.rect.top = 0;
            second.rect.height = r.bottom() - cut;
            kept.push_back(std::move(first));
            rest.items.push_back(std::move(second));
            break;
        }
        }
    }
    block.items = std::move(kept);
    block.height = cut;
    std::vector<int> before;
    for (int b : block.breaks) {
        if (b < cut)
            before.push_back(b);
        else if (b > cut)
            rest.breaks.push_back(b - cut);
    }
    block.breaks = std::move(before);
    return rest;
}

// -- BandLayouter

// What an element's properties say, read once per run.
struct BandLayouter::Plan
{
    ElementKind kind = ElementKind::Unknown;
    MmRect design;
    bool visible = true;
    QByteArray name;
    QByteArray shiftRelativeTo;
    bool parentWidth = false, parentHeight = false, stretchWithParent = false;
    bool anchoredBottom = false;
    // Text.
    const MeasuredFont *font = nullptr;
    std::shared_ptr<const TextFormat> format;
    int leading = 0;
    bool autoSize = false, wrap = false, charWrap = false, ellipsis = false, stretch = false;
    bool transparent = false, suppressRepeated = false, blankWhenZero = false;
    QString displayFormat;
    QString dataField;
};

struct BandLayouter::Laid
{
    Element e;
    const Plan *plan = nullptr;
    ElementKind kind = ElementKind::Unknown;
    MmRect design;
    int height = 0; // after stretching
    int shift = 0;
    bool stretchable = false;

    // Text.
    QString text;
    PageVariable variable = PageVariable::None;
    std::shared_ptr<const TextFormat> format;
    int textLeft = 0, textWidth = 0; // after AutoSize
    int measured = -1;               // width of a single line
    bool clip = false;

    Block child;                // sub-report content
    std::vector<Laid> children; // region content
};

BandLayouter::BandLayouter(const ReportSource &source, QDateTime printDateTime)
    : m_source(source), m_printDateTime(std::move(printDateTime))
{}

BandLayouter::~BandLayouter() = default;

int BandLayouter::row(const datasets::DataSet *data) const
{
    const auto it = m_rows.find(data);
    return it == m_rows.end() ? 0 : it->second;
}

const BandLayouter::Plan &BandLayouter::planFor(const Element &e)
{
    auto it = m_plans.find(e.object());
    if (it != m_plans.end())
        return *it->second;
    auto plan = std::make_unique<Plan>();
    fillPlan(*plan, e);
    return *m_plans.emplace(e.object(), std::move(plan)).first->second;
}

void BandLayouter::refresh(const Object &o)
{
    m_formats.erase(&o);
    // In place: laid-out elements keep pointing at their plan.
    if (const auto it = m_plans.find(&o); it != m_plans.end())
        fillPlan(*it->second, Element(const_cast<Object *>(&o)));
}

void BandLayouter::fillPlan(Plan &p, const Element &e)
{
    p = Plan();
    const Object &o = *e.object();
    p.kind = e.kind();
    p.design = e.rect();
    p.visible = e.visible();
    p.name = o.name;
    p.shiftRelativeTo = identOf(o, "ShiftRelativeTo");
    p.parentWidth = boolOf(o, "ParentWidth", false);
    p.parentHeight = boolOf(o, "ParentHeight", false);
    p.stretchWithParent = boolOf(o, "StretchWithParent", false);
    const QByteArrayList anchors = o.value("Anchors").setNames();
    p.anchoredBottom = anchors.contains("atBottom") && !anchors.contains("atTop");
    if (isTextKind(p.kind)) {
        p.font = &m_fonts.get(e.font());
        p.leading = intOf(o, "mmLeading", 0);
        p.format = formatFor(e, p.leading);
        p.autoSize = e.autoSize();
        p.wrap = isMemoKind(p.kind) || e.wordWrap();
        p.charWrap = boolOf(o, "CharWrap", false);
        p.ellipsis = boolOf(o, "Ellipsis", false);
        p.stretch = isMemoKind(p.kind) && e.stretch();
        p.transparent = e.transparent();
        p.suppressRepeated = boolOf(o, "SuppressRepeatedValues", false);
        p.blankWhenZero = boolOf(o, "BlankWhenZero", false);
        p.displayFormat = e.displayFormat();
        p.dataField = e.dataField();
    }
}

const datasets::DataSet *BandLayouter::dataOf(const Object &o)
{
    auto it = m_dataOf.find(&o);
    if (it == m_dataOf.end())
        it = m_dataOf.emplace(&o, m_source.dataFor(o)).first;
    return it->second;
}

QVariant BandLayouter::fieldValue(const Object &o, const QString &field,
                                  const datasets::FieldDef **def)
{
    const datasets::DataSet *data = dataOf(o);
    if (!data || field.isEmpty())
        return {};
    int index;
    const auto cached = m_fieldIndex.find(&o);
    if (cached != m_fieldIndex.end()) {
        index = cached->second;
    } else {
        index = data->fieldIndex(field);
        m_fieldIndex.emplace(&o, index);
    }
    const int r = row(data);
    if (index < 0 || r < 0 || r >= data->recordCount())
        return {};
    if (def)
        *def = &data->fieldDefs().at(index);
    return data->record(r).at(index);
}

QString BandLayouter::dataText(const Element &e)
{
    const Plan &p = planFor(e);
    const datasets::FieldDef *def = nullptr;
    const QVariant v = fieldValue(*e.object(), p.dataField, &def);
    if (!def)
        return {};
    if (p.blankWhenZero && isNumeric(def->type) && v.toDouble() == 0)
        return {};
    return fieldText(*def, v, p.displayFormat);
}

std::vector<const Object *> &BandLayouter::calcsOf(const Object &reportObject)
{
    auto it = m_calcs.find(&reportObject);
    if (it != m_calcs.end())
        return it->second;
    std::vector<const Object *> calcs;
    std::function<void(const Object &)> walk = [&](const Object &o) {
        for (const auto &c : o.children()) {
            if (c->className == "TppDBCalc")
                calcs.push_back(c.get());
            if (c->className != "TppSubReport" && c->className != "TppChildReport")
                walk(*c);
        }
    };
    walk(reportObject);
    return m_calcs.emplace(&reportObject, std::move(calcs)).first->second;
}

void BandLayouter::accumulate(const Object &reportObject)
{
    for (const Object *calc : calcsOf(reportObject)) {
        Totals &t = m_totals[calc];
        const Element e(const_cast<Object *>(calc));
        const datasets::FieldDef *def = nullptr;
        const QVariant v = fieldValue(*calc, e.dataField(), &def);
        const QByteArray type = identOf(*calc, "DBCalcType", "dcSum");
        if (type == "dcCount") {
            ++t.count;
            continue;
        }
        if (!def || !v.isValid() || v.isNull())
            continue;
        if (type == "dcDistinctCount") {
            t.distinct.insert(datasets::DataSet::displayText(*def, v));
            continue;
        }
        const double x = v.toDouble();
        if (t.count == 0) {
            t.min = x;
            t.max = x;
        }
        t.min = std::min(t.min, x);
        t.max = std::max(t.max, x);
        t.sum += x;
        ++t.count;
    }
}

void BandLayouter::resetTotals(const Object &reportObject, const Object *group)
{
    for (const Object *calc : calcsOf(reportObject)) {
        const QByteArray resetGroup = identOf(*calc, "ResetGroup");
        if (!group || resetGroup.compare(group->name, Qt::CaseInsensitive) == 0)
            m_totals[calc] = Totals();
    }
}

QString BandLayouter::totalText(const Element &e)
{
    const Object &o = *e.object();
    const Totals &t = m_totals[&o];
    const QByteArray type = identOf(o, "DBCalcType", "dcSum");
    double value = t.sum;
    if (type == "dcCount")
        value = double(t.count);
    else if (type == "dcDistinctCount")
        value = double(t.distinct.size());
    else if (type == "dcMin")
        value = t.min;
    else if (type == "dcMax")
        value = t.max;
    else if (type == "dcAverage")
        value = t.count ? t.sum / double(t.count) : 0;
    if (boolOf(o, "BlankWhenZero", false) && value == 0)
        return {};
    return formatFloat(e.displayFormat(), value);
}

std::shared_ptr<const TextFormat> BandLayouter::formatFor(const Element &e, int leading)
{
    auto it = m_formats.find(e.object());
    if (it != m_formats.end())
        return it->second;
    const report::Font f = e.font();
    const MeasuredFont &mf = m_fonts.get(f);
    auto format = std::make_shared<TextFormat>();
    format->font = mf.paintFont();
    format->color = rgbOf(f.color);
    format->hAlign = e.textAlignment();
    format->vAlign = e.verticalAlignment();
    format->lineHeight = mf.height() + leading;
    return m_formats.emplace(e.object(), std::move(format)).first->second;
}

BandLayouter::Laid BandLayouter::measure(const Element &e, int bandHeight, bool dynamicBand)
{
    Laid l;
    const Plan &p = planFor(e);
    l.e = e;
    l.plan = &p;
    l.kind = p.kind;
    l.design = p.design;
    l.height = l.design.height;
    const Object &o = *e.object();

    if (isTextKind(l.kind)) {
        const MeasuredFont &mf = *p.font;
        l.format = p.format;
        l.textLeft = l.design.left;
        l.textWidth = l.design.width;
        switch (l.kind) {
        case ElementKind::Label:
        case ElementKind::Memo:
            l.text = e.text();
            break;
        case ElementKind::DBText:
        case ElementKind::DBMemo: {
            l.text = dataText(e);
            if (p.suppressRepeated) {
                const auto last = m_lastValues.find(&o);
                const bool repeated = last != m_lastValues.end() && last->second == l.text;
                m_lastValues[&o] = l.text;
                if (repeated)
                    l.text.clear();
            }
            break;
        }
        case ElementKind::RichText:
            l.text = richTextToPlain(e.text());
            break;
        case ElementKind::DBRichText:
            l.text = richTextToPlain(dataText(e));
            break;
        case ElementKind::DBCalc:
            l.text = totalText(e);
            break;
        case ElementKind::SystemVariable: {
            const QByteArray type = e.varType();
            const QString &format = p.displayFormat;
            l.variable = pageVariableOf(type);
            if (l.variable != PageVariable::None)
                l.text = format;
            else if (type == "vtTime")
                l.text = formatDateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                                        m_printDateTime);
            else if (type == "vtDateTime" || type == "vtPrintDateTime")
                l.text = formatDateTime(format.isEmpty() ? QStringLiteral("c") : format,
                                        m_printDateTime);
            else if (type == "vtDocumentName")
                l.text = report::Value(m_source.layout().root().value("PrinterSetup.DocumentName"))
                             .toString();
            else if (type == "vtDate")
                l.text = formatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                                        m_printDateTime);
            break;
        }
        case ElementKind::Variable:
            if (scripts)
                l.text = scripts->variableText(o);
            break;
        default:
            break;
        }
        if (l.variable != PageVariable::None)
            return l;
        if (scripts)
            scripts->getText(o, l.text);
        if (p.wrap) {
            const QStringList lines = mf.wrap(l.text, l.design.width, p.charWrap);
            l.text = lines.join(u'\n');
            const int n = int(lines.size());
            const int needed = n * mf.height() + std::max(0, n - 1) * p.leading;
            if (p.stretch) {
                l.stretchable = true;
                l.height = std::max(l.design.height, needed);
                if (!dynamicBand)
                    l.height =
                        std::min(l.height, std::max(l.design.height, bandHeight - l.design.top));
            }
            l.clip = needed > l.height;
        } else {
            if (l.text.contains(u'\n') || l.text.contains(u'\r')) {
                l.text.replace(QLatin1String("\r\n"), QLatin1String(" "));
                l.text.replace(u'\n', u' ');
                l.text.replace(u'\r', u' ');
            }
            const int w = mf.width(l.text);
            l.measured = w;
            if (p.autoSize && l.kind != ElementKind::DBCalc) {
                l.textWidth = w;
                if (l.format->hAlign == report::HAlign::Right)
                    l.textLeft = l.design.right() - w;
                else if (l.format->hAlign == report::HAlign::Center)
                    l.textLeft = l.design.left + (l.design.width - w) / 2;
            } else if (w > l.design.width) {
                if (p.ellipsis) {
                    l.text = mf.elided(l.text, l.design.width);
                    l.measured = mf.width(l.text);
                } else {
                    l.clip = true;
                }
            }
        }
        return l;
    }

    if (l.kind == ElementKind::Region) {
        int maxNewBottom = 0, maxDesignBottom = 0;
        for (const Element &c : e.children()) {
            if (scripts)
                scripts->printing(*c.object());
            if (planFor(c).visible)
                l.children.push_back(measure(c, bandHeight, dynamicBand));
        }
        arrange(l.children);
        for (const Laid &c : l.children) {
            maxNewBottom = std::max(maxNewBottom, c.design.top + c.shift + c.height);
            maxDesignBottom = std::max(maxDesignBottom, c.design.bottom());
        }
        l.stretchable = true;
        if (boolOf(o, "Stretch", false) && maxNewBottom > maxDesignBottom) {
            const int gap = std::max(0, l.design.bottom() - maxDesignBottom);
            l.height = std::max(l.design.height, maxNewBottom - l.design.top + gap);
        }
        return l;
    }

    if (l.kind == ElementKind::SubReport) {
        l.stretchable = true;
        if (const Object *child = e.childReport(); child && layoutChildReport) {
            l.child = layoutChildReport(*child, l.design.width);
            l.height = std::max(l.design.height, l.child.height);
        }
        return l;
    }
    return l;
}

void BandLayouter::arrange(std::vector<Laid> &laid)
{
    std::vector<Laid *> order;
    for (Laid &l : laid)
        order.push_back(&l);
    std::stable_sort(order.begin(), order.end(),
                     [](const Laid *a, const Laid *b) { return a->design.top < b->design.top; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Laid &l = *order[i];
        const QByteArray &relative = l.plan->shiftRelativeTo;
        if (relative.isEmpty() && !l.stretchable)
            continue;
        for (std::size_t j = 0; j < i; ++j) {
            const Laid &above = *order[j];
            const int growth = above.shift + above.height - above.design.height;
            if (!relative.isEmpty() &&
                above.plan->name.compare(relative, Qt::CaseInsensitive) == 0) {
                l.shift = std::max(l.shift, growth);
                continue;
            }
            // Stretchable components keep their distance to stretchable
            // components above them.
            const bool overlapX =
                above.design.left < l.design.right() && l.design.left < above.design.right();
            if (l.stretchable && above.stretchable && overlapX &&
                above.design.bottom() <= l.design.top)
                l.shift = std::max(l.shift, growth);
        }
    }
}

Block BandLayouter::layoutBand(const Object &band, int width, int row)
{
    if (scripts)
        scripts->printing(band);
    Block block;
    const report::Band b(const_cast<Object *>(&band));
    const int designHeight = b.height();
    const bool dynamicBand =
        identOf(band, "PrintHeight") == "phDynamic" || band.findChild("TppSubReport") != nullptr;
    std::vector<Laid> laid;
    laid.reserve(std::size_t(band.childCount()));
    for (const auto &child : band.children()) {
        const Element e(child.get());
        if (scripts)
            scripts->printing(*child);
        if (planFor(e).visible)
            laid.push_back(measure(e, designHeight, dynamicBand));
    }
    arrange(laid);
    int height = designHeight;
    if (dynamicBand) {
        int maxNewBottom = 0;
        bool grew = false;
        for (const Laid &l : laid) {
            maxNewBottom = std::max(maxNewBottom, l.design.top + l.shift + l.height);
            grew |= l.shift > 0 || l.height > l.design.height;
        }
        if (grew)
            height = std::max(designHeight, maxNewBottom + intOf(band, "mmBottomOffset", 0));
    }
    block.height = height;

    // Band background (detail bands alternate between two).
    QByteArray prefix = "Background.";
    if (band.has("Background1.Brush.Style") || band.has("Background1.Brush.Color"))
        prefix = row % 2 == 0 ? "Background1." : "Background2.";
    const QByteArray brushStyle = identOf(band, prefix + "Brush.Style", "bsSolid");
    if (band.has(prefix + "Brush.Color") && brushStyle != "bsClear") {
        PageItem fill;
        fill.kind = PageItem::Kind::Rectangle;
        fill.rect = {0, 0, width, height};
        fill.hasFill = true;
        fill.fillColor =
            rgbOf(report::TColor::fromValue(band.value(prefix + "Brush.Color"), report::clWhite));
        block.items.push_back(std::move(fill));
    }
    for (const Laid &l : laid)
        emitElement(l, height - designHeight, height, width, block);
    std::sort(block.breaks.begin(), block.breaks.end());
    if (scripts)
        scripts->printed(band);
    return block;
}

void BandLayouter::emitElement(const Laid &l, int bandGrowth, int bandHeight, int bandWidth,
                               Block &out)
{
    const Object &o = *l.e.object();
    const Plan &p = *l.plan;
    MmRect r = l.design;
    r.top += l.shift;
    r.height = l.height;
    if (p.parentWidth) {
        r.left = 0;
        r.width = bandWidth;
    }
    if (p.parentHeight) {
        r.top = 0;
        r.height = bandHeight;
    } else if (p.stretchWithParent) {
        r.height += bandGrowth;
    }
    if (p.anchoredBottom)
        r.top += bandGrowth;

    switch (l.kind) {
    case ElementKind::Line: {
        const report::Element &e = l.e;
        const int w = std::max(1, pointsToUm(e.lineWeight()));
        const QRgb color = rgbOf(e.penColor());
        const Qt::PenStyle style = report::penStyleOf(identOf(o, "Pen.Style", "psSolid"));
        if (style == Qt::NoPen)
            break;
        const QByteArray pos = e.linePosition();
        const bool dbl = identOf(o, "Style") == "lsDouble";
        const int half = w / 2;
        if (pos == "lpLeft" || pos == "lpRight") {
            const int x = pos == "lpLeft" ? r.left + half : r.right() - half;
            out.items.push_back(lineItem(x, r.top, x, r.bottom(), color, w, style));
            if (dbl)
                out.items.push_back(lineItem(pos == "lpLeft" ? x + 2 * w : x - 2 * w, r.top,
                                             pos == "lpLeft" ? x + 2 * w : x - 2 * w, r.bottom(),
                                             color, w, style));
        } else {
            const int y = pos == "lpBottom" ? r.bottom() - half : r.top + half;
            out.items.push_back(lineItem(r.left, y, r.right(), y, color, w, style));
            if (dbl) {
                const int y2 = pos == "lpBottom" ? y - 2 * w : y + 2 * w;
                out.items.push_back(lineItem(r.left, y2, r.right(), y2, color, w, style));
            }
        }
        break;
    }
    case ElementKind::Shape:
    case ElementKind::Region: {
        const bool region = l.kind == ElementKind::Region;
        PageItem shape;
        const QByteArray type = region ? QByteArray("stRectangle") : l.e.shapeType();
        MmRect sr = r;
        if (type == "stSquare" || type == "stCircle" || type == "stRoundSquare") {
            const int side = std::min(r.width, r.height);
            sr = {r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side};
        }
        shape.kind = type == "stEllipse" || type == "stCircle"          ? PageItem::Kind::Ellipse
                     : type == "stRoundRect" || type == "stRoundSquare" ? PageItem::Kind::RoundRect
                                                                        : PageItem::Kind::Rectangle;
        shape.rect = sr;
        shape.cornerRadius = std::min(sr.width, sr.height) / 8;
        const Qt::PenStyle penStyle =
            report::penStyleOf(identOf(o, "Pen.Style", region ? "psClear" : "psSolid"));
        shape.hasPen = penStyle != Qt::NoPen;
        shape.penStyle = penStyle;
        shape.penColor = rgbOf(l.e.penColor());
        shape.penWidth = int(intOf(o, "Pen.Width", 1) * kUmPerPixel);
        shape.hasFill = identOf(o, "Brush.Style", region ? "bsClear" : "bsSolid") != "bsClear";
        shape.fillColor = rgbOf(l.e.brushColor());
        if (shape.hasPen || shape.hasFill)
            out.items.push_back(std::move(shape));
        if (region) {
            const int growth = l.height - l.design.height;
            for (const Laid &c : l.children) {
                Laid moved = c;
                moved.shift += r.top - l.design.top;
                emitElement(moved, growth, r.height, bandWidth, out);
            }
        }
        break;
    }
    case ElementKind::Image:
    case ElementKind::DBImage:
        emitImage(l.e, r, out);
        break;
    case ElementKind::SubReport: {
        Block child = l.child;
        out.breaks.push_back(r.top);
        out.append(std::move(child), r.left, r.top);
        out.breaks.push_back(r.top + l.child.height);
        break;
    }
    case ElementKind::BarCode:
    case ElementKind::DBBarCode:
        emitBarcode(l.e, r, out);
        break;
    case ElementKind::CheckBox:
    case ElementKind::DBCheckBox: {
        bool checked = boolOf(o, "Checked", false);
        if (l.kind == ElementKind::DBCheckBox) {
            const datasets::FieldDef *def = nullptr;
            const QVariant v = fieldValue(o, l.e.dataField(), &def);
            const report::Value trueText = o.value("BooleanTrue");
            checked = v.typeId() == QMetaType::Bool
                          ? v.toBool()
                          : (def && datasets::DataSet::displayText(*def, v) ==
                                        (trueText.isString() ? trueText.toString()
                                                             : QStringLiteral("True")));
        }
        const int side = std::min(r.width, r.height);
        const MmRect box{r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side};
        const QRgb color = rgbOf(l.e.font().color);
        PageItem frame;
        frame.kind = PageItem::Kind::Rectangle;
        frame.rect = box;
        frame.hasPen = true;
        frame.penColor = color;
        frame.penWidth = int(kUmPerPixel);
        out.items.push_back(frame);
        if (checked) {
            const int w = std::max(1, side / 10);
            out.items.push_back(lineItem(box.left + side / 5, box.top + side / 2,
                                         box.left + side * 2 / 5, box.top + side * 3 / 4, color, w,
                                         Qt::SolidLine));
            out.items.push_back(lineItem(box.left + side * 2 / 5, box.top + side * 3 / 4,
                                         box.left + side * 4 / 5, box.top + side / 4, color, w,
                                         Qt::SolidLine));
        }
        break;
    }
    default:
        if (isTextKind(l.kind))
            emitText(l, r, out);
        break;
    }
}

void BandLayouter::emitText(const Laid &l, const MmRect &r, Block &out)
{
    const Element &e = l.e;
    MmRect box = r;
    if (l.textLeft != l.design.left || l.textWidth != l.design.width) { // AutoSize
        box.left = l.textLeft + (r.left - l.design.left);
        box.width = l.textWidth;
    }
    if (!l.plan->transparent) {
        PageItem fill;
        fill.kind = PageItem::Kind::Rectangle;
        fill.rect = r;
        fill.hasFill = true;
        fill.fillColor = rgbOf(e.color());
        out.items.push_back(std::move(fill));
    }
    if (!l.text.isEmpty() || l.variable != PageVariable::None) {
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = box;
        text.format = l.format;
        text.clip = l.clip;
        text.textWidth = l.measured;
        if (l.variable != PageVariable::None) {
            text.pageVariable = l.variable;
            text.displayFormat = l.text;
        } else {
            text.text = l.text;
        }
        out.items.push_back(std::move(text));
    }
    emitFrame(e, r, out);
}

void BandLayouter::emitFrame(const Element &e, const MmRect &r, Block &out)
{
    const report::Border b = e.border();
    if (!b.visible || !(b.left || b.top || b.right || b.bottom))
        return;
    const Qt::PenStyle style = report::penStyleOf(b.style);
    if (style == Qt::NoPen)
        return;
    const int w = std::max(1, pointsToUm(b.weight));
    const int half = w / 2;
    const QRgb color = rgbOf(b.color);
    if (b.top)
        out.items.push_back(
            lineItem(r.left, r.top + half, r.right(), r.top + half, color, w, style));
    if (b.bottom)
        out.items.push_back(
            lineItem(r.left, r.bottom() - half, r.right(), r.bottom() - half, color, w, style));
    if (b.left)
        out.items.push_back(
            lineItem(r.left + half, r.top, r.left + half, r.bottom(), color, w, style));
    if (b.right)
        out.items.push_back(
            lineItem(r.right() - half, r.top, r.right() - half, r.bottom(), color, w, style));
}

std::shared_ptr<const QImage> BandLayouter::imageFor(const Element &e)
{
    QByteArray bytes;
    const void *key = nullptr;
    if (e.kind() == ElementKind::DBImage) {
        const QVariant v = fieldValue(*e.object(), e.dataField());
        if (v.typeId() != QMetaType::QByteArray)
            return nullptr;
        const QByteArray blob = v.toByteArray();
        if (blob.isEmpty())
            return nullptr;
        // The dataset's bytes are shared and stay put during a run.
        key = blob.constData();
        const auto it = m_images.find(key);
        if (it != m_images.end())
            return it->second;
        bytes = datasets::pictureBytes(blob);
    } else {
        key = e.object();
        const auto it = m_images.find(key);
        if (it != m_images.end())
            return it->second;
        try {
            bytes = e.picture().imageBytes();
        } catch (const std::exception &) {
            bytes.clear(); // damaged picture data draws nothing
        }
    }
    std::shared_ptr<const QImage> image;
    QImage decoded;
    if (!bytes.isEmpty() && decoded.loadFromData(bytes))
        image = std::make_shared<const QImage>(std::move(decoded));
    m_images.emplace(key, image);
    return image;
}

void BandLayouter::emitImage(const Element &e, const MmRect &r, Block &out)
{
    const std::shared_ptr<const QImage> image = imageFor(e);
    if (!image || image->isNull() || r.width <= 0 || r.height <= 0)
        return;
    const Object &o = *e.object();
    const bool stretch = boolOf(o, "Stretch", false);
    const bool keepAspect = boolOf(o, "MaintainAspectRatio", true);
    const bool center = boolOf(o, "Center", false);
    QByteArray hAlign = identOf(o, "AlignHorizontal", center ? "ahCenter" : "ahLeft");
    QByteArray vAlign = identOf(o, "AlignVertical", center ? "avCenter" : "avTop");
    double w, h;
    if (stretch) {
        w = r.width;
        h = r.height;
        if (keepAspect) {
            const double scale =
                std::min(double(r.width) / image->width(), double(r.height) / image->height());
            w = image->width() * scale;
            h = image->height() * scale;
        }
    } else {
        const double umX = image->dotsPerMeterX() > 0 ? 1e6 / image->dotsPerMeterX() : kUmPerPixel;
        const double umY = image->dotsPerMeterY() > 0 ? 1e6 / image->dotsPerMeterY() : kUmPerPixel;
        w = image->width() * umX;
        h = image->height() * umY;
    }
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.image = image;
    const int iw = int(std::lround(w)), ih = int(std::lround(h));
    int left = r.left, top = r.top;
    if (hAlign == "ahCenter")
        left += (r.width - iw) / 2;
    else if (hAlign == "ahRight")
        left += r.width - iw;
    if (vAlign == "avCenter")
        top += (r.height - ih) / 2;
    else if (vAlign == "avBottom")
        top += r.height - ih;
    item.rect = {left, top, iw, ih};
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
    out.items.push_back(std::move(item));
}

void BandLayouter::emitBarcode(const Element &e, const MmRect &r, Block &out)
{
    const Object &o = *e.object();
    const QString data =
        e.kind() == ElementKind::DBBarCode ? dataText(e) : o.value("Data").toString();
    if (data.isEmpty())
        return;
    const BarcodeSpec spec = BarcodeSpec::fromObject(o, data);
    const BarcodeGeometry g =
        placeBarcode(spec, r, spec.humanReadable ? m_fonts.get(e.font()).height() : 0);
    if (!g.ok()) {
        // A value the type cannot encode: a framed message instead of the symbol.
        PageItem frame;
        frame.kind = PageItem::Kind::Rectangle;
        frame.rect = r;
        frame.hasPen = true;
        frame.penColor = spec.color;
        out.items.push_back(frame);
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = r;
        text.text = g.message;
        text.clip = true;
        auto format = std::make_shared<TextFormat>(*formatFor(e, 0));
        format->hAlign = report::HAlign::Center;
        format->vAlign = report::VAlign::Center;
        text.format = std::move(format);
        out.items.push_back(std::move(text));
        if (!m_barcodeNoticed.contains(&o)) {
            m_barcodeNoticed.insert(&o);
            m_notices << QStringLiteral("O código de barras %1 não foi impresso para o valor "
                                        "\"%2\": %3.")
                             .arg(e.userName(), data, g.error);
        }
        return;
    }
    for (const MmRect &bar : g.bars) {
        PageItem item;
        item.kind = PageItem::Kind::Rectangle;
        item.rect = bar;
        item.hasFill = true;
        item.fillColor = spec.color;
        out.items.push_back(std::move(item));
    }
    if (!g.text.isEmpty()) {
        PageItem text;
        text.kind = PageItem::Kind::Text;
        text.rect = g.textRect;
        text.text = g.text;
        auto format = std::make_shared<TextFormat>(*formatFor(e, 0));
        format->hAlign = report::HAlign::Center;
        text.format = std::move(format);
        out.items.push_back(std::move(text));
    }
}

// -- rich text

QString richTextToPlain(const QString &rtf)
{
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return rtf;
    QString out;
    int depth = 0;
    int skipDepth = -1; // inside a destination that holds no text
    int ucSkip = 1;
    int pendingSkip = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            ++depth;
            if (i + 2 < n && rtf[i + 1] == u'\\' && rtf[i + 2] == u'*' && skipDepth < 0)
                skipDepth = depth;
            continue;
        }
        if (c == u'}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            const QChar next = rtf[i + 1];
            if (next == u'\\' || next == u'{' || next == u'}') {
                if (skipDepth < 0)
                    out += next;
                ++i;
                continue;
            }
            if (next == u'\'' && i + 3 < n) {
                bool ok = false;
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && skipDepth < 0) {
                    if (pendingSkip > 0)
                        --pendingSkip;
                    else
                        out += report::fromWindows1252(QByteArray(1, char(code)));
                }
                i += 3;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && rtf[j].isLetter())
                ++j;
            const QString word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < n && (rtf[k] == u'-' || rtf[k].isDigit())) {
                ++k;
                while (k < n && rtf[k].isDigit())
                    ++k;
            }
            const QString param = rtf.mid(j, k - j);
            if (k < n && rtf[k] == u' ')
                ++k;
            i = k - 1;
            if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") ||
                word == QLatin1String("stylesheet") || word == QLatin1String("info") ||
                word == QLatin1String("pict")) {
                if (skipDepth < 0)
                    skipDepth = depth;
            } else if (skipDepth >= 0) {
                continue;
            } else if (word == QLatin1String("par") || word == QLatin1String("line")) {
                out += u'\n';
            } else if (word == QLatin1String("tab")) {
                out += u'\t';
            } else if (word == QLatin1String("uc")) {
                ucSkip = param.toInt();
            } else if (word == QLatin1String("u")) {
                int code = param.toInt();
                if (code < 0)
                    code += 65536;
                out += QChar(code);
                pendingSkip = ucSkip;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n' || skipDepth >= 0)
            continue;
        if (pendingSkip > 0) {
            --pendingSkip;
            continue;
        }
        out += c;
    }
    while (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

} // namespace engine
