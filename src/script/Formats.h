#pragma once

// Delphi's number and date patterns with the Brazilian settings (',' decimal
// separator, '.' thousands, dd/mm/yyyy, Portuguese month and day names): what
// report code formats with, and what the engine's display formats print.

#include <QDate>
#include <QString>
#include <QTime>

namespace script {

// FormatFloat: `format` with up to three sections (positive;negative;zero).
QString formatFloat(const QString &format, double value);
// FormatDateTime for a date and a time ("c", "dd/mm/yyyy", "hh:nn", ...).
QString formatDateTime(const QString &format, const QDate &date, const QTime &time);

} // namespace script
