/*
 * Implements typed read and write views over report template objects. Navigation helpers climb the
 * parent chain to find the enclosing band or report. ConstObjectView's protected getters resolve
 * each property from its stored value, then the class default, then zero, false or empty. The page
 * setup, band, group and element views map named accessors onto those getters, while their mutable
 * forms write through setProperty. Most setters write only when the value differs from the
 * effective current one or is not yet stored. Multi-field setters read the old state once, then
 * write each changed sub-property in name order.
 */
#include "report/Views.h"

#include <QStringList>

namespace report {

namespace {

// Builds the Font.Style set in a fixed order: bold, italic, underline, strike-out. A plain font
// gives an empty set rather than no value.
Value fontStyleValue(const Font &f)
{
    QByteArrayList names;
    if (f.bold)
        names << "fsBold";
    if (f.italic)
        names << "fsItalic";
    if (f.underline)
        names << "fsUnderline";
    if (f.strikeOut)
        names << "fsStrikeOut";
    return Value::set(names);
}

// Writes through the free setProperty, not a view's member setProperty. Callers compute `changed`
// against the effective old value, often also when the property is absent.
void setIfChanged(Object &o, QByteArrayView name, const Value &v, bool changed)
{
    if (changed)
        setProperty(o, name, v);
}

// Component names are stored as identifier bytes in UTF-8.
QByteArray ident(const QString &s)
{
    return s.toUtf8();
}

} // namespace

// Starts at `o` itself, so a band returns itself. Climbs past regions and any other non-band
// parents and returns null once it passes the root.
const Object *bandOf(const Object *o)
{
    while (o && !isBandObject(*o))
        o = o->parent();
    return o;
}

// Same walk as the const overload, for callers that go on to edit the band.
Object *bandOf(Object *o)
{
    while (o && !isBandObject(*o))
        o = o->parent();
    return o;
}

// Returns `o` itself when it is a report. Null when no ancestor is a report.
const Object *reportOf(const Object *o)
{
    while (o && !isReportObject(*o))
        o = o->parent();
    return o;
}

Object *reportOf(Object *o)
{
    while (o && !isReportObject(*o))
        o = o->parent();
    return o;
}

// Decided only by the direct parent. An object without a parent, such as a root report, is never
// an element.
bool isElementObject(const Object &o)
{
    const Object *p = o.parent();
    return p && (isBandObject(*p) || isRegion(*p));
}

// -- ObjectView

bool boolOf(const Object &o, QByteArrayView name, bool fallback)
{
    // The stored value must already be boolean. An integer stored under the name yields
    // `fallback`, and class defaults are not consulted.
    const Value *v = o.find(name);
    return v && v->isBoolean() ? v->toBool() : fallback;
}

int intOf(const Object &o, QByteArrayView name, int fallback)
{
    // Only integer values count, narrowed with a plain int cast.
    const Value *v = o.find(name);
    return v && v->isInteger() ? int(v->toInteger()) : fallback;
}

QByteArray identOf(const Object &o, QByteArrayView name, QByteArrayView fallback)
{
    const Value *v = o.find(name);
    // Only values typed Ident count, so a string holding the same text yields `fallback`.
    return v && v->type() == ValueType::Ident ? v->bytes() : fallback.toByteArray();
}

namespace {

// The stored value when it passes `fits`, else the class's default.
const Value *storedOrDefault(const Object &o, QByteArrayView name, bool (*fits)(const Value &))
{
    // The stored value wins only when `fits` accepts it. The default returned otherwise is not
    // checked, so callers test its type again.
    const Value *v = o.find(name);
    if (v && fits(*v))
        return v;
    return propertyDefault(o.className, name);
}

} // namespace

// The default may itself be non-integer or missing, hence the second type check. Example: with no
// stored "Columns" and no default, the result is 0.
int ConstObjectView::intProperty(QByteArrayView name) const
{
    const Value *v = storedOrDefault(*m_object, name, [](const Value &x) { return x.isInteger(); });
    return v && v->isInteger() ? int(v->toInteger()) : 0;
}

bool ConstObjectView::boolProperty(QByteArrayView name) const
{
    // A non-boolean default is not rejected here; it goes through toBool as it is.
    const Value *v = storedOrDefault(*m_object, name, [](const Value &x) { return x.isBoolean(); });
    return v && v->toBool();
}

// Integers are accepted as numbers, so a stored 2 reads as 2.0. Anything else falls back to the
// default, then to 0.0.
double ConstObjectView::numberProperty(QByteArrayView name) const
{
    const Value *v = storedOrDefault(*m_object, name,
                                     [](const Value &x) { return x.isFloat() || x.isInteger(); });
    return v && (v->isFloat() || v->isInteger()) ? v->toDouble() : 0.0;
}

QString ConstObjectView::stringProperty(QByteArrayView name) const
{
    // Accepts a stored value of any type and converts it with toString, so the class default is
    // used only when the property is absent.
    const Value *v = storedOrDefault(*m_object, name, [](const Value &) { return true; });
    return v ? v->toString() : QString();
}

QByteArray ConstObjectView::identProperty(QByteArrayView name) const
{
    // An identifier with empty bytes and an absent identifier both read as empty.
    const Value *v = storedOrDefault(*m_object, name,
                                     [](const Value &x) { return x.type() == ValueType::Ident; });
    return v && v->type() == ValueType::Ident ? v->bytes() : QByteArray();
}

bool ConstObjectView::identIs(QByteArrayView name, QByteArrayView ident) const
{
    // Compares against the effective value, so a class default of the named identifier also
    // matches.
    return identProperty(name) == ident;
}

TColor ConstObjectView::colorProperty(QByteArrayView name) const
{
    // Two-level fallback. The class default, converted against clBlack, becomes the fallback used
    // to convert the stored value.
    const Value *d = propertyDefault(m_object->className, name);
    const TColor fallback = d ? TColor::fromValue(*d, clBlack) : clBlack;
    const Value *v = m_object->find(name);
    return v ? TColor::fromValue(*v, fallback) : fallback;
}

QString ConstObjectView::userName() const
{
    return stringProperty("UserName");
}

// -- PageSetup

QString ConstPageSetup::paperName() const
{
    return stringProperty("PrinterSetup.PaperName");
}

void PageSetup::setPaperName(const QString &name) const
{
    setProperty("PrinterSetup.PaperName", Value::string(name));
}

int ConstPageSetup::paperSize() const
{
    return intProperty("PrinterSetup.PaperSize");
}

void PageSetup::setPaperSize(int code) const
{
    setProperty("PrinterSetup.PaperSize", Value::integer(code));
}

int ConstPageSetup::paperWidth() const
{
    return intProperty("PrinterSetup.mmPaperWidth");
}

int ConstPageSetup::paperHeight() const
{
    return intProperty("PrinterSetup.mmPaperHeight");
}

void PageSetup::setPaperDimensions(int width, int height) const
{
    setProperty("PrinterSetup.mmPaperWidth", Value::integer(width));
    setProperty("PrinterSetup.mmPaperHeight", Value::integer(height));
}

bool ConstPageSetup::landscape() const
{
    return identProperty("PrinterSetup.Orientation") == "poLandscape";
}

void PageSetup::setLandscape(bool landscape) const
{
    // Unchanged orientation writes nothing and leaves the paper dimensions as they are.
    if (landscape == this->landscape())
        return;
    // The stored paper size follows the orientation, as the product keeps it.
    const int w = paperWidth(), h = paperHeight();
    // The dimensions were read before the orientation is written.
    setProperty("PrinterSetup.Orientation", Value::ident(landscape ? "poLandscape" : "poPortrait"));
    // Swaps only when the dimensions disagree with the new orientation. Example: 210000 x 297000
    // set to landscape becomes 297000 x 210000. A square page, or one already wider than high, is
    // never swapped.
    if ((landscape && w < h) || (!landscape && w > h))
        setPaperDimensions(h, w);
}

int ConstPageSetup::marginLeft() const
{
    return intProperty("PrinterSetup.mmMarginLeft");
}

int ConstPageSetup::marginTop() const
{
    return intProperty("PrinterSetup.mmMarginTop");
}

int ConstPageSetup::marginRight() const
{
    return intProperty("PrinterSetup.mmMarginRight");
}

int ConstPageSetup::marginBottom() const
{
    return intProperty("PrinterSetup.mmMarginBottom");
}

void PageSetup::setMargins(int left, int top, int right, int bottom) const
{
    // Written in name order: Bottom, Left, Right, Top. Every margin is written even when
    // unchanged.
    setProperty("PrinterSetup.mmMarginBottom", Value::integer(bottom));
    setProperty("PrinterSetup.mmMarginLeft", Value::integer(left));
    setProperty("PrinterSetup.mmMarginRight", Value::integer(right));
    setProperty("PrinterSetup.mmMarginTop", Value::integer(top));
}

int ConstPageSetup::columns() const
{
    return intProperty("Columns");
}

int ConstPageSetup::columnWidth() const
{
    return intProperty("mmColumnWidth");
}

QString ConstPageSetup::documentName() const
{
    return stringProperty("PrinterSetup.DocumentName");
}

void PageSetup::setColumns(int columns) const
{
    setProperty("Columns", Value::integer(columns));
}

// -- Band

int ConstBand::height() const
{
    return intProperty("mmHeight");
}

void Band::setHeight(int mm) const
{
    setProperty("mmHeight", Value::integer(mm));
}

bool ConstBand::visible() const
{
    return boolProperty("Visible");
}

void Band::setVisible(bool visible) const
{
    // Compares with the effective value, so a band showing the class default is not given an
    // explicit Visible property.
    if (visible != this->visible())
        setProperty("Visible", Value::boolean(visible));
}

ConstGroup ConstBand::group() const
{
    const Object *p = m_object->parent();
    // Only a direct parent that is a group counts. Any other parent gives a null view.
    return ConstGroup(p && isGroup(*p) ? p : nullptr);
}

Group Band::group() const
{
    Object *p = object()->parent();
    return Group(p && isGroup(*p) ? p : nullptr);
}

int ConstBand::bandTypeCode() const
{
    const BandKind k = kind();
    // Unrecognised band classes report code 4. Every other kind reports its enum value.
    return k == BandKind::Unknown ? 4 : int(k);
}

int ConstBand::groupNo() const
{
    const ConstGroup g = group();
    // -1 when the band's parent is not a group.
    return g ? g.index() : -1;
}

std::vector<ConstElement> ConstBand::elements() const
{
    std::vector<ConstElement> out;
    // Lists every direct child in stored order without filtering. Regions appear as single
    // entries, and their contents are reached through ConstElement::children.
    for (const auto &c : m_object->children())
        out.emplace_back(c.get());
    return out;
}

std::vector<Element> Band::elements() const
{
    std::vector<Element> out;
    for (const auto &c : object()->children())
        out.emplace_back(c.get());
    return out;
}

bool ConstBand::dynamicHeight() const
{
    return identIs("PrintHeight", "phDynamic");
}

int ConstBand::bottomOffset() const
{
    return intProperty("mmBottomOffset");
}

bool ConstBand::printOnFirstPage() const
{
    return boolProperty("PrintOnFirstPage");
}

bool ConstBand::printOnLastPage() const
{
    return boolProperty("PrintOnLastPage");
}

bool ConstBand::newPage() const
{
    return boolProperty("NewPage");
}

bool ConstBand::keepTogether() const
{
    return boolProperty("KeepTogether");
}

bool ConstBand::hideWhenOneDetail() const
{
    return boolProperty("HideWhenOneDetail");
}

bool ConstBand::alignToBottom() const
{
    return boolProperty("AlignToBottom");
}

int ConstBand::printCount() const
{
    return intProperty("PrintCount");
}

bool ConstBand::columnsLeftToRight() const
{
    return identIs("ColumnTraversal", "ctLeftToRight");
}

int ConstBand::singlePage() const
{
    return intProperty("SinglePage");
}

int ConstBand::startPage() const
{
    return intProperty("StartPage");
}

int ConstBand::endPage() const
{
    return intProperty("EndPage");
}

// -- Group

QString ConstGroup::breakName() const
{
    return stringProperty("BreakName");
}

void Group::setBreakName(const QString &name) const
{
    setProperty("BreakName", Value::string(name));
}

bool ConstGroup::breaksOnComponent() const
{
    return identIs("BreakType", "btCustomField");
}

bool ConstGroup::newPage() const
{
    return boolProperty("NewPage");
}

int ConstGroup::newPageThreshold() const
{
    return intProperty("mmNewPageThreshold");
}

bool ConstGroup::resetPageNo() const
{
    return boolProperty("ResetPageNo");
}

bool ConstGroup::keepTogether() const
{
    return boolProperty("KeepTogether");
}

bool ConstGroup::reprintOnSubsequentPage() const
{
    return boolProperty("ReprintOnSubsequentPage");
}

bool ConstGroup::createsOutlineNode() const
{
    return boolProperty("OutlineSettings.CreateNode");
}

QString ConstGroup::dataPipeline() const
{
    return QString::fromUtf8(identProperty("DataPipeline"));
}

QString ConstGroup::dataPipelineName() const
{
    return stringProperty("DataPipelineName");
}

void Group::setBreakField(const QString &componentName, const QString &userName,
                          const QString &field) const
{
    // BreakName is also written when it is absent, even if the field equals the default, so the
    // break is always stored explicitly.
    if (field != breakName() || !object()->has("BreakName"))
        setBreakName(field);
    // Runs before the empty-component return, so every call turns the group into a field break.
    removeProperty(*object(), "BreakType"); // btDataField, the default
    // With no component, DataPipeline and DataPipelineName are left untouched, not cleared.
    if (componentName.isEmpty())
        return;
    if (componentName != dataPipeline())
        setProperty("DataPipeline", Value::ident(ident(componentName)));
    // Written when absent as well, so an empty user name is still stored.
    if (userName != dataPipelineName() || !m_object->has("DataPipelineName"))
        setProperty("DataPipelineName", Value::string(userName));
}

ConstBand ConstGroup::header() const
{
    // Found by band kind among the group's children. When no child has that kind, the result is
    // whatever childOf yields for that case.
    return ConstBand(childOf(*m_object, BandKind::GroupHeader));
}

ConstBand ConstGroup::footer() const
{
    return ConstBand(childOf(*m_object, BandKind::GroupFooter));
}

Band Group::header() const
{
    return Band(childOf(*object(), BandKind::GroupHeader));
}

Band Group::footer() const
{
    return Band(childOf(*object(), BandKind::GroupFooter));
}

int ConstGroup::index() const
{
    // The group must have a parent, because its children are walked without a null check.
    const Object *report = m_object->parent();
    int n = 0;
    // Counts only group siblings before this one. Example: children [Header band, Group A, Detail
    // band, Group B] give Group B the index 1. -1 when the group is not among its parent's
    // children.
    for (const auto &c : report->children()) {
        if (c.get() == m_object)
            return n;
        if (isGroup(*c))
            ++n;
    }
    return -1;
}

// -- Element

ConstBand ConstElement::band() const
{
    // Starts from the parent, so the element itself is never taken as its band.
    return ConstBand(bandOf(m_object->parent()));
}

Band Element::band() const
{
    return Band(bandOf(object()->parent()));
}

void Element::setUserName(const QString &name) const
{
    setProperty("UserName", Value::string(name));
}

MmRect ConstElement::rect() const
{
    // Each edge falls back to the class default, then to 0.
    return {intProperty("mmLeft"), intProperty("mmTop"), intProperty("mmWidth"),
            intProperty("mmHeight")};
}

void Element::setRect(const MmRect &r) const
{
    // Compares against the effective rect, not the stored properties. Each edge is written when it
    // changed or is not yet stored, in name order: Height, Left, Top, Width.
    const MmRect old = rect();
    setIfChanged(*object(), "mmHeight", Value::integer(r.height),
                 r.height != old.height || !m_object->has("mmHeight"));
    setIfChanged(*object(), "mmLeft", Value::integer(r.left),
                 r.left != old.left || !m_object->has("mmLeft"));
    setIfChanged(*object(), "mmTop", Value::integer(r.top),
                 r.top != old.top || !m_object->has("mmTop"));
    setIfChanged(*object(), "mmWidth", Value::integer(r.width),
                 r.width != old.width || !m_object->has("mmWidth"));
}

void Element::moveBy(int dx, int dy) const
{
    // Width and height stay the same, so setRect writes them only if they were not stored.
    MmRect r = rect();
    r.left += dx;
    r.top += dy;
    setRect(r);
}

bool ConstElement::hasText() const
{
    // True for kinds with a dedicated text property, and for any object that already carries a
    // Caption.
    return kindOf(kind()).textProperty || m_object->has("Caption");
}

QString ConstElement::text() const
{
    const ElementKind k = kind();
    switch (k) {
    case ElementKind::Memo:
        // A memo's stored lines take precedence over its Caption. Example: lines ["a", "b"] read
        // as "a\nb".
        if (const Value *lines = m_object->find("Lines.Strings")) {
            QStringList parts;
            for (const Value &v : lines->items())
                parts << v.toString();
            return parts.join(u'\n');
        }
        return stringProperty("Caption");
    default:
        break;
    }
    // Kinds without a text property read Caption, which is empty when absent.
    const char *property = kindOf(k).textProperty;
    return stringProperty(property ? property : "Caption");
}

void Element::setText(const QString &text) const
{
    // Skips only when the text is unchanged and some text property is already stored. Otherwise an
    // equal text is still written out explicitly.
    if (text == this->text() &&
        (m_object->has("Caption") || m_object->has("Lines.Strings") || m_object->has("RichText")))
        return;
    switch (kind()) {
    case ElementKind::Memo: {
        std::vector<Value> items;
        // Split keeps empty parts, so an empty text becomes one empty line. Old lines beyond the
        // new count are dropped.
        const QStringList lines = text.split(u'\n');
        const Value *old = m_object->find("Lines.Strings");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Value v = Value::string(lines[i]);
            // A line that did not change keeps its stored bytes and type.
            if (old && std::size_t(i) < old->items().size() &&
                old->items()[std::size_t(i)].toString() == lines[i])
                v = old->items()[std::size_t(i)];
            items.push_back(v);
        }
        setProperty("Lines.Strings", Value::list(std::move(items)));
        break;
    }
    default: {
        // Mirrors text(): the kind's text property, else Caption.
        const char *property = kindOf(kind()).textProperty;
        setProperty(property ? property : "Caption", Value::string(text));
        break;
    }
    }
}

bool ConstElement::hasFont() const
{
    // Only name and size count. A stored colour, charset or style alone does not make hasFont
    // true.
    return m_object->has("Font.Name") || m_object->has("Font.Size");
}

Font ConstElement::font() const
{
    Font f;
    f.name = stringProperty("Font.Name");
    f.size = intProperty("Font.Size");
    f.color = colorProperty("Font.Color");
    f.charset = identProperty("Font.Charset");
    // Style comes from the stored value or the class default. A value that is not a set leaves all
    // four flags false.
    if (const Value style = valueOrDefault(*m_object, "Font.Style");
        style.type() == ValueType::Set) {
        for (const QByteArray &s : style.setNames()) {
            f.bold |= s == "fsBold";
            f.italic |= s == "fsItalic";
            f.underline |= s == "fsUnderline";
            f.strikeOut |= s == "fsStrikeOut";
        }
    }
    return f;
}

void Element::setFont(const Font &f) const
{
    // Same pattern as setRect: each sub-property is written when it differs from the effective
    // font or is not stored, in name order Charset, Color, Name, Size, Style.
    const Font old = font();
    Object &o = *object();
    setIfChanged(o, "Font.Charset", Value::ident(f.charset),
                 f.charset != old.charset || !o.has("Font.Charset"));
    setIfChanged(o, "Font.Color", f.color.toValue(), f.color != old.color || !o.has("Font.Color"));
    setIfChanged(o, "Font.Name", Value::string(f.name), f.name != old.name || !o.has("Font.Name"));
    setIfChanged(o, "Font.Size", Value::integer(f.size), f.size != old.size || !o.has("Font.Size"));
    // The four flags are compared rather than the set values, so the style is rewritten only when
    // a flag flips or Font.Style is absent.
    const bool styleChanged = f.bold != old.bold || f.italic != old.italic ||
                              f.underline != old.underline || f.strikeOut != old.strikeOut;
    setIfChanged(o, "Font.Style", fontStyleValue(f), styleChanged || !o.has("Font.Style"));
}

TColor ConstElement::color() const
{
    return colorProperty("Color");
}

void Element::setColor(TColor c) const
{
    // Also written when absent, so a colour equal to the default becomes explicit.
    if (c != color() || !m_object->has("Color"))
        setProperty("Color", c.toValue());
}

bool ConstElement::transparent() const
{
    return boolProperty("Transparent");
}

void Element::setTransparent(bool on) const
{
    // Unlike setColor, writes only on change. A value equal to the default is never stored.
    if (on != transparent())
        setProperty("Transparent", Value::boolean(on));
}

HAlign ConstElement::textAlignment() const
{
    // The identifier, or its default, is mapped by hAlignOf. An empty identifier goes through the
    // same mapping.
    return hAlignOf(identProperty("TextAlignment"));
}

void Element::setTextAlignment(HAlign a) const
{
    if (a != textAlignment())
        setProperty("TextAlignment", Value::ident(hAlignName(a)));
}

VAlign ConstElement::verticalAlignment() const
{
    return vAlignOf(identProperty("VerticalAlignment"));
}

void Element::setVerticalAlignment(VAlign a) const
{
    if (a != verticalAlignment())
        setProperty("VerticalAlignment", Value::ident(vAlignName(a)));
}

bool ConstElement::autoSize() const
{
    return boolProperty("AutoSize");
}

void Element::setAutoSize(bool on) const
{
    if (on != autoSize())
        setProperty("AutoSize", Value::boolean(on));
}

bool ConstElement::wordWrap() const
{
    return boolProperty("WordWrap");
}

void Element::setWordWrap(bool on) const
{
    if (on != wordWrap())
        setProperty("WordWrap", Value::boolean(on));
}

bool ConstElement::visible() const
{
    return boolProperty("Visible");
}

void Element::setVisible(bool on) const
{
    if (on != visible())
        setProperty("Visible", Value::boolean(on));
}

bool ConstElement::stretch() const
{
    return boolProperty("Stretch");
}

void Element::setStretch(bool on) const
{
    if (on != stretch())
        setProperty("Stretch", Value::boolean(on));
}

Border ConstElement::border() const
{
    Border b;
    // Positions come from the stored value or the class default. A non-set leaves all four sides
    // false.
    if (const Value positions = valueOrDefault(*m_object, "Border.BorderPositions");
        positions.type() == ValueType::Set) {
        const QByteArrayList &names = positions.setNames();
        b.left = names.contains("bpLeft");
        b.top = names.contains("bpTop");
        b.right = names.contains("bpRight");
        b.bottom = names.contains("bpBottom");
    }
    b.color = colorProperty("Border.Color");
    b.style = identProperty("Border.Style");
    b.visible = boolProperty("Border.Visible");
    // Weight accepts integer as well as float values.
    b.weight = numberProperty("Border.Weight");
    return b;
}

void Element::setBorder(const Border &b) const
{
    const Border old = border();
    Object &o = *object();
    // The positions set is built in the order left, top, right, bottom.
    QByteArrayList positions;
    if (b.left)
        positions << "bpLeft";
    if (b.top)
        positions << "bpTop";
    if (b.right)
        positions << "bpRight";
    if (b.bottom)
        positions << "bpBottom";
    // Compares flags, not set order, so a stored set listing the same sides in another order is
    // not rewritten.
    const bool posChanged =
        b.left != old.left || b.top != old.top || b.right != old.right || b.bottom != old.bottom;
    // Unlike setFont, border fields are written only on change. An absent property equal to its
    // default stays absent.
    setIfChanged(o, "Border.BorderPositions", Value::set(positions), posChanged);
    setIfChanged(o, "Border.Color", b.color.toValue(), b.color != old.color);
    setIfChanged(o, "Border.Style", Value::ident(b.style), b.style != old.style);
    setIfChanged(o, "Border.Visible", Value::boolean(b.visible), b.visible != old.visible);
    setIfChanged(o, "Border.Weight", Value::extended(b.weight), b.weight != old.weight);
}

Picture ConstElement::picture() const
{
    // Reads only the stored data, with no class default. Absent data gives a default-constructed
    // Picture.
    const Value *v = m_object->find("Picture.Data");
    return v ? Picture::fromData(v->bytes()) : Picture();
}

void Element::setPicture(const Picture &p) const
{
    // A null picture removes the data rather than storing an empty value.
    if (p.isNull())
        removeProperty(*object(), "Picture.Data");
    else
        setProperty("Picture.Data", Value::binary(p.toData()));
}

QString ConstElement::dataPipeline() const
{
    return QString::fromUtf8(identProperty("DataPipeline"));
}

QString ConstElement::dataPipelineName() const
{
    return stringProperty("DataPipelineName");
}

QString ConstElement::dataField() const
{
    return stringProperty("DataField");
}

void Element::setDataPipeline(const QString &componentName, const QString &userName) const
{
    // Unbinding keeps DataPipeline as an explicit nil but removes DataPipelineName. DataField and
    // ParentDataPipeline are left as they are.
    if (componentName.isEmpty()) {
        setProperty("DataPipeline", Value::nil());
        removeProperty(*object(), "DataPipelineName");
        return;
    }
    // Identifier comparison is on the converted UTF-8 text, so a differently qualified name such
    // as "Form.Pipeline" counts as a change.
    if (componentName != dataPipeline())
        setProperty("DataPipeline", Value::ident(ident(componentName)));
    if (userName != dataPipelineName() || !m_object->has("DataPipelineName"))
        setProperty("DataPipelineName", Value::string(userName));
    // The element no longer takes its report's pipeline.
    if (boolProperty("ParentDataPipeline"))
        setProperty("ParentDataPipeline", Value::boolean(false));
}

void Element::setDataField(const QString &field) const
{
    // Also written when absent, so an empty field is still stored.
    if (field != dataField() || !m_object->has("DataField"))
        setProperty("DataField", Value::string(field));
}

QByteArray ConstElement::linePosition() const
{
    return identProperty("Position");
}

void Element::setLinePosition(const QByteArray &position) const
{
    // Compares with the effective value and writes only on change.
    if (position != linePosition())
        setProperty("Position", Value::ident(position));
}

double ConstElement::lineWeight() const
{
    return numberProperty("Weight");
}

void Element::setLineWeight(double weight) const
{
    // Stored as an extended value even when the old weight was an integer, and also when Weight is
    // absent.
    if (weight != lineWeight() || !m_object->has("Weight"))
        setProperty("Weight", Value::extended(weight));
}

QByteArray ConstElement::shapeType() const
{
    return identProperty("Shape");
}

void Element::setShapeType(const QByteArray &shape) const
{
    // Writes only when the shape differs from the effective value, class default included.
    if (shape != shapeType())
        setProperty("Shape", Value::ident(shape));
}

TColor ConstElement::penColor() const
{
    return colorProperty("Pen.Color");
}

void Element::setPenColor(TColor c) const
{
    // Writes only on change, so an absent pen colour equal to the default stays absent.
    if (c != penColor())
        setProperty("Pen.Color", c.toValue());
}

TColor ConstElement::brushColor() const
{
    return colorProperty("Brush.Color");
}

void Element::setBrushColor(TColor c) const
{
    if (c != brushColor())
        setProperty("Brush.Color", c.toValue());
}

QByteArray ConstElement::penStyle() const
{
    return identProperty("Pen.Style");
}

int ConstElement::penWidth() const
{
    return intProperty("Pen.Width");
}

QByteArray ConstElement::brushStyle() const
{
    return identProperty("Brush.Style");
}

bool ConstElement::doubleLine() const
{
    return identIs("Style", "lsDouble");
}

bool ConstElement::charWrap() const
{
    return boolProperty("CharWrap");
}

bool ConstElement::ellipsis() const
{
    return boolProperty("Ellipsis");
}

bool ConstElement::mailMerge() const
{
    return boolProperty("MailMerge");
}

int ConstElement::leading() const
{
    return intProperty("mmLeading");
}

QByteArray ConstElement::shiftRelativeTo() const
{
    return identProperty("ShiftRelativeTo");
}

bool ConstElement::parentWidth() const
{
    return boolProperty("ParentWidth");
}

bool ConstElement::parentHeight() const
{
    return boolProperty("ParentHeight");
}

bool ConstElement::stretchWithParent() const
{
    return boolProperty("StretchWithParent");
}

QByteArrayList ConstElement::anchors() const
{
    // Stored value only, with no class default. An absent property gives an empty list.
    const Value *v = m_object->find("Anchors");
    return v ? v->setNames() : QByteArrayList();
}

bool ConstElement::keepTogether() const
{
    return boolProperty("KeepTogether");
}

bool ConstElement::suppressRepeatedValues() const
{
    return boolProperty("SuppressRepeatedValues");
}

bool ConstElement::blankWhenZero() const
{
    return boolProperty("BlankWhenZero");
}

bool ConstElement::maintainAspectRatio() const
{
    return boolProperty("MaintainAspectRatio");
}

bool ConstElement::centered() const
{
    return boolProperty("Center");
}

QByteArray ConstElement::calcType() const
{
    return identProperty("DBCalcType");
}

QByteArray ConstElement::resetGroup() const
{
    return identProperty("ResetGroup");
}

bool ConstElement::checked() const
{
    return boolProperty("Checked");
}

QString ConstElement::booleanTrue() const
{
    const Value *v = m_object->find("BooleanTrue");
    // The stored value must be a string. Otherwise the class default is converted with toString
    // whatever its type, and the result is empty when there is none.
    if (v && v->isString())
        return v->toString();
    const Value *d = propertyDefault(m_object->className, "BooleanTrue");
    return d ? d->toString() : QString();
}

QByteArray ConstElement::barCodeType() const
{
    return identProperty("BarCodeType");
}

bool ConstElement::calcCheckDigit() const
{
    return boolProperty("CalcCheckDigit");
}

bool ConstElement::printHumanReadable() const
{
    return boolProperty("PrintHumanReadable");
}

int ConstElement::barWidth() const
{
    return intProperty("mmBarWidth");
}

int ConstElement::wideBarRatio() const
{
    return intProperty("mmWideBarRatio");
}

QByteArray ConstElement::barCodeAlignment() const
{
    return identProperty("AlignBarCode");
}

QByteArray ConstElement::barCodeOrientation() const
{
    return identProperty("Orientation");
}

TColor ConstElement::barColor() const
{
    return colorProperty("BarColor");
}

QByteArray ConstElement::printBehavior() const
{
    return identProperty("PrintBehavior");
}

bool ConstElement::parentPrinterSetup() const
{
    return boolProperty("ParentPrinterSetup");
}

bool ConstElement::resetPageNo() const
{
    return boolProperty("ResetPageNo");
}

bool ConstElement::createsOutlineNode() const
{
    return boolProperty("OutlineSettings.CreateNode");
}

QByteArray ConstElement::varType() const
{
    return identProperty("VarType");
}

void Element::setVarType(const QByteArray &type) const
{
    // Also written when absent, so the variable type is stored explicitly.
    if (type != varType() || !m_object->has("VarType"))
        setProperty("VarType", Value::ident(type));
}

QString ConstElement::displayFormat() const
{
    return stringProperty("DisplayFormat");
}

void Element::setDisplayFormat(const QString &format) const
{
    // Also written when absent, so an empty format is stored.
    if (format != displayFormat() || !m_object->has("DisplayFormat"))
        setProperty("DisplayFormat", Value::string(format));
}

std::vector<ConstElement> ConstElement::children() const
{
    std::vector<ConstElement> out;
    // A sub-report's children are not listed as elements. Its child report is reached through
    // childReport instead.
    if (kind() == ElementKind::SubReport)
        return out;
    // All direct children in stored order, unfiltered, so this lists a region's contents.
    for (const auto &c : m_object->children())
        out.emplace_back(c.get());
    return out;
}

std::vector<Element> Element::children() const
{
    std::vector<Element> out;
    if (kind() == ElementKind::SubReport)
        return out;
    for (const auto &c : object()->children())
        out.emplace_back(c.get());
    return out;
}

const Object *ConstElement::childReport() const
{
    // Looked up by role among the element's children, not by class or position.
    return childOf(*m_object, ObjectRole::ChildReport);
}

Object *Element::childReport() const
{
    // Same lookup as the const form, returning a mutable object for edits.
    return childOf(*object(), ObjectRole::ChildReport);
}

} // namespace report
