#pragma once

// Typed views of a template's objects (page setup, bands, groups, components)
// and the property primitives every edit goes through.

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

// A property's value when it is there with this type, else `fallback`.
bool boolOf(const Object &o, QByteArrayView name, bool fallback);
int intOf(const Object &o, QByteArrayView name, int fallback);
QByteArray identOf(const Object &o, QByteArrayView name, QByteArrayView fallback = {});
// The band an object sits in, through regions (itself for a band); null
// outside bands.
Object *bandOf(Object *o);

// -- views

class ObjectView
{
public:
    ObjectView() = default;
    explicit ObjectView(Object *o) : m_object(o) {}
    Object *object() const { return m_object; }
    bool isNull() const { return !m_object; }
    explicit operator bool() const { return m_object; }
    QString name() const { return m_object->nameString(); }
    QByteArray className() const { return m_object->className; }
    Value property(QByteArrayView name) const { return m_object->value(name); }
    void setProperty(QByteArrayView name, const Value &v) const
    {
        report::setProperty(*m_object, name, v);
    }
    bool operator==(const ObjectView &o) const { return m_object == o.m_object; }

protected:
    int intProperty(QByteArrayView name, int fallback) const;
    bool boolProperty(QByteArrayView name, bool fallback) const;
    QString stringProperty(QByteArrayView name) const;
    QByteArray identProperty(QByteArrayView name, QByteArrayView fallback = {}) const;

    Object *m_object = nullptr;
};

class Group;
class Element;

// Page setup of a report or child report (PrinterSetup.*), in thousandths of
// a millimetre.
class PageSetup : public ObjectView
{
public:
    using ObjectView::ObjectView;
    QString paperName() const;
    void setPaperName(const QString &name) const;
    int paperSize() const; // the Windows paper code, 9 for A4
    void setPaperSize(int code) const;
    int paperWidth() const;
    int paperHeight() const;
    void setPaperDimensions(int width, int height) const;
    bool landscape() const;
    void setLandscape(bool landscape) const;
    int marginLeft() const;
    int marginTop() const;
    int marginRight() const;
    int marginBottom() const;
    void setMargins(int left, int top, int right, int bottom) const;
    int columns() const; // Columns, 1 when absent
    void setColumns(int columns) const;
    // The printable width (paper less left and right margins).
    int printableWidth() const { return paperWidth() - marginLeft() - marginRight(); }
};

class Band : public ObjectView
{
public:
    using ObjectView::ObjectView;
    BandKind kind() const { return bandKindOfClass(m_object->className); }
    int height() const;
    void setHeight(int mm) const;
    bool visible() const;
    void setVisible(bool visible) const;
    // The group of a group header or footer band.
    Group group() const;
    // BandType code and group number the elements of this band carry.
    int bandTypeCode() const;
    int groupNo() const; // -1 outside group bands
    // The elements directly in this band, in z-order (last drawn on top).
    std::vector<Element> elements() const;
};

class Group : public ObjectView
{
public:
    using ObjectView::ObjectView;
    QString breakName() const; // the field (or component) the group breaks on
    void setBreakName(const QString &name) const;
    QString dataPipeline() const;
    QString dataPipelineName() const;
    // Breaks on a pipeline's field (pipeline by component and user name; an
    // empty component leaves the group on the report's pipeline). A group
    // that broke on a component (btCustomField) becomes a field break.
    void setBreakField(const QString &componentName, const QString &userName,
                       const QString &field) const;
    Band header() const;
    Band footer() const;
    int index() const; // its number among the report's groups (GroupNo)
};

// One component in a band or region.
class Element : public ObjectView
{
public:
    using ObjectView::ObjectView;
    ElementKind kind() const { return elementKindOfClass(m_object->className); }
    // The band the element sits in, through regions.
    Band band() const;
    // Its parent: a band or a region.
    Object *container() const { return m_object->parent(); }

    QString userName() const;
    void setUserName(const QString &name) const;

    MmRect rect() const;
    void setRect(const MmRect &r) const;
    void moveBy(int dx, int dy) const;

    // Caption (labels, check boxes...), the lines of a memo joined by "\n",
    // the RTF of a rich text, a bar code's data; empty for kinds without text.
    bool hasText() const;
    QString text() const;
    void setText(const QString &text) const;

    bool hasFont() const;
    Font font() const;
    void setFont(const Font &font) const;

    TColor color() const; // background colour (Color)
    void setColor(TColor color) const;
    bool transparent() const;
    void setTransparent(bool transparent) const;
    HAlign textAlignment() const;
    void setTextAlignment(HAlign a) const;
    VAlign verticalAlignment() const;
    void setVerticalAlignment(VAlign a) const;
    bool autoSize() const;
    void setAutoSize(bool on) const;
    bool wordWrap() const;
    void setWordWrap(bool on) const;
    bool visible() const;
    void setVisible(bool on) const;
    bool stretch() const;
    void setStretch(bool on) const;

    Border border() const;
    void setBorder(const Border &b) const;

    // Images.
    Picture picture() const;
    void setPicture(const Picture &p) const;

    // Data binding: the pipeline's component name (DataPipeline, an
    // identifier, possibly qualified "Form.Pipeline"), its user name
    // (DataPipelineName) and the field (DataField).
    bool isDataAware() const { return report::isDataAware(kind()); }
    QString dataPipeline() const;
    QString dataPipelineName() const;
    QString dataField() const;
    // Binds to a pipeline by component and user name; an empty name unbinds (nil).
    void setDataPipeline(const QString &componentName, const QString &userName) const;
    void setDataField(const QString &field) const;

    // Lines and shapes.
    QByteArray linePosition() const; // lpTop, lpBottom, lpLeft, lpRight
    void setLinePosition(const QByteArray &position) const;
    double lineWeight() const; // points
    void setLineWeight(double weight) const;
    QByteArray shapeType() const; // stRectangle, stEllipse, stRoundRect, ...
    void setShapeType(const QByteArray &shape) const;
    TColor penColor() const;
    void setPenColor(TColor c) const;
    TColor brushColor() const;
    void setBrushColor(TColor c) const;

    // System variables (VarType: vtPageNo, vtPrintDateTime, ...).
    QByteArray varType() const;
    void setVarType(const QByteArray &type) const;
    QString displayFormat() const;
    void setDisplayFormat(const QString &format) const;

    // Elements inside a region.
    std::vector<Element> children() const;
    // The child report of a sub-report.
    Object *childReport() const;
};

} // namespace report
