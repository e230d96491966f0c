#pragma once

#include "report/ReportModel.h"

#include <QFlags>
#include <QString>

#include <vector>

namespace designer {

// Inspector groups a component kind offers.
enum class InspectorField : quint32 {
    Geometry = 1u << 0,
    Text = 1u << 1,
    Font = 1u << 2,
    Background = 1u << 3, // colour and transparency
    Alignment = 1u << 4,
    Border = 1u << 5,
    Visible = 1u << 6,
    AutoSize = 1u << 7,
    WordWrap = 1u << 8,
    Picture = 1u << 9,
    DataBinding = 1u << 10,
    Line = 1u << 11,
    Shape = 1u << 12,
    SystemVariable = 1u << 13,
    Stretch = 1u << 14,      // an image's Stretch, MaintainAspectRatio, Center
    DisplayFormat = 1u << 15,
    BarCode = 1u << 16,      // type, check digit, human-readable text, orientation, bar width
    RichText = 1u << 17,     // the rich-text editor
    Grow = 1u << 18,         // Stretch of a text or container: grows with its contents
};
Q_DECLARE_FLAGS(InspectorFields, InspectorField)
Q_DECLARE_OPERATORS_FOR_FLAGS(InspectorFields)

// How a kind is drawn on the page.
enum class DrawStyle { Text, Line, Shape, Image, BarCode, CheckBox, Frame };

// What a text-drawn kind shows with live data off.
enum class TextSource {
    None,
    Text,           // its caption, lines or rich text
    DataField,      // the field it is bound to
    SystemVariable, // a sample of the variable
    Calculation,    // the calculation and its field
    UserName,
};

// How the designer shows one kind of component: its palette entry, drawing
// and the inspector groups it offers. Class, flags and defaults are the
// report's kinds table (report/Kinds.h).
struct ComponentKind
{
    report::ElementKind kind = report::ElementKind::Unknown;
    const char *label = ""; // English, translated in context "designer::ComponentKind"
    bool inPalette = false;
    DrawStyle drawStyle = DrawStyle::Frame;
    TextSource textSource = TextSource::None;
    InspectorFields fields;

    const report::Kind &info() const { return report::kindOf(kind); }
    QByteArray className() const { return report::elementClassName(kind); }
    // Size of a component placed with a click, in thousandths of a millimetre.
    int defaultWidth() const { return info().defaultWidth; }
    int defaultHeight() const { return info().defaultHeight; }
    QString displayName() const;
};

// The one registry of component kinds the palette, canvas and inspector use.
class ComponentRegistry
{
public:
    void add(const ComponentKind &kind);
    // The entry of `kind`; the Unknown entry for kinds without one.
    const ComponentKind &kind(report::ElementKind kind) const;
    const std::vector<ComponentKind> &kinds() const { return m_kinds; }
    // The palette's kinds in palette order.
    std::vector<const ComponentKind *> palette() const;

private:
    std::vector<ComponentKind> m_kinds;
};

// Fills `registry` with the report's standard component kinds.
void registerStandardKinds(ComponentRegistry &registry);

// The designer's registry, filled with the standard kinds on first use.
const ComponentRegistry &componentRegistry();

} // namespace designer
