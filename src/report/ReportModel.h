#pragma once

// The report model: a report template's component tree with typed views for
// what the designer edits. Widget-free.
//
// How the designer uses it
// - A ReportLayout owns the tree (report::Object, Stream.h) of one template.
//   TppReport (Report.h) holds the current layout; its Template object loads
//   and saves it. ReportLayout::defaultLayout() is the empty A4 report.
// - Views (PageSetup, Band, Group, Element) are small copyable handles around
//   an Object*. Objects never move in memory while they are in the tree, so a
//   canvas item, a selection or an undo command may keep a view or an Object*.
// - Every change goes through the views' setters or the free functions below
//   (setProperty, removeProperty) and ReportLayout's structural operations.
//   An existing property keeps its place and its type code when the new value
//   fits that type; a new property goes where the product writes it. No view
//   touches a property it does not know, so unknown ones are written back as
//   read. Unknown classes are kept whole (Element::kind() is Unknown).
// - Undo: for property edits, keep `object->properties` (a vector of
//   name/value pairs whose values share their bytes: cheap to copy and to
//   compare) before the change and assign it back to undo. For structure,
//   takeObject() hands back the detached subtree and its index, insertObject()
//   puts it back; clone() copies a subtree; Object::operator== compares trees.
// - Copy/paste: copyElements() gives the template's text form; pasteElements()
//   reads it, gives fresh unique names and fits the components to the band.
// - Geometry is in thousandths of a millimetre (the template's own unit).
// - Nothing here emits signals: the designer's document wraps these calls in
//   its undo commands and tells its views what changed.

#include "report/Kinds.h"
#include "report/Stream.h"
#include "report/StreamIO.h"

#include <QString>
#include <QStringList>

#include <optional>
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

// -- value types of the views

// A rectangle in thousandths of a millimetre (mmLeft, mmTop, mmWidth, mmHeight).
struct MmRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const MmRect &) const = default;
};

// A colour as the template stores it: $00BBGGRR, or a system colour
// ($80000000 | index), written as an identifier (clBlack) when it has a name.
struct TColor
{
    qint32 value = 0;

    static TColor fromRgb(quint32 rrggbb);
    // Identifier or integer; `fallback` when the value is neither.
    static TColor fromValue(const Value &v, TColor fallback);
    // The identifier (clBlack, clWindowText, ...) when the colour has one.
    Value toValue() const;
    bool isSystemColor() const { return quint32(value) >> 24 == 0x80; }
    // 0xRRGGBB; system colours resolve to their usual Windows defaults.
    quint32 rgb() const;
    bool operator==(const TColor &) const = default;
};
constexpr TColor clBlack{0x000000};
constexpr TColor clWhite{0xFFFFFF};
constexpr TColor clWindowText{qint32(0x80000008)};

struct Font
{
    QString name = QStringLiteral("Arial");
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clBlack;
    QByteArray charset = "DEFAULT_CHARSET";
    bool operator==(const Font &) const = default;
};

enum class HAlign { Left, Right, Center, Justify }; // TextAlignment
enum class VAlign { Top, Center, Bottom };          // VerticalAlignment

// Qt's pen style for a template's pen style identifier (psSolid, psDash, ...,
// psClear); solid for anything else.
Qt::PenStyle penStyleOf(const QByteArray &style);

struct Border
{
    bool visible = false;
    bool left = false, top = false, right = false, bottom = false; // BorderPositions
    TColor color = clBlack;
    QByteArray style = "psSolid";
    double weight = 1.0;
    bool operator==(const Border &) const = default;
};

// An image's Picture.Data: the graphic class name, then the graphic's own data.
// For the common classes (TJPEGImage, TBitmap, TGIFImage, TPngImage) that is a
// 32-bit length and the file's bytes; other classes keep their data as is.
struct Picture
{
    QByteArray graphicClass; // empty: no picture
    QByteArray fileBytes;    // the image file (JPEG, BMP, GIF, PNG) when known
    QByteArray rawData;      // for other classes: everything after the class name
    bool isNull() const { return graphicClass.isEmpty(); }

    static Picture fromData(const QByteArray &pictureData);
    QByteArray toData() const;
    // From an image file's bytes; the class follows the file's signature.
    // Throws Error for a format the template cannot hold.
    static Picture fromFile(const QByteArray &fileBytes);
    // The image file's bytes (also for classes that store them without a length).
    QByteArray imageBytes() const { return fileBytes.isEmpty() ? rawData : fileBytes; }
    bool operator==(const Picture &) const = default;
};

// -- classes

// True for the objects that sit in bands and regions (elements of any class).
bool isElementObject(const Object &o);
// The report or child report an object belongs to (itself for a report).
Object *reportOf(Object *o);

// A property's value when it is there with this type, else `fallback`.
bool boolOf(const Object &o, QByteArrayView name, bool fallback);
int intOf(const Object &o, QByteArrayView name, int fallback);
QByteArray identOf(const Object &o, QByteArrayView name, QByteArrayView fallback = {});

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

// A template as a document: the tree and the operations the designer needs.
class ReportLayout
{
public:
    // The empty default report: A4 portrait, margins 6350, header, detail and
    // footer bands of 13229, a design layer and a parameter list.
    static ReportLayout defaultLayout(const QByteArray &reportName = "ppReport");
    // Reads either form. Throws Error when the bytes are not a template of a
    // TppReport or TppChildReport.
    static ReportLayout fromBytes(const QByteArray &bytes, StreamFormat *format = nullptr);
    explicit ReportLayout(std::unique_ptr<Object> root);
    ReportLayout(ReportLayout &&) = default;
    ReportLayout &operator=(ReportLayout &&) = default;

    QByteArray toBinary() const { return writeBinary(*m_root); }
    QByteArray toText() const { return writeText(*m_root); }
    ReportLayout clone() const { return ReportLayout(m_root->clone()); }

    Object &root() const { return *m_root; }
    PageSetup pageSetup() const { return PageSetup(m_root.get()); }

    // Bands of the main report in print order: header, title, column header,
    // group headers (outer first), detail, group footers (inner first), column
    // footer, summary, footer. The page style band is not among them.
    std::vector<Band> bands() const;
    Band band(BandKind kind) const; // not for group bands
    std::vector<Group> groups() const;
    // The same for any report object, e.g. a sub-report's child report.
    static std::vector<Band> bandsOf(const Object &report);
    static std::vector<Group> groupsOf(const Object &report);
    // Adds a title, summary, column or page style band where it belongs.
    Band addBand(BandKind kind);
    // A new innermost group breaking on a pipeline's field, with its header
    // and footer bands, as the product writes a fresh one; it goes after the
    // report's last group (or its bands).
    Group addGroup(const QString &pipelineComponent, const QString &pipelineUserName,
                   const QString &field);
    // Detaches a group with its bands and their components. The elements of
    // the groups after it get their new GroupNo, and ResetGroup references to
    // it are dropped.
    std::unique_ptr<Object> removeGroup(const Group &group);

    // Every element of the report (into regions, not into sub-reports' child
    // reports when `intoSubReports` is false).
    std::vector<Element> elements(bool intoSubReports = false) const;
    Element findElement(QByteArrayView name) const;

    // ppLabel1, ppLabel2...: the class name without its T and the smallest
    // number not yet used by any object's name in the template.
    QByteArray uniqueName(QByteArrayView className) const;

    // A new element with the product's default properties for its kind, a
    // unique name and user name, the band's codes and the design layer.
    // `name`, when given, is used as it is (the caller keeps names unique).
    Element addElement(const Band &band, ElementKind kind, const MmRect &rect,
                       const QByteArray &name = {});

    // Structure edits. takeObject detaches a subtree and reports where it was.
    std::unique_ptr<Object> takeObject(Object *o, Object **parent = nullptr, int *index = nullptr);
    Object *insertObject(Object *parent, int index, std::unique_ptr<Object> o);
    // Moves an element into another band or region (index -1: on top) and
    // fits its BandType and GroupNo (and those of the elements inside it).
    void moveElement(const Element &e, Object *newContainer, int index = -1);

    // The text form of the elements, for the clipboard.
    static QByteArray copyElements(const std::vector<Element> &elements);
    // Reads the clipboard's text form into `container` (a band or region),
    // giving every object a fresh unique name (and user name), fitting
    // BandType, GroupNo and the design layer. Throws Error for text that is
    // not a list of elements.
    std::vector<Element> pasteElements(Object *container, const QByteArray &text);

    // Every DataPipeline reference of the layout (elements, groups, the report
    // and child reports), with the object that holds it.
    struct PipelineReference
    {
        Object *object;
        QString componentName;
    };
    std::vector<PipelineReference> pipelineReferences() const;

    // The name of the design layer new elements go to (empty without layers).
    QByteArray defaultDesignLayer() const;

private:
    std::unique_ptr<Object> m_root;
};

} // namespace report
