// The built-in routines and constants report code can name, with Delphi's names
// and results.
#include "script/Nodes.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>

#include <cmath>

namespace script {

namespace {

using T = Value::Type;
using A = ValueAccess;

// Upper bound, in characters, on the strings that Insert, StringReplace and StringOfChar may
// build; larger results throw "text too large".
constexpr qint64 kMaxString = 64 * 1024 * 1024;

// Raises the script error with the EConvertError class, which the string-to-number and
// string-to-date routines below use on bad input.
[[noreturn]] void convertError(const QString &message)
{
    throwError(message, "EConvertError");
}

Value str(const QString &s)
{
    return Value::fromString(s);
}

Value fnLength(Context &, Value *a, int)
{
    return Value::fromInt(asString(a[0]).size());
}

// Copy(S, Index[, Count]) uses a 1-based Index. An Index below 1 is treated as 1, an Index past
// the end or a non-positive Count gives an empty string, and Count is cut to what remains:
// Copy('abcdef', 5, 10) clamps Count to 2 and returns 'ef'.
Value fnCopy(Context &, Value *a, int n)
{
    const QString s = asString(a[0]);
    qint64 index = asInt(a[1]);
    // Without a third argument Count is the largest qint64, which the clamp below cuts to the rest
    // of the string.
    qint64 count = n > 2 ? asInt(a[2]) : std::numeric_limits<qint64>::max();
    if (index < 1)
        index = 1;
    if (index > s.size() || count <= 0)
        return str({});
    count = std::min<qint64>(count, s.size() - index + 1);
    return str(s.mid(index - 1, count));
}

Value fnPos(Context &, Value *a, int)
{
    const QString sub = asString(a[0]);
    if (sub.isEmpty())
        return Value::fromInt(0);
    // indexOf gives -1 when the substring is absent, so adding 1 yields Delphi's 0; a found
    // substring gets its 1-based position.
    return Value::fromInt(asString(a[1]).indexOf(sub) + 1);
}

// Insert(Source, var S, Index)
Value fnInsert(Context &, Value *a, int)
{
    const QString source = asString(a[0]);
    QString s = asString(a[1]);
    qint64 index = asInt(a[2]);
    // The combined length is checked before anything is inserted.
    if (s.size() + source.size() > kMaxString)
        throwError(QCoreApplication::translate("script", "text too large"));
    // Index is clamped to 1..Length+1, so 0 prepends and any larger value appends: inserting 'X'
    // into 'ab' at 9 gives 'abX'.
    index = std::clamp<qint64>(index, 1, s.size() + 1);
    s.insert(index - 1, source);
    // The result goes back into the argument slot of the var parameter S; the return value itself
    // is empty.
    a[1] = str(s);
    return {};
}

// Delete(var S, Index, Count)
Value fnDelete(Context &, Value *a, int)
{
    QString s = asString(a[0]);
    const qint64 index = asInt(a[1]);
    const qint64 count = asInt(a[2]);
    // An out-of-range Index or a non-positive Count leaves S unchanged, though S is still written
    // back. Count is cut to the characters remaining, so Delete('abcde', 4, 10) gives 'abc'.
    if (index >= 1 && index <= s.size() && count > 0)
        s.remove(index - 1, std::min<qint64>(count, s.size() - index + 1));
    a[0] = str(s);
    return {};
}

Value fnUpperCase(Context &, Value *a, int)
{
    // Delphi's UpperCase changes only 'a'..'z'.
    QString s = asString(a[0]);
    // Subtracting 32 maps 'a'..'z' to 'A'..'Z' in UTF-16, and accented letters are left alone.
    // AnsiUpperCase instead uses Qt's full Unicode mapping.
    for (QChar &ch : s)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 32);
    return str(s);
}

Value fnLowerCase(Context &, Value *a, int)
{
    QString s = asString(a[0]);
    for (QChar &ch : s)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    return str(s);
}

Value fnAnsiUpperCase(Context &, Value *a, int)
{
    return str(asString(a[0]).toUpper());
}
Value fnAnsiLowerCase(Context &, Value *a, int)
{
    return str(asString(a[0]).toLower());
}

// Trim and friends drop spaces and control characters (anything <= ' ').
Value trimmed(const Value &v, bool left, bool right)
{
    const QString s = asString(v);
    // b and e close in from both ends. The e > b test stops the right scan at b, so an all-blank
    // string gives an empty result.
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b].unicode() <= 32)
            ++b;
    if (right)
        while (e > b && s[e - 1].unicode() <= 32)
            --e;
    return str(s.mid(b, e - b));
}
Value fnTrim(Context &, Value *a, int)
{
    return trimmed(a[0], true, true);
}
Value fnTrimLeft(Context &, Value *a, int)
{
    return trimmed(a[0], true, false);
}
Value fnTrimRight(Context &, Value *a, int)
{
    return trimmed(a[0], false, true);
}

enum ReplaceFlag { rfReplaceAll = 0, rfIgnoreCase = 1 };

Value fnStringReplace(Context &, Value *a, int)
{
    QString s = asString(a[0]);
    const QString from = asString(a[1]);
    const QString to = asString(a[2]);
    // The set argument is a bit mask indexed by the ReplaceFlag ordinals: rfReplaceAll is bit 0
    // and rfIgnoreCase is bit 1.
    const quint64 flags = a[3].toSet();
    // An empty search string returns S unchanged.
    if (from.isEmpty())
        return str(s);
    const Qt::CaseSensitivity cs =
        flags & (1u << rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (flags & (1u << rfReplaceAll)) {
        // Growth is bounded before replacing. At most Length(S) div Length(From) matches can
        // occur, each adding Length(To) - Length(From) characters: a 10-character S with a From of
        // length 2 and a To of length 5 can grow by 5 * 3 = 15.
        if (to.size() > from.size() &&
            s.size() + (s.size() / from.size()) * (to.size() - from.size()) > kMaxString)
            throwError(QCoreApplication::translate("script", "text too large"));
        return str(s.replace(from, to, cs));
    }
    // Without rfReplaceAll, only the first match is replaced, using the same case sensitivity.
    const qsizetype at = s.indexOf(from, 0, cs);
    if (at >= 0)
        s.replace(at, from.size(), to);
    return str(s);
}

Value fnQuotedStr(Context &, Value *a, int)
{
    QString s = asString(a[0]);
    // Embedded quotes are doubled, so O'Brien becomes 'O''Brien'.
    s.replace(u'\'', QLatin1String("''"));
    return str(u'\'' + s + u'\'');
}

Value fnStringOfChar(Context &, Value *a, int)
{
    const QString ch = asString(a[0]);
    const qint64 count = asInt(a[1]);
    // The first argument must be exactly one character; an empty or longer string throws a
    // conversion error naming Char.
    if (ch.size() != 1)
        throwConvert(a[0], "Char");
    if (count > kMaxString)
        throwError(QCoreApplication::translate("script", "text too large"));
    // A zero or negative count gives an empty string.
    return str(count > 0 ? QString(count, ch[0]) : QString());
}

Value fnChr(Context &, Value *a, int)
{
    const qint64 code = asInt(a[0]);
    // Codes are limited to one UTF-16 unit, 0..0xFFFF; any other code raises ERangeError.
    if (code < 0 || code > 0xFFFF)
        throwError(
            QCoreApplication::translate("script", "character code out of range: %1").arg(code),
            "ERangeError");
    return str(QString(QChar(char16_t(code))));
}

Value fnOrd(Context &, Value *a, int)
{
    // A string must hold exactly one character and gives its UTF-16 code. A boolean gives 0 or 1,
    // and anything else goes through asInt.
    if (a[0].type() == T::String) {
        if (A::s(a[0]).size() != 1)
            throwConvert(a[0], "Char");
        return Value::fromInt(A::s(a[0])[0].unicode());
    }
    if (a[0].type() == T::Boolean)
        return Value::fromInt(A::b(a[0]) ? 1 : 0);
    return Value::fromInt(asInt(a[0]));
}

Value fnIntToStr(Context &, Value *a, int)
{
    return str(QString::number(asInt(a[0])));
}

Value fnIntToHex(Context &, Value *a, int)
{
    // The value is reinterpreted as unsigned, so a negative number prints as its 64-bit two's
    // complement: -1 gives sixteen F digits.
    QString s = QString::number(quint64(asInt(a[0])), 16).toUpper();
    const qint64 digits = std::min<qint64>(asInt(a[1]), 64);
    // The digit count only pads with leading zeros; a smaller count never truncates, and counts
    // above 64 are capped.
    if (s.size() < digits)
        s.prepend(QString(digits - s.size(), u'0'));
    return str(s);
}

Value fnStrToInt(Context &, Value *a, int)
{
    const QString s = asString(a[0]);
    qint64 v = 0;
    if (!parseInteger(s, v))
        convertError(
            QCoreApplication::translate("script", "'%1' is not a valid integer value").arg(s));
    return Value::fromInt(v);
}

Value fnStrToIntDef(Context &, Value *a, int)
{
    qint64 v = 0;
    // Any parse failure takes the default, which is itself converted with asInt.
    return parseInteger(asString(a[0]), v) ? Value::fromInt(v) : Value::fromInt(asInt(a[1]));
}

Value fnFloatToStr(Context &, Value *a, int)
{
    return str(floatToStr(asDouble(a[0])));
}

Value fnStrToFloat(Context &, Value *a, int)
{
    const QString s = asString(a[0]);
    double v = 0;
    if (!parseFloat(s, v))
        convertError(
            QCoreApplication::translate("script", "'%1' is not a valid floating point value")
                .arg(s));
    return Value::fromDouble(v);
}

Value fnStrToFloatDef(Context &, Value *a, int)
{
    double v = 0;
    return parseFloat(asString(a[0]), v) ? Value::fromDouble(v) : Value::fromDouble(asDouble(a[1]));
}

Value fnCurrToStr(Context &, Value *a, int)
{
    bool ok = false;
    // The currency conversion reports failure through ok instead of throwing, so the error raised
    // here names Currency as the target type.
    const qint64 scaled = a[0].toCurrencyScaled(&ok);
    if (!ok)
        throwConvert(a[0], "Currency");
    return str(currToStr(scaled));
}

Value fnFormatFloat(Context &, Value *a, int)
{
    return str(formatFloat(asString(a[0]), asDouble(a[1])));
}

Value fnFormat(Context &, Value *a, int n)
{
    // a + 1 and n - 1 pass every argument after the format string.
    return str(formatString(asString(a[0]), a + 1, n - 1));
}

Value fnDateToStr(Context &, Value *a, int)
{
    return str(dateToStr(asDateTime(a[0])));
}
Value fnTimeToStr(Context &, Value *a, int)
{
    return str(timeToStr(asDateTime(a[0])));
}
Value fnDateTimeToStr(Context &, Value *a, int)
{
    return str(dateTimeToStr(asDateTime(a[0])));
}

Value fnStrToDate(Context &, Value *a, int)
{
    const QString s = asString(a[0]);
    double v = 0;
    if (!parseDate(s, v))
        convertError(QCoreApplication::translate("script", "'%1' is not a valid date").arg(s));
    return Value::fromDateTime(v);
}

Value fnStrToDateTime(Context &, Value *a, int)
{
    const QString s = asString(a[0]);
    double v = 0;
    if (!parseDateTime(s, v))
        convertError(
            QCoreApplication::translate("script", "'%1' is not a valid date and time").arg(s));
    return Value::fromDateTime(v);
}

Value fnStrToTime(Context &, Value *a, int)
{
    const QString s = asString(a[0]);
    double v = 0;
    if (!parseTime(s, v))
        convertError(QCoreApplication::translate("script", "'%1' is not a valid time").arg(s));
    return Value::fromDateTime(v);
}

Value fnFormatDateTime(Context &, Value *a, int)
{
    return str(formatDateTime(asString(a[0]), asDateTime(a[1])));
}

Value fnVarToStr(Context &, Value *a, int)
{
    // Null gives an empty string; other values go through asString.
    return a[0].isNull() ? str({}) : str(asString(a[0]));
}
Value fnVarIsNull(Context &, Value *a, int)
{
    return Value::fromBool(a[0].isNull());
}
Value fnVarIsEmpty(Context &, Value *a, int)
{
    return Value::fromBool(a[0].isEmpty());
}
Value fnNull(Context &, Value *, int)
{
    return Value::null();
}

Value fnAbs(Context &, Value *a, int)
{
    // Integer and Currency keep their type and are negated only when below zero. Null passes
    // through unchanged, and every other type becomes a double.
    switch (a[0].type()) {
    case T::Integer:
    case T::Currency:
        if (A::i(a[0]) >= 0)
            return a[0];
        return negate(a[0]);
    case T::Null:
        return a[0];
    default:
        return Value::fromDouble(std::fabs(asDouble(a[0])));
    }
}

qint64 toIntRange(double v, const char *what)
{
    // The negated < test also rejects NaN. The 9.2e18 bound keeps the value inside qint64's range
    // before the cast.
    if (!(std::fabs(v) < 9.2e18))
        throwError(QCoreApplication::translate("script", "%1: value out of range")
                       .arg(QLatin1String(what)),
                   "EInvalidOp");
    return qint64(v);
}

Value fnRound(Context &, Value *a, int)
{
    if (a[0].type() == T::Integer)
        return a[0];
    // The Currency integer payload is divided by 10000 and rounded half to even, so a payload of
    // 25000 (2.5) rounds to 2.
    if (a[0].type() == T::Currency)
        return Value::fromInt(roundHalfEven(A::i(a[0]) / 10000.0));
    const double v = asDouble(a[0]);
    // The result is discarded; the call is here only to throw on out-of-range input before
    // roundHalfEven converts v.
    toIntRange(v, "Round");
    return Value::fromInt(roundHalfEven(v));
}

Value fnTrunc(Context &, Value *a, int)
{
    if (a[0].type() == T::Integer)
        return a[0];
    // Integer division truncates toward zero, matching Trunc on the scaled value: -25000 gives -2.
    if (a[0].type() == T::Currency)
        return Value::fromInt(A::i(a[0]) / 10000);
    return Value::fromInt(toIntRange(std::trunc(asDouble(a[0])), "Trunc"));
}

Value fnInt(Context &, Value *a, int)
{
    // Int and Frac keep the sign: Int(-2.5) is -2.0 and Frac(-2.5) is -0.5.
    return Value::fromDouble(std::trunc(asDouble(a[0])));
}

Value fnFrac(Context &, Value *a, int)
{
    const double v = asDouble(a[0]);
    return Value::fromDouble(v - std::trunc(v));
}

Value fnSqrt(Context &, Value *a, int)
{
    const double v = asDouble(a[0]);
    // Negative input raises EInvalidOp instead of returning NaN.
    if (v < 0)
        throwError(QCoreApplication::translate("script", "invalid floating point operation"),
                   "EInvalidOp");
    return Value::fromDouble(std::sqrt(v));
}

Value fnPower(Context &, Value *a, int)
{
    const double r = std::pow(asDouble(a[0]), asDouble(a[1]));
    // Overflow to infinity raises EInvalidOp, and so does a NaN result such as Power(-8, 1/3).
    if (!std::isfinite(r))
        throwError(QCoreApplication::translate("script", "invalid floating point operation"),
                   "EInvalidOp");
    return Value::fromDouble(r);
}

// Integer overload for two integers, the floating-point one otherwise.
Value minMax(const Value *a, bool max)
{
    // Only a pair of Integers stays Integer; a Currency or mixed pair is compared as doubles.
    if (a[0].type() == T::Integer && a[1].type() == T::Integer)
        return Value::fromInt(max ? std::max(A::i(a[0]), A::i(a[1]))
                                  : std::min(A::i(a[0]), A::i(a[1])));
    const double x = asDouble(a[0]), y = asDouble(a[1]);
    return Value::fromDouble(max ? std::max(x, y) : std::min(x, y));
}
Value fnMax(Context &, Value *a, int)
{
    return minMax(a, true);
}
Value fnMin(Context &, Value *a, int)
{
    return minMax(a, false);
}

// Local wall-clock time, as TDateTime holds it.
double nowValue()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The local date and time fields are reattached with UTC, so the stored number carries the
    // wall-clock reading itself.
    return Value::fromDateTime(QDateTime(now.date(), now.time(), Qt::UTC)).toDouble();
}

Value fnNow(Context &, Value *, int)
{
    return Value::fromDateTime(nowValue());
}
Value fnDate(Context &, Value *, int)
{
    // The integer part is the day and the fraction is the time of day. Truncating therefore keeps
    // midnight of today, and v - trunc(v) keeps only the time.
    return Value::fromDateTime(std::trunc(nowValue()));
}
Value fnTime(Context &, Value *, int)
{
    const double v = nowValue();
    return Value::fromDateTime(v - std::trunc(v));
}

Value fnEncodeDate(Context &, Value *a, int)
{
    bool ok = false;
    const qint64 y = asInt(a[0]), m = asInt(a[1]), d = asInt(a[2]);
    // Each component is bounds-checked before narrowing to int; anything outside the bounds leaves
    // ok false. The error shows the parts in day/month/year order.
    const double v = std::abs(y) < 100000 && std::abs(m) < 100 && std::abs(d) < 100
                         ? encodeDate(int(y), int(m), int(d), &ok)
                         : 0;
    if (!ok)
        convertError(
            QCoreApplication::translate("script", "invalid date: %1/%2/%3").arg(d).arg(m).arg(y));
    return Value::fromDateTime(v);
}

Value fnEncodeTime(Context &, Value *a, int)
{
    bool ok = false;
    const qint64 h = asInt(a[0]), n = asInt(a[1]), s = asInt(a[2]), ms = asInt(a[3]);
    // The same pre-check applies to hours, minutes, seconds and milliseconds; encodeTime then
    // decides whether the combination is valid.
    const double v =
        std::abs(h) < 100 && std::abs(n) < 100 && std::abs(s) < 100 && std::abs(ms) < 10000
            ? encodeTime(int(h), int(n), int(s), int(ms), &ok)
            : 0;
    if (!ok)
        convertError(QCoreApplication::translate("script", "invalid time"));
    return Value::fromDateTime(v);
}

double dateArg(const Value &v)
{
    const double d = asDateTime(v);
    // Non-finite values and values whose magnitude exceeds 2958466 are refused before any
    // decoding.
    if (!std::isfinite(d) || std::fabs(d) > 2958466.0)
        convertError(QCoreApplication::translate("script", "date out of the valid range"));
    return d;
}

// DecodeDate(Date, var Year, var Month, var Day)
Value fnDecodeDate(Context &, Value *a, int)
{
    int y, m, d;
    decodeDate(dateArg(a[0]), y, m, d);
    a[1] = Value::fromInt(y);
    a[2] = Value::fromInt(m);
    a[3] = Value::fromInt(d);
    return {};
}

// DecodeTime(Time, var Hour, var Min, var Sec, var MSec)
Value fnDecodeTime(Context &, Value *a, int)
{
    int h, n, s, ms;
    decodeTime(dateArg(a[0]), h, n, s, ms);
    a[1] = Value::fromInt(h);
    a[2] = Value::fromInt(n);
    a[3] = Value::fromInt(s);
    a[4] = Value::fromInt(ms);
    return {};
}

QDate qdate(const Value &v)
{
    int y, m, d;
    decodeDate(dateArg(v), y, m, d);
    return QDate(y, m, d);
}

Value fnDayOfWeek(Context &, Value *a, int)
{
    // QDate numbers Monday 1 to Sunday 7. % 7 + 1 turns Sunday into 1, Monday into 2 and Saturday
    // into 7.
    return Value::fromInt(qdate(a[0]).dayOfWeek() % 7 + 1); // Sunday is 1
}

Value fnIncMonth(Context &, Value *a, int n)
{
    const double v = dateArg(a[0]);
    // Months default to 1. The cap keeps the count well inside int before addMonths.
    const qint64 months = n > 1 ? asInt(a[1]) : 1;
    if (std::abs(months) > 120000)
        convertError(QCoreApplication::translate("script", "date out of the valid range"));
    const QDate moved = qdate(a[0]).addMonths(int(months));
    bool ok = false;
    const double day = encodeDate(moved.year(), moved.month(), moved.day(), &ok);
    if (!ok)
        convertError(QCoreApplication::translate("script", "date out of the valid range"));
    // The time of day is taken as a magnitude and added away from zero, so a date on either side
    // of day 0 keeps its time.
    const double time = std::fabs(v - std::trunc(v));
    return Value::fromDateTime(day < 0 ? day - time : day + time);
}

Value fnIncDay(Context &, Value *a, int n)
{
    const double v = dateArg(a[0]);
    const qint64 days = n > 1 ? asInt(a[1]) : 1;
    // Whole days are added to the serial value, so the time of day is kept.
    return Value::fromDateTime(v + double(days));
}

Value fnDaysBetween(Context &, Value *a, int)
{
    // Whole days apart; half a millisecond of slack absorbs rounding.
    const double span = std::fabs(dateArg(a[0]) - dateArg(a[1])) + 0.5 / 86400000.0;
    // Two values 2.999999999 days apart would truncate to 2; the slack of about 5.8e-9 days lifts
    // them past 3.
    return Value::fromInt(qint64(std::trunc(span)));
}

Value fnYearOf(Context &, Value *a, int)
{
    return Value::fromInt(qdate(a[0]).year());
}
Value fnMonthOf(Context &, Value *a, int)
{
    return Value::fromInt(qdate(a[0]).month());
}
Value fnDayOf(Context &, Value *a, int)
{
    return Value::fromInt(qdate(a[0]).day());
}

Value fnShowMessage(Context &c, Value *a, int)
{
    c.host->showMessage(asString(a[0]));
    return {};
}

// Inc(var X [, N]) / Dec(var X [, N])
Value fnInc(Context &, Value *a, int n)
{
    // The step defaults to Integer 1 and goes through the ordinary addition, so the variable takes
    // whatever type binary gives for its operands.
    a[0] = binary(BinOp::Add, a[0], n > 1 ? a[1] : Value::fromInt(1));
    return {};
}
Value fnDec(Context &, Value *a, int n)
{
    a[0] = binary(BinOp::Sub, a[0], n > 1 ? a[1] : Value::fromInt(1));
    return {};
}

Value fnUpCase(Context &c, Value *a, int n)
{
    // UpCase shares UpperCase's ASCII-only mapping.
    return fnUpperCase(c, a, n);
}
Value fnOdd(Context &, Value *a, int)
{
    // Only the lowest bit decides, which in two's complement holds for negatives too, so Odd(-3)
    // is true.
    return Value::fromBool(asInt(a[0]) & 1);
}

// Each entry gives the name, the handler, then the minimum and maximum argument counts (Copy
// accepts 2 or 3, and fnCopy tests n > 2). The fifth field has bit i set for each argument i that
// the handler writes back: Insert writes a[1] and has 0b10, and DecodeDate writes a[1..3] and has
// 0b1110.
const Builtin kBuiltins[] = {
    {"Length", fnLength, 1, 1},
    {"Copy", fnCopy, 2, 3},
    {"Pos", fnPos, 2, 2},
    {"Insert", fnInsert, 3, 3, 0b10, -1, true},
    {"Delete", fnDelete, 3, 3, 0b1, -1, true},
    {"UpperCase", fnUpperCase, 1, 1},
    {"LowerCase", fnLowerCase, 1, 1},
    {"AnsiUpperCase", fnAnsiUpperCase, 1, 1},
    {"AnsiLowerCase", fnAnsiLowerCase, 1, 1},
    {"UpCase", fnUpCase, 1, 1},
    {"Trim", fnTrim, 1, 1},
    {"TrimLeft", fnTrimLeft, 1, 1},
    {"TrimRight", fnTrimRight, 1, 1},
    {"StringReplace", fnStringReplace, 4, 4},
    {"QuotedStr", fnQuotedStr, 1, 1},
    {"StringOfChar", fnStringOfChar, 2, 2},
    {"Chr", fnChr, 1, 1},
    {"Ord", fnOrd, 1, 1},
    {"IntToStr", fnIntToStr, 1, 1},
    {"IntToHex", fnIntToHex, 2, 2},
    {"StrToInt", fnStrToInt, 1, 1},
    {"StrToIntDef", fnStrToIntDef, 2, 2},
    {"FloatToStr", fnFloatToStr, 1, 1},
    {"StrToFloat", fnStrToFloat, 1, 1},
    {"StrToFloatDef", fnStrToFloatDef, 2, 2},
    {"CurrToStr", fnCurrToStr, 1, 1},
    {"FormatFloat", fnFormatFloat, 2, 2},
    {"Format", fnFormat, 2, 2, 0, 1},
    {"DateToStr", fnDateToStr, 1, 1},
    {"TimeToStr", fnTimeToStr, 1, 1},
    {"DateTimeToStr", fnDateTimeToStr, 1, 1},
    {"StrToDate", fnStrToDate, 1, 1},
    {"StrToTime", fnStrToTime, 1, 1},
    {"StrToDateTime", fnStrToDateTime, 1, 1},
    {"FormatDateTime", fnFormatDateTime, 2, 2},
    {"VarToStr", fnVarToStr, 1, 1},
    {"VarIsNull", fnVarIsNull, 1, 1},
    {"VarIsEmpty", fnVarIsEmpty, 1, 1},
    {"Null", fnNull, 0, 0},
    {"Abs", fnAbs, 1, 1},
    {"Round", fnRound, 1, 1},
    {"Trunc", fnTrunc, 1, 1},
    {"Int", fnInt, 1, 1},
    {"Frac", fnFrac, 1, 1},
    {"Sqrt", fnSqrt, 1, 1},
    {"Power", fnPower, 2, 2},
    {"Max", fnMax, 2, 2},
    {"Min", fnMin, 2, 2},
    {"Odd", fnOdd, 1, 1},
    {"Now", fnNow, 0, 0},
    {"Date", fnDate, 0, 0},
    {"Time", fnTime, 0, 0},
    {"EncodeDate", fnEncodeDate, 3, 3},
    {"EncodeTime", fnEncodeTime, 4, 4},
    {"DecodeDate", fnDecodeDate, 4, 4, 0b1110, -1, true},
    {"DecodeTime", fnDecodeTime, 5, 5, 0b11110, -1, true},
    {"DayOfWeek", fnDayOfWeek, 1, 1},
    {"IncMonth", fnIncMonth, 1, 2},
    {"IncDay", fnIncDay, 1, 2},
    {"DaysBetween", fnDaysBetween, 2, 2},
    {"YearOf", fnYearOf, 1, 1},
    {"MonthOf", fnMonthOf, 1, 1},
    {"DayOf", fnDayOf, 1, 1},
    {"ShowMessage", fnShowMessage, 1, 1, 0, -1, true},
    {"Inc", fnInc, 1, 2, 0b1, -1, true},
    {"Dec", fnDec, 1, 2, 0b1, -1, true},
};

struct NamedConstant
{
    const char *name;
    qint64 value;
};

// Delphi's TColor values: $00BBGGRR; system colours $800000nn, as templates
// store them.
constexpr ColorConstant kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

// Enumeration ordinals code uses with sets and properties.
const NamedConstant kOrdinals[] = {
    {"fsBold", fsBold},           {"fsItalic", fsItalic},         {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut}, {"rfReplaceAll", rfReplaceAll}, {"rfIgnoreCase", rfIgnoreCase},
    {"taLeftJustify", 0},         {"taRightJustify", 1},          {"taCenter", 2},
    {"MaxInt", 2147483647},
};

QString lower(const char *s)
{
    return QString::fromLatin1(s).toLower();
}

} // namespace

const Builtin *findBuiltin(const QString &name)
{
    // The table is built once on first call. Keys are lower-cased, so lookups ignore letter case,
    // and unknown names give a null pointer.
    static const QHash<QString, const Builtin *> table = [] {
        QHash<QString, const Builtin *> t;
        for (const Builtin &b : kBuiltins)
            t.insert(lower(b.name), &b);
        return t;
    }();
    return table.value(name.toLower());
}

std::span<const ColorConstant> colorConstants()
{
    return kColors;
}

bool colorConstant(const QString &name, qint64 *value)
{
    static const QHash<QString, qint64> table = [] {
        QHash<QString, qint64> t;
        // TColor is a signed 32-bit integer: system colours are negative.
        for (const ColorConstant &c : kColors)
            t.insert(lower(c.name), qint32(c.value));
        return t;
    }();
    const auto it = table.constFind(name.toLower());
    if (it == table.constEnd())
        return false;
    // value may be null when the caller only asks whether the colour name exists.
    if (value)
        *value = it.value();
    return true;
}

bool findConstant(const QString &name, Value &out)
{
    static const QHash<QString, Value> table = [] {
        QHash<QString, Value> t;
        for (const NamedConstant &c : kOrdinals)
            t.insert(lower(c.name), Value::fromInt(c.value));
        t.insert(QStringLiteral("true"), Value::fromBool(true));
        t.insert(QStringLiteral("false"), Value::fromBool(false));
        // Unassigned is the default-constructed Value, not Value::null().
        t.insert(QStringLiteral("unassigned"), Value());
        t.insert(QStringLiteral("pi"), Value::fromDouble(3.14159265358979323846));
        t.insert(QStringLiteral("slinebreak"), Value::fromString(QStringLiteral("\r\n")));
        return t;
    }();
    const auto it = table.constFind(name.toLower());
    if (it != table.constEnd()) {
        out = it.value();
        return true;
    }
    // Ordinals and literals are checked before colours, so a name present in both tables would
    // resolve to the ordinal.
    qint64 color = 0;
    if (colorConstant(name, &color)) {
        out = Value::fromInt(color);
        return true;
    }
    return false;
}

} // namespace script
