#pragma once

// Display formats as templates store them (the component library's format
// strings), applied with Brazilian settings: ',' decimal separator, '.'
// thousands separator, dd/mm/yyyy dates, Portuguese month and day names.

#include "datasets/DataSet.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace engine {

// Numbers: sections "positive;negative;zero" of 0 # . , E+ E- and quoted
// literals. An empty format gives the shortest text with up to 15 digits.
QString formatFloat(const QString &format, double value);

// Dates and times: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after an
// hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm, a/p, c, / and :,
// quoted literals.
QString formatDateTime(const QString &format, const QDateTime &value);

// Edit masks ("00.000.000/0000-00;0;_") applied to text, as string fields
// show them: with the literals kept flag 0 the text holds only the
// characters that fill the mask's positions.
QString formatMaskText(const QString &mask, const QString &text);

// The text a data-aware element shows for a field value: the display format
// when there is one, otherwise the field's usual text.
QString fieldText(const datasets::FieldDef &def, const QVariant &value,
                  const QString &displayFormat);

// A number's usual text when no display format is set (',' decimals).
QString plainNumber(double value);

} // namespace engine
