#pragma once

// Typed views of a template's objects (page setup, bands, groups, components)
// and the property primitives every edit goes through.

#include "report/Defaults.h"
#include "report/Kinds.h"
#include "report/Stream.h"
#include "report/ValueTypes.h"
#include "report/Vocabulary.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace report {

// -- property editing primitives

// Sets a property: an existing one keeps its position, and its type code when
// that type can hold the value (an Int32 stays Int32, a WString stays WString);
// a new one is inserted where the product writes it for this class.
void setProperty(Object &o, QByteArrayView name, const Value &value);
// Removes a property; false when it was not there.
bool removeProperty(Object &o, QByteArrayView name);
// The index a new property of this name would get in `o`.
int insertionIndex(const Object &o, QByteArrayView name);

// True for the objects that sit in bands and regions (elements of any class).
bool isElementObject(const Object &o);
// The report or child report an object belongs to (itself for a report).
Object *reportOf(Object *o);
const Object *reportOf(const Object *o);

// A property's value when it is there with this type, else `fallback`.
bool boolOf(const Object &o, QByteArrayView name, bool fallback);
int intOf(const Object &o, QByteArrayView name, int fallback);
QByteArray identOf(const Object &o, QByteArrayView name, QByteArrayView fallback = {});
// The band an object sits in, through regions (itself for a band); null
// outside bands.
Object *bandOf(Object *o);
const Object *bandOf(const Object *o);

// -- views
//
// Each view comes in two forms: ConstXxx reads a const object and has the
// getters; Xxx is built from a non-const object, adds the setters and hands
// out mutable views of the objects around it.

class ConstObjectView
{
public:
    ConstObjectView() = default;
    explicit ConstObjectView(const Object *o) : m_object(o) {}
    const Object *object() const { return m_object; }
    bool isNull() const { return !m_object; }
    explicit operator bool() const { return m_object; }
    QString name() const { return m_object->nameString(); }
    QByteArray className() const { return m_object->className; }
    Value property(QByteArrayView name) const { return m_object->value(name); }
    QString userName() const; // UserName
    bool operator==(const ConstObjectView &o) const { return m_object == o.m_object; }

protected:
    // A property's value, or its class's default (Defaults.h) when it is
    // absent or not of the type asked for; without a default, 0, false or empty.
    int intProperty(QByteArrayView name) const;
    bool boolProperty(QByteArrayView name) const;
    double numberProperty(QByteArrayView name) const;
    QString stringProperty(QByteArrayView name) const;
    QByteArray identProperty(QByteArrayView name) const;
    bool identIs(QByteArrayView name, QByteArrayView ident) const;
    TColor colorProperty(QByteArrayView name) const;

    const Object *m_object = nullptr;
};

// The mutable form of a const view: the object it was built from, and
// setProperty, which stores a value as the product does (a default it omits
// is removed).
template <class ConstView>
class MutableView : public ConstView
{
public:
    MutableView() = default;
    explicit MutableView(Object *o) : ConstView(o) {}
    // Built from a non-const object, so it gives that object back.
    Object *object() const { return const_cast<Object *>(this->m_object); }
    void setProperty(QByteArrayView name, const Value &v) const
    {
        report::setStoredProperty(*object(), name, v);
    }
};

using ObjectView = MutableView<ConstObjectView>;

class ConstGroup;
class ConstElement;
class Group;
class Element;

// Page setup of a report or child report (PrinterSetup.*), in thousandths of
// a millimetre.
class ConstPageSetup : public ConstObjectView
{
public:
    using ConstObjectView::ConstObjectView;
    QString paperName() const;
    int paperSize() const; // the Windows paper code, 9 for A4
    int paperWidth() const;
    int paperHeight() const;
    bool landscape() const;
    int marginLeft() const;
    int marginTop() const;
    int marginRight() const;
    int marginBottom() const;
    int columns() const;     // Columns, 1 when absent
    int columnWidth() const; // mmColumnWidth, 0 when absent
    // The printable width (paper less left and right margins).
    int printableWidth() const { return paperWidth() - marginLeft() - marginRight(); }
    QString documentName() const; // PrinterSetup.DocumentName
};

class PageSetup : public MutableView<ConstPageSetup>
{
public:
    using MutableView::MutableView;
    void setPaperName(const QString &name) const;
    void setPaperSize(int code) const;
    void setPaperDimensions(int width, int height) const;
    void setLandscape(bool landscape) const;
    void setMargins(int left, int top, int right, int bottom) const;
    void setColumns(int columns) const;
};

class ConstBand : public ConstObjectView
{
public:
    using ConstObjectView::ConstObjectView;
    BandKind kind() const { return bandKindOfClass(m_object->className); }
    int height() const;
    bool visible() const;
    // The group of a group header or footer band.
    ConstGroup group() const;
    // BandType code and group number the elements of this band carry.
    int bandTypeCode() const;
    int groupNo() const; // -1 outside group bands
    // The elements directly in this band, in z-order (last drawn on top).
    std::vector<ConstElement> elements() const;

    // Print options.
    bool dynamicHeight() const; // PrintHeight phDynamic
    int bottomOffset() const;   // mmBottomOffset, below grown content
    bool printOnFirstPage() const;
    bool printOnLastPage() const;
    bool newPage() const;
    bool keepTogether() const;
    bool hideWhenOneDetail() const;
    bool alignToBottom() const;       // column footers
    int printCount() const;           // details per page, 0 for no limit
    bool columnsLeftToRight() const;  // ColumnTraversal ctLeftToRight
    // Page styles: the pages they print on (0 when absent).
    int singlePage() const;
    int startPage() const;
    int endPage() const;
};

class Band : public MutableView<ConstBand>
{
public:
    using MutableView::MutableView;
    void setHeight(int mm) const;
    void setVisible(bool visible) const;
    Group group() const;
    std::vector<Element> elements() const;
};

class ConstGroup : public ConstObjectView
{
public:
    using ConstObjectView::ConstObjectView;
    QString breakName() const; // the field (or component) the group breaks on
    // BreakType btCustomField: the group breaks on a component's value.
    bool breaksOnComponent() const;
    QString dataPipeline() const;
    QString dataPipelineName() const;
    ConstBand header() const;
    ConstBand footer() const;
    int index() const; // its number among the report's groups (GroupNo)

    bool newPage() const;
    int newPageThreshold() const; // mmNewPageThreshold, 0 when absent
    bool resetPageNo() const;
    bool keepTogether() const;
    bool reprintOnSubsequentPage() const;
    bool createsOutlineNode() const; // OutlineSettings.CreateNode
};

class Group : public MutableView<ConstGroup>
{
public:
    using MutableView::MutableView;
    void setBreakName(const QString &name) const;
    // Breaks on a pipeline's field (pipeline by component and user name; an
    // empty component leaves the group on the report's pipeline). A group
    // that broke on a component (btCustomField) becomes a field break.
    void setBreakField(const QString &componentName, const QString &userName,
                       const QString &field) const;
    Band header() const;
    Band footer() const;
};

// One component in a band or region.
class ConstElement : public ConstObjectView
{
public:
    using ConstObjectView::ConstObjectView;
    ElementKind kind() const { return elementKindOfClass(m_object->className); }
    // The band the element sits in, through regions.
    ConstBand band() const;
    // Its parent: a band or a region.
    const Object *container() const { return m_object->parent(); }

    MmRect rect() const;

    // Caption (labels, check boxes...), the lines of a memo joined by "\n",
    // the RTF of a rich text, a bar code's data; empty for kinds without text.
    bool hasText() const;
    QString text() const;

    bool hasFont() const;
    Font font() const;

    TColor color() const; // background colour (Color)
    bool transparent() const;
    HAlign textAlignment() const;
    VAlign verticalAlignment() const;
    bool autoSize() const;
    bool wordWrap() const;
    bool charWrap() const;
    bool ellipsis() const;
    bool mailMerge() const;
    int leading() const; // mmLeading
    bool visible() const;
    bool stretch() const;

    // Placement in the band as it prints.
    QByteArray shiftRelativeTo() const; // a component name, empty for none
    bool parentWidth() const;
    bool parentHeight() const;
    bool stretchWithParent() const;
    QByteArrayList anchors() const; // atTop, atBottom, ...
    bool keepTogether() const;
    bool suppressRepeatedValues() const;
    bool blankWhenZero() const;

    Border border() const;

    // Images.
    Picture picture() const;
    bool maintainAspectRatio() const; // true when absent, as images print
    bool centered() const;            // Center

    // Data binding: the pipeline's component name (DataPipeline, an
    // identifier, possibly qualified "Form.Pipeline"), its user name
    // (DataPipelineName) and the field (DataField).
    bool isDataAware() const { return report::isDataAware(kind()); }
    QString dataPipeline() const;
    QString dataPipelineName() const;
    QString dataField() const;

    // Lines and shapes.
    QByteArray linePosition() const; // lpTop, lpBottom, lpLeft, lpRight
    double lineWeight() const;       // points
    bool doubleLine() const;         // Style lsDouble
    QByteArray shapeType() const;    // stRectangle, stEllipse, stRoundRect, ...
    TColor penColor() const;
    QByteArray penStyle() const; // psSolid; psClear for regions
    int penWidth() const;
    TColor brushColor() const;
    QByteArray brushStyle() const; // bsSolid; bsClear for regions

    // System variables (VarType: vtPageNo, vtPrintDateTime, ...).
    QByteArray varType() const;
    QString displayFormat() const;

    // Totals (DBCalcType dcSum, dcCount, ...) and the group that resets them.
    QByteArray calcType() const;
    QByteArray resetGroup() const;

    // Check boxes: Checked, and the text a field's value must read as.
    bool checked() const;
    QString booleanTrue() const; // "True" when absent

    // Bar codes.
    QByteArray barCodeType() const; // bcCode39 when absent
    bool calcCheckDigit() const;
    bool printHumanReadable() const;
    int barWidth() const;     // mmBarWidth, 254
    int wideBarRatio() const; // mmWideBarRatio, ten-thousandths (25400)
    QByteArray barCodeAlignment() const;   // AlignBarCode, ahLeft
    QByteArray barCodeOrientation() const; // Orientation, orLeftToRight
    TColor barColor() const;

    // Sub-reports.
    QByteArray printBehavior() const; // pbChild, pbSection, pbFixed
    bool parentPrinterSetup() const;
    bool resetPageNo() const;
    bool createsOutlineNode() const; // OutlineSettings.CreateNode

    // Elements inside a region.
    std::vector<ConstElement> children() const;
    // The child report of a sub-report.
    const Object *childReport() const;
};

class Element : public MutableView<ConstElement>
{
public:
    using MutableView::MutableView;
    Band band() const;
    Object *container() const { return object()->parent(); }

    void setUserName(const QString &name) const;
    void setRect(const MmRect &r) const;
    void moveBy(int dx, int dy) const;
    void setText(const QString &text) const;
    void setFont(const Font &font) const;
    void setColor(TColor color) const;
    void setTransparent(bool transparent) const;
    void setTextAlignment(HAlign a) const;
    void setVerticalAlignment(VAlign a) const;
    void setAutoSize(bool on) const;
    void setWordWrap(bool on) const;
    void setVisible(bool on) const;
    void setStretch(bool on) const;
    void setBorder(const Border &b) const;
    void setPicture(const Picture &p) const;
    // Binds to a pipeline by component and user name; an empty name unbinds (nil).
    void setDataPipeline(const QString &componentName, const QString &userName) const;
    void setDataField(const QString &field) const;
    void setLinePosition(const QByteArray &position) const;
    void setLineWeight(double weight) const;
    void setShapeType(const QByteArray &shape) const;
    void setPenColor(TColor c) const;
    void setBrushColor(TColor c) const;
    void setVarType(const QByteArray &type) const;
    void setDisplayFormat(const QString &format) const;

    std::vector<Element> children() const;
    Object *childReport() const;
};

} // namespace report
