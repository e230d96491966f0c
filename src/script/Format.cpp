// Delphi's number and date texts with the Brazilian settings the report engine
// uses: ',' decimal separator, '.' thousands separator, dd/mm/yyyy, hh:nn:ss,
// "R$ " currency, Portuguese month and day names.
#include "script/Formats.h"
#include "script/Internal.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace script {

namespace {

// The format settings templates print with (Brazilian), whatever language the
// program's own texts are shown in.
constexpr QChar kDecimal = u',';
// Inserted after every third integer digit counting from the right. It is used when a number
// pattern has ',' before its point, and by the 'n' and 'm' specifiers of formatString through
// withThousands.
constexpr QChar kThousands = u'.';

// Indexed by month() - 1, so January is entry 0; the 'mmmm' code reads this table and 'mmm' reads
// kShortMonths.
const char16_t *const kLongMonths[] = {u"janeiro",  u"fevereiro", u"março",    u"abril",
                                       u"maio",     u"junho",     u"julho",    u"agosto",
                                       u"setembro", u"outubro",   u"novembro", u"dezembro"};
const char16_t *const kShortMonths[] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                        u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
// Sunday first, as the format's day names count.
const char16_t *const kLongDays[] = {u"domingo",      u"segunda-feira", u"terça-feira",
                                     u"quarta-feira", u"quinta-feira",  u"sexta-feira",
                                     u"sábado"};
// Indexed by dayOfWeek() % 7. QDate numbers Monday 1 through Sunday 7, so Sunday maps to 0 and the
// other days keep their number, matching the Sunday-first order of both day tables.
const char16_t *const kShortDays[] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};

// Day zero of the double date values. encodeDate and decodeDate count whole days from 30/12/1899,
// so 1.0 is the next day and 0.5 is noon on the epoch day.
const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();

// Splits a number format into its sections at ';' outside quotes.
QStringList formatSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    // A quote opens a literal that only the same quote character closes, so a ';' inside it stays
    // in the section; the quote marks are kept for parseNumberPattern to read. "#,##0;(#,##0)"
    // gives two sections, and a format without ';' gives one.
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
    // The last section is always appended, so a trailing ';' produces an empty final section,
    // which formatFloat treats as if it were absent.
    sections << current;
    return sections;
}

// One element of a parsed section in written order; applyPattern walks the tokens left to right to
// build the text.
struct Token
{
    enum Kind { Zero, Hash, Point, Literal, Exponent } kind;
    QString text; // literal text; for Exponent "E+" / "e-" ...
    // Number of '0' after the exponent sign, at most 4; applyPattern pads the exponent digits to
    // this width.
    int expDigits = 0;
};

// Token list plus the counts applyPattern needs to spread digits over the placeholders. "#,##0.00"
// gives Hash Hash Hash Zero Point Zero Zero, thousands on, intPlaces 4, minInt 1, fracPlaces 2,
// minFrac 2.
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

// Classifies each character of one section in a single pass; characters with no special meaning
// become one-character literals.
NumberPattern parseNumberPattern(const QString &section)
{
    NumberPattern p;
    bool afterPoint = false;
    bool seenZeroBeforePoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            // An unclosed quote runs to the end of the section. Setting i to the closing quote
            // lets the loop's ++i step past it.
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
            while (i < section.size() && section[i] == u'0' && t.expDigits < 4) {
                ++t.expDigits;
                ++i;
            }
            // Steps back one so the loop's ++i lands on the first character after the exponent's
            // zeros.
            --i;
            p.scientific = true;
            p.tokens.push_back(t);
        } else if (c == u'\\' && i + 1 < section.size()) {
            p.tokens.push_back({Token::Literal, QString(section[++i])});
        } else {
            p.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    // Beyond 18 decimals a double has nothing left to show.
    p.fracPlaces = std::min(p.fracPlaces, 18);
    // Re-clamped so minFrac never exceeds fracPlaces after the 18-place cap.
    p.minFrac = std::min(p.minFrac, p.fracPlaces);
    return p;
}

// Rounds half away from zero to `decimals` places and returns the digits
// before and after the point (no sign).
void decimalDigits(double v, int decimals, QString &intPart, QString &fracPart)
{
    v = std::fabs(v);
    const double scale = std::pow(10.0, decimals);
    // Rounds through v * scale only while the product stays below 1e15, where the double still
    // holds whole numbers exactly. Larger values are left to QString::number's own rounding.
    // Example: 0.125 at 2 places gives 12.5, which rounds to 13, giving 0.13.
    if (v * scale < 1e15)
        v = std::round(v * scale) / scale;
    const QString s = QString::number(v, 'f', decimals);
    // With 0 decimals the text has no point, so fracPart comes back empty.
    const qsizetype dot = s.indexOf(u'.');
    intPart = dot < 0 ? s : s.left(dot);
    fracPart = dot < 0 ? QString() : s.mid(dot + 1);
}

// Lays the digits out over the pattern tokens; the sign is never written here, and formatFloat
// adds it when needed.
QString applyPattern(const NumberPattern &p, double value)
{
    QString intDigits, fracDigits;
    int exponent = 0;
    if (p.scientific && value != 0) {
        // lead is the number of digits the mantissa keeps before the point, and the exponent is
        // chosen to leave exactly that many. Example: 12345 with "0.00E+00" gives lead 1, exponent
        // 4 and mantissa 1.2345, printed as "1,23E+04".
        const int lead = std::max(1, p.intPlaces);
        exponent = int(std::floor(std::log10(std::fabs(value)))) - (lead - 1);
        double mantissa = std::fabs(value) / std::pow(10.0, exponent);
        decimalDigits(mantissa, p.fracPlaces, intDigits, fracDigits);
        // Example: 9.999 with two decimals rounds to 10.00. The exponent is raised by one and the
        // mantissa is redone, giving 1.00.
        if (intDigits.size() > lead) { // rounding carried into another digit
            ++exponent;
            mantissa /= 10;
            decimalDigits(mantissa, p.fracPlaces, intDigits, fracDigits);
        }
    } else {
        decimalDigits(value, p.fracPlaces, intDigits, fracDigits);
    }
    // Trailing zeros past the last '0' placeholder are dropped, so the '#' positions there show
    // nothing: 1.5 with "0.##" gives "1,5".
    while (fracDigits.size() > p.minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // A lone zero integer part is cleared so an all-'#' integer part prints nothing (0.5 with
    // "#.00" gives ",50"). minInt then restores as many zeros as the '0' placeholders require.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < p.minInt)
        intDigits.prepend(u'0');

    QString out;
    int intPlaceholder = 0; // index of the next integer placeholder
    int fracIndex = 0;
    const qsizetype n = intDigits.size();
    qsizetype emitted = 0;
    // Writes one integer digit, then a separator whenever a positive multiple of three digits
    // remains to its right. n counts the padded digits, so zeros added for minInt are grouped too.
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
                // Each placeholder emits digits until only slotsLeft - 1 remain for the
                // placeholders after it. Example: "#,##0" with 1234567 has the first placeholder
                // emit "1.234." and the next three emit 5, 6 and 7, giving "1.234.567".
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
            // The decimal sign appears only if fraction digits remain after trimming, so 3 with
            // "0.##" prints "3" with no trailing comma.
            if (!fracDigits.isEmpty())
                out += kDecimal;
            break;
        case Token::Exponent: {
            QString e = QString::number(std::abs(exponent));
            while (e.size() < t.expDigits)
                e.prepend(u'0');
            // The exponent letter keeps the pattern's case. A negative exponent always shows '-',
            // while '+' appears only when the pattern wrote "E+".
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

QString formatQDateTime(const QString &format, const QDate &date, const QTime &time)
{
    QString out;
    bool lastWasHour = false;
    const qsizetype n = format.size();
    // With an am/pm marker hours count to 12.
    const QString lower = format.toLower();
    // Decided once for the whole format, so an am/pm marker anywhere switches every hour code to
    // 12-hour form. Example: 13:05 with "h:nn am/pm" gives "1:05 pm".
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) ||
                            lower.contains(QLatin1String("a/p")) ||
                            lower.contains(QLatin1String("ampm"));
    // Maps hours 0 and 12 to 12, and 13 to 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    auto count = [&](qsizetype i, QChar c) {
        qsizetype k = i;
        // Length of the run of letter c starting at i, ignoring case.
        while (k < n && format[k].toLower() == c)
            ++k;
        return int(k - i);
    };
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The markers are checked before the letter codes; otherwise the 'm' in "am/pm" would be
        // read as a month or minute code.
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
        // Date as dd/mm/yyyy, followed by the time only when it is not exactly midnight.
        case u'c':
            out += formatQDateTime(QStringLiteral("dd/mm/yyyy"), date, time);
            if (time != QTime(0, 0))
                out += u' ' + formatQDateTime(QStringLiteral("hh:nn:ss"), date, time);
            break;
        case u'd':
            // Runs are capped at 6 letters, and longer runs are handled in further chunks because
            // i advances only by k. Example: "dddd" on a Monday gives "segunda-feira".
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
                out += formatQDateTime(QStringLiteral("dd/mm/yyyy"), date, time);
            else
                out += formatQDateTime(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"), date, time);
            break;
        case u'm':
            k = std::min(count(i, u'm'), 4);
            // 'm' or "mm" after an hour code, with only separators between them, means minutes.
            // "mmm" and "mmmm" are always month names.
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
            // One or two 'y' print the year modulo 100 with two digits; three or more print the
            // full year.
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
            // A run of three or more 'z' consumes three letters and pads milliseconds to three
            // digits. Otherwise only one 'z' is consumed, so "zz" with 7 ms prints "77".
            k = count(i, u'z') >= 3 ? 3 : 1;
            out += k == 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(time.msec());
            break;
        case u't':
            k = std::min(count(i, u't'), 2);
            out += formatQDateTime(k == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"),
                                   date, time);
            break;
        // Any other character is copied as is; because it is not a letter, it leaves lastWasHour
        // unchanged and hh:mm still reads minutes.
        default:
            out += c;
            break;
        }
        // An hour followed (through separators) by m or mm means minutes.
        if (hour)
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        // Advances past the characters this code consumed; 'c' and other characters leave k at 1.
        i += k;
    }
    return out;
}

bool splitDateTime(double v, QDate &date, QTime &time)
{
    // formatDateTime raises EConvertError when this returns false.
    if (!std::isfinite(v) || std::fabs(v) > 2958466.0) // beyond 31/12/9999
        return false;
    int y, m, d, h, n, s, ms;
    // The whole part gives the day and the fraction gives the time; decodeTime uses the absolute
    // fraction, so negative values still yield a forward time of day.
    decodeDate(v, y, m, d);
    decodeTime(v, h, n, s, ms);
    date = QDate(y, m, d);
    time = QTime(h, n, s, ms);
    return date.isValid();
}

QString withThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits[i];
        const qsizetype remaining = n - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
            out += kThousands;
    }
    return out;
}

// Fixed-point text with `decimals` places, ',' decimal; thousands optional.
QString fixed(double v, int decimals, bool thousands)
{
    QString intPart, fracPart;
    decimalDigits(v, decimals, intPart, fracPart);
    QString out = thousands ? withThousands(intPart) : intPart;
    if (decimals > 0)
        out += kDecimal + fracPart;
    // A value that rounds to zero, such as -0.001 at 2 places, prints "0,00" without a minus.
    const bool zero =
        intPart.count(u'0') == intPart.size() && fracPart.count(u'0') == fracPart.size();
    return v < 0 && !zero ? u'-' + out : out;
}

// digits counts significant digits. The exponent always carries a sign and three digits: 1500 with
// 2 digits gives "1,5E+003".
QString scientific(double v, int digits)
{
    digits = std::clamp(digits, 1, 18);
    QString s = QString::number(std::fabs(v), 'e', digits - 1); // d.dddde+XX
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    mantissa.replace(u'.', kDecimal);
    const int exponent = s.mid(e + 1).toInt();
    const QString exp = QStringLiteral("%1").arg(std::abs(exponent), 3, 10, QLatin1Char('0'));
    return (v < 0 ? QStringLiteral("-") : QString()) + mantissa + u'E' +
           (exponent < 0 ? u'-' : u'+') + exp;
}

// NAN and INF are spelled out. Otherwise QString::number's 'g' form is used, which drops trailing
// zeros and switches to exponent form for very large or small magnitudes.
QString general(double v, int digits)
{
    digits = std::clamp(digits, 1, 18);
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString s = QString::number(v, 'g', digits);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // Delphi writes the exponent without '+' and leading zeros.
        const int exponent = s.mid(e + 1).toInt();
        // Example: "1.5e+20" becomes "1.5E20", and ',' replaces the point on the next line.
        s = s.left(e) + u'E' + QString::number(exponent);
    }
    s.replace(u'.', kDecimal);
    return s;
}

// Raises EConvertError through throwError. Being noreturn, callers can go on after it as if the
// check had passed.
[[noreturn]] void badFormat(const QString &format)
{
    throwError(QCoreApplication::translate("script",
                                           "format '%1' invalid or incompatible with the argument")
                   .arg(format),
               "EConvertError");
}

// Puts a two-digit year in the 100-year window that starts 50 years before the current year. With
// a threshold of 1975, 30 becomes 2030 and 80 becomes 1980.
int twoDigitYear(int y)
{
    const int threshold = QDate::currentDate().year() - 50;
    y += threshold / 100 * 100;
    if (y < threshold)
        y += 100;
    return y;
}

// Reads digits at `i`; false when there are none.
bool readNumber(const QString &s, qsizetype &i, int &out, int *digits = nullptr)
{
    // Accepts ASCII digits only. Once the value exceeds 100000 it fails, leaving i mid-number;
    // every caller then gives up.
    const qsizetype start = i;
    qint64 v = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        v = v * 10 + (s[i].unicode() - '0');
        if (v > 100000)
            return false;
        ++i;
    }
    if (digits)
        *digits = int(i - start);
    out = int(v);
    return i > start;
}

void skipSpaces(const QString &s, qsizetype &i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

bool readDate(const QString &s, qsizetype &i, double &out)
{
    int d = 0, m = 0, y = 0, yDigits = 0;
    // Day comes first, then '/', then month; a missing year means the current year.
    if (!readNumber(s, i, d) || i >= s.size() || s[i] != u'/')
        return false;
    ++i;
    if (!readNumber(s, i, m))
        return false;
    if (i < s.size() && s[i] == u'/') {
        ++i;
        if (!readNumber(s, i, y, &yDigits))
            return false;
        // One- or two-digit years go through twoDigitYear; three or more digits are taken
        // literally, so 205 stays year 205.
        if (yDigits <= 2)
            y = twoDigitYear(y);
    } else {
        y = QDate::currentDate().year();
    }
    bool ok = false;
    out = encodeDate(y, m, d, &ok);
    return ok;
}

bool readTime(const QString &s, qsizetype &i, double &out)
{
    int h = 0, n = 0, sec = 0, ms = 0;
    if (!readNumber(s, i, h))
        return false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (!readNumber(s, i, n))
            return false;
        if (i < s.size() && s[i] == u':') {
            ++i;
            if (!readNumber(s, i, sec))
                return false;
            if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
                ++i;
                if (!readNumber(s, i, ms))
                    return false;
            }
        }
    } else {
        // A bare hour needs am/pm.
        skipSpaces(s, i);
        // A bare hour with nothing after it fails. Any text that is not am/pm is left unread, and
        // parseTime rejects it because the string was not consumed.
        if (i >= s.size())
            return false;
    }
    skipSpaces(s, i);
    const QString rest = s.mid(i).toLower();
    if (rest.startsWith(QLatin1String("am")) || rest.startsWith(QLatin1String("pm"))) {
        if (h < 1 || h > 12)
            return false;
        // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13.
        h = h % 12 + (rest[0] == u'p' ? 12 : 0);
        i += 2;
    }
    bool ok = false;
    out = encodeTime(h, n, sec, ms, &ok);
    return ok;
}

} // namespace

// Years are limited to 1 through 9999 on top of QDate's own validity check; ok must point to a
// flag.
double encodeDate(int y, int m, int d, bool *ok)
{
    const QDate date(y, m, d);
    *ok = y >= 1 && y <= 9999 && date.isValid();
    return *ok ? double(date.toJulianDay() - kEpochJulian) : 0;
}

void decodeDate(double v, int &y, int &m, int &d)
{
    // Truncation goes toward zero, so -1.25 is day -1 (29/12/1899), and decodeTime reads its .25
    // as 06:00.
    const QDate date = QDate::fromJulianDay(kEpochJulian + qint64(std::trunc(v)));
    date.getDate(&y, &m, &d);
}

double encodeTime(int h, int n, int s, int ms, bool *ok)
{
    *ok = h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
    // Fraction of a day: 12:00:00.000 gives 0.5 and 06:00 gives 0.25.
    return *ok ? (((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / 86400000.0 : 0;
}

void decodeTime(double v, int &h, int &n, int &s, int &ms)
{
    double frac = std::fabs(v - std::trunc(v));
    // Rounds to the nearest millisecond. The clamp keeps a fraction just below 1 from rounding up
    // to 24:00:00.
    qint64 total = qint64(std::llround(frac * 86400000.0));
    total = std::clamp<qint64>(total, 0, 86399999);
    ms = int(total % 1000);
    total /= 1000;
    s = int(total % 60);
    total /= 60;
    n = int(total % 60);
    h = int(total / 60);
}

QString floatToStr(double v)
{
    return general(v, 15);
}

// The value counts ten-thousandths. Trailing zeros of the four decimals are dropped, so 12345000
// gives "1234,5" and 10000 gives "1".
QString currToStr(qint64 scaled)
{
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 a = negative ? 0 - quint64(scaled) : quint64(scaled);
    QString out = QString::number(a / 10000);
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        out += kDecimal + frac;
    return negative ? u'-' + out : out;
}

QString formatFloat(const QString &format, double value)
{
    if (format.isEmpty() || std::isnan(value) || std::isinf(value))
        return floatToStr(value);
    const QStringList sections = formatSections(format);
    QString section = sections[0];
    // The minus is written only when the first section formats a negative value; a chosen negative
    // section supplies its own sign text.
    bool addMinus = value < 0;
    // Which section applies is decided on the value as it shows with the
    // first section's decimals (so -0.001 with two decimals is zero).
    const NumberPattern first = parseNumberPattern(sections[0]);
    QString intPart, fracPart;
    decimalDigits(value, first.fracPlaces, intPart, fracPart);
    const bool showsZero =
        intPart.count(u'0') == intPart.size() && fracPart.count(u'0') == fracPart.size();
    // A scientific first section never selects the zero section. Example: "0.00;(0.00);'-'"
    // formats -5 as "(5,00)" and 0.001 as "-".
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

QString formatDateTime(const QString &format, double v)
{
    QDate date;
    QTime time;
    if (!splitDateTime(v, date, time))
        throwError(QCoreApplication::translate("script", "date out of the valid range"),
                   "EConvertError");
    // An empty format falls back to "c": date, plus time unless midnight.
    return formatQDateTime(format.isEmpty() ? QStringLiteral("c") : format, date, time);
}

QString formatDateTime(const QString &format, const QDate &date, const QTime &time)
{
    return formatQDateTime(format, date, time);
}

QString dateToStr(double v)
{
    return formatDateTime(QStringLiteral("dd/mm/yyyy"), v);
}
QString timeToStr(double v)
{
    return formatDateTime(QStringLiteral("hh:nn:ss"), v);
}
QString dateTimeToStr(double v)
{
    return formatDateTime(QStringLiteral("c"), v);
}

// Handles %[index:][-][width][.precision]type, with '*' taking width or precision from the next
// Integer argument. Any malformed or mismatched spec raises EConvertError through badFormat.
QString formatString(const QString &format, const Value *args, int count)
{
    QString out;
    int next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        const qsizetype start = i++;
        // "%%" writes a single percent sign and consumes no argument.
        if (i < n && format[i] == u'%') {
            out += u'%';
            continue;
        }
        auto number = [&](int &value) -> bool {
            if (i < n && format[i] == u'*') {
                ++i;
                if (next >= count || args[next].type() != Value::Type::Integer)
                    badFormat(format.mid(start, i - start));
                // Values taken from '*' are clamped to the range -1000 to 1000 before use.
                value = int(std::clamp<qint64>(ValueAccess::i(args[next++]), -1000, 1000));
                return true;
            }
            return readNumber(format, i, value);
        };
        int width = -1, precision = -1, index = -1;
        bool left = false;
        int first = 0;
        // A leading number followed by ':' is the argument index; otherwise it is the width. After
        // an index, '-' and a width may still follow.
        if (number(first)) {
            if (i < n && format[i] == u':') {
                index = first;
                ++i;
            } else {
                width = first;
            }
        }
        if (width < 0) {
            if (i < n && format[i] == u'-') {
                left = true;
                ++i;
            }
            number(width);
        }
        if (i < n && format[i] == u'.') {
            ++i;
            if (!number(precision))
                precision = 0;
        }
        if (i >= n)
            badFormat(format.mid(start));
        const QChar type = format[i].toLower();
        const QString spec = format.mid(start, i - start + 1);
        // An index moves the argument cursor, so later specs without one continue from index + 1.
        if (index >= 0)
            next = index;
        if (next >= count)
            badFormat(spec);
        const Value &arg = args[next++];
        QString text;
        switch (type.unicode()) {
        case u'd':
        case u'u':
        case u'x': {
            if (arg.type() == Value::Type::Double || arg.type() == Value::Type::Currency ||
                arg.type() == Value::Type::DateTime || arg.type() == Value::Type::Null)
                badFormat(spec);
            bool ok = false;
            const qint64 v = arg.toInt(&ok);
            if (!ok)
                badFormat(spec);
            // Hex prints the unsigned 64-bit form, so -1 gives "FFFFFFFFFFFFFFFF". Zero padding
            // for the precision comes before the sign, so "%.4d" with -5 gives "-0005".
            if (type == u'x') {
                text = QString::number(quint64(v), 16).toUpper();
            } else {
                text = QString::number(v < 0 ? 0 - quint64(v) : quint64(v));
            }
            if (precision > 0 && text.size() < precision)
                text = QString(precision - text.size(), u'0') + text;
            if (type != u'x' && v < 0)
                text.prepend(u'-');
            break;
        }
        case u'f':
        case u'n':
        case u'm':
        case u'e':
        case u'g': {
            bool ok = false;
            const double v = arg.isNull() ? 0 : arg.toDouble(&ok);
            // Strings are rejected even when their text would convert to a number.
            if (!ok || arg.type() == Value::Type::String)
                badFormat(spec);
            if (type == u'f' || type == u'n') {
                // Precision defaults to 2 and is capped at 18 places; 'n' adds thousands
                // separators.
                text = fixed(v, std::min(precision < 0 ? 2 : precision, 18), type == u'n');
            } else if (type == u'm') {
                const QString amount =
                    fixed(std::fabs(v), std::min(precision < 0 ? 2 : precision, 18), true);
                const bool nonZero = std::any_of(amount.begin(), amount.end(), [](QChar ch) {
                    return ch.isDigit() && ch != u'0';
                });
                // The minus appears only if the amount shows a non-zero digit: -1234.5 gives "-R$
                // 1.234,50", while -0.001 gives "R$ 0,00".
                text = (v < 0 && nonZero ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + amount;
            } else if (type == u'e') {
                text = scientific(v, precision < 0 ? 15 : precision);
            } else {
                text = general(v, precision < 0 ? 15 : precision);
            }
            break;
        }
        case u's': {
            bool ok = false;
            text = arg.toString(&ok);
            if (!ok)
                badFormat(spec);
            // For strings the precision is a maximum length.
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        }
        default:
            badFormat(spec);
        }
        // Width is capped at 4096 characters; '-' pads on the right instead of the left.
        width = std::min(width, 4096);
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// Accepts leading spaces, an optional sign, and then either a '$' or "0x" hex prefix or decimal
// digits. Anything after the digits, including trailing spaces, fails.
bool parseInteger(const QString &s, qint64 &out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    quint64 v = 0;
    for (; i < n; ++i) {
        const char16_t ch = s[i].unicode();
        const int digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                          : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                          : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                     : 99;
        if (digit >= base)
            return false;
        // Checks before multiplying, so the running value cannot wrap past 64 bits.
        if (v > (quint64(1) << 63) / quint64(base))
            return false;
        v = v * quint64(base) + quint64(digit);
    }
    // A decimal magnitude may reach 2^63 only when negative, so "-9223372036854775808" parses
    // while the same digits without '-' fail.
    if (base == 10 &&
        v > (negative ? quint64(1) << 63 : quint64(std::numeric_limits<qint64>::max())))
        return false;
    out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

// Only ',' is accepted as the decimal sign: "1,5e3" becomes 1500, while "1.5" fails. A sign is
// allowed only as the first character or right after the exponent letter.
bool parseFloat(const QString &s, double &out)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    QString c;
    c.reserve(t.size());
    bool digits = false, point = false, exponent = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.unicode() < 128 && ch.isDigit()) {
            digits = true;
            c += ch;
        } else if (ch == kDecimal && !point && !exponent) {
            point = true;
            c += u'.';
        } else if ((ch == u'e' || ch == u'E') && digits && !exponent) {
            exponent = true;
            c += u'e';
            if (i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-'))
                c += t[++i];
            // An exponent needs something after it, so "1e" and "1e+" fail.
            if (i + 1 >= t.size())
                return false;
        } else if ((ch == u'+' || ch == u'-') && i == 0) {
            c += ch;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    bool ok = false;
    out = c.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool parseDate(const QString &s, double &out)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    // The trimmed text must be a date and nothing else.
    return readDate(t, i, out) && i == t.size();
}

bool parseTime(const QString &s, double &out)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    return readTime(t, i, out) && i == t.size();
}

bool parseDateTime(const QString &s, double &out)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    double date = 0, time = 0;
    // A date may be followed by a time; if no date reads, the whole text must be a time.
    if (readDate(t, i, date)) {
        skipSpaces(t, i);
        if (i < t.size() && !readTime(t, i, time))
            return false;
    } else {
        i = 0;
        if (!readTime(t, i, time))
            return false;
    }
    if (i != t.size())
        return false;
    // Negative dates carry the time away from zero, so -1 with 06:00 becomes -1.25. decodeDate and
    // decodeTime then read it back as day -1 at 06:00.
    out = date < 0 ? date - time : date + time;
    return true;
}

} // namespace script
