#pragma once

// The report model: a report template's component tree with typed views for
// what the designer edits. Widget-free.
//
// How the designer uses it
// - A ReportLayout owns the tree (report::Object, Stream.h) of one template.
//   TppReport (reportcomponent/Report.h) holds the current layout; its
//   Template object loads and saves it. ReportLayout::defaultLayout() is the empty A4 report.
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
//
// The parts: Kinds.h (component and band kinds), Vocabulary.h (enumerations
// and their stream names), ValueTypes.h, Defaults.h (what an absent property
// means, per class), Views.h (typed views and property primitives) and ReportLayout.h (the document and its structural edits).

#include "report/Kinds.h"
#include "report/ReportLayout.h"
#include "report/Stream.h"
#include "report/StreamIO.h"
#include "report/ValueTypes.h"
#include "report/Views.h"
#include "report/Vocabulary.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>
