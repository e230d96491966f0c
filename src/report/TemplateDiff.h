#pragma once

// What changed between two report layouts: the designer's list of changes
// since a layout was opened and the companion's diff command. Widget-free.
//
//   const report::TemplateDiff diff = report::diffTemplates(opened.root(), now.root());
//   if (!diff.isEmpty())
//       for (const QString &line : diff.lines()) ...   // the listing, translated
//
// Matching: objects are paired by component name (ASCII case ignored; the
// n-th of a repeated name with the n-th), unnamed ones by their class and
// place under a paired parent. Bands, groups and the report's other objects
// pair only under paired parents, and those left over pair by class in order
// (one report's detail band is the other's, whatever their names); components
// left over on both sides pair by user name. A component found under another
// band or region is "moved", not deleted and added. The roots are paired
// whatever their names: a form's block and a saved file may name the report
// differently.
//
// Values are compared by content, type codes aside (an Int8 and an Int32 of
// one number, a short and a wide string of one text are equal), so a template
// and its conversion to the other form compare equal.
//
// Order: entries in the new layout's order (depth first), then the deleted
// ones in the old layout's order; properties in the new object's order, then
// those only the old one stored.

#include "report/ReportModel.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace report {

struct PropertyChange
{
    QByteArray name; // dotted, as stored: "Font.Size"
    Value before;    // Null: not stored (the default applies)
    Value after;
};

struct TemplateChange
{
    enum class Subject { Report, Band, Group, Component, Other };
    enum class Kind { Added, Deleted, Changed };

    Subject subject = Subject::Component;
    Kind kind = Kind::Changed;
    QString name;             // user name, else component name; a band's caption
    QByteArray componentName; // as stored
    QByteArray className;
    // The place: "Detail", "Group header: CODIGO", with the region and
    // the sub-report when there is one. In the new layout, in the old for a
    // deleted object. Empty for a report.
    QString place;
    QString previousPlace;            // when it was under another band or region, else empty
    std::optional<UmRect> rectBefore; // components that changed
    std::optional<UmRect> rectAfter;
    bool reordered = false; // its place in the drawing order changed
    // Stored properties that differ, without the geometry above (and without
    // the band codes that follow a move to another band).
    std::vector<PropertyChange> properties;

    bool moved() const;
    bool resized() const;
    bool movedToAnotherPlace() const { return !previousPlace.isEmpty(); }
};

struct TemplateDiff
{
    std::vector<TemplateChange> changes;
    bool isEmpty() const { return changes.empty(); }
    // One heading line per entry, its details indented by two spaces.
    QStringList lines() const;
};

TemplateDiff diffTemplates(const Object &before, const Object &after);

// A value as the listing shows it: millimetres with Brazilian decimals for
// mm* properties, colours by constant name where one matches (else #RRGGBB),
// font sizes in points, Yes/No, quoted text cut after 60 characters, "(default)"
// for a property that is not stored. Words in the user's language.
QString describeValue(QByteArrayView property, const Value &v);
// Thousandths of a millimetre as "12,7 mm".
QString describeMm(int thousandths);
// The entry's heading: "Component lblNome (TppLabel), band Detail: changed".
QString describeHeading(const TemplateChange &change);
// The entry's detail lines (moves, sizes, properties), without indentation.
QStringList describeDetails(const TemplateChange &change);

} // namespace report
