/*
 * Gives typed views over a report's generic property tree: page setup, bands, groups and elements
 * read properties with fallbacks, and write them back through setProperty. Colours convert between
 * stored integers or named constants and RGB, and pictures between a stored blob and file bytes.
 * Many setters write only when the value differs or the property is missing, so properties the
 * user never touched stay as loaded. The lower part builds and edits whole layouts, keeping each
 * element's BandType, GroupNo and design layer in step with the band and report it sits in.
 */
#include "report/ReportModel.h"

#include "report/Names.h"

#include "platform/Error.h"
#include "script/Script.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace report {

// Any name not listed, an empty one included, draws a solid line.
Qt::PenStyle penStyleOf(const QByteArray &style)
{
    if (style == "psDash")
        return Qt::DashLine;
    if (style == "psDot")
        return Qt::DotLine;
    if (style == "psDashDot")
        return Qt::DashDotLine;
    if (style == "psDashDotDot")
        return Qt::DashDotDotLine;
    if (style == "psClear")
        return Qt::NoPen;
    return Qt::SolidLine;
}

namespace {

// Usual Windows defaults of the system colours, as 0xRRGGBB, by index.
constexpr quint32 kSystemRgb[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

// Pairs a stored identifier with the integer of an alignment enum.
struct NamedAlign
{
    const char *name;
    int value;
};
// setTextAlignment picks a name by kHAligns[int(a)], so the entries must stay in the order of
// HAlign's values.
constexpr NamedAlign kHAligns[] = {{"taLeftJustified", int(HAlign::Left)},
                                   {"taRightJustified", int(HAlign::Right)},
                                   {"taCentered", int(HAlign::Center)},
                                   {"taFullJustified", int(HAlign::Justify)}};
// Indexed the same way by setVerticalAlignment, so the order must follow VAlign's values.
constexpr NamedAlign kVAligns[] = {{"avTop", int(VAlign::Top)},
                                   {"avCenter", int(VAlign::Center)},
                                   {"avBottom", int(VAlign::Bottom)}};

// Depth-first over a subtree; `descend` sees each object and says whether to
// go into its children.
void walk(Object &o, const std::function<bool(Object &)> &descend)
{
    // A false from descend skips only the children; the object itself has already been visited.
    if (!descend(o))
        return;
    for (const auto &c : o.children())
        walk(*c, descend);
}

// Starts at o itself, so a band gives itself and an element in a region inside a band gives that
// band; null means there is no band above.
Object *bandOf(Object *o)
{
    while (o && !isBandObject(*o))
        o = o->parent();
    return o;
}

// Removes a single leading T only: TppShape gives ppShape, and ppShape stays as it is.
QByteArray stripT(QByteArrayView className)
{
    return (className.startsWith('T') ? className.sliced(1) : className).toByteArray();
}

// The user name the product gives: the class name without Tpp, then the number.
QByteArray defaultUserName(QByteArrayView className, QByteArrayView componentName)
{
    // Strips T and then pp, so TppLabel gives Label.
    QByteArray base = stripT(className);
    if (base.startsWith("pp"))
        base = base.mid(2);
    // Scans back over trailing ASCII digits: ppLabel12 keeps 12, giving Label12; ppLabel, with no
    // digits, gives Label.
    qsizetype digits = componentName.size();
    while (digits > 0 && componentName[digits - 1] >= '0' && componentName[digits - 1] <= '9')
        --digits;
    return base + componentName.sliced(digits).toByteArray();
}

// Names go in a fixed order (bold, italic, underline, strikeOut), and no flag set gives an empty
// set.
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

// Callers pass a flag combining a value change with a missing property; with false, the stored
// value stays untouched.
void setIfChanged(Object &o, QByteArrayView name, const Value &v, bool changed)
{
    if (changed)
        setProperty(o, name, v);
}

// Matches a design layer's component name anywhere in the report, ignoring case; the callback
// returns false once found, and the result is null when nothing matches.
const Object *findLayer(const Object &report, QByteArrayView name)
{
    const Object *found = nullptr;
    report.forEach([&](const Object &o) {
        if (isDesignLayer(o) && o.name.compare(name, Qt::CaseInsensitive) == 0) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

// Only layers inside a design-layers child of the report count; the outer loop runs on, so the
// last such container's first layer is returned.
const Object *firstLayer(const Object &report)
{
    const Object *found = nullptr;
    for (const auto &c : report.children()) {
        if (!isDesignLayers(*c))
            continue;
        for (const auto &l : c->children()) {
            if (isDesignLayer(*l)) {
                found = l.get();
                break;
            }
        }
    }
    return found;
}

// BandType, GroupNo and the design layer of an element (and what it holds)
// after it came into `container`.
void fitToContainer(Object &element, Object *container)
{
    // With no band above the container, BandType and GroupNo are left alone and only the layer is
    // fitted.
    Object *band = bandOf(container);
    Object *report = reportOf(container);
    const Band b(band);
    walk(element, [&](Object &o) {
        // The detached element has no parent and would fail isElementObject, so it is let through
        // by identity; other non-element objects are skipped but still descended into.
        if (&o != &element && !isElementObject(o))
            return true;
        if (band) {
            setProperty(o, "BandType", Value::integer(b.bandTypeCode()));
            // Outside a group band groupNo is -1, and a GroupNo left over from an earlier group
            // band is removed.
            if (b.groupNo() >= 0)
                setProperty(o, "GroupNo", Value::integer(b.groupNo()));
            else
                removeProperty(o, "GroupNo");
        }
        if (report && o.has("DesignLayer")) {
            const Value layer = o.value("DesignLayer");
            // A layer the target report lacks, e.g. one from another template, is swapped for the
            // report's first layer; when the report has no layers, both layer properties go.
            if (!findLayer(*report, layer.bytes())) {
                if (const Object *first = firstLayer(*report)) {
                    setProperty(o, "DesignLayer", Value::ident(first->name));
                    setProperty(o, "LayerName",
                                Value::ident(first->value("UserName").toString().toUtf8()));
                } else {
                    removeProperty(o, "DesignLayer");
                    removeProperty(o, "LayerName");
                }
            }
        }
        // Elements of a sub-report's child report keep their own bands.
        return !isSubReport(o);
    });
}

// The UTF-8 bytes an ident value holds for a component name.
QByteArray ident(const QString &s)
{
    return s.toUtf8();
}

} // namespace

// Climbs from o itself to the nearest report object; null when there is none.
Object *reportOf(Object *o)
{
    while (o && !isReportObject(*o))
        o = o->parent();
    return o;
}

// Decided by the parent alone: an object is an element only while its parent is a band or a
// region, so a detached object never is.
bool isElementObject(const Object &o)
{
    const Object *p = o.parent();
    return p && (isBandObject(*p) || isRegion(*p));
}

// -- TColor

TColor TColor::fromRgb(quint32 rrggbb)
{
    // Stored colours keep red in the low byte: fromRgb(0x112233) gives 0x332211.
    const quint32 r = rrggbb >> 16 & 0xFF, g = rrggbb >> 8 & 0xFF, b = rrggbb & 0xFF;
    return TColor{qint32(b << 16 | g << 8 | r)};
}

TColor TColor::fromValue(const Value &v, TColor fallback)
{
    // Integers are taken as stored, and an ident is looked up among the script's colour constants
    // ignoring case; anything else, a missing value included, gives fallback.
    if (v.isInteger())
        return TColor{qint32(v.toInteger())};
    if (v.type() == ValueType::Ident) {
        for (const script::ColorConstant &c : script::colorConstants()) {
            if (v.bytes().compare(c.name, Qt::CaseInsensitive) == 0)
                return TColor{qint32(c.value)};
        }
    }
    return fallback;
}

Value TColor::toValue() const
{
    // A value equal to a named constant is written as that name, otherwise as a plain integer.
    for (const script::ColorConstant &c : script::colorConstants()) {
        if (qint32(c.value) == value)
            return Value::ident(c.name);
    }
    return Value::integer(value);
}

quint32 TColor::rgb() const
{
    quint32 bgr = quint32(value);
    // A system colour's low 24 bits index kSystemRgb; an index past its 25 entries gives 0.
    if (isSystemColor()) {
        const quint32 index = bgr & 0xFFFFFF;
        return index < std::size(kSystemRgb) ? kSystemRgb[index] : 0;
    }
    // Otherwise the high byte is dropped and red and blue swap back, so stored 0x332211 gives
    // 0x112233.
    bgr &= 0xFFFFFF;
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

// -- Picture

Picture Picture::fromData(const QByteArray &data)
{
    Picture p;
    // Empty data is a null picture.
    if (data.isEmpty())
        return p;
    // The first byte is the length of the graphic class name that follows; data shorter than that
    // throws.
    const int n = quint8(data[0]);
    if (data.size() < 1 + n)
        throw Error(QCoreApplication::translate("report", "Damaged picture data"));
    p.graphicClass = data.mid(1, n);
    const QByteArray rest = data.mid(1 + n);
    qint32 length = -1;
    // After the class name, four bytes in host byte order may hold the length of the rest.
    if (rest.size() >= 4)
        std::memcpy(&length, rest.constData(), 4);
    // File bytes are taken only when that length matches exactly: a 104-byte rest starting with
    // 100 gives 100 file bytes, and any other rest is kept whole as rawData.
    if (length >= 0 && length == rest.size() - 4)
        p.fileBytes = rest.mid(4);
    else
        p.rawData = rest;
    return p;
}

QByteArray Picture::toData() const
{
    // A null picture gives no data, which setPicture turns into removing the property.
    if (isNull())
        return {};
    QByteArray d;
    // The class name's length goes into one byte, the layout fromData reads.
    d.append(char(graphicClass.size()));
    d.append(graphicClass);
    // File bytes get their four-byte length prefix back, while raw data is written as it was read,
    // so fromData splits the result the same way.
    if (!fileBytes.isEmpty()) {
        const qint32 n = qint32(fileBytes.size());
        d.append(reinterpret_cast<const char *>(&n), 4);
        d.append(fileBytes);
    } else {
        d.append(rawData);
    }
    return d;
}

Picture Picture::fromFile(const QByteArray &bytes)
{
    Picture p;
    // The class is chosen from the leading signature bytes of a JPEG, BMP, GIF or PNG file; any
    // other start throws.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        p.graphicClass = "TJPEGImage";
    else if (bytes.startsWith("BM"))
        p.graphicClass = "TBitmap";
    else if (bytes.startsWith("GIF8"))
        p.graphicClass = "TGIFImage";
    else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        p.graphicClass = "TPngImage";
    else
        throw Error(QCoreApplication::translate("report",
                                                "The picture is not a JPEG, BMP, GIF or PNG file"));
    // Kept as file bytes, so toData writes them back with a length prefix.
    p.fileBytes = bytes;
    return p;
}

// -- ObjectView

bool boolOf(const Object &o, QByteArrayView name, bool fallback)
{
    // A property of another type is treated as missing and gives the fallback.
    const Value *v = o.find(name);
    return v && v->isBoolean() ? v->toBool() : fallback;
}

int intOf(const Object &o, QByteArrayView name, int fallback)
{
    // A non-integer value, such as a float, gives the fallback rather than being converted.
    const Value *v = o.find(name);
    return v && v->isInteger() ? int(v->toInteger()) : fallback;
}

QByteArray identOf(const Object &o, QByteArrayView name, QByteArrayView fallback)
{
    // Only ident values are read; strings and other types give the fallback.
    const Value *v = o.find(name);
    return v && v->type() == ValueType::Ident ? v->bytes() : fallback.toByteArray();
}

int ObjectView::intProperty(QByteArrayView name, int fallback) const
{
    return intOf(*m_object, name, fallback);
}

bool ObjectView::boolProperty(QByteArrayView name, bool fallback) const
{
    return boolOf(*m_object, name, fallback);
}

QString ObjectView::stringProperty(QByteArrayView name) const
{
    // Any stored type is turned into text by toString; a missing property gives an empty string.
    const Value *v = m_object->find(name);
    return v ? v->toString() : QString();
}

QByteArray ObjectView::identProperty(QByteArrayView name, QByteArrayView fallback) const
{
    return identOf(*m_object, name, fallback);
}

// -- PageSetup

QString PageSetup::paperName() const
{
    return stringProperty("PrinterSetup.PaperName");
}

void PageSetup::setPaperName(const QString &name) const
{
    setProperty("PrinterSetup.PaperName", Value::string(name));
}

int PageSetup::paperSize() const
{
    return intProperty("PrinterSetup.PaperSize", 9);
}

void PageSetup::setPaperSize(int code) const
{
    setProperty("PrinterSetup.PaperSize", Value::integer(code));
}

int PageSetup::paperWidth() const
{
    // Missing paper dimensions fall back to 210000 by 297000, the size the default layout stores.
    return intProperty("PrinterSetup.mmPaperWidth", 210000);
}

int PageSetup::paperHeight() const
{
    return intProperty("PrinterSetup.mmPaperHeight", 297000);
}

void PageSetup::setPaperDimensions(int width, int height) const
{
    setProperty("PrinterSetup.mmPaperWidth", Value::integer(width));
    setProperty("PrinterSetup.mmPaperHeight", Value::integer(height));
}

bool PageSetup::landscape() const
{
    return identProperty("PrinterSetup.Orientation") == "poLandscape";
}

void PageSetup::setLandscape(bool landscape) const
{
    // No change in orientation means no write, so the stored dimensions stay as they are.
    if (landscape == this->landscape())
        return;
    // The stored paper size follows the orientation, as the product keeps it.
    const int w = paperWidth(), h = paperHeight();
    setProperty("PrinterSetup.Orientation", Value::ident(landscape ? "poLandscape" : "poPortrait"));
    // The dimensions swap only when they disagree with the new orientation: 210000 by 297000
    // turned landscape becomes 297000 by 210000, and dimensions that are already wide stay.
    if ((landscape && w < h) || (!landscape && w > h))
        setPaperDimensions(h, w);
}

int PageSetup::marginLeft() const
{
    // Each margin falls back to 6350 when absent, the value the default layout stores.
    return intProperty("PrinterSetup.mmMarginLeft", 6350);
}

int PageSetup::marginTop() const
{
    return intProperty("PrinterSetup.mmMarginTop", 6350);
}

int PageSetup::marginRight() const
{
    return intProperty("PrinterSetup.mmMarginRight", 6350);
}

int PageSetup::marginBottom() const
{
    return intProperty("PrinterSetup.mmMarginBottom", 6350);
}

void PageSetup::setMargins(int left, int top, int right, int bottom) const
{
    // All four margins are written, whether or not they changed.
    setProperty("PrinterSetup.mmMarginBottom", Value::integer(bottom));
    setProperty("PrinterSetup.mmMarginLeft", Value::integer(left));
    setProperty("PrinterSetup.mmMarginRight", Value::integer(right));
    setProperty("PrinterSetup.mmMarginTop", Value::integer(top));
}

int PageSetup::columns() const
{
    // A report without Columns reads as single-column.
    return intProperty("Columns", 1);
}

void PageSetup::setColumns(int columns) const
{
    setProperty("Columns", Value::integer(columns));
}

// -- Band

int Band::height() const
{
    // A band without mmHeight reads as height 0.
    return intProperty("mmHeight", 0);
}

void Band::setHeight(int mm) const
{
    setProperty("mmHeight", Value::integer(mm));
}

bool Band::visible() const
{
    return boolProperty("Visible", true);
}

void Band::setVisible(bool visible) const
{
    // Visible defaults to true, so showing a band that stores nothing writes nothing.
    if (visible != this->visible())
        setProperty("Visible", Value::boolean(visible));
}

Group Band::group() const
{
    Object *p = m_object->parent();
    // Only a band whose direct parent is a group belongs to it; any other band gives a null Group.
    return Group(p && isGroup(*p) ? p : nullptr);
}

int Band::bandTypeCode() const
{
    const BandKind k = kind();
    return k == BandKind::Unknown ? 4 : int(k);
}

int Band::groupNo() const
{
    const Group g = group();
    // The group's position among its report's groups, or -1 outside a group; fitToContainer and
    // addElement use -1 to drop or skip GroupNo.
    return g ? g.index() : -1;
}

std::vector<Element> Band::elements() const
{
    std::vector<Element> out;
    // Every direct child, unfiltered; elements nested inside regions are not included.
    for (const auto &c : m_object->children())
        out.emplace_back(c.get());
    return out;
}

// -- Group

QString Group::breakName() const
{
    return stringProperty("BreakName");
}

void Group::setBreakName(const QString &name) const
{
    setProperty("BreakName", Value::string(name));
}

QString Group::dataPipeline() const
{
    return QString::fromUtf8(identProperty("DataPipeline"));
}

QString Group::dataPipelineName() const
{
    return stringProperty("DataPipelineName");
}

void Group::setBreakField(const QString &componentName, const QString &userName,
                          const QString &field) const
{
    // BreakName is written when it differs or is missing, so even an unchanged field is stored
    // once.
    if (field != breakName() || !m_object->has("BreakName"))
        setBreakName(field);
    // Removed every time, whatever value was stored.
    removeProperty(*m_object, "BreakType"); // btDataField, the default
    // Without a component, the pipeline properties stay as they were.
    if (componentName.isEmpty())
        return;
    if (componentName != dataPipeline())
        setProperty("DataPipeline", Value::ident(ident(componentName)));
    // The user name is written even when unchanged if the property is missing.
    if (userName != dataPipelineName() || !m_object->has("DataPipelineName"))
        setProperty("DataPipelineName", Value::string(userName));
}

Band Group::header() const
{
    return Band(childOf(*m_object, BandKind::GroupHeader));
}

Band Group::footer() const
{
    return Band(childOf(*m_object, BandKind::GroupFooter));
}

int Group::index() const
{
    // The group must have a parent; only group siblings before it are counted, so for Header,
    // Group1, Detail, Group2 the index of Group2 is 1.
    const Object *report = m_object->parent();
    int n = 0;
    for (const auto &c : report->children()) {
        if (c.get() == m_object)
            return n;
        if (isGroup(*c))
            ++n;
    }
    return -1;
}

// -- Element

Band Element::band() const
{
    // Starts at the parent, so an element in a region resolves to the band holding that region.
    return Band(bandOf(m_object->parent()));
}

QString Element::userName() const
{
    return stringProperty("UserName");
}

void Element::setUserName(const QString &name) const
{
    setProperty("UserName", Value::string(name));
}

MmRect Element::rect() const
{
    // Missing coordinates read as 0.
    return {intProperty("mmLeft", 0), intProperty("mmTop", 0), intProperty("mmWidth", 0),
            intProperty("mmHeight", 0)};
}

void Element::setRect(const MmRect &r) const
{
    // Each coordinate is written when it changed or is missing, so a fresh prototype gets all four
    // even when they are 0.
    const MmRect old = rect();
    setIfChanged(*m_object, "mmHeight", Value::integer(r.height),
                 r.height != old.height || !m_object->has("mmHeight"));
    setIfChanged(*m_object, "mmLeft", Value::integer(r.left),
                 r.left != old.left || !m_object->has("mmLeft"));
    setIfChanged(*m_object, "mmTop", Value::integer(r.top),
                 r.top != old.top || !m_object->has("mmTop"));
    setIfChanged(*m_object, "mmWidth", Value::integer(r.width),
                 r.width != old.width || !m_object->has("mmWidth"));
}

void Element::moveBy(int dx, int dy) const
{
    // Goes through setRect, so only mmLeft and mmTop can change, and a zero move writes nothing
    // when both are stored.
    MmRect r = rect();
    r.left += dx;
    r.top += dy;
    setRect(r);
}

bool Element::hasText() const
{
    // True for kinds that have a text property, and for any object storing a Caption.
    return kindOf(kind()).textProperty || m_object->has("Caption");
}

QString Element::text() const
{
    switch (kind()) {
    case ElementKind::Memo:
        // Memo lines are joined with newlines; a memo without Lines.Strings falls back to its
        // Caption.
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
    // Other kinds read their kind's text property, or Caption when the kind has none.
    const char *property = kindOf(kind()).textProperty;
    return stringProperty(property ? property : "Caption");
}

void Element::setText(const QString &text) const
{
    // Nothing is written when the text is equal and some text property is stored; with none of
    // them stored, an equal text is still written.
    if (text == this->text() &&
        (m_object->has("Caption") || m_object->has("Lines.Strings") || m_object->has("RichText")))
        return;
    switch (kind()) {
    case ElementKind::Memo: {
        std::vector<Value> items;
        // Splitting on newlines mirrors text(): with old lines a and b, new text a and c keeps the
        // stored first item and writes a new string for the second.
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
        const char *property = kindOf(kind()).textProperty;
        // Written without comparison, as the early return already covered the unchanged case.
        setProperty(property ? property : "Caption", Value::string(text));
        break;
    }
    }
}

bool Element::hasFont() const
{
    // Only a stored name or size marks an element as having a font; a colour, charset or style
    // alone does not.
    return m_object->has("Font.Name") || m_object->has("Font.Size");
}

Font Element::font() const
{
    // Starts from Font's defaults and overrides only what is stored.
    Font f;
    if (const Value *v = m_object->find("Font.Name"))
        f.name = v->toString();
    f.size = intProperty("Font.Size", f.size);
    f.color = TColor::fromValue(m_object->value("Font.Color"), f.color);
    f.charset = identProperty("Font.Charset", f.charset);
    // Style names other than the four are ignored, and a missing style leaves the flags as Font
    // sets them.
    for (const QByteArray &s : m_object->value("Font.Style").setNames()) {
        f.bold |= s == "fsBold";
        f.italic |= s == "fsItalic";
        f.underline |= s == "fsUnderline";
        f.strikeOut |= s == "fsStrikeOut";
    }
    return f;
}

void Element::setFont(const Font &f) const
{
    // Each part is written if it changed or is missing, and the four style flags go out together
    // as one set.
    const Font old = font();
    Object &o = *m_object;
    setIfChanged(o, "Font.Charset", Value::ident(f.charset),
                 f.charset != old.charset || !o.has("Font.Charset"));
    setIfChanged(o, "Font.Color", f.color.toValue(), f.color != old.color || !o.has("Font.Color"));
    setIfChanged(o, "Font.Name", Value::string(f.name), f.name != old.name || !o.has("Font.Name"));
    setIfChanged(o, "Font.Size", Value::integer(f.size), f.size != old.size || !o.has("Font.Size"));
    const bool styleChanged = f.bold != old.bold || f.italic != old.italic ||
                              f.underline != old.underline || f.strikeOut != old.strikeOut;
    setIfChanged(o, "Font.Style", fontStyleValue(f), styleChanged || !o.has("Font.Style"));
}

TColor Element::color() const
{
    // A missing or unreadable Color reads as clWhite.
    return TColor::fromValue(m_object->value("Color"), clWhite);
}

void Element::setColor(TColor c) const
{
    // Written when different or missing, so an explicit white is stored even though it equals the
    // fallback.
    if (c != color() || !m_object->has("Color"))
        setProperty("Color", c.toValue());
}

bool Element::transparent() const
{
    return boolProperty("Transparent", false);
}

void Element::setTransparent(bool on) const
{
    // Absent means false, so clearing transparency on an element without the property writes
    // nothing.
    if (on != transparent())
        setProperty("Transparent", Value::boolean(on));
}

HAlign Element::textAlignment() const
{
    const QByteArray a = identProperty("TextAlignment");
    // An unknown or missing identifier reads as left.
    for (const NamedAlign &n : kHAligns) {
        if (a == n.name)
            return HAlign(n.value);
    }
    return HAlign::Left;
}

void Element::setTextAlignment(HAlign a) const
{
    // Compared with the value as read, so setting left where nothing is stored writes nothing.
    if (a != textAlignment())
        setProperty("TextAlignment", Value::ident(kHAligns[int(a)].name));
}

VAlign Element::verticalAlignment() const
{
    const QByteArray a = identProperty("VerticalAlignment");
    // An unknown or missing identifier reads as top.
    for (const NamedAlign &n : kVAligns) {
        if (a == n.name)
            return VAlign(n.value);
    }
    return VAlign::Top;
}

void Element::setVerticalAlignment(VAlign a) const
{
    if (a != verticalAlignment())
        setProperty("VerticalAlignment", Value::ident(kVAligns[int(a)].name));
}

bool Element::autoSize() const
{
    return boolProperty("AutoSize", false);
}

void Element::setAutoSize(bool on) const
{
    if (on != autoSize())
        setProperty("AutoSize", Value::boolean(on));
}

bool Element::wordWrap() const
{
    return boolProperty("WordWrap", false);
}

void Element::setWordWrap(bool on) const
{
    if (on != wordWrap())
        setProperty("WordWrap", Value::boolean(on));
}

bool Element::visible() const
{
    return boolProperty("Visible", true);
}

void Element::setVisible(bool on) const
{
    // Visible defaults to true, so hiding writes false and showing an element without the property
    // writes nothing.
    if (on != visible())
        setProperty("Visible", Value::boolean(on));
}

bool Element::stretch() const
{
    return boolProperty("Stretch", false);
}

void Element::setStretch(bool on) const
{
    if (on != stretch())
        setProperty("Stretch", Value::boolean(on));
}

Border Element::border() const
{
    Border b;
    const Value *positions = m_object->find("Border.BorderPositions");
    if (positions) {
        // Sides come only from a stored set; without one they keep Border's defaults.
        const QByteArrayList &names = positions->setNames();
        b.left = names.contains("bpLeft");
        b.top = names.contains("bpTop");
        b.right = names.contains("bpRight");
        b.bottom = names.contains("bpBottom");
    }
    b.color = TColor::fromValue(m_object->value("Border.Color"), b.color);
    b.style = identProperty("Border.Style", b.style);
    b.visible = boolProperty("Border.Visible", b.visible);
    // Integer weights are accepted and converted to double.
    if (const Value *w = m_object->find("Border.Weight"); w && (w->isFloat() || w->isInteger()))
        b.weight = w->toDouble();
    return b;
}

void Element::setBorder(const Border &b) const
{
    // Only fields that differ from the current reading are written, so a missing property whose
    // default already equals b's value stays absent.
    const Border old = border();
    Object &o = *m_object;
    QByteArrayList positions;
    if (b.left)
        positions << "bpLeft";
    if (b.top)
        positions << "bpTop";
    if (b.right)
        positions << "bpRight";
    if (b.bottom)
        positions << "bpBottom";
    // The four sides go out together as one set whenever any side changed.
    const bool posChanged =
        b.left != old.left || b.top != old.top || b.right != old.right || b.bottom != old.bottom;
    setIfChanged(o, "Border.BorderPositions", Value::set(positions), posChanged);
    setIfChanged(o, "Border.Color", b.color.toValue(), b.color != old.color);
    setIfChanged(o, "Border.Style", Value::ident(b.style), b.style != old.style);
    setIfChanged(o, "Border.Visible", Value::boolean(b.visible), b.visible != old.visible);
    setIfChanged(o, "Border.Weight", Value::extended(b.weight), b.weight != old.weight);
}

Picture Element::picture() const
{
    const Value *v = m_object->find("Picture.Data");
    // A missing property gives a null picture, and damaged data makes fromData throw.
    return v ? Picture::fromData(v->bytes()) : Picture();
}

void Element::setPicture(const Picture &p) const
{
    // A null picture removes the data instead of storing an empty blob.
    if (p.isNull())
        removeProperty(*m_object, "Picture.Data");
    else
        setProperty("Picture.Data", Value::binary(p.toData()));
}

QString Element::dataPipeline() const
{
    return QString::fromUtf8(identProperty("DataPipeline"));
}

QString Element::dataPipelineName() const
{
    return stringProperty("DataPipelineName");
}

QString Element::dataField() const
{
    return stringProperty("DataField");
}

void Element::setDataPipeline(const QString &componentName, const QString &userName) const
{
    // An empty component clears the link: DataPipeline becomes nil and the user name goes.
    if (componentName.isEmpty()) {
        setProperty("DataPipeline", Value::nil());
        removeProperty(*m_object, "DataPipelineName");
        return;
    }
    if (componentName != dataPipeline())
        setProperty("DataPipeline", Value::ident(ident(componentName)));
    // Written when missing too, so a linked element always stores the pipeline's user name.
    if (userName != dataPipelineName() || !m_object->has("DataPipelineName"))
        setProperty("DataPipelineName", Value::string(userName));
    // The element no longer takes its report's pipeline.
    if (boolProperty("ParentDataPipeline", true))
        setProperty("ParentDataPipeline", Value::boolean(false));
}

void Element::setDataField(const QString &field) const
{
    // Written when missing as well, so an empty field is still stored.
    if (field != dataField() || !m_object->has("DataField"))
        setProperty("DataField", Value::string(field));
}

QByteArray Element::linePosition() const
{
    return identProperty("Position", "lpTop");
}

void Element::setLinePosition(const QByteArray &position) const
{
    if (position != linePosition())
        setProperty("Position", Value::ident(position));
}

double Element::lineWeight() const
{
    const Value *w = m_object->find("Weight");
    return w && (w->isFloat() || w->isInteger()) ? w->toDouble() : 0.75;
}

void Element::setLineWeight(double weight) const
{
    // Written when missing too, so an explicit 0.75 gets stored.
    if (weight != lineWeight() || !m_object->has("Weight"))
        setProperty("Weight", Value::extended(weight));
}

QByteArray Element::shapeType() const
{
    return identProperty("Shape", "stRectangle");
}

void Element::setShapeType(const QByteArray &shape) const
{
    if (shape != shapeType())
        setProperty("Shape", Value::ident(shape));
}

TColor Element::penColor() const
{
    return TColor::fromValue(m_object->value("Pen.Color"), clBlack);
}

void Element::setPenColor(TColor c) const
{
    // Compared with the clBlack fallback, so setting black on a shape without Pen.Color writes
    // nothing.
    if (c != penColor())
        setProperty("Pen.Color", c.toValue());
}

TColor Element::brushColor() const
{
    return TColor::fromValue(m_object->value("Brush.Color"), clWhite);
}

void Element::setBrushColor(TColor c) const
{
    // The same with clWhite for the brush.
    if (c != brushColor())
        setProperty("Brush.Color", c.toValue());
}

QByteArray Element::varType() const
{
    return identProperty("VarType", "vtDate");
}

void Element::setVarType(const QByteArray &type) const
{
    // The value is stored when the property is missing even if it equals vtDate, unlike the pen
    // and brush colours.
    if (type != varType() || !m_object->has("VarType"))
        setProperty("VarType", Value::ident(type));
}

QString Element::displayFormat() const
{
    return stringProperty("DisplayFormat");
}

void Element::setDisplayFormat(const QString &format) const
{
    if (format != displayFormat() || !m_object->has("DisplayFormat"))
        setProperty("DisplayFormat", Value::string(format));
}

std::vector<Element> Element::children() const
{
    std::vector<Element> out;
    // A sub-report's content lives in its child report, reached through childReport, so here it
    // lists no children.
    if (kind() == ElementKind::SubReport)
        return out;
    for (const auto &c : m_object->children())
        out.emplace_back(c.get());
    return out;
}

Object *Element::childReport() const
{
    return childOf(*m_object, ObjectRole::ChildReport);
}

// -- ReportLayout

namespace {

// Parsed anew on each defaultLayout call; the root's name is replaced, while band, layer and
// parameter list names stay as written.
const char *const kDefaultLayout = R"(object ppReport: TppReport
  AutoStop = False
  PrinterSetup.BinName = 'Default'
  PrinterSetup.DocumentName = 'Report'
  PrinterSetup.Duplex = dpNone
  PrinterSetup.PaperName = 'A4'
  PrinterSetup.PrinterName = 'Default'
  PrinterSetup.SaveDeviceSettings = False
  PrinterSetup.mmMarginBottom = 6350
  PrinterSetup.mmMarginLeft = 6350
  PrinterSetup.mmMarginRight = 6350
  PrinterSetup.mmMarginTop = 6350
  PrinterSetup.mmPaperHeight = 297000
  PrinterSetup.mmPaperWidth = 210000
  PrinterSetup.PaperSize = 9
  AllowPrintToArchive = True
  AllowPrintToFile = True
  ArchiveFileName = '($MyDocuments)\ReportArchive.raf'
  DeviceType = 'Screen'
  DefaultFileDeviceType = 'PDF'
  EmailSettings.ReportFormat = 'PDF'
  LanguageID = 'Default'
  ModalPreview = False
  OpenFile = False
  OutlineSettings.CreateNode = False
  OutlineSettings.CreatePageNodes = False
  OutlineSettings.Enabled = False
  OutlineSettings.Visible = False
  ThumbnailSettings.Enabled = True
  ThumbnailSettings.Visible = True
  ThumbnailSettings.DeadSpace = 30
  PDFSettings.EmbedFontOptions = [efUseSubset]
  PDFSettings.EncryptSettings.AllowCopy = True
  PDFSettings.EncryptSettings.AllowInteract = True
  PDFSettings.EncryptSettings.AllowModify = True
  PDFSettings.EncryptSettings.AllowPrint = True
  PDFSettings.EncryptSettings.AllowExtract = True
  PDFSettings.EncryptSettings.AllowAssemble = True
  PDFSettings.EncryptSettings.AllowQualityPrint = True
  PDFSettings.EncryptSettings.Enabled = False
  PDFSettings.EncryptSettings.KeyLength = kl40Bit
  PDFSettings.EncryptSettings.EncryptionType = etRC4
  PDFSettings.FontEncoding = feAnsi
  PDFSettings.ImageCompressionLevel = 25
  RTFSettings.DefaultFont.Charset = DEFAULT_CHARSET
  RTFSettings.DefaultFont.Color = clWindowText
  RTFSettings.DefaultFont.Height = -13
  RTFSettings.DefaultFont.Name = 'Arial'
  RTFSettings.DefaultFont.Style = []
  TextFileName = '($MyDocuments)\Report.pdf'
  TextSearchSettings.DefaultString = '<FindText>'
  TextSearchSettings.Enabled = True
  XLSSettings.AppName = 'ReportBuilder'
  XLSSettings.Author = 'ReportBuilder'
  XLSSettings.Subject = 'Report'
  XLSSettings.Title = 'Report'
  XLSSettings.WorksheetName = 'Report'
  Version = '18.01'
  mmColumnWidth = 0
  object ppHeaderBand1: TppHeaderBand
    Background.Brush.Style = bsClear
    mmBottomOffset = 0
    mmHeight = 13229
    mmPrintPosition = 0
  end
  object ppDetailBand1: TppDetailBand
    Background1.Brush.Style = bsClear
    Background2.Brush.Style = bsClear
    mmBottomOffset = 0
    mmHeight = 13229
    mmPrintPosition = 0
  end
  object ppFooterBand1: TppFooterBand
    Background.Brush.Style = bsClear
    mmBottomOffset = 0
    mmHeight = 13229
    mmPrintPosition = 0
  end
  object ppDesignLayers1: TppDesignLayers
    object ppDesignLayer1: TppDesignLayer
      UserName = 'Foreground'
      LayerType = ltBanded
      Index = 0
    end
  end
  object ppParameterList1: TppParameterList
  end
end
)";

// A fresh band with the properties the product writes for it.
std::unique_ptr<Object> newBand(BandKind kind, const QByteArray &name)
{
    // Every band gets the same height as the default layout's bands, and group footers also get
    // HideWhenOneDetail.
    auto o = std::make_unique<Object>(bandClassName(kind), name);
    setProperty(*o, "Background.Brush.Style", Value::ident("bsClear"));
    if (kind == BandKind::GroupFooter)
        setProperty(*o, "HideWhenOneDetail", Value::boolean(false));
    setProperty(*o, "mmBottomOffset", Value::integer(0));
    setProperty(*o, "mmHeight", Value::integer(13229));
    setProperty(*o, "mmPrintPosition", Value::integer(0));
    return o;
}

} // namespace

// The root is moved in before the check, so it is destroyed with this object when the constructor
// throws.
ReportLayout::ReportLayout(std::unique_ptr<Object> root) : m_root(std::move(root))
{
    if (!m_root || !isReportObject(*m_root))
        throw Error(QCoreApplication::translate(
                        "report", "The template does not hold a report (its root is %1)")
                        .arg(m_root ? m_root->classNameString()
                                    : QCoreApplication::translate("report", "missing")));
}

ReportLayout ReportLayout::defaultLayout(const QByteArray &reportName)
{
    // Every call parses the text again, giving an independent tree.
    auto root = readText(kDefaultLayout);
    root->name = reportName;
    return ReportLayout(std::move(root));
}

ReportLayout ReportLayout::fromBytes(const QByteArray &bytes, StreamFormat *format)
{
    // readStream detects the form and parses it; the constructor then rejects a root that is not a
    // report.
    return ReportLayout(readStream(bytes, format));
}

std::vector<Band> ReportLayout::bands() const
{
    return bandsOf(*m_root);
}

std::vector<Band> ReportLayout::bandsOf(const Object &report)
{
    // Page style bands are left out; stable_sort keeps tree order among bands of equal print rank.
    std::vector<Band> simple;
    std::vector<Group> groups = groupsOf(report);
    for (const auto &c : report.children()) {
        if (isBandObject(*c) && !isPageStyle(*c))
            simple.emplace_back(c.get());
    }
    auto rank = [](const Band &b) { return kindOf(b.kind()).printRank; };
    std::stable_sort(simple.begin(), simple.end(),
                     [&](const Band &a, const Band &b) { return rank(a) < rank(b); });
    std::vector<Band> out;
    auto addRanks = [&](int from, int to) {
        for (const Band &b : simple) {
            if (rank(b) >= from && rank(b) <= to)
                out.push_back(b);
        }
    };
    // Ranks 0 to 2 come before the group headers, rank 4 between headers and footers, and 5 to 9
    // after them; a simple band of any other rank is not listed.
    addRanks(0, 2);
    for (const Group &g : groups) {
        if (g.header())
            out.push_back(g.header());
    }
    addRanks(4, 4);
    // Footers go innermost first: for groups A then B the order is A header, B header, rank-4
    // bands, B footer, A footer.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (it->footer())
            out.push_back(it->footer());
    }
    addRanks(5, 9);
    return out;
}

Band ReportLayout::band(BandKind kind) const
{
    // Only the root's direct children are searched, so group bands are never found here.
    for (const auto &c : m_root->children()) {
        if (bandKindOfClass(c->className) == kind)
            return Band(c.get());
    }
    return Band();
}

std::vector<Group> ReportLayout::groups() const
{
    return groupsOf(*m_root);
}

std::vector<Group> ReportLayout::groupsOf(const Object &report)
{
    std::vector<Group> out;
    for (const auto &c : report.children()) {
        if (isGroup(*c))
            out.emplace_back(c.get());
    }
    return out;
}

Band ReportLayout::addBand(BandKind kind)
{
    // An existing band of this kind is returned instead of adding a second.
    if (Band existing = band(kind))
        return existing;
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter || kind == BandKind::Unknown)
        throw Error(QCoreApplication::translate("report", "Group bands come with their group"));
    auto o = newBand(kind, uniqueName(bandClassName(kind)));
    // Bands come first among the report's children, in the order the product
    // writes them (title before header, summary after footer).
    int index = 0;
    // Counts the leading bands whose stream rank is not above the new one: with leading ranks 1,
    // 3, 5 and a new rank 4, the band goes in at index 2.
    for (const auto &c : m_root->children()) {
        if (!isBandObject(*c) ||
            kindOf(bandKindOfClass(c->className)).streamRank > kindOf(kind).streamRank)
            break;
        ++index;
    }
    return Band(m_root->insertChild(index, std::move(o)));
}

Group ReportLayout::addGroup(const QString &pipelineComponent, const QString &pipelineUserName,
                             const QString &field)
{
    const QByteArray groupClass = roleClassName(ObjectRole::Group);
    // The name is taken before the group is in the tree; the header and footer bands have their
    // own class names, so they cannot collide with it.
    const QByteArray name = uniqueName(groupClass);
    auto g = std::make_unique<Object>(groupClass, name);
    Object &o = *g;
    setProperty(o, "BreakName", Value::string(field));
    if (!pipelineComponent.isEmpty())
        setProperty(o, "DataPipeline", Value::ident(ident(pipelineComponent)));
    setProperty(o, "GroupFileSettings.NewFile", Value::boolean(false));
    setProperty(o, "GroupFileSettings.EmailFile", Value::boolean(false));
    setProperty(o, "OutlineSettings.CreateNode", Value::boolean(true));
    setProperty(o, "StartOnOddPage", Value::boolean(false));
    setProperty(o, "UserName", Value::string(QString::fromUtf8(defaultUserName(groupClass, name))));
    setProperty(o, "mmNewColumnThreshold", Value::integer(0));
    setProperty(o, "mmNewPageThreshold", Value::integer(0));
    // Written even without a pipeline, as an empty string.
    setProperty(o, "DataPipelineName",
                Value::string(pipelineComponent.isEmpty() ? QString() : pipelineUserName));
    setProperty(o, "NewFile", Value::boolean(false));
    o.appendChild(newBand(BandKind::GroupHeader, uniqueName(bandClassName(BandKind::GroupHeader))));
    o.appendChild(newBand(BandKind::GroupFooter, uniqueName(bandClassName(BandKind::GroupFooter))));

    // After the last group, else after the bands.
    int index = 0;
    // Every child is checked: for Header, Detail, Footer, Group1, DesignLayers the new group goes
    // in at index 4.
    for (int i = 0; i < m_root->childCount(); ++i) {
        const Object *c = m_root->child(i);
        if (isGroup(*c) || isBandObject(*c))
            index = i + 1;
    }
    return Group(m_root->insertChild(index, std::move(g)));
}

std::unique_ptr<Object> ReportLayout::removeGroup(const Group &group)
{
    Object *report = group.object()->parent();
    const QByteArray name = group.object()->name;
    // Detached first, so groupsOf below sees only the remaining groups and position i is each
    // one's new number; a group without a parent makes takeObject throw.
    auto taken = takeObject(group.object());
    // Elements carry the number of their group: those after it move up one.
    const std::vector<Group> rest = groupsOf(*report);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        for (const Band &b : {rest[i].header(), rest[i].footer()}) {
            if (!b)
                continue;
            walk(*b.object(), [&](Object &o) {
                // Only elements already carrying GroupNo change, and only when the number differs:
                // removing group 0 of three turns 1 and 2 into 0 and 1.
                if (&o != b.object() && isElementObject(o)) {
                    const Value *no = o.find("GroupNo");
                    if (no && no->toInteger() != qint64(i))
                        setProperty(o, "GroupNo", Value::integer(int(i)));
                }
                return !isSubReport(o);
            });
        }
    }
    // An unnamed group skips the scan; otherwise any object whose ResetGroup names the group,
    // ignoring case, loses that property.
    if (!name.isEmpty()) {
        report->forEach([&](Object &o) {
            const Value *reset = o.find("ResetGroup");
            if (reset && reset->bytes().compare(name, Qt::CaseInsensitive) == 0)
                removeProperty(o, "ResetGroup");
            return true;
        });
    }
    return taken;
}

std::vector<Element> ReportLayout::elements(bool intoSubReports) const
{
    std::vector<Element> out;
    walk(*m_root, [&](Object &o) {
        if (isElementObject(o))
            out.emplace_back(&o);
        // Sub-report elements are listed themselves; their contents are skipped unless
        // intoSubReports is set.
        return intoSubReports || !isSubReport(o);
    });
    return out;
}

Element ReportLayout::findElement(QByteArrayView name) const
{
    Object *o = m_root->findByName(name);
    // A match that is not an element, such as a band, gives a null Element.
    return Element(o && isElementObject(*o) ? o : nullptr);
}

QByteArray ReportLayout::uniqueName(QByteArrayView className) const
{
    // The number is free for the name and for the user name it brings.
    QSet<QByteArray> used, usedUser;
    // All names in the tree, plus element user names, are collected upper-cased so that
    // comparisons ignore case.
    m_root->forEach([&](const Object &o) {
        used.insert(o.name.toUpper());
        if (isElementObject(o)) {
            if (const Value *v = o.find("UserName"); v && v->isString())
                usedUser.insert(v->toString().toUtf8().toUpper());
        }
        return true;
    });
    const QByteArray base = stripT(className);
    // Counts from 1: with ppLabel1 taken and user name Label2 in use, TppLabel gives ppLabel3.
    for (int n = 1;; ++n) {
        const QByteArray candidate = base + QByteArray::number(n);
        if (!used.contains(candidate.toUpper()) &&
            !usedUser.contains(defaultUserName(className, candidate).toUpper()))
            return candidate;
    }
}

Element ReportLayout::addElement(const Band &band, ElementKind kind, const MmRect &rect,
                                 const QByteArray &givenName)
{
    const QByteArray cls = elementClassName(kind);
    if (cls.isEmpty() || !band)
        throw Error(QCoreApplication::translate("report", "Cannot add an element of this kind"));
    // A name that is passed in is used without checking it against the tree.
    const QByteArray name = givenName.isEmpty() ? uniqueName(cls) : givenName;
    // The defaults of each kind are parsed once and copied from then on.
    static const auto prototypes = [] {
        // Each element kind's default body is wrapped as one-object text named x and parsed once;
        // every clone gets its real name afterwards.
        std::map<ElementKind, std::unique_ptr<Object>> m;
        for (const Kind &k : kinds()) {
            if (k.role == ObjectRole::Element)
                m[k.element] = readText(QByteArray("object x: ") + k.className + "\n" +
                                        k.defaultBody + "end\n");
        }
        return m;
    }();
    // at throws std::out_of_range for a kind missing from the map.
    auto body = prototypes.at(kind)->clone();
    body->name = name;
    Object &o = *body;
    setProperty(o, "UserName", Value::string(QString::fromUtf8(defaultUserName(cls, name))));
    if (kind == ElementKind::Label)
        setProperty(o, "Caption", Value::string(QString::fromUtf8(defaultUserName(cls, name))));
    // The band must sit under a report, since reportOf's result is dereferenced; without layers,
    // the prototype's layer properties are left as they are.
    if (const Object *layer = firstLayer(*reportOf(band.object()))) {
        setProperty(o, "DesignLayer", Value::ident(layer->name));
        setProperty(o, "LayerName", Value::ident(layer->value("UserName").toString().toUtf8()));
    }
    Element e(&o);
    e.setRect(rect);
    // Text takes the face most of the report's text is set in.
    if (e.hasFont()) {
        // prevailingFont runs for every element added, and only the name and size are taken from
        // its result.
        if (const Object *report = reportOf(band.object())) {
            if (const std::optional<FontFace> face = prevailingFont(*report)) {
                Font f = e.font();
                f.name = face->name;
                f.size = face->size;
                e.setFont(f);
            }
        }
    }
    // GroupNo is set only inside a group band, as fitToContainer does.
    setProperty(o, "BandType", Value::integer(band.bandTypeCode()));
    if (band.groupNo() >= 0)
        setProperty(o, "GroupNo", Value::integer(band.groupNo()));
    if (isStretchable(kind)) {
        for (const char *p :
             {"mmBottomOffset", "mmOverFlowOffset", "mmStopPosition", "mmMinHeight"})
            setProperty(o, p, Value::integer(0));
        if (kind == ElementKind::Memo || kind == ElementKind::DBMemo)
            setProperty(o, "mmLeading", Value::integer(0));
    }
    // Appended last, which puts the new element on top.
    return Element(band.object()->appendChild(std::move(body)));
}

std::unique_ptr<Object> ReportLayout::takeObject(Object *o, Object **parent, int *index)
{
    // A null object or the root throws; otherwise parent and index are reported so the subtree can
    // be put back with insertObject.
    Object *p = o ? o->parent() : nullptr;
    if (!p)
        throw Error(QCoreApplication::translate("report", "The report itself cannot be removed"));
    const int i = p->indexOfChild(o);
    if (parent)
        *parent = p;
    if (index)
        *index = i;
    return p->takeChild(i);
}

Object *ReportLayout::insertObject(Object *parent, int index, std::unique_ptr<Object> o)
{
    return parent->insertChild(index, std::move(o));
}

void ReportLayout::moveElement(const Element &e, Object *newContainer, int index)
{
    Object *o = e.object();
    // Meeting the element while walking up from the target means the element would become its own
    // descendant.
    for (Object *p = newContainer; p; p = p->parent()) {
        if (p == o)
            throw Error(
                QCoreApplication::translate("report", "An element cannot move into itself"));
    }
    // Taken out before fitting and inserting, so when the element stays in the same container,
    // index counts positions without it.
    auto taken = takeObject(o);
    fitToContainer(*taken, newContainer);
    newContainer->insertChild(index, std::move(taken));
}

QByteArray ReportLayout::copyElements(const std::vector<Element> &elements)
{
    QByteArray text;
    // The text forms are joined; pasteElements reads such a sequence back.
    for (const Element &e : elements)
        text += writeText(*e.object());
    return text;
}

std::vector<Element> ReportLayout::pasteElements(Object *container, const QByteArray &text)
{
    std::vector<std::unique_ptr<Object>> objects = readTextObjects(text);
    if (objects.empty())
        throw Error(
            QCoreApplication::translate("report", "The clipboard holds no report components"));
    // Every object is checked before any is placed, so a rejected paste changes nothing.
    for (const auto &o : objects) {
        if (isBandObject(*o) || isReportObject(*o) || isGroup(*o))
            throw Error(
                QCoreApplication::translate("report", "Only components can be pasted into a band"));
    }
    // Names must be unique across the template and the pasted objects.
    std::vector<Element> out;
    for (auto &o : objects) {
        // Placed first, so the count below includes the object itself: 1 means no clash.
        Object *placed = container->appendChild(std::move(o));
        // Rename against everything else in the tree, this object excluded.
        placed->forEach([&](Object &x) {
            if (x.name.isEmpty())
                return true;
            int sameName = 0;
            m_root->forEach([&](const Object &y) {
                sameName += y.name.compare(x.name, Qt::CaseInsensitive) == 0;
                return sameName < 2;
            });
            if (sameName < 2)
                return true;
            const QByteArray oldName = x.name;
            // Cleared so that x's own old name is not among the names uniqueName collects.
            x.name.clear();
            x.name = uniqueName(x.className);
            const Value user = x.value("UserName");
            // Only a default user name follows the rename: ppLabel1 with Label1 becoming ppLabel5
            // gets Label5, while a hand-chosen user name stays.
            if (user.isString() &&
                user.toString().toUtf8() == defaultUserName(x.className, oldName))
                setProperty(x, "UserName",
                            Value::string(QString::fromUtf8(defaultUserName(x.className, x.name))));
            return true;
        });
        // A user name another component has gets the next free number.
        placed->forEach([&](Object &x) {
            const Value *user = isElementObject(x) ? x.find("UserName") : nullptr;
            if (!user || !user->isString() || !userNameInUse(*m_root, user->toString(), &x))
                return true;
            QString base = user->toString();
            // Trailing digits are removed, so Label7 gives the base Label for freeUserName.
            while (!base.isEmpty() && base.back().isDigit())
                base.chop(1);
            setProperty(x, "UserName", Value::string(freeUserName(*m_root, base, &x)));
            return true;
        });
        // Band codes and layer are fitted after renaming, with the object already in its
        // container.
        fitToContainer(*placed, container);
        out.emplace_back(placed);
    }
    return out;
}

std::vector<ReportLayout::PipelineReference> ReportLayout::pipelineReferences() const
{
    std::vector<PipelineReference> out;
    m_root->forEach([&](Object &o) {
        const Value *v = o.find("DataPipeline");
        // Only non-empty ident values are listed; DataPipeline values of other types are not.
        if (v && v->type() == ValueType::Ident && !v->bytes().isEmpty())
            out.push_back({&o, v->toString()});
        return true;
    });
    return out;
}

QByteArray ReportLayout::defaultDesignLayer() const
{
    // The same lookup addElement uses, so this names the layer new elements receive.
    const Object *layer = firstLayer(*m_root);
    return layer ? layer->name : QByteArray();
}

} // namespace report
