// Where the product writes a property that an object does not have yet.
//
// Measured on the corpus (versions 15 to 18): an object's properties come as
// a head (DesignLayer, UserName, HyperlinkEnabled), the published properties
// in alphabetical order, the stored extras DataPipelineName and Picture.Data,
// then the geometry and layer tail. Classes that depart from that have a list.
#include "report/ReportModel.h"

#include <cstring>

namespace report {

namespace {

// One class's property order. A property's place is its index in `names`, and a name absent from
// the list has none (indexIn gives -1).
struct ClassOrder
{
    const char *className;
    std::vector<const char *> names;
};

// Order used for main and child reports alike, since classOrder picks it by role. It is not
// alphabetical: the event OnFileDeviceCreate leads, the PrinterSetup and Template groups come
// before Units, and Left, Top, Version, mmColumnWidth and DataPipelineName close it. A report
// property missing here falls back to the general rule.
const std::vector<const char *> kReportOrder = {"OnFileDeviceCreate",
                                                "AutoStop",
                                                "Columns",
                                                "ColumnPositions.Strings",
                                                "DataPipeline",
                                                "PassSetting",
                                                "PrinterSetup.BinName",
                                                "PrinterSetup.DocumentName",
                                                "PrinterSetup.Duplex",
                                                "PrinterSetup.Orientation",
                                                "PrinterSetup.PaperName",
                                                "PrinterSetup.PrinterName",
                                                "PrinterSetup.SaveDeviceSettings",
                                                "PrinterSetup.mmMarginBottom",
                                                "PrinterSetup.mmMarginLeft",
                                                "PrinterSetup.mmMarginRight",
                                                "PrinterSetup.mmMarginTop",
                                                "PrinterSetup.mmPaperHeight",
                                                "PrinterSetup.mmPaperWidth",
                                                "PrinterSetup.PaperSize",
                                                "PrinterSetup.DevMode",
                                                "Template.FileName",
                                                "Template.ShowBusyCursor",
                                                "Template.Format",
                                                "Units",
                                                "AllowPrintToArchive",
                                                "AllowPrintToFile",
                                                "ArchiveFileName",
                                                "DeviceType",
                                                "DefaultFileDeviceType",
                                                "EmailSettings.ReportFormat",
                                                "EmailSettings.ShowEmailDialog",
                                                "Language",
                                                "LanguageID",
                                                "ModalPreview",
                                                "OnPreviewFormCreate",
                                                "OpenFile",
                                                "OutlineSettings.CreateNode",
                                                "OutlineSettings.CreatePageNodes",
                                                "OutlineSettings.Enabled",
                                                "OutlineSettings.Visible",
                                                "ThumbnailSettings.Enabled",
                                                "ThumbnailSettings.Visible",
                                                "ThumbnailSettings.DeadSpace",
                                                "PDFSettings.CacheImages",
                                                "PDFSettings.EmbedFontOptions",
                                                "PDFSettings.EncryptSettings.AllowCopy",
                                                "PDFSettings.EncryptSettings.AllowInteract",
                                                "PDFSettings.EncryptSettings.AllowModify",
                                                "PDFSettings.EncryptSettings.AllowPrint",
                                                "PDFSettings.EncryptSettings.AllowExtract",
                                                "PDFSettings.EncryptSettings.AllowAssemble",
                                                "PDFSettings.EncryptSettings.AllowQualityPrint",
                                                "PDFSettings.EncryptSettings.Enabled",
                                                "PDFSettings.EncryptSettings.KeyLength",
                                                "PDFSettings.EncryptSettings.EncryptionType",
                                                "PDFSettings.FontEncoding",
                                                "PDFSettings.ImageCompressionLevel",
                                                "PreviewFormSettings.WindowState",
                                                "PreviewFormSettings.ZoomSetting",
                                                "PreviewFormSettings.PageSeparation",
                                                "RTFSettings.DefaultFont.Charset",
                                                "RTFSettings.DefaultFont.Color",
                                                "RTFSettings.DefaultFont.Height",
                                                "RTFSettings.DefaultFont.Name",
                                                "RTFSettings.DefaultFont.Style",
                                                "SaveAsTemplate",
                                                "ShowCancelDialog",
                                                "TextFileName",
                                                "TextSearchSettings.DefaultString",
                                                "TextSearchSettings.Enabled",
                                                "XLSSettings.AppName",
                                                "XLSSettings.Author",
                                                "XLSSettings.Subject",
                                                "XLSSettings.Title",
                                                "XLSSettings.WorksheetName",
                                                "Left",
                                                "Top",
                                                "Version",
                                                "mmColumnWidth",
                                                "DataPipelineName"};

// Order shared by every class that bandKindOfClass recognises as a band, whatever its BandKind.
// Entries a given band never has cost nothing, since only names present on the object are
// compared. mmBottomOffset sits here before mmHeight, while the general tail puts it after the
// geometry.
const std::vector<const char *> kBandOrder = {"Background.Brush.Style",
                                              "Background1.Brush.Style",
                                              "Background2.Brush.Style",
                                              "BeforePrint",
                                              "EndPage",
                                              "HideWhenOneDetail",
                                              "PrintCount",
                                              "PrintHeight",
                                              "AlignToBottom",
                                              "ColumnTraversal",
                                              "ColumnBalancing",
                                              "SinglePage",
                                              "StartPage",
                                              "Visible",
                                              "PrintOnFirstPage",
                                              "PrintOnLastPage",
                                              "mmBottomOffset",
                                              "mmHeight",
                                              "mmPrintPosition"};

// Classes whose written order departs from the general rule, matched by exact class name. TppLabel
// puts CharWrap before HyperlinkEnabled, TppVariable puts the Border group before AutoSize,
// TppImage has no HyperlinkEnabled and writes Picture.Data before the geometry, TppDBBarCode ends
// with mmBarWidth and mmWideBarRatio after LayerName, and TppGroup puts UserName in the middle
// instead of at the head.
const ClassOrder kClassOrders[] = {
    {"TppLabel", {"DesignLayer",       "UserName",      "CharWrap",
                  "HyperlinkEnabled",  "AutoSize",      "Border.BorderPositions",
                  "Border.Color",      "Border.Style",  "Border.Visible",
                  "Border.Weight",     "Caption",       "Color",
                  "Ellipsis",          "Font.Charset",  "Font.Color",
                  "Font.Name",         "Font.Size",     "Font.Style",
                  "FormField",         "TextAlignment", "Transparent",
                  "VerticalAlignment", "Visible",       "WordWrap",
                  "mmHeight",          "mmLeft",        "mmTop",
                  "mmWidth",           "BandType",      "GroupNo",
                  "LayerName"}},
    {"TppSystemVariable",
     {"DesignLayer",
      "UserName",
      "HyperlinkEnabled",
      "VarType",
      "AutoSize",
      "Border.BorderPositions",
      "Border.Color",
      "Border.Style",
      "Border.Visible",
      "Border.Weight",
      "Color",
      "DisplayFormat",
      "Font.Charset",
      "Font.Color",
      "Font.Name",
      "Font.Size",
      "Font.Style",
      "TextAlignment",
      "Transparent",
      "VerticalAlignment",
      "Visible",
      "mmHeight",
      "mmLeft",
      "mmTop",
      "mmWidth",
      "BandType",
      "GroupNo",
      "LayerName"}},
    {"TppDBCalc",
     {"DesignLayer",
      "UserName",
      "HyperlinkEnabled",
      "AutoSize",
      "Border.BorderPositions",
      "Border.Color",
      "Border.Style",
      "Border.Visible",
      "Border.Weight",
      "Color",
      "DataField",
      "DataPipeline",
      "DisplayFormat",
      "Font.Charset",
      "Font.Color",
      "Font.Name",
      "Font.Size",
      "Font.Style",
      "ParentDataPipeline",
      "ResetGroup",
      "TextAlignment",
      "Transparent",
      "VerticalAlignment",
      "Visible",
      "DBCalcType",
      "DataPipelineName",
      "mmHeight",
      "mmLeft",
      "mmTop",
      "mmWidth",
      "BandType",
      "GroupNo",
      "LayerName"}},
    {"TppVariable", {"DesignLayer",      "UserName",
                     "HyperlinkEnabled", "Border.BorderPositions",
                     "Border.Color",     "Border.Style",
                     "Border.Visible",   "Border.Weight",
                     "AutoSize",         "BlankWhenZero",
                     "CalcOrder",        "Color",
                     "DataType",         "DisplayFormat",
                     "Font.Charset",     "Font.Color",
                     "Font.Name",        "Font.Size",
                     "Font.Style",       "TextAlignment",
                     "Transparent",      "VerticalAlignment",
                     "Visible",          "mmHeight",
                     "mmLeft",           "mmTop",
                     "mmWidth",          "BandType",
                     "GroupNo",          "LayerName"}},
    {"TppImage", {"DesignLayer",     "UserName",
                  "AlignHorizontal", "AlignVertical",
                  "DirectDraw",      "MaintainAspectRatio",
                  "Stretch",         "Border.BorderPositions",
                  "Border.Color",    "Border.Style",
                  "Border.Visible",  "Border.Weight",
                  "Transparent",     "Visible",
                  "Picture.Data",    "mmHeight",
                  "mmLeft",          "mmTop",
                  "mmWidth",         "BandType",
                  "GroupNo",         "LayerName"}},
    {"TppDBImage", {"DesignLayer",      "UserName",
                    "AlignHorizontal",  "AlignVertical",
                    "DirectDraw",       "MaintainAspectRatio",
                    "Stretch",          "Border.BorderPositions",
                    "Border.Color",     "Border.Style",
                    "Border.Visible",   "Border.Weight",
                    "Transparent",      "Visible",
                    "DataField",        "DataPipeline",
                    "GraphicType",      "ParentDataPipeline",
                    "DataPipelineName", "mmHeight",
                    "mmLeft",           "mmTop",
                    "mmWidth",          "BandType",
                    "GroupNo",          "LayerName"}},
    {"TppDBBarCode",
     {"DesignLayer",
      "UserName",
      "AlignBarCode",
      "AutoSizeFont",
      "BarCodeType",
      "BarColor",
      "Border.BorderPositions",
      "Border.Color",
      "Border.Style",
      "Border.Visible",
      "Border.Weight",
      "CalcCheckDigit",
      "DataField",
      "DataPipeline",
      "PrintHumanReadable",
      "AutoSize",
      "Font.Charset",
      "Font.Color",
      "Font.Name",
      "Font.Size",
      "Font.Style",
      "ReprintOnOverFlow",
      "Transparent",
      "DataPipelineName",
      "mmHeight",
      "mmLeft",
      "mmTop",
      "mmWidth",
      "BandType",
      "GroupNo",
      "LayerName",
      "mmBarWidth",
      "mmWideBarRatio"}},
    {"TppGroup",
     {"BreakName", "BreakType", "DataPipeline", "GroupFileSettings.NewFile",
      "GroupFileSettings.EmailFile", "KeepTogether", "OutlineSettings.CreateNode", "StartOnOddPage",
      "UserName", "mmNewColumnThreshold", "mmNewPageThreshold", "DataPipelineName", "NewFile"}},
    {"TppDesignLayer", {"UserName", "LayerType", "Index"}},
};

// Section 0 of the general rule, in this order, ahead of all published properties.
const char *const kHead[] = {"DesignLayer", "UserName", "HyperlinkEnabled"};
// Section 2: stored extras, written after the alphabetical published properties.
const char *const kExtras[] = {"DataPipelineName", "Picture.Data"};
// Section 3, written last: the geometry, band and layer properties, then the offsets and heights,
// in this fixed order.
const char *const kTail[] = {"mmHeight",         "mmLeft",         "mmTop",       "mmWidth",
                             "BandType",         "GroupNo",        "LayerName",   "mmBottomOffset",
                             "mmOverFlowOffset", "mmStopPosition", "mmMinHeight", "mmLeading"};

// Position of `name` in a fixed array, compared byte for byte and therefore case-sensitively; -1
// when absent.
template <std::size_t N> int indexIn(const char *const (&list)[N], QByteArrayView name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == list[i])
            return int(i);
    }
    return -1;
}

// The same search over a class list. The first match wins, and -1 for an absent name ranks below
// every listed position in insertionIndex.
int indexIn(const std::vector<const char *> &list, QByteArrayView name)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (name == list[i])
            return int(i);
    }
    return -1;
}

// Sort key of the general rule: section, then position or alphabetical name.
struct Key
{
    // 0 head, 1 published, 2 extras, 3 tail; the primary order.
    int section;
    // Position inside a fixed section's list. It is always 0 in section 1, so those keys fall
    // through to the name.
    int index;
    // Set only in section 1. It is empty elsewhere, where the index already tells names apart.
    QByteArray name;

    // Within section 1, names compare with letter case ignored, so Caption < color < Font.Name.
    // Two names differing only in case compare equal, so neither is less than the other.
    bool operator<(const Key &o) const
    {
        if (section != o.section)
            return section < o.section;
        if (index != o.index)
            return index < o.index;
        return name.compare(o.name, Qt::CaseInsensitive) < 0;
    }
};

// Checks the fixed lists in section order, and anything else is a published property sorted by
// name. Examples: Picture.Data gives {2, 1}, mmTop gives {3, 2}, and Caption gives {1, 0,
// "Caption"}.
Key generalKey(QByteArrayView name)
{
    if (int i = indexIn(kHead, name); i >= 0)
        return {0, i, {}};
    if (int i = indexIn(kExtras, name); i >= 0)
        return {2, i, {}};
    if (int i = indexIn(kTail, name); i >= 0)
        return {3, i, {}};
    return {1, 0, name.toByteArray()};
}

// Reports and child reports are checked first, by role, then any class bandKindOfClass knows as a
// band, then the per-class table. Null means only the general rule applies.
const std::vector<const char *> *classOrder(QByteArrayView className)
{
    const ObjectRole role = roleOf(className);
    if (role == ObjectRole::Report || role == ObjectRole::ChildReport)
        return &kReportOrder;
    if (bandKindOfClass(className) != BandKind::Unknown)
        return &kBandOrder;
    for (const ClassOrder &c : kClassOrders) {
        if (className == c.className)
            return &c.names;
    }
    return nullptr;
}

} // namespace

// Index at which a property `name` that `o` lacks is inserted, so the list keeps the order the
// product writes. With a class list holding `name` at position k, it goes before the first
// existing property listed after k, and existing ones not in the list (-1) are stepped over.
// Otherwise it goes before the first existing property whose general key is greater. With no such
// property it is appended.
int insertionIndex(const Object &o, QByteArrayView name)
{
    const auto &props = o.properties;
    // The class list decides only when it holds `name`. A name it lacks falls to the general rule
    // even on a listed class, and is then compared against every existing property by general key.
    if (const auto *order = classOrder(o.className)) {
        // Example: a TppDesignLayer holding UserName and Index gets LayerType (k = 1) at index 1,
        // since Index is listed at 2 and UserName at 0.
        if (const int k = indexIn(*order, name); k >= 0) {
            for (std::size_t i = 0; i < props.size(); ++i) {
                if (indexIn(*order, props[i].name) > k)
                    return int(i);
            }
            return int(props.size());
        }
    }
    const Key key = generalKey(name);
    // Example: with properties UserName, Caption, mmHeight and a new Color, UserName is section 0
    // and Caption sorts before Color, so Color goes before mmHeight at index 2. The scan stops at
    // the first greater key and so relies on the existing order, and a key equal to an existing
    // one lands after it.
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (key < generalKey(props[i].name))
            return int(i);
    }
    return int(props.size());
}

// Sets or adds a property. An existing one keeps its place, and its stored value is replaced by
// old.adapted(value). A new one is copied in at insertionIndex, so repeated calls build the
// written order without any later sort.
void setProperty(Object &o, QByteArrayView name, const Value &value)
{
    const int i = o.propertyIndex(name);
    if (i >= 0) {
        Value &old = o.properties[std::size_t(i)].value;
        old = old.adapted(value);
        return;
    }
    const int at = insertionIndex(o, name);
    o.properties.insert(o.properties.begin() + at, Property{name.toByteArray(), value});
}

// Removes the property that propertyIndex finds for `name` and reports whether there was one. The
// remaining properties keep their order.
bool removeProperty(Object &o, QByteArrayView name)
{
    const int i = o.propertyIndex(name);
    if (i < 0)
        return false;
    o.properties.erase(o.properties.begin() + i);
    return true;
}

} // namespace report
