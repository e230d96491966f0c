#pragma once

// The kinds of objects a report template holds: one table from stream class
// name to kind, role, flags, text property and the defaults of new
// components. Every question of the form "is this object a group / a band /
// a sub-report..." is asked here, never by comparing class names elsewhere.

#include <QByteArray>
#include <QByteArrayView>

#include <span>

namespace report {

class Object;

// Band kinds with their BandType codes.
enum class BandKind {
    Header = 0,
    Title = 1,
    ColumnHeader = 2,
    GroupHeader = 3,
    Detail = 4,
    GroupFooter = 5,
    ColumnFooter = 6,
    Summary = 7,
    Footer = 8,
    PageStyle = 9,
    Unknown = -1,
};

enum class ElementKind {
    Label,
    DBText,
    Memo,
    DBMemo,
    RichText,
    DBRichText,
    Line,
    Shape,
    SystemVariable,
    Variable,
    DBCalc,
    Image,
    DBImage,
    BarCode,
    DBBarCode,
    CheckBox,
    DBCheckBox,
    SubReport,
    Region,
    CrossTab,
    Unknown, // any other class inside a band: kept, moved and saved whole
};

// What an object is in the tree.
enum class ObjectRole {
    Unknown,
    Report,      // the main report
    ChildReport, // a sub-report's report
    Band,
    Group,
    Element,
    DesignLayers,
    DesignLayer,
    ParameterList,
    DataModule, // a report's data module (kept whole)
    CodeModule,
    ProgramInfo,
};

// Flags of element kinds.
enum class KindFlag : unsigned {
    DataAware = 1u << 0,   // bound to a pipeline's field
    PrintsText = 1u << 1,  // laid out and printed as text
    WrapsText = 1u << 2,   // always wraps its text (memos, rich text)
    RichText = 1u << 3,    // the text is RTF
    Stretchable = 1u << 4, // grows down with its content
};
constexpr unsigned operator|(KindFlag a, KindFlag b)
{
    return unsigned(a) | unsigned(b);
}
constexpr unsigned operator|(unsigned a, KindFlag b)
{
    return a | unsigned(b);
}

struct Kind
{
    const char *className;
    ObjectRole role;
    ElementKind element = ElementKind::Unknown;
    BandKind band = BandKind::Unknown;
    unsigned flags = 0;
    // The property holding an element's own text (Caption, Lines.Strings,
    // RichText, Data); null for kinds whose text comes from elsewhere.
    const char *textProperty = nullptr;
    // Size a new component gets when placed with a click, in thousandths of a
    // millimetre.
    int defaultWidth = 0;
    int defaultHeight = 0;
    // The properties of a fresh component as the product writes it, in the
    // template's text form (name, class and `end` are added around it).
    const char *defaultBody = "";
    // Bands: place in print order (header 0 ... footer 8), and among the
    // report's children as the product writes them (title first).
    int printRank = 9;
    int streamRank = 8;

    bool has(KindFlag f) const { return flags & unsigned(f); }
};

// Every known kind: the elements in ElementKind order, then the bands in
// BandKind order, then the other classes.
std::span<const Kind> kinds();
// The entry of a class; null for a class not in the table.
const Kind *findKind(QByteArrayView className);
// The entry of an element kind; for Unknown, an entry without class or flags.
const Kind &kindOf(ElementKind kind);
const Kind &kindOf(BandKind kind); // Unknown: as for elements
ObjectRole roleOf(QByteArrayView className);
// The class name of a role with one class (all but Unknown, Band and
// Element); empty otherwise.
QByteArray roleClassName(ObjectRole role);

QByteArray bandClassName(BandKind kind); // empty for Unknown
BandKind bandKindOfClass(QByteArrayView className);
QByteArray elementClassName(ElementKind kind); // empty for Unknown
ElementKind elementKindOfClass(QByteArrayView className);

bool isDataAware(ElementKind kind);
bool printsText(ElementKind kind);
bool wrapsText(ElementKind kind);
bool isRichText(ElementKind kind);
bool isStretchable(ElementKind kind);

// Object predicates.
bool isReportObject(const Object &o); // a report or a sub-report's child report
bool isMainReport(const Object &o);
bool isChildReport(const Object &o);
// A band of any class (also bands of a class not in the table).
bool isBandObject(const Object &o);
bool isPageStyle(const Object &o);
bool isGroup(const Object &o);
bool isRegion(const Object &o);
bool isSubReport(const Object &o);
bool isDesignLayers(const Object &o);
bool isDesignLayer(const Object &o);
bool isCodeModule(const Object &o);
bool isProgramInfo(const Object &o);
bool isElementOfKind(const Object &o, ElementKind kind);

// First direct child of a role, band kind or element kind (null when none).
Object *childOf(const Object &parent, ObjectRole role);
Object *childOf(const Object &parent, BandKind kind);
Object *childOf(const Object &parent, ElementKind kind);

} // namespace report
