/*
 * Supplies the object inspector with its preset lists and converts single property values to and
 * from text. Display-format presets come from fixed label/value tables, picked and ordered by the
 * class of a field's type. Pen, brush and line style choices come from similar tables. Property
 * text is produced and parsed by wrapping the value in a throwaway one-property object and running
 * it through the report stream writer and reader, so the text matches how a stored report spells
 * it.
 */
#include "designer/InspectorValues.h"

#include "datasets/FieldClass.h"
#include "platform/Error.h"
#include "report/StreamIO.h"
#include "report/Views.h"

#include <QCoreApplication>

namespace designer {

using datasets::FieldType;

namespace {

// Uses context "designer::DisplayFormat", the same context the preset tables are marked with, so a
// label marked for translation is the one looked up here.
QString tr(const char *text)
{
    return QCoreApplication::translate("designer::DisplayFormat", text);
}

// A translatable label and the stored text it stands for.
struct PresetRow
{
    const char *label;
    const char *value;
};

// Masks keep only the characters that fill their positions (flag 0).
constexpr PresetRow kMasks[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Postal code (CEP)"), "99.999-999;0;_"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "CPF"), "999.999.999-99;0;_"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "CNPJ"), "99.999.999/9999-99;0;_"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Telephone"), "(99) 9999-9999;0;_"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Mobile telephone"), "(99) 99999-9999;0;_"},
};
constexpr PresetRow kIntegers[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Thousands separated"), "#,##0"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Leading zeros"), "000000"},
};
constexpr PresetRow kDecimals[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Money"), "#,##0.00"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Money with R$"), "R$ #,##0.00"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Two decimals"), "0.00"},
};
constexpr PresetRow kDates[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Date"), "dd/mm/yyyy"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Short date"), "dd/mm/yy"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Month and year"), "mm/yyyy"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Date in full"), "d 'de' mmmm 'de' yyyy"},
};
constexpr PresetRow kTimes[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Time"), "hh:nn"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Time with seconds"), "hh:nn:ss"},
};
constexpr PresetRow kDateTimes[] = {
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Date and time"), "dd/mm/yyyy hh:nn"},
    {QT_TRANSLATE_NOOP("designer::DisplayFormat", "Date and time with seconds"),
     "dd/mm/yyyy hh:nn:ss"},
};

// Appends every row of one table in table order, translating the label and taking the stored text
// from UTF-8.
template <std::size_t N>
void add(std::vector<FormatPreset> &out, const PresetRow (&rows)[N])
{
    for (const PresetRow &r : rows)
        out.push_back({tr(r.label), QString::fromUtf8(r.value)});
}

} // namespace

// Tables are appended nearest match first, so the field's own kind leads the list. For example, an
// Integer field gets the two integer presets and then the three decimal ones, while Float, Decimal
// and Currency get them the other way round. Classes the switch does not name return an empty
// list.
std::vector<FormatPreset> displayFormatPresets(FieldType type)
{
    std::vector<FormatPreset> out;
    using datasets::FieldClass;
    switch (datasets::fieldClass(type)) {
    case FieldClass::Text:
        add(out, kMasks);
        break;
    case FieldClass::Integer:
        add(out, kIntegers);
        add(out, kDecimals);
        break;
    case FieldClass::Float:
    case FieldClass::Decimal:
    case FieldClass::Currency:
        add(out, kDecimals);
        add(out, kIntegers);
        break;
    case FieldClass::Date:
        add(out, kDates);
        break;
    case FieldClass::Time:
        add(out, kTimes);
        break;
    case FieldClass::DateTime:
        add(out, kDateTimes);
        add(out, kDates);
        add(out, kTimes);
        break;
    // An unknown type cannot narrow the choice, so every table is offered.
    case FieldClass::Unknown:
        add(out, kMasks);
        add(out, kDecimals);
        add(out, kIntegers);
        add(out, kDates);
        add(out, kTimes);
        add(out, kDateTimes);
        break;
    default:
        break; // no format applies (memos, blobs, booleans)
    }
    return out;
}

// Gives displayFormatPresets a type to choose by. A DBCalc is treated as Float, so decimal presets
// lead. Other kinds that are not system variables map to Unknown, which offers every preset. A
// system variable whose type is none of the named date or time types maps to Integer.
FieldType displayFormatType(report::ElementKind kind, const QByteArray &varType)
{
    if (kind == report::ElementKind::DBCalc)
        return FieldType::Float;
    if (kind != report::ElementKind::SystemVariable)
        return FieldType::Unknown;
    if (varType == "vtDate")
        return FieldType::Date;
    if (varType == "vtTime")
        return FieldType::Time;
    if (varType == "vtDateTime" || varType == "vtPrintDateTime")
        return FieldType::DateTime;
    return FieldType::Integer; // page numbers and counts
}

namespace {

constexpr PresetRow kPenStyles[] = {
    {QT_TRANSLATE_NOOP("designer::Styles", "Solid"), "psSolid"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Dashed"), "psDash"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Dotted"), "psDot"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Dash and dot"), "psDashDot"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Dash and two dots"), "psDashDotDot"},
    {QT_TRANSLATE_NOOP("designer::Styles", "None"), "psClear"},
};
constexpr PresetRow kBrushStyles[] = {
    {QT_TRANSLATE_NOOP("designer::Styles", "Solid"), "bsSolid"},
    {QT_TRANSLATE_NOOP("designer::Styles", "None"), "bsClear"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Horizontal lines"), "bsHorizontal"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Vertical lines"), "bsVertical"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Diagonal lines (\\)"), "bsFDiagonal"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Diagonal lines (/)"), "bsBDiagonal"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Grid"), "bsCross"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Diagonal grid"), "bsDiagCross"},
};
constexpr PresetRow kLineStyles[] = {
    {QT_TRANSLATE_NOOP("designer::Styles", "Single"), "lsSingle"},
    {QT_TRANSLATE_NOOP("designer::Styles", "Double"), "lsDouble"},
};

// Labels are translated in context "designer::Styles", matching the style tables. Values stay as
// bytes because they are the identifiers the component stores.
template <std::size_t N>
std::vector<StyleChoice> choices(const PresetRow (&rows)[N])
{
    std::vector<StyleChoice> out;
    for (const PresetRow &r : rows)
        out.push_back({QCoreApplication::translate("designer::Styles", r.label), r.value});
    return out;
}

} // namespace

std::vector<StyleChoice> penStyleChoices()
{
    return choices(kPenStyles);
}

std::vector<StyleChoice> brushStyleChoices()
{
    return choices(kBrushStyles);
}

std::vector<StyleChoice> lineStyleChoices()
{
    return choices(kLineStyles);
}

// Reads the stored "Style" property, or its default when none is stored, as bytes so it can be
// compared with the line style values.
QByteArray lineStyleName(const report::Object &o)
{
    return report::valueOrDefault(o, "Style").bytes();
}

namespace {

// Header of an object X of class TX, cut off right after "V = ", so the text the user typed
// becomes the value of V when the reader parses it.
constexpr char kHolder[] = "object X: TX\r\n  V = ";

} // namespace

// Builds an object holding only V, writes it, and returns the text between "V = " and the last
// "\r\nend". If the Standard form throws Error, the Exact form is used instead. When either marker
// is not found in the right order, the result is empty.
QString propertyValueText(const report::Value &value)
{
    report::Object o("TX", "X");
    o.properties.push_back({"V", value});
    QByteArray text;
    try {
        text = report::writeText(o, report::TextForm::Standard);
    } catch (const Error &) {
        text = report::writeText(o, report::TextForm::Exact);
    }
    const qsizetype start = text.indexOf("V = ");
    const qsizetype end = text.lastIndexOf("\r\nend");
    if (start < 0 || end < start)
        return {};
    // start + 4 skips the four characters of "V = ". For example, "  V = 12\r\nend" yields "12".
    const QString body = QString::fromUtf8(text.mid(start + 4, end - start - 4));
    // Long values span lines; one line, without the indentation, reads the same.
    QStringList lines = body.split(QLatin1String("\r\n"));
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(u' ');
}

// A blank entry is rejected before parsing. Errors thrown by readText are not caught here and
// reach the caller.
report::Value parsePropertyValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        throw Error(QCoreApplication::translate("designer::ObjectInspector", "A value is missing."));
    const QByteArray source = kHolder + text.toUtf8() + "\r\nend\r\n";
    const std::unique_ptr<report::Object> o = report::readText(source);
    // Text that closes the value and starts another property yields two properties. For example,
    // "1\r\n  W = 2" is rejected as not one value, as is text that opens a child object.
    if (o->properties.size() != 1 || o->properties.front().name != "V" || o->childCount())
        throw Error(QCoreApplication::translate("designer::ObjectInspector",
                                                "“%1” is not one value.")
                        .arg(text));
    return o->properties.front().value;
}

// False and True both read as Boolean, since the type carries the value itself.
QString propertyTypeName(report::ValueType type)
{
    using T = report::ValueType;
    switch (type) {
    case T::Null: return QStringLiteral("Null");
    case T::List: return QStringLiteral("List");
    case T::Int8: return QStringLiteral("Int8");
    case T::Int16: return QStringLiteral("Int16");
    case T::Int32: return QStringLiteral("Int32");
    case T::Extended: return QStringLiteral("Extended");
    case T::String: return QStringLiteral("String");
    case T::Ident: return QStringLiteral("Ident");
    case T::False:
    case T::True: return QStringLiteral("Boolean");
    case T::Binary: return QStringLiteral("Binary");
    case T::Set: return QStringLiteral("Set");
    case T::LString: return QStringLiteral("LString");
    case T::Nil: return QStringLiteral("Nil");
    case T::Collection: return QStringLiteral("Collection");
    case T::Single: return QStringLiteral("Single");
    case T::Currency: return QStringLiteral("Currency");
    case T::Date: return QStringLiteral("Date");
    case T::WString: return QStringLiteral("WString");
    case T::Int64: return QStringLiteral("Int64");
    case T::Utf8String: return QStringLiteral("Utf8String");
    case T::Double: return QStringLiteral("Double");
    }
    // Reached only for a number outside the named enumerators.
    return QString::number(int(type));
}

// Binary, List, Collection and Null values are not edited as text here. Every other type is.
bool isEditableType(report::ValueType type)
{
    using T = report::ValueType;
    return type != T::Binary && type != T::List && type != T::Collection && type != T::Null;
}

} // namespace designer
