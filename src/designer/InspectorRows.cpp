/*
 * Builds the object inspector's table of rows, one per editable property, grouped into sections.
 * Each row has an editor kind, the field flag that decides which components show it, a read
 * function giving the shown value as a QVariant and a write function storing an edited value on an
 * element, plus an undo text and editor options. Small templates read or write one member of the
 * rectangle, the font or the border through a pointer to member, and write the whole struct back.
 * Enumeration and pen-width rows write only on change, so an absent property stays absent.
 */
#include "designer/InspectorRows.h"

#include "designer/ObjectInspector.h"
#include "designer/core/ElementPainter.h"

#include <QColor>
#include <QStringList>

#include <type_traits>

namespace designer {

using report::ConstElement;
using report::Element;
using report::Value;
using F = InspectorField;

namespace {

// Writes an enumeration only when it changes what is drawn, so that picking
// the shown value leaves an absent property absent.
void writeStyle(const Element &e, const char *property, const QByteArray &value,
                const QByteArray &current)
{
    // `current` is the value the element reads as now, which can be a shown value for a property
    // it does not store. Picking that same value writes nothing, so reopening a choice and
    // confirming it adds no property to the stored layout.
    if (value != current)
        e.setProperty(property, Value::ident(value));
}

// One member of the rectangle, the font or the border, read and written whole.
template <auto side> QVariant readRect(const ConstElement &e)
{
    // `side` is a pointer to a member of UmRect, such as &report::UmRect::left; only that member
    // is returned, as a QVariant.
    return e.rect().*side;
}
template <auto side> void writeRect(const Element &e, const QVariant &v)
{
    // The rectangle is copied, one member is replaced with the value as an int, and the whole
    // rectangle is written back, so the other three members keep their values.
    report::UmRect r = e.rect();
    r.*side = v.toInt();
    e.setRect(r);
}
template <auto member> QVariant readFont(const ConstElement &e)
{
    return e.font().*member;
}
template <auto member> void writeFont(const Element &e, const QVariant &v)
{
    changeFont(e, [&](report::Font &f) {
        // The value is converted to the member's own type, taken from the pointer with its
        // reference removed. bold is therefore read as a bool and size as whatever type Font gives
        // it.
        f.*member = v.value<std::remove_reference_t<decltype(f.*member)>>();
    });
}
template <auto member> QVariant readBorder(const ConstElement &e)
{
    return e.border().*member;
}
template <auto member> void writeBorder(const Element &e, const QVariant &v)
{
    // Like writeRect, one border member is replaced and the whole border is written back, keeping
    // the sides, colour and weight that were not edited.
    report::Border b = e.border();
    b.*member = v.value<std::remove_reference_t<decltype(b.*member)>>();
    e.setBorder(b);
}

void autoSizeLabel(const Element &e)
{
    // Only a label with Auto size on is resized, to autoSizedRect. Every other kind, and a label
    // with Auto size off, keeps its rectangle.
    if (e.autoSize() && e.kind() == report::ElementKind::Label)
        e.setRect(autoSizedRect(e));
}

QVariant shownColour(report::TColor c)
{
    // The colour editors work in QColor, while elements store TColor. These two helpers convert in
    // each direction for every colour row.
    return toQColor(c);
}

report::TColor storedColour(const QVariant &v)
{
    return fromQColor(v.value<QColor>());
}

} // namespace

const std::vector<InspectorRow> &ObjectInspector::rows()
{
    // Built once, on the first call, as a function-local static. Every later call returns the same
    // vector, and the rows keep their order here.
    static const std::vector<InspectorRow> rows = {
        // Position and size
        {.section = QT_TR_NOOP("Position and size"),
         .label = QT_TR_NOOP("Left"),
         .kind = EditorKind::Length,
         .name = "left",
         .shownFor = F::Geometry,
         .read = readRect<&report::UmRect::left>,
         .write = writeRect<&report::UmRect::left>,
         .undoText = QT_TR_NOOP("Position and size")},
        {.section = QT_TR_NOOP("Position and size"),
         .label = QT_TR_NOOP("Top"),
         .kind = EditorKind::Length,
         .name = "top",
         .shownFor = F::Geometry,
         .read = readRect<&report::UmRect::top>,
         .write = writeRect<&report::UmRect::top>,
         .undoText = QT_TR_NOOP("Position and size")},
        {.section = QT_TR_NOOP("Position and size"),
         .label = QT_TR_NOOP("Width"),
         .kind = EditorKind::Length,
         .name = "width",
         .shownFor = F::Geometry,
         .read = readRect<&report::UmRect::width>,
         .write = writeRect<&report::UmRect::width>,
         .undoText = QT_TR_NOOP("Position and size"),
         .range = {0, 5000, 0.5}},
        {.section = QT_TR_NOOP("Position and size"),
         .label = QT_TR_NOOP("Height"),
         .kind = EditorKind::Length,
         .name = "height",
         .shownFor = F::Geometry,
         .read = readRect<&report::UmRect::height>,
         .write = writeRect<&report::UmRect::height>,
         .undoText = QT_TR_NOOP("Position and size"),
         .range = {0, 5000, 0.5}},

        // Text
        {.section = QT_TR_NOOP("Text"),
         .label = nullptr,
         .kind = EditorKind::Text,
         .name = "text",
         .shownFor = F::Text,
         .read = [](const ConstElement &e) -> QVariant { return e.text(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setText(v.toString());
                 // The label is resized in the same edit as its text, so an auto-sized label fits
                 // the new text within one undo step.
                 autoSizeLabel(e);
             },
         .undoText = QT_TR_NOOP("Text")},

        // Data
        {.section = QT_TR_NOOP("Data"),
         .label = QT_TR_NOOP("Pipeline"),
         .kind = EditorKind::Pipeline,
         .name = "pipeline",
         .shownFor = F::DataBinding,
         .read = [](const ConstElement &e) -> QVariant {
             // The pipeline is carried as a two-item list. The write reads it back by position,
             // and value() gives an empty string for a missing item, so a shorter list clears the
             // name.
             return QStringList{e.dataPipeline(), e.dataPipelineName()};
         },
         .write =
             [](const Element &e, const QVariant &v) {
                 const QStringList ref = v.toStringList();
                 e.setDataPipeline(ref.value(0), ref.value(1));
             },
         .undoText = QT_TR_NOOP("Data pipeline")},
        {.section = QT_TR_NOOP("Data"),
         .label = QT_TR_NOOP("Field"),
         .kind = EditorKind::Field,
         .name = "field",
         .shownFor = F::DataBinding,
         .read = [](const ConstElement &e) -> QVariant { return e.dataField(); },
         .write = [](const Element &e, const QVariant &v) { e.setDataField(v.toString()); },
         .undoText = QT_TR_NOOP("Data field")},

        // Font
        {.section = QT_TR_NOOP("Font"),
         .label = QT_TR_NOOP("Name"),
         .kind = EditorKind::FontName,
         .name = "fontName",
         .shownFor = F::Font,
         .read = [](const ConstElement &e) -> QVariant { return e.font().name; },
         .write =
             [](const Element &e, const QVariant &v) {
                 const QString name = v.toString().trimmed();
                 // A blank or all-space name is ignored, and the font keeps the name it had.
                 if (!name.isEmpty())
                     changeFont(e, [&](report::Font &f) { f.name = name; });
             },
         .undoText = QT_TR_NOOP("Font")},
        {.section = QT_TR_NOOP("Font"),
         .label = QT_TR_NOOP("Size"),
         .kind = EditorKind::Count,
         .name = "fontSize",
         .shownFor = F::Font,
         .read = readFont<&report::Font::size>,
         .write = writeFont<&report::Font::size>,
         .undoText = QT_TR_NOOP("Font"),
         .range = {1, 400, 1, 0},
         .suffix = " pt"},
        {.section = QT_TR_NOOP("Font"),
         .label = QT_TR_NOOP("Style"),
         .kind = EditorKind::Toggle,
         .name = "bold",
         .shownFor = F::Font,
         .read = readFont<&report::Font::bold>,
         .write = writeFont<&report::Font::bold>,
         .undoText = QT_TR_NOOP("Font"),
         .text = QT_TR_NOOP("B"),
         .tip = QT_TR_NOOP("Bold"),
         .place = Place::Line,
         .look = TextLook::Bold},
        {.section = QT_TR_NOOP("Font"),
         .label = nullptr,
         .kind = EditorKind::Toggle,
         .name = "italic",
         .shownFor = F::Font,
         .read = readFont<&report::Font::italic>,
         .write = writeFont<&report::Font::italic>,
         .undoText = QT_TR_NOOP("Font"),
         .text = QT_TR_NOOP("I"),
         .tip = QT_TR_NOOP("Italic"),
         .place = Place::Line,
         .look = TextLook::Italic},
        {.section = QT_TR_NOOP("Font"),
         .label = nullptr,
         .kind = EditorKind::Toggle,
         .name = "underline",
         .shownFor = F::Font,
         .read = readFont<&report::Font::underline>,
         .write = writeFont<&report::Font::underline>,
         .undoText = QT_TR_NOOP("Font"),
         .text = QT_TR_NOOP("U"),
         .tip = QT_TR_NOOP("Underline"),
         .place = Place::Line,
         .look = TextLook::Underline},
        {.section = QT_TR_NOOP("Font"),
         .label = nullptr,
         .kind = EditorKind::Toggle,
         .name = "strikeOut",
         .shownFor = F::Font,
         .read = readFont<&report::Font::strikeOut>,
         .write = writeFont<&report::Font::strikeOut>,
         .undoText = QT_TR_NOOP("Font"),
         .text = QT_TR_NOOP("S"),
         .tip = QT_TR_NOOP("Strike out"),
         .place = Place::Line,
         .look = TextLook::StrikeOut},
        {.section = QT_TR_NOOP("Font"),
         .label = nullptr,
         .kind = EditorKind::Colour,
         .name = "fontColor",
         .shownFor = F::Font,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.font().color); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // Only the font's colour changes. The name, size and style members pass through
                 // changeFont untouched.
                 changeFont(e, [&](report::Font &f) { f.color = storedColour(v); });
             },
         .undoText = QT_TR_NOOP("Font"),
         .place = Place::Line},

        // Appearance
        {.section = QT_TR_NOOP("Appearance"),
         .label = QT_TR_NOOP("Colour"),
         .kind = EditorKind::Colour,
         .name = "background",
         .shownFor = F::Background,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.color()); },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setColor(storedColour(v));
                 // As in the format toolbar, a chosen background colour also clears Transparent,
                 // so the colour takes effect in the same step.
                 e.setTransparent(false);
             },
         .undoText = QT_TR_NOOP("Colour")},
        {.section = QT_TR_NOOP("Appearance"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "transparent",
         .shownFor = F::Background,
         .read = [](const ConstElement &e) -> QVariant { return e.transparent(); },
         .write = [](const Element &e, const QVariant &v) { e.setTransparent(v.toBool()); },
         .undoText = QT_TR_NOOP("Transparent"),
         .text = QT_TR_NOOP("Transparent")},
        {.section = QT_TR_NOOP("Appearance"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "visible",
         .shownFor = F::Visible,
         .read = [](const ConstElement &e) -> QVariant { return e.visible(); },
         .write = [](const Element &e, const QVariant &v) { e.setVisible(v.toBool()); },
         .undoText = QT_TR_NOOP("Visible"),
         .text = QT_TR_NOOP("Visible")},
        {.section = QT_TR_NOOP("Appearance"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "autoSize",
         .shownFor = F::AutoSize,
         .read = [](const ConstElement &e) -> QVariant { return e.autoSize(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setAutoSize(v.toBool());
                 // Switching Auto size on resizes a label at once. Switching it off leaves the
                 // rectangle as it is.
                 autoSizeLabel(e);
             },
         .undoText = QT_TR_NOOP("Auto size"),
         .text = QT_TR_NOOP("Auto size")},
        {.section = QT_TR_NOOP("Appearance"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "wordWrap",
         .shownFor = F::WordWrap,
         .read = [](const ConstElement &e) -> QVariant { return e.wordWrap(); },
         .write = [](const Element &e, const QVariant &v) { e.setWordWrap(v.toBool()); },
         .undoText = QT_TR_NOOP("Word wrap"),
         .text = QT_TR_NOOP("Word wrap")},
        {.section = QT_TR_NOOP("Appearance"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "stretchText",
         .shownFor = F::Grow,
         .read = [](const ConstElement &e) -> QVariant { return e.stretch(); },
         .write = [](const Element &e, const QVariant &v) { e.setStretch(v.toBool()); },
         .undoText = QT_TR_NOOP("Stretch"),
         .text = QT_TR_NOOP("Stretch with its contents")},

        // Alignment
        {.section = QT_TR_NOOP("Alignment"),
         .label = QT_TR_NOOP("Horizontal"),
         .kind = EditorKind::Choice,
         .name = "horizontalAlignment",
         .shownFor = F::Alignment,
         .read = [](const ConstElement &e) -> QVariant {
             // The alignment is carried as its number in text, matching the choices' byte strings.
             // The choices list Left "0", Centre "2", Right "1" and Justified "3", so the numbers
             // follow the enum and not the list's order. Picking Centre passes "2", toInt gives 2,
             // and HAlign(2) is stored.
             return QByteArray::number(int(e.textAlignment()));
         },
         .write =
             [](const Element &e, const QVariant &v) {
                 // A text that is not a number gives 0 from toInt, which the choices list as Left.
                 e.setTextAlignment(report::HAlign(v.toByteArray().toInt()));
             },
         .undoText = QT_TR_NOOP("Alignment"),
         .choices = {{QT_TR_NOOP("Left"), "0"},
                     {QT_TR_NOOP("Centre"), "2"},
                     {QT_TR_NOOP("Right"), "1"},
                     {QT_TR_NOOP("Justified"), "3"}}},
        {.section = QT_TR_NOOP("Alignment"),
         .label = QT_TR_NOOP("Vertical"),
         .kind = EditorKind::Choice,
         .name = "verticalAlignment",
         .shownFor = F::Alignment,
         .read = [](const ConstElement &e) -> QVariant {
             // Vertical alignment uses the same number-in-text form: Top "0", Centre "1", Bottom
             // "2".
             return QByteArray::number(int(e.verticalAlignment()));
         },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setVerticalAlignment(report::VAlign(v.toByteArray().toInt()));
             },
         .undoText = QT_TR_NOOP("Alignment"),
         .choices = {{QT_TR_NOOP("Top"), "0"},
                     {QT_TR_NOOP("Centre"), "1"},
                     {QT_TR_NOOP("Bottom"), "2"}}},

        // Border: every edit of it on one selection is one step.
        {.section = QT_TR_NOOP("Border"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "borderVisible",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::visible>,
         .write = writeBorder<&report::Border::visible>,
         .undoText = QT_TR_NOOP("Border"),
         .text = QT_TR_NOOP("Visible"),
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "borderLeft",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::left>,
         .write = writeBorder<&report::Border::left>,
         .undoText = QT_TR_NOOP("Border"),
         .text = QT_TR_NOOP("Left"),
         .place = Place::Grid,
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "borderTop",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::top>,
         .write = writeBorder<&report::Border::top>,
         .undoText = QT_TR_NOOP("Border"),
         .text = QT_TR_NOOP("Top"),
         .place = Place::Grid,
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "borderRight",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::right>,
         .write = writeBorder<&report::Border::right>,
         .undoText = QT_TR_NOOP("Border"),
         .text = QT_TR_NOOP("Right"),
         .place = Place::Grid,
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "borderBottom",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::bottom>,
         .write = writeBorder<&report::Border::bottom>,
         .undoText = QT_TR_NOOP("Border"),
         .text = QT_TR_NOOP("Bottom"),
         .place = Place::Grid,
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = QT_TR_NOOP("Colour"),
         .kind = EditorKind::Colour,
         .name = "borderColor",
         .shownFor = F::Border,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.border().color); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // The border colour is written like the other border members, by replacing it in
                 // a copy of the whole border.
                 report::Border b = e.border();
                 b.color = storedColour(v);
                 e.setBorder(b);
             },
         .undoText = QT_TR_NOOP("Border"),
         .gesture = "border"},
        {.section = QT_TR_NOOP("Border"),
         .label = QT_TR_NOOP("Weight"),
         .kind = EditorKind::Points,
         .name = "borderWeight",
         .shownFor = F::Border,
         .read = readBorder<&report::Border::weight>,
         .write = writeBorder<&report::Border::weight>,
         .undoText = QT_TR_NOOP("Border"),
         .gesture = "border"},

        // Picture
        {.section = QT_TR_NOOP("Picture"),
         .label = nullptr,
         .kind = EditorKind::Picture,
         .name = "picture",
         .shownFor = F::Picture,
         .read = [](const ConstElement &e) -> QVariant { return e.object()->has("Picture.Data"); },
         .write = [](const Element &e,
                     const QVariant &v) { e.setPicture(v.value<report::Picture>()); },
         .undoText = QT_TR_NOOP("Picture")},
        {.section = QT_TR_NOOP("Picture"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "stretch",
         .shownFor = F::Stretch,
         .read = [](const ConstElement &e) -> QVariant { return e.stretch(); },
         .write = [](const Element &e, const QVariant &v) { e.setStretch(v.toBool()); },
         .undoText = QT_TR_NOOP("Stretch"),
         .text = QT_TR_NOOP("Stretch")},
        {.section = QT_TR_NOOP("Picture"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "keepAspect",
         .shownFor = F::Stretch,
         .read = [](const ConstElement &e) -> QVariant { return e.maintainAspectRatio(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // MaintainAspectRatio and Center are always stored as explicit booleans, even
                 // when the value picked is the one shown.
                 e.setProperty("MaintainAspectRatio", Value::boolean(v.toBool()));
             },
         .undoText = QT_TR_NOOP("Keep aspect ratio"),
         .text = QT_TR_NOOP("Keep aspect ratio")},
        {.section = QT_TR_NOOP("Picture"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "center",
         .shownFor = F::Stretch,
         .read = [](const ConstElement &e) -> QVariant { return e.centered(); },
         .write = [](const Element &e,
                     const QVariant &v) { e.setProperty("Center", Value::boolean(v.toBool())); },
         .undoText = QT_TR_NOOP("Centre"),
         .text = QT_TR_NOOP("Centre")},

        // Line
        {.section = QT_TR_NOOP("Line"),
         .label = QT_TR_NOOP("Position"),
         .kind = EditorKind::Choice,
         .name = "linePosition",
         .shownFor = F::Line,
         .read = [](const ConstElement &e) -> QVariant { return e.linePosition(); },
         .write = [](const Element &e, const QVariant &v) { e.setLinePosition(v.toByteArray()); },
         .undoText = QT_TR_NOOP("Line"),
         .choices = {{QT_TR_NOOP("Top"), "lpTop"},
                     {QT_TR_NOOP("Bottom"), "lpBottom"},
                     {QT_TR_NOOP("Left"), "lpLeft"},
                     {QT_TR_NOOP("Right"), "lpRight"}}},
        {.section = QT_TR_NOOP("Line"),
         .label = QT_TR_NOOP("Style"),
         .kind = EditorKind::Choice,
         .name = "linePenStyle",
         .shownFor = F::Line,
         .read = [](const ConstElement &e) -> QVariant { return e.penStyle(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // Lines and shapes write the same Pen.Style property, each compared with the
                 // style the element reads as now, so the shown style is not written again.
                 writeStyle(e, "Pen.Style", v.toByteArray(), e.penStyle());
             },
         .undoText = QT_TR_NOOP("Line"),
         .choicesOf = penStyleChoices,
         .showsUnlisted = true},
        {.section = QT_TR_NOOP("Line"),
         .label = QT_TR_NOOP("Weight"),
         .kind = EditorKind::Points,
         .name = "lineWeight",
         .shownFor = F::Line,
         .read = [](const ConstElement &e) -> QVariant { return e.lineWeight(); },
         .write = [](const Element &e, const QVariant &v) { e.setLineWeight(v.toDouble()); },
         .undoText = QT_TR_NOOP("Line")},
        {.section = QT_TR_NOOP("Line"),
         .label = QT_TR_NOOP("Stroke"),
         .kind = EditorKind::Choice,
         .name = "lineStyle",
         .shownFor = F::Line,
         .read = [](const ConstElement &e) -> QVariant { return lineStyleName(*e.object()); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // The stroke is compared with lineStyleName, the same name the row reads, so
                 // confirming the shown stroke leaves Style absent.
                 writeStyle(e, "Style", v.toByteArray(), lineStyleName(*e.object()));
             },
         .undoText = QT_TR_NOOP("Line"),
         .choicesOf = lineStyleChoices,
         .showsUnlisted = true},
        {.section = QT_TR_NOOP("Line"),
         .label = QT_TR_NOOP("Colour"),
         .kind = EditorKind::Colour,
         .name = "lineColor",
         .shownFor = F::Line,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.penColor()); },
         .write = [](const Element &e, const QVariant &v) { e.setPenColor(storedColour(v)); },
         .undoText = QT_TR_NOOP("Line")},

        // Shape
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Shape"),
         .kind = EditorKind::Choice,
         .name = "shapeType",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return e.shapeType(); },
         .write = [](const Element &e, const QVariant &v) { e.setShapeType(v.toByteArray()); },
         .undoText = QT_TR_NOOP("Shape"),
         .choices = {{QT_TR_NOOP("Rectangle"), "stRectangle"},
                     {QT_TR_NOOP("Square"), "stSquare"},
                     {QT_TR_NOOP("Rounded rectangle"), "stRoundRect"},
                     {QT_TR_NOOP("Rounded square"), "stRoundSquare"},
                     {QT_TR_NOOP("Ellipse"), "stEllipse"},
                     {QT_TR_NOOP("Circle"), "stCircle"}},
         // A region is always drawn as a rectangle.
         .hiddenFor =
             [](const ConstElement &e) { return e.kind() == report::ElementKind::Region; }},
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Outline"),
         .kind = EditorKind::Colour,
         .name = "penColor",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.penColor()); },
         .write = [](const Element &e, const QVariant &v) { e.setPenColor(storedColour(v)); },
         .undoText = QT_TR_NOOP("Outline")},
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Outline style"),
         .kind = EditorKind::Choice,
         .name = "penStyle",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return e.penStyle(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 writeStyle(e, "Pen.Style", v.toByteArray(), e.penStyle());
             },
         .undoText = QT_TR_NOOP("Outline"),
         .choicesOf = penStyleChoices,
         .showsUnlisted = true},
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Outline width"),
         .kind = EditorKind::Count,
         .name = "penWidth",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return e.penWidth(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // Pen.Width is written only when it differs from the width the element reads as
                 // now, so re-entering the shown width adds no property.
                 if (v.toInt() != e.penWidth())
                     e.setProperty("Pen.Width", Value::integer(v.toInt()));
             },
         .undoText = QT_TR_NOOP("Outline"),
         .range = {1, 50, 1, 0},
         .suffix = " px"},
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Fill"),
         .kind = EditorKind::Colour,
         .name = "brushColor",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return shownColour(e.brushColor()); },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setBrushColor(storedColour(v));
                 // A fill colour also makes the brush solid. When Brush.Style already reads
                 // bsSolid nothing is written for it, so an absent style stays absent.
                 writeStyle(e, "Brush.Style", "bsSolid", e.brushStyle());
             },
         .undoText = QT_TR_NOOP("Fill")},
        {.section = QT_TR_NOOP("Shape"),
         .label = QT_TR_NOOP("Fill style"),
         .kind = EditorKind::Choice,
         .name = "brushStyle",
         .shownFor = F::Shape,
         .read = [](const ConstElement &e) -> QVariant { return e.brushStyle(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // The fill style follows the same rule as the other enumeration rows: only a
                 // change from the current style is written.
                 writeStyle(e, "Brush.Style", v.toByteArray(), e.brushStyle());
             },
         .undoText = QT_TR_NOOP("Fill"),
         .choicesOf = brushStyleChoices,
         .showsUnlisted = true},

        // System variable
        {.section = QT_TR_NOOP("System variable"),
         .label = QT_TR_NOOP("Shows"),
         .kind = EditorKind::Choice,
         .name = "varType",
         .shownFor = F::SystemVariable,
         .read = [](const ConstElement &e) -> QVariant { return e.varType(); },
         .write = [](const Element &e, const QVariant &v) { e.setVarType(v.toByteArray()); },
         .undoText = QT_TR_NOOP("System variable"),
         .choices = {{QT_TR_NOOP("Date"), "vtDate"},
                     {QT_TR_NOOP("Time"), "vtTime"},
                     {QT_TR_NOOP("Date and time"), "vtDateTime"},
                     {QT_TR_NOOP("Print date and time"), "vtPrintDateTime"},
                     {QT_TR_NOOP("Page number"), "vtPageNo"},
                     {QT_TR_NOOP("Page number (text)"), "vtPageNoDesc"},
                     {QT_TR_NOOP("Page count"), "vtPageCount"},
                     {QT_TR_NOOP("Page of pages"), "vtPageSet"},
                     {QT_TR_NOOP("Page of pages (text)"), "vtPageSetDesc"},
                     {QT_TR_NOOP("Document name"), "vtDocumentName"}}},

        // Display format: each format chosen or typed is a step of its own.
        {.section = QT_TR_NOOP("Display format"),
         .label = QT_TR_NOOP("Preset"),
         .kind = EditorKind::FormatPreset,
         .name = "displayFormatPreset",
         .shownFor = F::DisplayFormat,
         .read = [](const ConstElement &e) -> QVariant { return e.displayFormat(); },
         .write = [](const Element &e, const QVariant &v) { e.setDisplayFormat(v.toString()); },
         .undoText = QT_TR_NOOP("Display format"),
         .ownStep = true},
        {.section = QT_TR_NOOP("Display format"),
         .label = QT_TR_NOOP("Format"),
         .kind = EditorKind::Line,
         .name = "displayFormat",
         .shownFor = F::DisplayFormat,
         .read = [](const ConstElement &e) -> QVariant { return e.displayFormat(); },
         .write = [](const Element &e, const QVariant &v) { e.setDisplayFormat(v.toString()); },
         .undoText = QT_TR_NOOP("Display format"),
         .text = QT_TR_NOOP("(none)"),
         .ownStep = true},

        // Bar code
        {.section = QT_TR_NOOP("Bar code"),
         .label = QT_TR_NOOP("Type"),
         .kind = EditorKind::Choice,
         .name = "barCodeType",
         .shownFor = F::BarCode,
         .read = [](const ConstElement &e) -> QVariant { return e.barCodeType(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // An empty choice writes nothing and leaves BarCodeType as it was. Any other text
                 // is stored as an identifier as it stands.
                 if (!v.toByteArray().isEmpty())
                     e.setProperty("BarCodeType", Value::ident(v.toByteArray()));
             },
         .undoText = QT_TR_NOOP("Bar code type"),
         // The names of the symbologies are not translated.
         .choices = {{"Codabar", "bcCodabar"},
                     {"Code 128", "bcCode128"},
                     {"Code 39", "bcCode39"},
                     {"Code 93", "bcCode93"},
                     {"EAN-13", "bcEAN_13"},
                     {"EAN-8", "bcEAN_8"},
                     {QT_TR_NOOP("Interleaved 2 of 5"), "bcInt2of5"},
                     {"PostNet", "bcPostnet"},
                     {"UPC-A", "bcUPC_A"},
                     {"UPC-E", "bcUPC_E"}},
         .showsUnlisted = true},
        {.section = QT_TR_NOOP("Bar code"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "calcCheckDigit",
         .shownFor = F::BarCode,
         .read = [](const ConstElement &e) -> QVariant { return e.calcCheckDigit(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // The check-digit and readable-text rows store an explicit boolean on every
                 // write, even when it equals the shown value.
                 e.setProperty("CalcCheckDigit", Value::boolean(v.toBool()));
             },
         .undoText = QT_TR_NOOP("Check digit"),
         .text = QT_TR_NOOP("Calculate the check digit")},
        {.section = QT_TR_NOOP("Bar code"),
         .label = nullptr,
         .kind = EditorKind::Check,
         .name = "printHumanReadable",
         .shownFor = F::BarCode,
         .read = [](const ConstElement &e) -> QVariant { return e.printHumanReadable(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 e.setProperty("PrintHumanReadable", Value::boolean(v.toBool()));
             },
         .undoText = QT_TR_NOOP("Readable text"),
         .text = QT_TR_NOOP("Print the readable text")},
        {.section = QT_TR_NOOP("Bar code"),
         .label = QT_TR_NOOP("Orientation"),
         .kind = EditorKind::Choice,
         .name = "barCodeOrientation",
         .shownFor = F::BarCode,
         .read = [](const ConstElement &e) -> QVariant { return e.barCodeOrientation(); },
         .write =
             [](const Element &e, const QVariant &v) {
                 // The orientation is stored as an identifier on every write, even when it equals
                 // the shown value.
                 e.setProperty("Orientation", Value::ident(v.toByteArray()));
             },
         .undoText = QT_TR_NOOP("Orientation"),
         .choices = {{QT_TR_NOOP("Left to right"), "orLeftToRight"},
                     {QT_TR_NOOP("Right to left"), "orRightToLeft"},
                     {QT_TR_NOOP("Top to bottom"), "orTopToBottom"},
                     {QT_TR_NOOP("Bottom to top"), "orBottomToTop"}}},
        {.section = QT_TR_NOOP("Bar code"),
         .label = QT_TR_NOOP("Bar width"),
         .kind = EditorKind::Length,
         .name = "barWidth",
         .shownFor = F::BarCode,
         .read = [](const ConstElement &e) -> QVariant { return e.barWidth(); },
         .write = [](const Element &e,
                     const QVariant &v) { e.setProperty("mmBarWidth", Value::integer(v.toInt())); },
         .undoText = QT_TR_NOOP("Bar width"),
         .range = {0.05, 5, 0.025, 3}},

        // Rich text
        {.section = QT_TR_NOOP("Rich text"),
         .label = nullptr,
         .kind = EditorKind::RichText,
         .name = "richTextEditor",
         .shownFor = F::RichText,
         .read = [](const ConstElement &e) -> QVariant { return e.text(); },
         .write = [](const Element &e, const QVariant &v) { e.setText(v.toString()); },
         .undoText = QT_TR_NOOP("Rich text"),
         .singleOnly = true,
         .ownStep = true},
    };
    // The same static table is returned on every call and lives until the program ends.
    return rows;
}

} // namespace designer
