#include "DisplayFormat.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr QChar kDecimal = u',';
constexpr QChar kThousands = u'.';

const char16_t *const kLongMonths[] = {u"janeiro",  u"fevereiro", u"março",    u"abril",
                                       u"maio",     u"junho",     u"julho",    u"agosto",
                                       u"setembro", u"outubro",   u"novembro", u"dezembro"};
const char16_t *const kShortMonths[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
// Sunday first, as the format's day names count.
const char16_t *const kLongDays[] = {u"domingo",      u"segunda-feira", u"terça-feira",
                                     u"quarta-feira", u"quinta-feira",  u"sexta-feira",
                                     u"sábado"};
const char16_t *const kShortDays[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};

// Splits a number format into its sections at ';' outside quotes.
QStringList formatSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct Token
{
    enum Kind { Zero, Hash, Point, Literal, Exponent } kind;
    QString text; // literal text; for Exponent "E+" / "e-" ...
    int expDigits = 0;
};

struct NumberPattern
{
    std::vector<Token> tokens;
    bool thousands = false;
    int intPlaces = 0;  // digit placeholders before the point
    int minInt = 0;     // from the first '0' before the point to the point
    int fracPlaces = 0; // digit placeholders after the point
    int minFrac = 0;    // up to the last '0' after the point
    bool scientific = false;
};

NumberPattern parseNumberPattern(const QString &section)
{
    NumberPattern p;
    bool afterPoint = false;
    bool seenZeroBeforePoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            p.tokens.push_back({Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fracPlaces;
                if (c == u'0')
                    p.minFrac = p.fracPlaces;
            } else {
                ++p.intPlaces;
                if (c == u'0')
                    seenZeroBeforePoint = true;
                if (seenZeroBeforePoint)
                    ++p.minInt;
            }
            p.tokens.push_back({c == u'0' ? Token::Zero : Token::Hash, {}});
        } else if (c == u'.' && !afterPoint && !p.scientific) {
            afterPoint = true;
            p.tokens.push_back({Token::Point, {}});
        } else if (c == u',') {
            if (!afterPoint)
                p.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            Token t{Token::Exponent, section.mid(i, 2)};
            i += 2;
            while (i < section.size() && section[i] == u'0') {
                ++t.expDigits;
                ++i;
            }
            --i;
            p.scientific = true;
            p.tokens.push_back(t);
        } else if (c == u'\\' && i + 1 < section.size()) {
            p.tokens.push_back({Token::Literal, QString(section[++i])});
        } else {
            p.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    return p;
}

// Rounds half away from zero to `decimals` places and returns the digits
// before and after the point (no sign).
void decimalDigits(double v, int decimals, QString &intPart, QString &fracPart)
{
    v = std::fabs(v);
    const double scale = std::pow(10.0, decimals);
    if (v * scale < 1e15)
        v = std::round(v * scale) / scale;
    const QString s = QString::number(v, 'f', decimals);
    const qsizetype dot = s.indexOf(u'.');
    intPart = dot < 0 ? s : s.left(dot);
    fracPart = dot < 0 ? QString() : s.mid(dot + 1);
}

QString applyPattern(const NumberPattern &p, double value)
{
    QString intDigits, fracDigits;
    int exponent = 0;
    if (p.scientific && value != 0) {
        const int lead = std::max(1, p.intPlaces);
        exponent = int(std::floor(std::log10(std::fabs(value)))) - (lead - 1);
        double mantissa = std::fabs(value) / std::pow(10.0, exponent);
        decimalDigits(mantissa, p.fracPlaces, intDigits, fracDigits);
        if (intDigits.size() > lead) { // rounding carried into another digit
            ++exponent;
            mantissa /= 10;
            decimalDigits(mantissa, p.fracPlaces, intDigits, fracDigits);
        }
    } else {
        decimalDigits(value, p.fracPlaces, intDigits, fracDigits);
    }
    while (fracDigits.size() > p.minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < p.minInt)
        intDigits.prepend(u'0');

    QString out;
    int intPlaceholder = 0; // index of the next integer placeholder
    int fracIndex = 0;
    const qsizetype n = intDigits.size();
    qsizetype emitted = 0;
    auto emitDigit = [&](qsizetype index) {
        out += intDigits[index];
        const qsizetype remaining = n - index - 1;
        if (p.thousands && remaining > 0 && remaining % 3 == 0)
            out += kThousands;
    };
    bool afterPoint = false;
    for (const Token &t : p.tokens) {
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (fracIndex < fracDigits.size())
                    out += fracDigits[fracIndex];
                ++fracIndex;
                break;
            }
            {
                // The first placeholder takes every digit beyond the others.
                const qsizetype slotsLeft = p.intPlaces - intPlaceholder;
                const qsizetype upTo = n - (slotsLeft - 1);
                while (emitted < upTo) {
                    if (emitted >= 0)
                        emitDigit(emitted);
                    ++emitted;
                }
                ++intPlaceholder;
            }
            break;
        case Token::Point:
            afterPoint = true;
            if (!fracDigits.isEmpty())
                out += kDecimal;
            break;
        case Token::Exponent: {
            QString e = QString::number(std::abs(exponent));
            while (e.size() < t.expDigits)
                e.prepend(u'0');
            out += t.text[0];
            if (exponent < 0)
                out += u'-';
            else if (t.text[1] == u'+')
                out += u'+';
            out += e;
            break;
        }
        case Token::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

} // namespace

QString plainNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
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
    if (format.isEmpty())
        return plainNumber(value);
    if (std::isnan(value) || std::isinf(value))
        return plainNumber(value);
    const QStringList sections = formatSections(format);
    QString section = sections[0];
    bool addMinus = value < 0;
    // Which section applies is decided on the value as it shows with the
    // first section's decimals (so -0.001 with two decimals is zero).
    const NumberPattern first = parseNumberPattern(sections[0]);
    QString intPart, fracPart;
    decimalDigits(value, first.fracPlaces, intPart, fracPart);
    const bool showsZero =
        intPart.count(u'0') == intPart.size() && fracPart.count(u'0') == fracPart.size();
    if (showsZero && !first.scientific) {
        addMinus = false;
        if (sections.size() >= 3 && !sections[2].isEmpty())
            section = sections[2];
    } else if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        addMinus = false;
    }
    QString out = applyPattern(parseNumberPattern(section), value);
    if (addMinus)
        out.prepend(u'-');
    return out;
}

QString formatDateTime(const QString &format, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool lastWasHour = false;
    const qsizetype n = format.size();
    // With an am/pm marker hours count to 12.
    const QString lower = format.toLower();
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) ||
                            lower.contains(QLatin1String("a/p")) ||
                            lower.contains(QLatin1String("ampm"));
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    auto count = [&](qsizetype i, QChar c) {
        qsizetype k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return int(k - i);
    };
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        if (format.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        int k = 1;
        bool hour = false;
        switch (lc.unicode()) {
        case u'c':
            out += formatDateTime(QStringLiteral("dd/mm/yyyy"), value);
            if (time != QTime(0, 0))
                out += u' ' + formatDateTime(QStringLiteral("hh:nn:ss"), value);
            break;
        case u'd':
            k = std::min(count(i, u'd'), 6);
            if (k == 1)
                out += QString::number(date.day());
            else if (k == 2)
                out += two(date.day());
            else if (k == 3)
                out += QString::fromUtf16(kShortDays[date.dayOfWeek() % 7]);
            else if (k == 4)
                out += QString::fromUtf16(kLongDays[date.dayOfWeek() % 7]);
            else if (k == 5)
                out += formatDateTime(QStringLiteral("dd/mm/yyyy"), value);
            else
                out += formatDateTime(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"), value);
            break;
        case u'm':
            k = std::min(count(i, u'm'), 4);
            if (lastWasHour && k <= 2)
                out += k == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (k == 1)
                out += QString::number(date.month());
            else if (k == 2)
                out += two(date.month());
            else if (k == 3)
                out += QString::fromUtf16(kShortMonths[date.month() - 1]);
            else
                out += QString::fromUtf16(kLongMonths[date.month() - 1]);
            break;
        case u'y':
            k = count(i, u'y');
            out += k <= 2 ? two(date.year() % 100) : QString::number(date.year());
            break;
        case u'h':
            k = std::min(count(i, u'h'), 2);
            {
                const int h = twelveHour ? hour12 : time.hour();
                out += k == 1 ? QString::number(h) : two(h);
            }
            hour = true;
            break;
        case u'n':
            k = std::min(count(i, u'n'), 2);
            out += k == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case u's':
            k = std::min(count(i, u's'), 2);
            out += k == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case u'z':
            k = count(i, u'z') >= 3 ? 3 : 1;
            out += k == 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(time.msec());
            break;
        case u't':
            k = std::min(count(i, u't'), 2);
            out += formatDateTime(k == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"),
                                  value);
            break;
        case u'/':
            out += u'/';
            break;
        case u':':
            out += u':';
            break;
        default:
            out += c;
            break;
        }
        // An hour followed (through separators) by m or mm means minutes.
        if (hour)
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        i += k;
    }
    return out;
}

QString formatMaskText(const QString &mask, const QString &text)
{
    // "mask;keepLiterals;blank"
    QString body = mask;
    bool keepLiterals = true;
    QChar blank = u' ';
    const QStringList parts = mask.split(u';');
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
    using datasets::FieldType;
    if (!value.isValid() || value.isNull())
        return {};
    switch (def.type) {
    case FieldType::ShortInt:
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Word:
    case FieldType::Integer:
    case FieldType::LongWord:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        if (format.isEmpty())
            return datasets::DataSet::displayText(def, value);
        return formatFloat(format, value.toDouble());
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Extended:
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return formatFloat(format, value.toDouble());
    case FieldType::Currency:
        if (format.isEmpty()) {
            const double v = value.toDouble();
            const QString amount = formatFloat(QStringLiteral("#,##0.00"), std::fabs(v));
            return (v < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
        }
        return formatFloat(format, value.toDouble());
    case FieldType::Date:
        // UTC: no time zone lookup for a value that has none.
        return formatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                              QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    case FieldType::Time:
        return formatDateTime(format.isEmpty() ? QStringLiteral("hh:nn:ss") : format,
                              QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC));
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::TimeStampOffset:
        if (format.isEmpty())
            return datasets::DataSet::displayText(def, value);
        return formatDateTime(format, value.toDateTime());
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
    case FieldType::FixedWideChar:
    case FieldType::Guid:
        if (!format.isEmpty())
            return formatMaskText(format, value.toString());
        return value.toString();
    default:
        return datasets::DataSet::displayText(def, value);
    }
}

} // namespace engine
