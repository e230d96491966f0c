/*
 * Keeps the designer's table of component kinds, each tying a report element kind to its
 * translatable label, palette flag, drawing style, text source and inspector groups. add replaces
 * an entry of the same kind where it stands, so an entry keeps the position of its first addition
 * and the palette follows that order. kind() falls back to the Unknown entry, so that entry must
 * exist before any lookup. componentRegistry builds one read-only registry on first use through
 * registerStandardKinds.
 */
#include "designer/core/ComponentRegistry.h"

#include <QCoreApplication>

namespace designer {

using report::ElementKind;

QString ComponentKind::displayName() const
{
    // The context must match the one given to QT_TRANSLATE_NOOP below; the label stays English in
    // the entry and is translated on each call.
    return QCoreApplication::translate("designer::ComponentKind", label);
}

void ComponentRegistry::add(const ComponentKind &kind)
{
    // A kind already present is overwritten in place, so the table never holds two entries for one
    // kind.
    for (ComponentKind &existing : m_kinds) {
        if (existing.kind == kind.kind) {
            existing = kind;
            return;
        }
    }
    m_kinds.push_back(kind);
}

const ComponentKind &ComponentRegistry::kind(ElementKind kind) const
{
    // Remembered during the same pass, so a kind without an entry costs no second search.
    const ComponentKind *unknown = nullptr;
    for (const ComponentKind &k : m_kinds) {
        if (k.kind == kind)
            return k;
        if (k.kind == ElementKind::Unknown)
            unknown = &k;
    }
    // Every lookup of a kind without an entry needs the Unknown entry; the assert checks for it in
    // debug builds.
    Q_ASSERT(unknown);
    return *unknown;
}

std::vector<const ComponentKind *> ComponentRegistry::palette() const
{
    std::vector<const ComponentKind *> result;
    // The pointers point into m_kinds; an add that grows the vector afterwards leaves them
    // dangling.
    for (const ComponentKind &k : m_kinds) {
        if (k.inPalette)
            result.push_back(&k);
    }
    return result;
}

void registerStandardKinds(ComponentRegistry &registry)
{
    using F = InspectorField;
    // Every kind gets at least these groups; text kinds build on them.
    const InspectorFields box = F::Geometry | F::Visible;
    const InspectorFields text = box | F::Font | F::Background | F::Alignment | F::Border
                                 | F::AutoSize | F::WordWrap;

    // Palette order first: the components users add most.
    registry.add({ElementKind::Label, QT_TRANSLATE_NOOP("designer::ComponentKind", "Label"), true, DrawStyle::Text, TextSource::Text, text | F::Text});
    registry.add({ElementKind::DBText, QT_TRANSLATE_NOOP("designer::ComponentKind", "Data text"),
                  true, DrawStyle::Text, TextSource::DataField,
                  text | F::DataBinding | F::DisplayFormat});
    registry.add({ElementKind::Memo, QT_TRANSLATE_NOOP("designer::ComponentKind", "Memo"), true, DrawStyle::Text, TextSource::Text, text | F::Text | F::Grow});
    registry.add({ElementKind::DBMemo, QT_TRANSLATE_NOOP("designer::ComponentKind", "Data memo"),
                  true, DrawStyle::Text, TextSource::DataField,
                  text | F::DataBinding | F::Grow});
    registry.add({ElementKind::Image, QT_TRANSLATE_NOOP("designer::ComponentKind", "Image"), true, DrawStyle::Image, TextSource::None,
                  box | F::Border | F::Picture | F::Stretch});
    registry.add({ElementKind::DBImage, QT_TRANSLATE_NOOP("designer::ComponentKind", "Data image"),
                  true, DrawStyle::Image, TextSource::DataField,
                  box | F::Border | F::DataBinding | F::Stretch});
    registry.add({ElementKind::Shape, QT_TRANSLATE_NOOP("designer::ComponentKind", "Shape"), true, DrawStyle::Shape, TextSource::None, box | F::Shape});
    registry.add({ElementKind::Line, QT_TRANSLATE_NOOP("designer::ComponentKind", "Line"), true, DrawStyle::Line, TextSource::None, box | F::Line});
    registry.add({ElementKind::SystemVariable,
                  QT_TRANSLATE_NOOP("designer::ComponentKind", "System variable"), true, DrawStyle::Text, TextSource::SystemVariable, text | F::SystemVariable | F::DisplayFormat});
    registry.add({ElementKind::DBCalc,
                  QT_TRANSLATE_NOOP("designer::ComponentKind", "Data calculation"), true, DrawStyle::Text, TextSource::Calculation, text | F::DataBinding | F::DisplayFormat});
    // Rich text starts from box rather than text, so it gets no Font, Alignment, AutoSize or
    // WordWrap group; the rich-text editor covers its formatting.
    registry.add({ElementKind::RichText, QT_TRANSLATE_NOOP("designer::ComponentKind", "Rich text"),
                  true, DrawStyle::Text, TextSource::Text,
                  box | F::Background | F::Border | F::RichText | F::Grow});
    registry.add({ElementKind::DBRichText,
                  QT_TRANSLATE_NOOP("designer::ComponentKind", "Data rich text"), true, DrawStyle::Text, TextSource::DataField,
                  box | F::Background | F::Border | F::DataBinding | F::Grow});
    // With live data off a variable shows its user name, and it has no Text group of its own.
    registry.add({ElementKind::Variable, QT_TRANSLATE_NOOP("designer::ComponentKind", "Variable"),
                  true, DrawStyle::Text, TextSource::UserName, text | F::DisplayFormat});
    registry.add({ElementKind::BarCode, QT_TRANSLATE_NOOP("designer::ComponentKind", "Bar code"),
                  true, DrawStyle::BarCode, TextSource::Text, box | F::Text | F::BarCode});
    registry.add({ElementKind::DBBarCode,
                  QT_TRANSLATE_NOOP("designer::ComponentKind", "Data bar code"), true, DrawStyle::BarCode, TextSource::DataField, box | F::DataBinding | F::BarCode});
    registry.add({ElementKind::CheckBox, QT_TRANSLATE_NOOP("designer::ComponentKind", "Check box"),
                  true, DrawStyle::CheckBox, TextSource::None, box});
    registry.add({ElementKind::DBCheckBox,
                  QT_TRANSLATE_NOOP("designer::ComponentKind", "Data check box"), true, DrawStyle::CheckBox, TextSource::DataField, box | F::DataBinding});
    registry.add({ElementKind::Region, QT_TRANSLATE_NOOP("designer::ComponentKind", "Region"),
                  true, DrawStyle::Frame, TextSource::UserName, box | F::Shape | F::Grow});

    // Kinds drawn and edited, not offered in the palette: they need a child report.
    registry.add({ElementKind::SubReport, QT_TRANSLATE_NOOP("designer::ComponentKind", "Subreport"),
                  false, DrawStyle::Frame, TextSource::UserName, box});
    // Like the subreport, a crosstab is drawn as a frame and not offered in the palette.
    registry.add({ElementKind::CrossTab, QT_TRANSLATE_NOOP("designer::ComponentKind", "Crosstab"),
                  false, DrawStyle::Frame, TextSource::UserName, box});
    // The fallback that kind() returns for any kind without an entry, so it must stay registered.
    registry.add({ElementKind::Unknown, QT_TRANSLATE_NOOP("designer::ComponentKind", "Component"),
                  false, DrawStyle::Frame, TextSource::None, box});
}

const ComponentRegistry &componentRegistry()
{
    // A function-local static is initialised once, even with concurrent first calls; filling a
    // local copy first leaves the shared registry const, so nothing can be added to it later.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerStandardKinds(r);
        return r;
    }();
    return registry;
}

} // namespace designer
