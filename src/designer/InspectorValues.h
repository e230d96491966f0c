#pragma once

// What the inspector offers and shows, widget-free: display-format presets,
// pen, brush and line styles, and the text of stored property values.

#include "datasets/DataSet.h"
#include "report/Kinds.h"
#include "report/Stream.h"

#include <QString>

#include <vector>

namespace designer {

struct FormatPreset
{
    QString label;  // translated
    QString format; // as the component stores it
};

// Presets for a field of `type`; Unknown (no field bound) gives every group.
// Strings get the Brazilian edit masks ("99.999-999;0;_": literals not kept
// in the data, '_' for a blank), numbers, money, dates and times their
// format strings.
std::vector<FormatPreset> displayFormatPresets(datasets::FieldType type);

// The field type a component's display format applies to when it is not
// bound to a field: a system variable's date or time, a calculation's number.
datasets::FieldType displayFormatType(report::ElementKind kind, const QByteArray &varType);

// One value of a stored enumeration (Pen.Style, Brush.Style, ...) as offered.
struct StyleChoice
{
    QString label;    // translated
    QByteArray value; // the identifier stored
};

// The values the engine draws differently: pen styles (Pen.Style), fills
// (Brush.Style: solid or none) and a line's single or double stroke (Style).
std::vector<StyleChoice> penStyleChoices();
std::vector<StyleChoice> brushStyleChoices();
std::vector<StyleChoice> lineStyleChoices();

// A line's stored stroke (Style), else the single one the engine draws. Pen
// and brush styles and widths are the element view's getters.
QByteArray lineStyleName(const report::Object &o);

// A stored value as the text form writes it, on one line.
QString propertyValueText(const report::Value &value);
// The value that `text` (in the text form) stands for; throws Error when it
// is not a value.
report::Value parsePropertyValue(const QString &text);
// The stored type's name (Int8, WString, Ident, ...).
QString propertyTypeName(report::ValueType type);
// Whether a value of this type is edited as one line of text (numbers,
// strings, identifiers, booleans, sets); binaries, lists and collections
// are shown only.
bool isEditableType(report::ValueType type);

} // namespace designer
