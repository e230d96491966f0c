#pragma once

// The object inspector's properties, declared once each: a row names its
// section, label and editor, reads the value from the first selected
// component and writes it through the document to every selected component.
// ObjectInspector::rows() is the table; the inspector builds the editors from
// it and keeps both directions.

#include "designer/InspectorValues.h"
#include "designer/core/ComponentRegistry.h"
#include "report/ReportModel.h"

#include <QVariant>

#include <vector>

namespace designer {

// The editor of a row and the value it carries.
enum class EditorKind {
    Length,       // spin box in millimetres; value: micrometres (int)
    Points,       // spin box in points; value: double
    Count,        // whole-number spin box; value: int
    Check,        // check box carrying the row's text; value: bool
    Toggle,       // checkable tool button; value: bool
    Colour,       // colour button; value: QColor
    Choice,       // combo box of the row's choices; value: the choice's stored identifier
    Text,         // several lines, written as typed; value: QString
    Line,         // one line, written when editing finishes; value: QString
    FontName,     // the installed font families, or one typed; value: QString
    Pipeline,     // the form's pipelines; value: {component name, user name}
    Field,        // the fields of the component's pipeline; value: QString
    FormatPreset, // display formats for the component's field type; value: QString
    Picture,      // load and clear buttons; value read: whether one is stored;
                  // written: a report::Picture
    RichText,     // the rich-text editor; value: the RTF
};

// Where a row's editor sits in its section.
enum class Place {
    Row,  // a row of its own
    Line, // on one line with the Line rows next to it (under the first one's label)
    Grid, // in a two-column grid with the Grid rows next to it
};

// A font style a toggle's text is drawn in, to show what it does.
enum class TextLook { Plain, Bold, Italic, Underline, StrikeOut };

struct InspectorChoice
{
    const char *label; // English, translated in context "designer::ObjectInspector"
    QByteArray value;  // as the component stores it
};

struct InspectorRange
{
    double min = 0, max = 0, step = 0; // all 0: the editor kind's own
    int decimals = 2;
};

struct InspectorRow
{
    // Texts are English, translated in context "designer::ObjectInspector".
    const char *section;
    const char *label; // the form's label; none for editors that carry their own text
    EditorKind kind;
    // The editor's object name; repeated edits of one name on one selection are one undo step.
    const char *name;
    // Shown when every selected component's kind offers one of these.
    InspectorFields shownFor;
    QVariant (*read)(const report::ConstElement &);
    void (*write)(const report::Element &, const QVariant &);
    const char *undoText;

    const char *text = nullptr; // a check box's or toggle's text, a line's placeholder
    const char *tip = nullptr;
    Place place = Place::Row;
    TextLook look = TextLook::Plain;
    InspectorRange range = {};
    const char *suffix = nullptr; // a count's unit
    std::vector<InspectorChoice> choices = {};
    std::vector<StyleChoice> (*choicesOf)() = nullptr; // choices offered by a function
    bool showsUnlisted = false; // a stored value the choices lack is offered as stored
    // Hidden when a selected component is one of these.
    bool (*hiddenFor)(const report::ConstElement &) = nullptr;
    bool singleOnly = false;       // shown for one component only
    const char *gesture = nullptr; // rows whose edits are one undo step; default `name`
    bool ownStep = false;          // every write is a step of its own

    const char *gestureField() const { return gesture ? gesture : name; }
};

} // namespace designer
