#include "report/Defaults.h"

#include "report/StreamIO.h"
#include "report/Views.h"

#include <QHash>

namespace report {

namespace {

using S = Stored;

// Evidence: what 26 templates written by the product store (17 binary, 12
// text, the 3 text twins of binary ones counted once): objects of the class,
// then each stored value with its count. A value never stored while others
// are is the default, and the product omits it (Changed). A property stored
// on every object of its class in each template that has it is written
// whatever its value (Always); its absence only says an older version had no
// such property, so its default is what those versions printed. Rows marked
// "no evidence" keep what the engine printed before.
constexpr PropertyDefault kDefaults[] = {
    // -- components
    // Labels 930: False 157 (16 templates, never on all labels of one), True 0.
    {"TppLabel", "AutoSize", "True", S::Changed},
    // Data bar codes 3: False 2, True 0 (one object per template: weak).
    {"TppDBBarCode", "AutoSize", "True", S::Changed},
    // Data texts 637: True 177; totals 90: True 12; False 0.
    {"*", "AutoSize", "False", S::Changed},
    // Labels 930: True 917; data texts 637: True 629; totals 90: True 90;
    // system variables 16, variables 8, memos 22: True on all; False 0.
    {"*", "Transparent", "False", S::Changed},
    // Labels: False 7; data texts: False 12; totals 4, images 2, lines 2,
    // sub-reports 6, variables 1; True 0.
    {"*", "Visible", "True", S::Changed},
    // Labels: taCentered 221, taRightJustified 109; data texts: 134, 121;
    // totals 10, 59; system variables 3, 10; taLeftJustified 0.
    {"*", "TextAlignment", "taLeftJustified", S::Changed},
    // Labels avCenter 14, data texts 13, data memos 1; avTop 0.
    {"*", "VerticalAlignment", "avTop", S::Changed},
    // Labels True 22, data texts True 4; False 0.
    {"*", "WordWrap", "False", S::Changed},
    // Labels True 5 (3 templates, some labels); False 0.
    {"*", "CharWrap", "False", S::Changed},
    // Memos 4: False 4; data memos 18: False 13, True 5 (on every memo).
    {"TppMemo", "CharWrap", "False", S::Always},
    {"TppDBMemo", "CharWrap", "False", S::Always},
    // Labels False 110, data texts 97, totals 76: on every component of the
    // 2 templates that have it, True 0: written always.
    {"*", "Ellipsis", "False", S::Always},
    // Rich texts 3: True 2; False 0.
    {"*", "MailMerge", "False", S::Changed},
    // Memos and data memos 22: 0 on every one.
    {"*", "mmLeading", "0", S::Always},
    // Images 17: True 6; data images 9: True 8; data memos 7, memos 1; False 0.
    {"*", "Stretch", "False", S::Changed},
    // Lines 399: True 3; False 0.
    {"*", "ParentWidth", "False", S::Changed},
    // No evidence (never stored).
    {"*", "ParentHeight", "False", S::Changed},
    {"*", "StretchWithParent", "False", S::Changed},
    // Sub-reports 11: True 1; groups 15: True 7; False 0.
    {"*", "KeepTogether", "False", S::Changed},
    // Data texts 637: True 7; False 0.
    {"*", "SuppressRepeatedValues", "False", S::Changed},
    // Variables 8: False 5, on every variable of 4 templates.
    {"*", "BlankWhenZero", "False", S::Always},
    // Data texts 637: False 203, totals 3, data memos 13, data images 6; True 0.
    {"*", "ParentDataPipeline", "True", S::Changed},
    // Images 17 and data images 9: False on all 26, True 0.
    {"*", "MaintainAspectRatio", "True", S::Changed},
    // No evidence (never stored).
    {"*", "Center", "False", S::Changed},
    // Never stored on a component: no evidence.
    {"*", "Color", "clWhite", S::Changed},
    // Geometry: 0 stored (mmLeft 94, mmTop 319 times): written always.
    {"*", "mmLeft", "0", S::Always},
    {"*", "mmTop", "0", S::Always},
    {"*", "mmWidth", "0", S::Always},
    {"*", "mmHeight", "0", S::Always},

    // Font: a sub-object, written whole with its component (1,708 fonts;
    // Font.Color clBlack 1,586, clWindowText 106; Font.Size 10 460, 8 361).
    {"*", "Font.Name", "'Arial'", S::Always},
    {"*", "Font.Size", "10", S::Always},
    {"*", "Font.Color", "clBlack", S::Always},
    {"*", "Font.Charset", "DEFAULT_CHARSET", S::Always},
    {"*", "Font.Style", "[]", S::Always},
    // Border: a sub-object, written whole (750 times: Visible False 723,
    // True 27); its one-sided values prove little.
    {"*", "Border.Visible", "False", S::Always},
    {"*", "Border.BorderPositions", "[]", S::Always},
    {"*", "Border.Color", "clBlack", S::Always},
    {"*", "Border.Style", "psSolid", S::Always},
    {"*", "Border.Weight", "1.0", S::Always},

    // Lines 399: lpLeft 171, lpRight 42, lpBottom 33; lpTop 0.
    {"*", "Position", "lpTop", S::Changed},
    // Lines 399: 0.75 389, 0.7531 4, 2.25 2, 0.25 2, 1 1, 1.5 1 (22 templates,
    // on every line).
    {"*", "Weight", "0.75", S::Always},
    // Lines: lsDouble 3; lsSingle 0.
    {"*", "Style", "lsSingle", S::Changed},
    // Shapes 113: stRoundRect 11; stRectangle 0.
    {"*", "Shape", "stRectangle", S::Changed},
    // Lines: clSilver 3; clBlack 0.
    {"*", "Pen.Color", "clBlack", S::Changed},
    // Lines: psDot 5; shapes: psClear 2; psSolid 0.
    {"*", "Pen.Style", "psSolid", S::Changed},
    // Regions 6: no Pen or Brush stored: no evidence.
    {"TppRegion", "Pen.Style", "psClear", S::Changed},
    // Lines: 3 twice, 0 twice, 2 once; 1 never.
    {"*", "Pen.Width", "1", S::Changed},
    // Shapes: clBackground 8, clBtnFace 6; clWhite 0.
    {"*", "Brush.Color", "clWhite", S::Changed},
    // Shapes: bsClear 2; bsSolid 0.
    {"*", "Brush.Style", "bsSolid", S::Changed},
    {"TppRegion", "Brush.Style", "bsClear", S::Changed},

    // System variables 16: vtPageSet 3, vtDateTime 3, vtPageSetDesc 2,
    // vtPageNo 2, vtPageNoDesc 2, none 4; vtDate 0.
    {"*", "VarType", "vtDate", S::Changed},
    // Totals 90: dcCount 17, dcAverage 12; dcSum 0.
    {"*", "DBCalcType", "dcSum", S::Changed},
    // Check boxes: no TppCheckBox in the corpus; the check boxes of classes
    // TmyCheckBox (3) and TmyDBCheckBox (4) store Checked False 3 and
    // BooleanTrue 'True' 4, on each one: written always.
    {"*", "Checked", "False", S::Always},
    {"*", "BooleanTrue", "'True'", S::Always},

    // Data bar codes 3: bcCode39, bcInt2of5, bcCode128, on each one.
    {"*", "BarCodeType", "bcCode39", S::Always},
    // Data bar codes 3: False 3; True 0.
    {"*", "CalcCheckDigit", "True", S::Changed},
    // Data bar codes 3: False 2; True 0.
    {"*", "PrintHumanReadable", "True", S::Changed},
    // Data bar codes 3: 254, 300, 203, on each one.
    {"*", "mmBarWidth", "254", S::Always},
    // Data bar codes 3: 25400 2, 55880 1.
    {"*", "mmWideBarRatio", "25400", S::Always},
    // Data bar codes 3: ahCenter 1; ahLeft 0.
    {"*", "AlignBarCode", "ahLeft", S::Changed},
    // Bar codes: never stored: no evidence.
    {"*", "Orientation", "orLeftToRight", S::Changed},
    // Data bar codes 3: clWindowText 2, clBlack 1, on each one.
    {"*", "BarColor", "clBlack", S::Always},

    // Sub-reports 11: never stored: no evidence.
    {"*", "PrintBehavior", "pbChild", S::Changed},
    // Sub-reports 11: False 7; True 0.
    {"*", "ParentPrinterSetup", "True", S::Changed},
    // Groups 15: True 1; False 0.
    {"*", "ResetPageNo", "False", S::Changed},
    // A sub-object: groups True 15 of 15, sub-reports 11 of 11, reports True
    // 20, False 1.
    {"*", "OutlineSettings.CreateNode", "True", S::Always},

    // -- bands
    // Details 37: phDynamic 17; headers 4, summaries 4, titles 6, group
    // headers 1, group footers 2; phStatic 0.
    {"*", "PrintHeight", "phStatic", S::Changed},
    // Bands, regions, sub-reports and memos 190: 0 189 times, 7056 once.
    {"*", "mmBottomOffset", "0", S::Always},
    // Never stored: no evidence.
    {"*", "PrintOnFirstPage", "True", S::Changed},
    {"*", "PrintOnLastPage", "True", S::Changed},
    // Groups 15: True 1; False 0.
    {"*", "NewPage", "False", S::Changed},
    // Group footers 15: False 12, on every one of 3 templates.
    {"*", "HideWhenOneDetail", "False", S::Always},
    // Summaries 25: False 7, True 1, on every one of 2 templates.
    {"*", "AlignToBottom", "False", S::Always},
    // Details 37: 12 once; 0 never.
    {"*", "PrintCount", "0", S::Changed},
    // Details 37: ctLeftToRight 2; ctTopToBottom 0.
    {"*", "ColumnTraversal", "ctTopToBottom", S::Changed},
    // Page styles 4: SinglePage 0 4, StartPage 0 4, EndPage 0 3, 1 1.
    {"*", "SinglePage", "0", S::Always},
    {"*", "StartPage", "0", S::Always},
    {"*", "EndPage", "0", S::Always},

    // -- groups
    // Groups 15: btCustomField 1; btDataField 0.
    {"*", "BreakType", "btDataField", S::Changed},
    // Groups 15: 0 on all.
    {"*", "mmNewPageThreshold", "0", S::Always},
    // Groups 15: False 1; True 0.
    {"*", "ReprintOnSubsequentPage", "True", S::Changed},

    // -- page setup (reports 25, child reports 12): a sub-object, written
    // whole; PaperSize 9 25 times, 1 7; mmMarginLeft 6350 31 times.
    {"*", "PrinterSetup.PaperSize", "9", S::Always},
    {"*", "PrinterSetup.mmPaperWidth", "210000", S::Always},
    {"*", "PrinterSetup.mmPaperHeight", "297000", S::Always},
    {"*", "PrinterSetup.mmMarginLeft", "6350", S::Always},
    {"*", "PrinterSetup.mmMarginTop", "6350", S::Always},
    {"*", "PrinterSetup.mmMarginRight", "6350", S::Always},
    {"*", "PrinterSetup.mmMarginBottom", "6350", S::Always},
    // Reports 25: poLandscape 4; child reports 12: poLandscape 7; poPortrait 0.
    {"*", "PrinterSetup.Orientation", "poPortrait", S::Changed},
    // Reports 25: 2 once; 1 never.
    {"*", "Columns", "1", S::Changed},
    // Reports and child reports: 0 27 times, other widths 9: written always.
    {"*", "mmColumnWidth", "0", S::Always},
};

struct Entry
{
    QByteArray className;
    Value value;
    Stored stored;
};

// The table's values read once through the text form's own reader, by
// property name; a property's class rows come before its "*" row. Views read
// these for every absent property as pages are laid out, so a lookup
// allocates nothing.
const QHash<QByteArray, std::vector<Entry>> &entries()
{
    static const QHash<QByteArray, std::vector<Entry>> table = [] {
        QByteArray text = "object X: TX\r\n";
        for (const PropertyDefault &d : kDefaults)
            text += QByteArray("  V = ") + d.value + "\r\n";
        text += "end\r\n";
        const std::unique_ptr<Object> o = readText(text);
        QHash<QByteArray, std::vector<Entry>> h;
        for (std::size_t i = 0; i < std::size(kDefaults); ++i) {
            const PropertyDefault &d = kDefaults[i];
            std::vector<Entry> &rows = h[QByteArray(d.property)];
            Entry e{QByteArray(d.className), o->properties[i].value, d.stored};
            if (e.className == "*")
                rows.push_back(std::move(e));
            else
                rows.insert(rows.begin(), std::move(e));
        }
        return h;
    }();
    return table;
}

const Entry *entryOf(QByteArrayView className, QByteArrayView property)
{
    const QHash<QByteArray, std::vector<Entry>> &h = entries();
    const auto it = h.constFind(QByteArray::fromRawData(property.data(), property.size()));
    if (it == h.cend())
        return nullptr;
    for (const Entry &e : *it) {
        if (e.className == className || e.className == "*")
            return &e;
    }
    return nullptr;
}

} // namespace

std::span<const PropertyDefault> propertyDefaults()
{
    return kDefaults;
}

const Value *propertyDefault(QByteArrayView className, QByteArrayView property)
{
    const Entry *e = entryOf(className, property);
    return e ? &e->value : nullptr;
}

Value valueOrDefault(const Object &o, QByteArrayView property)
{
    if (const Value *v = o.find(property))
        return *v;
    const Value *d = propertyDefault(o.className, property);
    return d ? *d : Value();
}

bool isOmittedDefault(QByteArrayView className, QByteArrayView property, const Value &value)
{
    const Entry *e = entryOf(className, property);
    return e && e->stored == Stored::Changed && e->value.sameContent(value);
}

void setStoredProperty(Object &o, QByteArrayView property, const Value &value)
{
    if (isOmittedDefault(o.className, property, value))
        removeProperty(o, property);
    else
        setProperty(o, property, value);
}

} // namespace report
