/*
 * Converts field values and numbers into the text a report prints, using a comma as the decimal
 * separator. `fieldText` chooses the formatting by the field's class. Floats and dates are
 * formatted through the script formatting routines. Text fields go through an edit-mask pass, and
 * without a format the dataset's own display text is used.
 */
#include "engine/DisplayFormat.h"

#include "datasets/FieldClass.h"
#include "script/Formats.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <vector>

namespace engine {

namespace {

// The decimal separator is hard-wired here and is independent of the system locale.
constexpr QChar kDecimal = u',';
} // namespace

QString plainNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Uses up to 15 significant digits. Exponents become upper case without a '+', so 1.5e20
    // prints as "1,5E20".
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        s.replace(u'e', u'E');
        s.replace(QLatin1String("E+"), QLatin1String("E"));
    }
    s.replace(u'.', kDecimal);
    return s;
}

QString formatFloat(const QString &format, double value)
{
    // An empty format, NaN or infinity always falls back to `plainNumber`, so the script formatter
    // never sees them.
    if (format.isEmpty() || std::isnan(value) || std::isinf(value))
        return plainNumber(value);
    return script::formatFloat(format, value);
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    return script::formatDateTime(format, value.date(), value.time());
}

QString formatMaskText(const QString &mask, const QString &text)
{
    // "mask;keepLiterals;blank"
    QString body = mask;
    bool keepLiterals = true;
    QChar blank = u' ';
    const QStringList parts = mask.split(u';');
    // A mask with no ';' keeps its literals, so the text is returned as it is. A second part of
    // "0" strips the stored text into the mask's placeholders.
    if (parts.size() >= 2) {
        body = parts[0];
        keepLiterals = parts[1].trimmed() != QLatin1String("0");
        if (parts.size() >= 3 && !parts[2].isEmpty())
            blank = parts[2][0];
    }
    if (keepLiterals)
        return text; // the text carries its literals already
    static const QString kPlaceholders = QStringLiteral("09#LlAaCc");
    QString out;
    qsizetype next = 0;
    // Case markers are skipped and '\' makes the next character literal. Each placeholder takes
    // the next character of the text, or `blank` once the text runs out. For example,
    // "!000.000;0;_" with "123" gives "123.___".
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'>' || c == u'<' || c == u'!')
            continue;
        if (c == u'\\' && i + 1 < body.size()) {
            out += body[++i];
            continue;
        }
        if (kPlaceholders.contains(c)) {
            out += next < text.size() ? text[next] : blank;
            ++next;
            continue;
        }
        out += c;
    }
    return out;
}

QString fieldText(const datasets::FieldDef &def, const QVariant &value, const QString &format)
{
    using datasets::FieldClass;
    // A missing or null value prints as empty text, whatever the format.
    if (!value.isValid() || value.isNull())
        return {};
    // A GUID prints as the text it is.
    const FieldClass kind = def.type == datasets::FieldType::Guid ? FieldClass::Text
                                                                   : datasets::fieldClass(def.type);
    switch (kind) {
    case FieldClass::Integer:
        if (format.isEmpty())
            return datasets::DataSet::displayText(def, value);
        return formatFloat(format, value.toDouble());
    case FieldClass::Float:
    case FieldClass::Decimal:
        return formatFloat(format, value.toDouble());
    case FieldClass::Currency:
        if (format.isEmpty()) {
            const double v = value.toDouble();
            // Without a format, currency prints the absolute value with a sign before "R$ ", so −5
            // gives "-R$ 5,00".
            const QString amount = formatFloat(QStringLiteral("#,##0.00"), std::fabs(v));
            return (v < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
        }
        return formatFloat(format, value.toDouble());
    case FieldClass::Date:
        // UTC: no time zone lookup for a value that has none.
        return formatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                              QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    case FieldClass::Time:
        // A time is formatted on a fixed base date, in UTC, so no time zone changes it.
        return formatDateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                              QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC));
    case FieldClass::DateTime:
        if (format.isEmpty())
            return datasets::DataSet::displayText(def, value);
        return formatDateTime(format, value.toDateTime());
    case FieldClass::Text:
        if (!format.isEmpty())
            return formatMaskText(format, value.toString());
        return value.toString();
    default:
        return datasets::DataSet::displayText(def, value);
    }
}

} // namespace engine
