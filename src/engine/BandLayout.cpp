/*
 * Lays out one report band at a time into a Block of positioned page items, and cuts such blocks
 * at a page boundary. layoutBand tells scripts about the band and measures each visible element:
 * text through the render helper, regions recursively, and sub-reports through the
 * layoutChildReport callback. arrange then pushes elements below stretched ones down, dynamic
 * bands grow to fit, and emitElement writes the final rectangles into the block. BandLayouter is
 * also the renderer's default ValueSource, reading fields at the current row of each dataset and
 * keeping running totals that accumulate and resetTotals update. Element properties are read once
 * into Plans cached by object address, and datasets, field indices, calc lists and decoded images
 * are cached the same way for the run.
 */
#include "engine/BandLayout.h"

#include "engine/Barcode.h"
#include "engine/DisplayFormat.h"
#include "engine/ScriptRuntime.h"

#include "datasets/FieldClass.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using report::ConstElement;
using report::Element;
using report::ElementKind;
using report::MmRect;
using report::Object;

namespace engine {

namespace {

// Forces the alpha byte to full so the colour is opaque; c.rgb() supplies the other 24 bits.
QRgb rgbOf(report::TColor c)
{
    return 0xFF000000u | c.rgb();
}

// Any other type, including the time, date and document-name ones, gives None, so text() formats
// those itself.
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

} // namespace

// -- Block

void translateItems(std::vector<PageItem> &items, int dx, int dy)
{
    // Only each item's top left moves; sizes stay.
    for (PageItem &item : items) {
        item.rect.left += dx;
        item.rect.top += dy;
    }
}

// Moves other's items by (dx, dy) into this block and carries its breaks down by dy. Sorting again
// keeps breaks ascending when the new ones fall between existing ones. The height is left as it
// was.
void Block::append(Block &&other, int dx, int dy)
{
    translateItems(other.items, dx, dy);
    items.insert(items.end(), std::make_move_iterator(other.items.begin()),
                 std::make_move_iterator(other.items.end()));
    for (int b : other.breaks)
        breaks.push_back(b + dy);
    std::sort(breaks.begin(), breaks.end());
}

// Cuts block at `cut`, in its own coordinates. Items wholly above stay, items wholly below move to
// the returned rest with tops made relative to the cut, and crossing items are split or moved
// whole. For example, height 100 cut at 60 leaves 60 and returns 40.
Block splitBlock(Block &block, int cut)
{
    Block rest;
    // Read before block.height is overwritten below; a cut past the bottom gives a rest of height
    // 0.
    rest.height = std::max(0, block.height - cut);
    std::vector<PageItem> kept;
    for (PageItem &item : block.items) {
        const MmRect r = item.rect;
        // Normalised so an item with negative height is still classed by its real extent.
        const int top = std::min(r.top, r.top + r.height);
        const int bottom = std::max(r.top, r.top + r.height);
        // An item ending exactly on the cut stays; one starting exactly on it moves.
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
            // Rich text is not split by lines; it goes whole to the top of the rest.
            if (item.rich) {
                item.rect.top = 0;
                rest.items.push_back(std::move(item));
                break;
            }
            // A line height of at least 1 keeps the division below defined when there is no
            // format.
            const int lh = std::max(1, item.format ? item.format->lineHeight : 1);
            QStringList lines = item.text.split(u'\n');
            // Whole lines between the item's top and the cut. Example: top 10, cut 45, line height
            // 10 gives fit 3, so three lines stay and the remainder starts at max(0, 10 + 30 - 45)
            // = 0 in the rest.
            const int fit = std::clamp((cut - r.top) / lh, 0, int(lines.size()));
            if (fit > 0) {
                PageItem first = item;
                first.text = lines.mid(0, fit).join(u'\n');
                // Capped by the original height so the kept piece never outgrows the item.
                first.rect.height = std::min(r.height, fit * lh);
                kept.push_back(std::move(first));
            }
            if (fit < lines.size()) {
                PageItem second = item;
                second.text = lines.mid(fit).join(u'\n');
                second.rect.top = std::max(0, r.top + fit * lh - cut);
                // At least one line high, even when little of the item lies below the cut.
                second.rect.height = std::max(lh, r.bottom() - cut - second.rect.top);
                rest.items.push_back(std::move(second));
            }
            break;
        }
        // Images are never sliced; they move whole to the top of the rest.
        case PageItem::Kind::Image:
            item.rect.top = 0;
            rest.items.push_back(std::move(item));
            break;
        // Other kinds are cut in two at the cut. Example: top 50, height 30, cut 60 gives an upper
        // piece of 10 and a lower piece of 20 starting at the rest's top.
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
    // A break lying exactly on the cut is dropped, since the cut itself becomes the block
    // boundary; later breaks are rebased onto the rest.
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
    // Filled only by fillPlan; the text fields stay at their defaults unless the style is text.
    ElementKind kind = ElementKind::Unknown;
    MmRect design;
    bool visible = true;
    QByteArray name;
    // Name of the element whose growth pushes this one down; arrange compares it ignoring case.
    QByteArray shiftRelativeTo;
    bool parentWidth = false, parentHeight = false, stretchWithParent = false;
    // emitElement moves such an element down by the band's growth.
    bool anchoredBottom = false;
    report::ElementStyle style;
    // Text.
    std::shared_ptr<const TextFormat> format;
    bool suppressRepeated = false, blankWhenZero = false;
    QString displayFormat;
    QString dataField;
};

// One element measured for one band; plan points into m_plans, and children are measured in the
// same band coordinates.
struct BandLayouter::Laid
{
    Element e;
    const Plan *plan = nullptr;
    ElementKind kind = ElementKind::Unknown;
    MmRect design;
    int height = 0; // after stretching
    // How far arrange moves the element down from its design top.
    int shift = 0;
    // Whether arrange lets stretching above push it: stretching text, regions and sub-reports.
    bool stretchable = false;

    LaidText text;

    Block child;                // sub-report content
    std::vector<Laid> children; // region content
};

BandLayouter::BandLayouter(const ReportSource &source, QDateTime printDateTime)
    : m_source(source), m_printDateTime(std::move(printDateTime)), m_render(this)
{
    // The renderer is handed this layouter as its value source, with placeholder images taken from
    // the source's sample records.
    m_render.setImagePlaceholders(source.sampleRecords());
}

void BandLayouter::setValueSource(ValueSource *values)
{
    // Null restores the layouter itself as the renderer's value source.
    m_render.setValues(values ? values : this);
}

BandLayouter::~BandLayouter() = default;

int BandLayouter::row(const datasets::DataSet *data) const
{
    const auto it = m_rows.find(data);
    // A dataset with no entry in m_rows reads row 0.
    return it == m_rows.end() ? 0 : it->second;
}

const BandLayouter::Plan &BandLayouter::planFor(const ConstElement &e)
{
    auto it = m_plans.find(e.object());
    if (it != m_plans.end())
        return *it->second;
    // Held by unique_ptr so a plan's address stays fixed as the map grows; Laid::plan and refresh
    // rely on that.
    auto plan = std::make_unique<Plan>();
    fillPlan(*plan, e);
    return *m_plans.emplace(e.object(), std::move(plan)).first->second;
}

void BandLayouter::refresh(const Object &o)
{
    // In place: laid-out elements keep pointing at their plan.
    if (const auto it = m_plans.find(&o); it != m_plans.end())
        fillPlan(*it->second, ConstElement(&o));
}

void BandLayouter::fillPlan(Plan &p, const ConstElement &e)
{
    // Reset first, so text-only fields from an earlier fill don't survive when the style is no
    // longer text.
    p = Plan();
    p.kind = e.kind();
    p.design = e.rect();
    p.visible = e.visible();
    p.name = e.object()->name;
    p.shiftRelativeTo = e.shiftRelativeTo();
    p.parentWidth = e.parentWidth();
    p.parentHeight = e.parentHeight();
    p.stretchWithParent = e.stretchWithParent();
    const QByteArrayList anchors = e.anchors();
    // An element anchored to both top and bottom is not moved down with the band.
    p.anchoredBottom = anchors.contains("atBottom") && !anchors.contains("atTop");
    p.style = report::styleOf(e);
    // Every data-aware kind reads its field through the plan, bar codes too.
    p.dataField = e.dataField();
    if (p.style.text) {
        p.format = m_render.format(p.style);
        p.suppressRepeated = e.suppressRepeatedValues();
        p.blankWhenZero = e.blankWhenZero();
        p.displayFormat = e.displayFormat();
    }
}

const datasets::DataSet *BandLayouter::dataOf(const Object &o)
{
    auto it = m_dataOf.find(&o);
    // Null results are cached too, so dataFor runs once per object.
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
    // The index is cached per object, not per field name, with -1 kept for an unknown field, so
    // each object looks its field up once.
    if (cached != m_fieldIndex.end()) {
        index = cached->second;
    } else {
        index = data->fieldIndex(field);
        m_fieldIndex.emplace(&o, index);
    }
    const int r = row(data);
    // The value stays invalid and def untouched when there is no data, the field is unknown or the
    // row lies outside the records.
    if (index < 0 || r < 0 || r >= data->recordCount())
        return {};
    if (def)
        *def = &data->fieldDefs().at(index);
    return data->record(r).at(index);
}

QString BandLayouter::dataText(const ConstElement &e)
{
    const Plan &p = planFor(e);
    const datasets::FieldDef *def = nullptr;
    const QVariant v = fieldValue(*e.object(), p.dataField, &def);
    // No field definition means no value was found, so nothing shows.
    if (!def)
        return {};
    // Only numeric field classes are blanked; a text field holding "0" still shows.
    if (p.blankWhenZero && datasets::isNumeric(datasets::fieldClass(def->type)) &&
        v.toDouble() == 0)
        return {};
    return fieldText(*def, v, p.displayFormat);
}

std::vector<const Object *> &BandLayouter::calcsOf(const Object &reportObject)
{
    auto it = m_calcs.find(&reportObject);
    if (it != m_calcs.end())
        return it->second;
    std::vector<const Object *> calcs;
    // Descends through bands and regions but not into sub-reports or child reports, whose calcs
    // belong to their own report; the sub-report element itself is still tested.
    std::function<void(const Object &)> walk = [&](const Object &o) {
        for (const auto &c : o.children()) {
            if (report::isElementOfKind(*c, ElementKind::DBCalc))
                calcs.push_back(c.get());
            if (!report::isSubReport(*c) && !report::isChildReport(*c))
                walk(*c);
        }
    };
    walk(reportObject);
    // Cached per report object, so the tree is walked once.
    return m_calcs.emplace(&reportObject, std::move(calcs)).first->second;
}

void BandLayouter::accumulate(const Object &reportObject)
{
    for (const Object *calc : calcsOf(reportObject)) {
        Totals &t = m_totals[calc];
        const ConstElement e(calc);
        const datasets::FieldDef *def = nullptr;
        const QVariant v = fieldValue(*calc, e.dataField(), &def);
        const QByteArray type = e.calcType();
        // Counts every record, even when the field is null or missing.
        if (type == "dcCount") {
            ++t.count;
            continue;
        }
        if (!def || !v.isValid() || v.isNull())
            continue;
        if (type == "dcDistinctCount") {
            // Values compare by display text, so values that display alike count once.
            t.distinct.insert(datasets::DataSet::displayText(*def, v));
            continue;
        }
        const double x = v.toDouble();
        // The first counted value seeds min and max so the zero defaults cannot win. Example: 5
        // then 2 gives min 2, max 5, sum 7, count 2.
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
        const QByteArray resetGroup = ConstElement(calc).resetGroup();
        // A null group resets every calc of the report; otherwise only those whose reset group
        // names this group, ignoring case.
        if (!group || resetGroup.compare(group->name, Qt::CaseInsensitive) == 0)
            m_totals[calc] = Totals();
    }
}

QString BandLayouter::totalText(const Element &e)
{
    // operator[] gives zero totals for a calc never accumulated.
    const Totals &t = m_totals[e.object()];
    const QByteArray type = e.calcType();
    // Any type not listed below, the sum included, shows the sum; an average over no records shows
    // 0.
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
    if (e.blankWhenZero() && value == 0)
        return {};
    return formatFloat(e.displayFormat(), value);
}

ValueSource::Text BandLayouter::text(const Element &e)
{
    const Plan &p = planFor(e);
    const Object &o = *e.object();
    Text v;
    switch (e.kind()) {
    case ElementKind::Label:
    case ElementKind::Memo:
        v.text = e.text();
        break;
    case ElementKind::DBText:
    case ElementKind::DBMemo: {
        v.text = dataText(e);
        // Example: "A", "A", "B" prints "A", "", "B"; the value is stored before clearing, so a
        // third "A" in a row is blanked too.
        if (p.suppressRepeated) {
            const auto last = m_lastValues.find(&o);
            const bool repeated = last != m_lastValues.end() && last->second == v.text;
            m_lastValues[&o] = v.text;
            if (repeated)
                v.text.clear();
        }
        break;
    }
    case ElementKind::RichText:
        v.text = e.text();
        break;
    case ElementKind::DBRichText:
        v.text = dataText(e);
        break;
    case ElementKind::DBCalc:
        v.text = totalText(e);
        break;
    case ElementKind::SystemVariable: {
        const QByteArray type = e.varType();
        const QString &format = p.displayFormat;
        // A page variable keeps the display format as its text with the variable set; the other
        // kinds fall back to a default pattern when the format is empty.
        v.variable = pageVariableOf(type);
        if (v.variable != PageVariable::None)
            v.text = format;
        else if (type == "vtTime")
            v.text = formatDateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                                    m_printDateTime);
        else if (type == "vtDateTime" || type == "vtPrintDateTime")
            v.text =
                formatDateTime(format.isEmpty() ? QStringLiteral("c") : format, m_printDateTime);
        else if (type == "vtDocumentName")
            v.text = report::ConstPageSetup(&m_source.layout().root()).documentName();
        else if (type == "vtDate")
            v.text = formatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                                    m_printDateTime);
        break;
    }
    case ElementKind::Variable:
        if (scripts)
            v.text = scripts->variableText(o);
        break;
    default:
        break;
    }
    // Scripts may rewrite the text of every element except page variables.
    if (scripts && v.variable == PageVariable::None)
        scripts->getText(o, v.text);
    return v;
}

QString BandLayouter::mergeField(const Element &e, const QString &field,
                                 const QString &displayFormat)
{
    // A component without a pipeline of its own merges the report's records.
    const datasets::DataSet *data = dataOf(*e.object());
    // Tried only when the element's own dataset is null.
    if (!data) {
        if (const Object *reportObject = report::reportOf(e.object()))
            data = dataOf(*reportObject);
    }
    if (!data)
        return {};
    // Looked up on each call; unlike fieldValue, this index is not cached.
    const int index = data->fieldIndex(field);
    const int r = row(data);
    if (index < 0 || r < 0 || r >= data->recordCount())
        return {};
    return fieldText(data->fieldDefs().at(index), data->record(r).at(index), displayFormat);
}

std::shared_ptr<const QImage> BandLayouter::image(const Element &e)
{
    return imageFor(e);
}

bool BandLayouter::checked(const Element &e)
{
    // Plain check boxes use their own checked property.
    if (e.kind() != ElementKind::DBCheckBox)
        return e.checked();
    const datasets::FieldDef *def = nullptr;
    const QVariant v = fieldValue(*e.object(), e.dataField(), &def);
    // A Bool value decides directly; other values compare their display text with the element's
    // true text, and no field definition gives false.
    return v.typeId() == QMetaType::Bool
               ? v.toBool()
               : (def && datasets::DataSet::displayText(*def, v) == e.booleanTrue());
}

QString BandLayouter::barcodeData(const Element &e)
{
    // DB bar codes go through dataText, so blank-when-zero and the display format apply.
    return e.kind() == ElementKind::DBBarCode ? dataText(e) : e.object()->value("Data").toString();
}

BandLayouter::Laid BandLayouter::measure(const Element &e, int bandHeight, bool dynamicBand)
{
    Laid l;
    const Plan &p = planFor(e);
    l.e = e;
    l.plan = &p;
    l.kind = p.kind;
    l.design = p.design;
    // Starts at the design height; only the stretch, region and sub-report cases change it.
    l.height = l.design.height;

    if (p.style.text) {
        // Read through m_render.values(), so a source given to setValueSource answers instead of
        // this layouter.
        const ValueSource::Text value = m_render.values().text(e);
        l.text = m_render.layOutText(e, p.style, value, l.design);
        if (p.style.stretch) {
            l.stretchable = true;
            l.height = std::max(l.design.height, l.text.needed);
            // On a fixed-height band, stretching stops at the band's bottom but never below the
            // design height. Example: top 20, height 10, band 40, needed 35 gives 20.
            if (!dynamicBand)
                l.height = std::min(l.height, std::max(l.design.height, bandHeight - l.design.top));
        }
        return l;
    }

    if (l.kind == ElementKind::Region) {
        int maxNewBottom = 0, maxDesignBottom = 0;
        for (const Element &c : e.children()) {
            // Scripts hear of every child, visible or not, before its plan's visibility is read.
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
        // Regions are always stretchable, so they push and are pushed like stretching text.
        l.stretchable = true;
        if (e.stretch() && maxNewBottom > maxDesignBottom) {
            // The gap keeps the design margin below the lowest child. Example: region top 10,
            // height 50, child bottom 50 grown to 70: gap 10, height 70.
            const int gap = std::max(0, l.design.bottom() - maxDesignBottom);
            l.height = std::max(l.design.height, maxNewBottom - l.design.top + gap);
        }
        return l;
    }

    if (l.kind == ElementKind::SubReport) {
        l.stretchable = true;
        // Without a child report or callback the sub-report keeps its design height.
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
    // Stable, so elements with equal tops keep band order; walking in top order means each element
    // above already has its final shift.
    std::stable_sort(order.begin(), order.end(),
                     [](const Laid *a, const Laid *b) { return a->design.top < b->design.top; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Laid &l = *order[i];
        const QByteArray &relative = l.plan->shiftRelativeTo;
        // Elements neither shifted relative to another nor stretchable never move.
        if (relative.isEmpty() && !l.stretchable)
            continue;
        for (std::size_t j = 0; j < i; ++j) {
            const Laid &above = *order[j];
            // How far the bottom of the element above moved past its design bottom: its shift plus
            // its extra height.
            const int growth = above.shift + above.height - above.design.height;
            // The named element pushes whatever its position. Example: it has top 0, height 10
            // grown to 25, so growth 15 and this element gets shift 15.
            if (!relative.isEmpty() &&
                above.plan->name.compare(relative, Qt::CaseInsensitive) == 0) {
                l.shift = std::max(l.shift, growth);
                continue;
            }
            // Stretchable components keep their distance to stretchable
            // components above them.
            const bool overlapX =
                above.design.left < l.design.right() && l.design.left < above.design.right();
            // Only elements lying wholly below a stretchable one they overlap horizontally are
            // pushed.
            if (l.stretchable && above.stretchable && overlapX &&
                above.design.bottom() <= l.design.top)
                l.shift = std::max(l.shift, growth);
        }
    }
}

Block BandLayouter::layoutBand(const Object &band, int width, int row)
{
    // `row` only chooses between alternating backgrounds; `width` sizes the background and
    // full-width elements.
    if (scripts)
        scripts->printing(band);
    Block block;
    const report::ConstBand b(&band);
    const int designHeight = b.height();
    // A band holding a sub-report is always dynamic, so the child content can grow it.
    const bool dynamicBand = b.dynamicHeight() ||
                             report::childOf(band, ElementKind::SubReport) != nullptr;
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
            // A dynamic band whose elements neither moved nor grew keeps its design height.
            grew |= l.shift > 0 || l.height > l.design.height;
        }
        if (grew)
            height = std::max(designHeight, maxNewBottom + b.bottomOffset());
    }
    block.height = height;

    // Band background (detail bands alternate between two).
    QByteArray prefix = "Background.";
    // With Background1 properties, even rows use Background1 and odd rows Background2.
    if (band.has("Background1.Brush.Style") || band.has("Background1.Brush.Color"))
        prefix = row % 2 == 0 ? "Background1." : "Background2.";
    const QByteArray brushStyle = identOf(band, prefix + "Brush.Style", "bsSolid");
    // No colour or bsClear draws no fill; the style defaults to bsSolid.
    if (band.has(prefix + "Brush.Color") && brushStyle != "bsClear") {
        PageItem fill;
        fill.kind = PageItem::Kind::Rectangle;
        fill.rect = {0, 0, width, height};
        fill.hasFill = true;
        fill.fillColor =
            rgbOf(report::TColor::fromValue(band.value(prefix + "Brush.Color"), report::clWhite));
        fill.fillStyle = report::brushStyleOf(brushStyle);
        // Pushed ahead of every element, so it comes first in the items.
        block.items.push_back(std::move(fill));
    }
    // The band's growth lets bottom-anchored and parent-stretching elements follow it.
    for (const Laid &l : laid)
        emitElement(l, height - designHeight, height, width, block);
    // Sub-reports push breaks in element order, which need not be top order.
    std::sort(block.breaks.begin(), block.breaks.end());
    if (scripts)
        scripts->printed(band);
    return block;
}

void BandLayouter::emitElement(const Laid &l, int bandGrowth, int bandHeight, int bandWidth,
                               Block &out)
{
    const Plan &p = *l.plan;
    MmRect r = l.design;
    r.top += l.shift;
    r.height = l.height;
    // Full band width from its left edge.
    if (p.parentWidth) {
        r.left = 0;
        r.width = bandWidth;
    }
    // Parent height takes precedence over stretching with the parent.
    if (p.parentHeight) {
        r.top = 0;
        r.height = bandHeight;
    } else if (p.stretchWithParent) {
        r.height += bandGrowth;
    }
    // Applied after the size rules, moving the element down by the band's growth.
    if (p.anchoredBottom)
        r.top += bandGrowth;

    const report::ElementStyle &s = p.style;
    switch (l.kind) {
    case ElementKind::Line:
        m_render.emitLine(s, r, out.items);
        break;
    case ElementKind::Shape:
    case ElementKind::Region:
        m_render.emitShape(s, r, out.items);
        if (l.kind == ElementKind::Region) {
            // Children take the region's growth and height as their band's, and their shift gains
            // how far the region itself moved.
            const int growth = l.height - l.design.height;
            for (const Laid &c : l.children) {
                Laid moved = c;
                moved.shift += r.top - l.design.top;
                emitElement(moved, growth, r.height, bandWidth, out);
            }
        }
        break;
    case ElementKind::Image:
    case ElementKind::DBImage:
        m_render.emitImage(l.e, s, r, out.items);
        break;
    case ElementKind::SubReport: {
        // Copied because l is const. Breaks mark the content's top and bottom. Example: top 30,
        // child height 100 gives breaks 30 and 130, plus the child's own breaks moved down by 30.
        Block child = l.child;
        out.breaks.push_back(r.top);
        out.append(std::move(child), r.left, r.top);
        out.breaks.push_back(r.top + l.child.height);
        break;
    }
    case ElementKind::BarCode:
    case ElementKind::DBBarCode:
        m_render.emitBarcode(l.e, s, r, out.items);
        break;
    case ElementKind::CheckBox:
    case ElementKind::DBCheckBox:
        m_render.emitCheckBox(l.e, s, r, out.items);
        break;
    default:
        // Other kinds draw only when their style is text.
        if (s.text)
            m_render.emitText(s, l.text, r, out.items, p.format);
        break;
    }
}

std::shared_ptr<const QImage> BandLayouter::imageFor(const Element &e)
{
    QByteArray bytes;
    const void *key = nullptr;
    if (e.kind() == ElementKind::DBImage) {
        const QVariant v = fieldValue(*e.object(), e.dataField());
        // Only non-empty byte-array values can hold an image.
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
        // Converted only on a cache miss.
        bytes = datasets::pictureBytes(blob);
    } else {
        key = e.object();
        const auto it = m_images.find(key);
        if (it != m_images.end())
            return it->second;
        try {
            bytes = e.picture().imageBytes();
        } catch (const std::exception &) {
            // Failure leaves no bytes, so a null image is cached below.
            bytes.clear(); // damaged picture data draws nothing
        }
    }
    std::shared_ptr<const QImage> image;
    QImage decoded;
    if (!bytes.isEmpty() && decoded.loadFromData(bytes))
        image = std::make_shared<const QImage>(std::move(decoded));
    // Failed decodes are cached as null too, so each key is decoded once.
    m_images.emplace(key, image);
    return image;
}

} // namespace engine
