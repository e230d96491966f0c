/*
 * One constexpr table describes every stream class the model knows: its object role, its element
 * or band kind, its flags, an optional property name, and the property body a freshly created
 * component starts with; band rows carry two further numbers. Rows are placed so that an
 * ElementKind or BandKind value indexes its row directly, which is checked at compile time, while
 * class-name lookups go through a hash built on first use. The kind predicates, the class-name
 * queries and the childOf helpers all compare class names taken from this table rather than
 * repeating string literals.
 */
#include "report/Kinds.h"

#include "report/Stream.h"

#include <QHash>

#include <iterator>

namespace report {

namespace {

// Each row combines these KindFlag bits; has() tests them.
constexpr unsigned kData = unsigned(KindFlag::DataAware);
constexpr unsigned kText = unsigned(KindFlag::PrintsText);
constexpr unsigned kWraps = unsigned(KindFlag::WrapsText);
constexpr unsigned kRich = unsigned(KindFlag::RichText);
constexpr unsigned kStretch = unsigned(KindFlag::Stretchable);

// Bodies of fresh components shared by several kinds.
constexpr const char *kTextBody =
    "HyperlinkEnabled = False\nFont.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\n"
    "Font.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\nTransparent = True\n";
constexpr const char *kCheckBoxBody = "Font.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\n"
                                      "Font.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\n";
// A rich text starts as an empty document in the rich-edit control's own form.
constexpr const char *kRichTextBody =
    "Font.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\nFont.Name = 'Arial'\n"
    "Font.Size = 10\nFont.Style = []\n"
    "RichText = '{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20\\par}'\nTransparent = True\n";
constexpr const char *kImageBody = "AlignHorizontal = ahCenter\nAlignVertical = avCenter\n"
                                   "MaintainAspectRatio = False\nStretch = True\n";

using R = ObjectRole;
using E = ElementKind;
using B = BandKind;

// Elements in ElementKind order, bands in BandKind order, then the rest.
constexpr Kind kTable[] = {
    {"TppLabel", R::Element, E::Label, B::Unknown, kText, "Caption", 20000, 4763,
     "HyperlinkEnabled = False\nCaption = ''\nFont.Charset = DEFAULT_CHARSET\n"
     "Font.Color = clBlack\nFont.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\n"
     "Transparent = True\n"},
    {"TppDBText", R::Element, E::DBText, B::Unknown, kData | kText, nullptr, 25000, 4763,
     kTextBody},
    {"TppMemo", R::Element, E::Memo, B::Unknown, kText | kWraps | kStretch, "Lines.Strings", 40000,
     12700,
     "CharWrap = False\nFont.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\n"
     "Font.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\nLines.Strings = ()\n"
     "Transparent = True\n"},
    {"TppDBMemo", R::Element, E::DBMemo, B::Unknown, kData | kText | kWraps | kStretch, nullptr,
     40000, 12700,
     "CharWrap = False\nFont.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\n"
     "Font.Name = 'Arial'\nFont.Size = 10\nFont.Style = []\nTransparent = True\n"},
    {"TppRichText", R::Element, E::RichText, B::Unknown, kText | kWraps | kRich | kStretch,
     "RichText", 40000, 12700, kRichTextBody},
    {"TppDBRichText", R::Element, E::DBRichText, B::Unknown,
     kData | kText | kWraps | kRich | kStretch, nullptr, 40000, 12700,
     "Font.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\nFont.Name = 'Arial'\n"
     "Font.Size = 10\nFont.Style = []\nTransparent = True\n"},
    {"TppLine", R::Element, E::Line, B::Unknown, 0, nullptr, 40000, 2646, "Weight = 0.75\n"},
    {"TppShape", R::Element, E::Shape, B::Unknown, 0, nullptr, 25400, 12700, ""},
    {"TppSystemVariable", R::Element, E::SystemVariable, B::Unknown, kText, nullptr, 25000, 4763,
     kTextBody},
    {"TppVariable", R::Element, E::Variable, B::Unknown, kText, nullptr, 25000, 4763,
     "HyperlinkEnabled = False\nBlankWhenZero = False\nCalcOrder = 0\nDataType = dtString\n"
     "Font.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\nFont.Name = 'Arial'\n"
     "Font.Size = 10\nFont.Style = []\nTransparent = True\n"},
    {"TppDBCalc", R::Element, E::DBCalc, B::Unknown, kData | kText, nullptr, 25000, 4763,
     kTextBody},
    {"TppImage", R::Element, E::Image, B::Unknown, 0, nullptr, 25400, 25400, kImageBody},
    {"TppDBImage", R::Element, E::DBImage, B::Unknown, kData, nullptr, 25400, 25400, kImageBody},
    {"TppBarCode", R::Element, E::BarCode, B::Unknown, 0, "Data", 40000, 12700,
     "BarCodeType = bcCode39\nData = '12345678'\nFont.Charset = DEFAULT_CHARSET\n"
     "Font.Color = clBlack\nFont.Name = 'Arial'\nFont.Size = 8\nFont.Style = []\n"},
    {"TppDBBarCode", R::Element, E::DBBarCode, B::Unknown, kData, nullptr, 40000, 12700,
     "BarCodeType = bcCode39\nFont.Charset = DEFAULT_CHARSET\nFont.Color = clBlack\n"
     "Font.Name = 'Arial'\nFont.Size = 8\nFont.Style = []\n"},
    {"TppCheckBox", R::Element, E::CheckBox, B::Unknown, 0, "Caption", 4763, 4763,
     kCheckBoxBody},
    {"TppDBCheckBox", R::Element, E::DBCheckBox, B::Unknown, kData, nullptr, 4763, 4763,
     kCheckBoxBody},
    {"TppSubReport", R::Element, E::SubReport, B::Unknown, kStretch, nullptr, 60000, 12700, ""},
    {"TppRegion", R::Element, E::Region, B::Unknown, kStretch, nullptr, 60000, 25400, ""},
    {"TppCrossTab", R::Element, E::CrossTab, B::Unknown, 0, nullptr, 60000, 25400, ""},

    {"TppHeaderBand", R::Band, E::Unknown, B::Header, 0, nullptr, 0, 0, "", 0, 1},
    {"TppTitleBand", R::Band, E::Unknown, B::Title, 0, nullptr, 0, 0, "", 1, 0},
    {"TppColumnHeaderBand", R::Band, E::Unknown, B::ColumnHeader, 0, nullptr, 0, 0, "", 2, 2},
    {"TppGroupHeaderBand", R::Band, E::Unknown, B::GroupHeader, 0, nullptr, 0, 0, "", 9, 8},
    {"TppDetailBand", R::Band, E::Unknown, B::Detail, 0, nullptr, 0, 0, "", 4, 3},
    {"TppGroupFooterBand", R::Band, E::Unknown, B::GroupFooter, 0, nullptr, 0, 0, "", 9, 8},
    {"TppColumnFooterBand", R::Band, E::Unknown, B::ColumnFooter, 0, nullptr, 0, 0, "", 6, 4},
    {"TppSummaryBand", R::Band, E::Unknown, B::Summary, 0, nullptr, 0, 0, "", 7, 6},
    {"TppFooterBand", R::Band, E::Unknown, B::Footer, 0, nullptr, 0, 0, "", 8, 5},
    {"TppPageStyle", R::Band, E::Unknown, B::PageStyle, 0, nullptr, 0, 0, "", 9, 7},

    {"TppReport", R::Report},
    {"TppChildReport", R::ChildReport},
    {"TppGroup", R::Group},
    {"TppDesignLayers", R::DesignLayers},
    {"TppDesignLayer", R::DesignLayer},
    {"TppParameterList", R::ParameterList},
    {"TdaDataModule", R::DataModule},
    {"TraCodeModule", R::CodeModule},
    {"TraProgramInfo", R::ProgramInfo},
};

// ElementKind::Unknown follows the last element kind, so its value counts the element rows;
// PageStyle is the last band kind, so the bands number PageStyle + 1.
constexpr int kElementCount = int(ElementKind::Unknown);
constexpr int kBandFirst = kElementCount;
constexpr int kBandCount = int(BandKind::PageStyle) + 1;
constexpr int kOtherFirst = kBandFirst + kBandCount;

// If a row is inserted out of place the build fails, instead of kindOf quietly returning the wrong
// row.
constexpr bool tableIsOrdered()
{
    for (int i = 0; i < kElementCount; ++i) {
        if (kTable[i].element != ElementKind(i) || kTable[i].role != R::Element)
            return false;
    }
    for (int i = 0; i < kBandCount; ++i) {
        if (kTable[kBandFirst + i].band != BandKind(i) || kTable[kBandFirst + i].role != R::Band)
            return false;
    }
    // Rows after the bands must be neither elements nor bands, so that classOfRole and the index
    // ranges stay apart.
    for (std::size_t i = kOtherFirst; i < std::size(kTable); ++i) {
        if (kTable[i].role == R::Element || kTable[i].role == R::Band)
            return false;
    }
    return true;
}
static_assert(tableIsOrdered(), "elements, then bands, in enumeration order");

// Scans only the rows after the bands and returns the first match. The Element and Band roles, and
// any role without such a row, give nullptr.
constexpr const char *classOfRole(ObjectRole role)
{
    for (std::size_t i = kOtherFirst; i < std::size(kTable); ++i) {
        if (kTable[i].role == role)
            return kTable[i].className;
    }
    return nullptr;
}

// Returned by kindOf for out-of-range kinds: an empty class name and no flags, so
// printsText(ElementKind::Unknown) and the other flag tests are false.
constexpr Kind kUnknown{"", R::Unknown, E::Unknown, B::Unknown, 0, nullptr, 25400, 12700};

// Resolved at compile time from the table, so these names match its rows.
constexpr const char *kReportClass = classOfRole(R::Report);
constexpr const char *kChildReportClass = classOfRole(R::ChildReport);
constexpr const char *kGroupClass = classOfRole(R::Group);

bool isClass(const Object &o, const char *className)
{
    return o.className == className;
}

// The row of a class in the table, -1 when it has none. Every model walk asks
// this of every object, so it is a hash lookup, not a scan of the table.
int tableIndex(QByteArrayView className)
{
    static const QHash<QByteArray, int> rows = [] {
        QHash<QByteArray, int> h;
        // Inserting from the last row to the first lets an earlier row overwrite a later one with
        // the same class name. The static is built once, on the first call.
        for (int i = int(std::size(kTable)) - 1; i >= 0; --i) // the first row wins
            h.insert(QByteArray(kTable[i].className), i);
        return h;
    }();
    // fromRawData wraps the caller's bytes for the lookup without copying them.
    return rows.value(QByteArray::fromRawData(className.data(), className.size()), -1);
}

} // namespace

std::span<const Kind> kinds()
{
    return kTable;
}

const Kind *findKind(QByteArrayView className)
{
    const int i = tableIndex(className);
    return i < 0 ? nullptr : &kTable[i];
}

const Kind &kindOf(ElementKind kind)
{
    const int i = int(kind);
    // Kinds outside the element range, including ElementKind::Unknown, get kUnknown.
    return i >= 0 && i < kElementCount ? kTable[i] : kUnknown;
}

const Kind &kindOf(BandKind kind)
{
    const int i = int(kind);
    // Band rows start at kBandFirst, so BandKind::Title reads the row after Header.
    return i >= 0 && i < kBandCount ? kTable[kBandFirst + i] : kUnknown;
}

ObjectRole roleOf(QByteArrayView className)
{
    const Kind *k = findKind(className);
    return k ? k->role : ObjectRole::Unknown;
}

QByteArray roleClassName(ObjectRole role)
{
    const char *c = classOfRole(role);
    // Roles without a row after the bands give an empty array.
    return c ? QByteArray(c) : QByteArray();
}

QByteArray bandClassName(BandKind kind)
{
    return kindOf(kind).className;
}

BandKind bandKindOfClass(QByteArrayView className)
{
    // The table index minus the band start; element rows come out negative and the other rows land
    // past kBandCount, so both map to Unknown.
    const int i = tableIndex(className) - kBandFirst;
    return i >= 0 && i < kBandCount ? BandKind(i) : BandKind::Unknown;
}

QByteArray elementClassName(ElementKind kind)
{
    return kindOf(kind).className;
}

ElementKind elementKindOfClass(QByteArrayView className)
{
    const int i = tableIndex(className);
    // Only the first kElementCount rows are elements, so band and other classes give Unknown.
    return i >= 0 && i < kElementCount ? ElementKind(i) : ElementKind::Unknown;
}

bool isDataAware(ElementKind kind)
{
    // The flag tests read kindOf, so an unknown kind reports no flag.
    return kindOf(kind).has(KindFlag::DataAware);
}

bool printsText(ElementKind kind)
{
    return kindOf(kind).has(KindFlag::PrintsText);
}

bool wrapsText(ElementKind kind)
{
    return kindOf(kind).has(KindFlag::WrapsText);
}

bool isRichText(ElementKind kind)
{
    return kindOf(kind).has(KindFlag::RichText);
}

bool isStretchable(ElementKind kind)
{
    return kindOf(kind).has(KindFlag::Stretchable);
}

bool isReportObject(const Object &o)
{
    // A main report and a child report are recognized by their own class names; both count as
    // report objects here.
    return isMainReport(o) || isChildReport(o);
}

bool isMainReport(const Object &o)
{
    return isClass(o, kReportClass);
}

bool isChildReport(const Object &o)
{
    return isClass(o, kChildReportClass);
}

bool isBandObject(const Object &o)
{
    // Band classes the table does not know are still bands.
    return bandKindOfClass(o.className) != BandKind::Unknown ||
           (o.className.startsWith("Tpp") && o.className.endsWith("Band"));
}

bool isPageStyle(const Object &o)
{
    return isClass(o, kindOf(BandKind::PageStyle).className);
}

bool isGroup(const Object &o)
{
    return isClass(o, kGroupClass);
}

bool isRegion(const Object &o)
{
    return isElementOfKind(o, ElementKind::Region);
}

bool isSubReport(const Object &o)
{
    return isElementOfKind(o, ElementKind::SubReport);
}

bool isDesignLayers(const Object &o)
{
    return isClass(o, classOfRole(R::DesignLayers));
}

bool isDesignLayer(const Object &o)
{
    return isClass(o, classOfRole(R::DesignLayer));
}

bool isCodeModule(const Object &o)
{
    return isClass(o, classOfRole(R::CodeModule));
}

bool isProgramInfo(const Object &o)
{
    return isClass(o, classOfRole(R::ProgramInfo));
}

bool isElementOfKind(const Object &o, ElementKind kind)
{
    // Unknown is excluded because its table class name is empty and would otherwise match an
    // object whose class name is empty.
    return kind != ElementKind::Unknown && isClass(o, kindOf(kind).className);
}

Object *childOf(const Object &parent, ObjectRole role)
{
    // A role without a class gives nullptr without searching the children.
    const char *c = classOfRole(role);
    return c ? parent.findChild(c) : nullptr;
}

Object *childOf(const Object &parent, BandKind kind)
{
    // Looks up the band's class from its table row; Unknown is answered before any search, like
    // the element overload below.
    return kind == BandKind::Unknown ? nullptr : parent.findChild(kindOf(kind).className);
}

Object *childOf(const Object &parent, ElementKind kind)
{
    return kind == ElementKind::Unknown ? nullptr : parent.findChild(kindOf(kind).className);
}

} // namespace report
