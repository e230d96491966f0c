/*
 * Implements the variant `Value`: its constructors, Delphi-style conversions, strict conversions
 * and the operators that evaluated expressions apply. The `to*` methods are lenient and report
 * failure through `ok`, while `as*` and `coerce` wrap them and throw a `RuntimeError` of class
 * `EVariantTypeCastError` through `throwConvert`. `binary` handles the comparisons through
 * `compare`, then Null propagation, logical operators, set operators and string concatenation, and
 * hands everything else to `arithmetic`. `arithmetic` picks integer, exact Currency, or
 * Double/Date arithmetic from the operands' numeric classes. Integer overflow gives a Double
 * rather than wrapping.
 */
#include "script/Internal.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <cmath>

namespace script {

using T = Value::Type;
using A = ValueAccess;

namespace {

// `DateTime` reports as "Date", the same name `throwConvert` uses as a date target.
const char *typeText(T t)
{
    switch (t) {
    case T::Empty:
        return "Empty";
    case T::Null:
        return "Null";
    case T::Boolean:
        return "Boolean";
    case T::Integer:
        return "Integer";
    case T::Double:
        return "Double";
    case T::Currency:
        return "Currency";
    case T::String:
        return "String";
    case T::DateTime:
        return "Date";
    case T::Set:
        return "Set";
    }
    return "";
}

// Equal to 2^63. Doubles of that magnitude or more cannot be held in a `qint64` and are rejected.
constexpr double kInt64Limit = 9223372036854775808.0;

bool doubleToInt(double d, qint64 &out)
{
    // The comparison is negated so that NaN, for which every comparison is false, is rejected as
    // well.
    if (!(std::fabs(d) < kInt64Limit))
        return false;
    // Ties round to even, so 2.5 gives 2 and 3.5 gives 4.
    out = roundHalfEven(d);
    return true;
}

// Numbers inside strings, as variant conversions read them.
bool stringToDouble(const QString &s, double &out)
{
    qint64 i = 0;
    // The integer form is tried first and the float form second; either success yields a double.
    if (parseInteger(s, i)) {
        out = double(i);
        return true;
    }
    return parseFloat(s, out);
}

} // namespace

// Carries the message and a Delphi exception class name, which callers choose per failure
// (`EDivByZero`, `EOverflow` and others).
[[noreturn]] void throwError(const QString &message, const char *className)
{
    RuntimeError e;
    e.message = message;
    e.className = QString::fromLatin1(className);
    throw e;
}

[[noreturn]] void throwConvert(const Value &from, const char *to)
{
    throwError(
        QCoreApplication::translate("script", "could not convert a value of type (%1) to type (%2)")
            .arg(from.typeName(), QString::fromLatin1(to)),
        "EVariantTypeCastError");
}

qint64 roundHalfEven(double v)
{
    // Under the default round-to-nearest mode, 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2.
    const double r = std::nearbyint(v); // default rounding mode: half to even
    return qint64(r);
}

Value Value::null()
{
    Value v;
    v.m_type = T::Null;
    return v;
}

Value Value::fromCurrencyScaled(qint64 s)
{
    Value v;
    v.m_type = T::Currency;
    v.m_u.i = s;
    return v;
}

Value Value::fromCurrency(double d)
{
    qint64 s = 0;
    // For example, 1.23456 scales to 12345.6, rounds to 12346 and is stored as 1.2346. An amount
    // too large to scale falls back to a Double.
    if (!doubleToInt(d * 10000, s))
        return fromDouble(d);
    return fromCurrencyScaled(s);
}

Value Value::fromString(const QString &s)
{
    Value v;
    v.m_type = T::String;
    v.m_s = s;
    return v;
}

Value Value::fromDateTime(double d)
{
    Value v;
    v.m_type = T::DateTime;
    v.m_u.d = d;
    return v;
}

Value Value::fromDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return null();
    // Day numbers are taken as a difference of Julian days, so 31/12/1899 gives 1 and 29/12/1899
    // gives -1.
    const double days = double(dt.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    // The time is a fraction of a day, so 06:00 gives 0.25. Combined with the next line,
    // 29/12/1899 06:00 becomes -1.25.
    const double time = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before 30/12/1899 the time still counts forward from midnight.
    return fromDateTime(days < 0 ? days - time : days + time);
}

Value Value::fromSet(quint64 bits)
{
    Value v;
    v.m_type = T::Set;
    v.m_u.set = bits;
    return v;
}

Value Value::fromVariant(const QVariant &v)
{
    // Both an invalid variant and a null one of any type give Null.
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return fromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        return fromInt(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Unsigned values above the `qint64` maximum become Doubles, for example 2^64-1 becomes
        // about 1.8e19.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fromDouble(v.toDouble());
        return fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QDate:
        // A date alone is taken as midnight UTC.
        return fromDateTime(QDateTime(v.toDate(), QTime(0, 0), Qt::UTC));
    case QMetaType::QTime:
        // A time alone becomes a pure fraction with day 0, so 12:00 gives 0.5.
        return fromDateTime(v.toTime().msecsSinceStartOfDay() / 86400000.0);
    case QMetaType::QDateTime:
        return fromDateTime(v.toDateTime());
    default:
        // Every other variant type is read through `QVariant::toString`.
        return fromString(v.toString());
    }
}

QString Value::typeName() const
{
    return QString::fromLatin1(typeText(m_type));
}

// Empty converts to False with success. Null and Set always fail.
bool Value::toBool(bool *ok) const
{
    if (ok)
        *ok = true;
    switch (m_type) {
    case T::Empty:
        return false;
    case T::Boolean:
        return m_u.b;
    case T::Integer:
    case T::Currency:
        return m_u.i != 0;
    case T::Double:
    case T::DateTime:
        return m_u.d != 0;
    case T::String: {
        // The words True and False are matched in any letter case before a numeric reading; a
        // numeric string is true when nonzero.
        if (m_s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (m_s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (stringToDouble(m_s, d))
            return d != 0;
        break;
    }
    case T::Null:
    case T::Set:
        break;
    }
    if (ok)
        *ok = false;
    return false;
}

qint64 Value::toInt(bool *ok) const
{
    if (ok)
        *ok = true;
    qint64 out = 0;
    switch (m_type) {
    case T::Empty:
        return 0;
    case T::Boolean:
        return m_u.b ? -1 : 0;
    case T::Integer:
        return m_u.i;
    case T::Currency:
        // Scaled 25000 (2.5) gives 2, and 35000 gives 4.
        return roundHalfEven(m_u.i / 10000.0);
    case T::Double:
    case T::DateTime:
        if (doubleToInt(m_u.d, out))
            return out;
        break;
    case T::String: {
        // The integer form keeps all 64 bits. Otherwise the float reading is rounded, so '1,5'
        // reads as 1.5 and gives 2.
        if (parseInteger(m_s, out))
            return out;
        double d = 0;
        if (parseFloat(m_s, d) && doubleToInt(d, out))
            return out;
        break;
    }
    case T::Null:
    case T::Set:
        break;
    }
    if (ok)
        *ok = false;
    return 0;
}

double Value::toDouble(bool *ok) const
{
    if (ok)
        *ok = true;
    switch (m_type) {
    case T::Empty:
        return 0;
    case T::Boolean:
        return m_u.b ? -1 : 0;
    case T::Integer:
        return double(m_u.i);
    case T::Currency:
        return m_u.i / 10000.0;
    case T::Double:
    case T::DateTime:
        return m_u.d;
    case T::String: {
        double d = 0;
        if (stringToDouble(m_s, d))
            return d;
        break;
    }
    case T::Null:
    case T::Set:
        break;
    }
    if (ok)
        *ok = false;
    return 0;
}

qint64 Value::toCurrencyScaled(bool *ok) const
{
    if (ok)
        *ok = true;
    qint64 out = 0;
    switch (m_type) {
    case T::Currency:
        return m_u.i;
    case T::Integer:
        // An Integer is scaled exactly; overflow, for example beyond about 9.2e14, fails.
        if (!qMulOverflow(m_u.i, qint64(10000), &out))
            return out;
        break;
    default: {
        bool good = false;
        const double d = toDouble(&good);
        if (good && doubleToInt(d * 10000, out))
            return out;
        break;
    }
    }
    if (ok)
        *ok = false;
    return 0;
}

double Value::toDateTimeValue(bool *ok) const
{
    if (ok)
        *ok = true;
    // Strings are parsed as dates. Other types are read as day numbers, so Integer 1 means
    // 31/12/1899.
    if (m_type == T::String) {
        double d = 0;
        if (parseDateTime(m_s, d))
            return d;
        if (ok)
            *ok = false;
        return 0;
    }
    return toDouble(ok);
}

QString Value::toString(bool *ok) const
{
    if (ok)
        *ok = true;
    switch (m_type) {
    case T::Empty:
        return {};
    case T::Boolean:
        return m_u.b ? QStringLiteral("True") : QStringLiteral("False");
    case T::Integer:
        return QString::number(m_u.i);
    case T::Currency:
        return currToStr(m_u.i);
    case T::Double:
        return floatToStr(m_u.d);
    case T::DateTime:
        return dateTimeToStr(m_u.d);
    case T::String:
        return m_s;
    case T::Null:
    case T::Set:
        break;
    }
    if (ok)
        *ok = false;
    return {};
}

quint64 Value::toSet(bool *ok) const
{
    // Empty counts as the empty set with success; any other non-set type fails.
    if (ok)
        *ok = m_type == T::Set || m_type == T::Empty;
    return m_type == T::Set ? m_u.set : 0;
}

QDateTime Value::toDateTime() const
{
    bool ok = false;
    const double v = toDateTimeValue(&ok);
    // Non-numeric values, non-finite values and day numbers beyond 3e6 give an invalid
    // `QDateTime`.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3e6)
        return {};
    int y, m, d, h, n, s, ms;
    decodeDate(v, y, m, d);
    decodeTime(v, h, n, s, ms);
    // The result is always in UTC, the same spec `fromVariant` uses for dates.
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms), Qt::UTC);
}

QVariant Value::toVariant() const
{
    switch (m_type) {
    case T::Empty:
    case T::Null:
        return {};
    case T::Boolean:
        return m_u.b;
    case T::Integer:
        return m_u.i;
    case T::Currency:
        // Currency leaves as a plain double, so only about 15 significant digits survive.
        return m_u.i / 10000.0;
    case T::Double:
        return m_u.d;
    case T::DateTime:
        // This can be an invalid `QDateTime` when the day number is out of range.
        return toDateTime();
    case T::String:
        return m_s;
    case T::Set:
        return m_u.set;
    }
    return {};
}

bool Value::operator==(const Value &o) const
{
    // Integer 1 and Double 1.0 differ here, while the language's `=` (through `compare`) calls
    // them equal.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case T::Empty:
    case T::Null:
        return true;
    case T::Boolean:
        return m_u.b == o.m_u.b;
    case T::Integer:
    case T::Currency:
        return m_u.i == o.m_u.i;
    case T::Set:
        return m_u.set == o.m_u.set;
    case T::Double:
    case T::DateTime:
        return m_u.d == o.m_u.d;
    case T::String:
        return m_s == o.m_s;
    }
    return false;
}

// --- strict conversions ---

bool asBool(const Value &v)
{
    bool ok = false;
    const bool r = v.toBool(&ok);
    if (!ok)
        throwConvert(v, "Boolean");
    return r;
}

qint64 asInt(const Value &v)
{
    // Integers take a direct path that skips the conversion switch; `asString` does the same for
    // strings.
    if (v.type() == T::Integer)
        return A::i(v);
    bool ok = false;
    const qint64 r = v.toInt(&ok);
    if (!ok)
        throwConvert(v, "Integer");
    return r;
}

double asDouble(const Value &v)
{
    bool ok = false;
    const double r = v.toDouble(&ok);
    if (!ok)
        throwConvert(v, "Double");
    return r;
}

QString asString(const Value &v)
{
    if (v.type() == T::String)
        return A::s(v);
    bool ok = false;
    QString r = v.toString(&ok);
    if (!ok)
        throwConvert(v, "String");
    return r;
}

double asDateTime(const Value &v)
{
    bool ok = false;
    const double r = v.toDateTimeValue(&ok);
    if (!ok)
        throwConvert(v, "Date");
    return r;
}

// A Variant starts as Empty, and a DateTime starts at 0, that is 30/12/1899.
Value defaultValue(Kind kind)
{
    switch (kind) {
    case Kind::Variant:
        return {};
    case Kind::Integer:
        return Value::fromInt(0);
    case Kind::Double:
        return Value::fromDouble(0);
    case Kind::Currency:
        return Value::fromCurrencyScaled(0);
    case Kind::String:
    case Kind::Char:
        return Value::fromString({});
    case Kind::Boolean:
        return Value::fromBool(false);
    case Kind::DateTime:
        return Value::fromDateTime(0.0);
    case Kind::Set:
        return Value::fromSet(0);
    }
    return {};
}

// A value already of the target type is moved through. Any other value goes through a strict
// conversion, which throws on failure.
Value coerce(Value &&v, Kind kind)
{
    const T t = v.type();
    switch (kind) {
    case Kind::Variant:
        return std::move(v);
    case Kind::Integer:
        return t == T::Integer ? std::move(v) : Value::fromInt(asInt(v));
    case Kind::Double:
        return t == T::Double ? std::move(v) : Value::fromDouble(asDouble(v));
    case Kind::Currency: {
        if (t == T::Currency)
            return std::move(v);
        bool ok = false;
        const qint64 s = v.toCurrencyScaled(&ok);
        if (!ok)
            throwConvert(v, "Currency");
        return Value::fromCurrencyScaled(s);
    }
    case Kind::String:
        return t == T::String ? std::move(v) : Value::fromString(asString(v));
    case Kind::Char: {
        // Only the first character is kept, and an empty string stays empty.
        QString s = asString(v);
        if (s.size() > 1)
            s.truncate(1);
        return Value::fromString(s);
    }
    case Kind::Boolean:
        return t == T::Boolean ? std::move(v) : Value::fromBool(asBool(v));
    case Kind::DateTime:
        return t == T::DateTime ? std::move(v) : Value::fromDateTime(asDateTime(v));
    case Kind::Set:
        // Only a Set passes; even Empty is refused here, although `toSet` accepts it.
        if (t == T::Set)
            return std::move(v);
        throwConvert(v, "Set");
    }
    return std::move(v);
}

Value coerce(const Value &v, Kind kind)
{
    // Copies the value, then reuses the move overload.
    return coerce(Value(v), kind);
}

// --- operators ---

namespace {

enum class Num { Int, Curr, Dbl, Date };

// The numeric class an operand takes part in arithmetic with; strings read as numbers.
Num numClass(const Value &v)
{
    // Boolean and Empty join integer arithmetic. Strings, and any other type not listed, take part
    // as Double.
    switch (v.type()) {
    case T::Integer:
    case T::Boolean:
    case T::Empty:
        return Num::Int;
    case T::Currency:
        return Num::Curr;
    case T::DateTime:
        return Num::Date;
    default: // strings take part as Double
        return Num::Dbl;
    }
}

// `div` and `mod` raise `EDivByZero`, while `/` raises `EZeroDivide`.
[[noreturn]] void divByZero()
{
    throwError(QCoreApplication::translate("script", "division by zero"), "EDivByZero");
}

// NaN raises `EInvalidOp` and infinity raises `EOverflow`, so no non-finite Double is ever
// produced.
Value doubleResult(double r)
{
    if (std::isnan(r))
        throwError(QCoreApplication::translate("script", "invalid floating point operation"),
                   "EInvalidOp");
    if (std::isinf(r))
        throwError(QCoreApplication::translate("script", "floating point overflow"), "EOverflow");
    return Value::fromDouble(r);
}

Value arithmetic(BinOp op, const Value &a, const Value &b)
{
    Num ca = numClass(a), cb = numClass(b);
    // These four operators always work on integers through `asInt`, so 7.6 div 2 is 8 div 2, which
    // is 4.
    if (op == BinOp::IntDiv || op == BinOp::Mod || op == BinOp::Shl || op == BinOp::Shr) {
        const qint64 x = asInt(a), y = asInt(b);
        switch (op) {
        case BinOp::IntDiv:
            if (y == 0)
                divByZero();
            // The quotient 2^63 does not fit in a `qint64`, so it is returned as a Double.
            if (x == std::numeric_limits<qint64>::min() && y == -1)
                return Value::fromDouble(-double(x));
            return Value::fromInt(x / y);
        case BinOp::Mod:
            if (y == 0)
                divByZero();
            // Any number mod -1 is 0. Answering directly keeps the minimum value mod -1 from
            // overflowing.
            if (y == -1)
                return Value::fromInt(0);
            // The sign follows the dividend, so -7 mod 2 gives -1.
            return Value::fromInt(x % y);
        case BinOp::Shl:
            // Counts outside 0..63 give 0. The shift is done unsigned, so shr is logical: -1 shr 1
            // gives 9223372036854775807.
            return Value::fromInt(y < 0 || y > 63 ? 0 : qint64(quint64(x) << y));
        default:
            return Value::fromInt(y < 0 || y > 63 ? 0 : qint64(quint64(x) >> y));
        }
    }
    // When both operands are integer-like, an overflowing result is promoted to Double. For
    // example, the maximum plus 1 gives about 9.22e18.
    if (ca == Num::Int && cb == Num::Int) {
        const qint64 x = asInt(a), y = asInt(b);
        qint64 r = 0;
        switch (op) {
        case BinOp::Add:
            if (!qAddOverflow(x, y, &r))
                return Value::fromInt(r);
            return Value::fromDouble(double(x) + double(y));
        case BinOp::Sub:
            if (!qSubOverflow(x, y, &r))
                return Value::fromInt(r);
            return Value::fromDouble(double(x) - double(y));
        case BinOp::Mul:
            if (!qMulOverflow(x, y, &r))
                return Value::fromInt(r);
            return Value::fromDouble(double(x) * double(y));
        default:
            // `/` on two integers always yields a Double: 7 / 2 gives 3.5.
            if (y == 0)
                throwError(QCoreApplication::translate("script", "division by zero"),
                           "EZeroDivide");
            return Value::fromDouble(double(x) / double(y));
        }
    }
    // Currency stays exact with integers and itself.
    if ((ca == Num::Curr || cb == Num::Curr) && ca != Num::Dbl && cb != Num::Dbl &&
        ca != Num::Date && cb != Num::Date) {
        // Reached only when Currency is mixed with itself or integer-like operands.
        bool ok = true;
        const qint64 x = a.toCurrencyScaled(&ok);
        if (!ok)
            throwConvert(a, "Currency");
        const qint64 y = b.toCurrencyScaled(&ok);
        if (!ok)
            throwConvert(b, "Currency");
        qint64 r = 0;
        switch (op) {
        case BinOp::Add:
            if (!qAddOverflow(x, y, &r))
                return Value::fromCurrencyScaled(r);
            break;
        case BinOp::Sub:
            if (!qSubOverflow(x, y, &r))
                return Value::fromCurrencyScaled(r);
            break;
        case BinOp::Mul: {
            // Scaled product divided back by 10000, rounded half to even.
            const __int128 p = __int128(x) * y;
            // Example: 0.0003 * 0.5 gives p = 1 * 5000 = 5000... for x = 3 and y = 5000, p =
            // 15000, q = 1 and rem = 5000. That is an exact tie with odd q, so q becomes 2 and the
            // result is 0.0002. For 1.5 * 1.5, p = 225000000 and q = 22500, which is exactly 2.25.
            __int128 q = p / 10000;
            const __int128 rem = p % 10000;
            const __int128 twice = (rem < 0 ? -rem : rem) * 2;
            if (twice > 10000 || (twice == 10000 && (q & 1)))
                q += p < 0 ? -1 : 1;
            // A product beyond the `qint64` range falls through to the Double fallback below.
            if (q >= std::numeric_limits<qint64>::min() && q <= std::numeric_limits<qint64>::max())
                return Value::fromCurrencyScaled(qint64(q));
            break;
        }
        default:
            if (y == 0)
                throwError(QCoreApplication::translate("script", "division by zero"),
                           "EZeroDivide");
            // The quotient is rounded to four decimals by `fromCurrency`, so 1 / 3 gives 0.3333.
            return Value::fromCurrency(double(x) / double(y));
        }
        // Sums and products that overflow leave Currency and are recomputed as Doubles;
        // `doubleResult` still raises an error if they become non-finite.
        return doubleResult(op == BinOp::Add   ? x / 1e4 + y / 1e4
                            : op == BinOp::Sub ? x / 1e4 - y / 1e4
                                               : (x / 1e4) * (y / 1e4));
    }
    // Reached when either operand is a Double, a Date or a string.
    const double x = ca == Num::Date ? asDateTime(a) : asDouble(a);
    const double y = cb == Num::Date ? asDateTime(b) : asDouble(b);
    const bool dateA = ca == Num::Date, dateB = cb == Num::Date;
    switch (op) {
    case BinOp::Add: {
        const Value r = doubleResult(x + y);
        // Adding a number to a date keeps a DateTime, and so does adding two dates.
        return dateA || dateB ? Value::fromDateTime(x + y) : r;
    }
    case BinOp::Sub: {
        const Value r = doubleResult(x - y);
        // Date minus Date gives a Double count of days. Exactly one date operand gives a DateTime.
        return dateA != dateB ? Value::fromDateTime(x - y) : r;
    }
    case BinOp::Mul:
        return doubleResult(x * y);
    default:
        if (y == 0)
            throwError(QCoreApplication::translate("script", "division by zero"), "EZeroDivide");
        return doubleResult(x / y);
    }
}

Value logical(BinOp op, const Value &a, const Value &b)
{
    // A Boolean operand, or two strings, makes the operation Boolean logic. Otherwise it is
    // bitwise on integers, so 6 and 3 gives 2.
    if (a.type() == T::Boolean || b.type() == T::Boolean ||
        (a.type() == T::String && b.type() == T::String)) {
        const bool x = asBool(a), y = asBool(b);
        switch (op) {
        case BinOp::And:
            return Value::fromBool(x && y);
        case BinOp::Or:
            return Value::fromBool(x || y);
        default:
            return Value::fromBool(x != y);
        }
    }
    const qint64 x = asInt(a), y = asInt(b);
    switch (op) {
    case BinOp::And:
        return Value::fromInt(x & y);
    case BinOp::Or:
        return Value::fromInt(x | y);
    default:
        return Value::fromInt(x ^ y);
    }
}

template <typename N> int cmp3(N x, N y)
{
    // Only `<` is used, so NaN compares as equal to everything.
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

int compare(const Value &a, const Value &b)
{
    const T ta = a.type(), tb = b.type();
    // Null sorts below every other value, and Null compared with Null gives 0.
    if (ta == T::Null || tb == T::Null)
        return ta == tb ? 0 : (ta == T::Null ? -1 : 1);
    if (ta == T::String && tb == T::String)
        return cmp3(QString::compare(A::s(a), A::s(b)), 0);
    // Empty takes part as a string when compared with one.
    if ((ta == T::String && tb == T::Empty) || (ta == T::Empty && tb == T::String))
        return cmp3(QString::compare(a.toString(), b.toString()), 0);
    if (ta == T::Set || tb == T::Set) {
        const quint64 x = a.toSet(), y = b.toSet();
        if (x == y)
            return 0;
        // When neither set is a subset of the other, the result is 1 in both orders.
        return (x & ~y) == 0 ? -1 : 1; // subset compares as smaller
    }
    if (ta == T::Integer && tb == T::Integer)
        return cmp3(A::i(a), A::i(b));
    if (ta == T::Currency && tb == T::Currency)
        return cmp3(A::i(a), A::i(b));
    if (ta == T::Boolean && tb == T::Boolean)
        return cmp3(int(A::b(a)), int(A::b(b)));
    // A string compared with a date is parsed as a date. Every other mix compares as doubles and
    // throws for non-numeric strings, so 'abc' = 1 raises a conversion error, while 1 = 1.0 is
    // True.
    const double x = ta == T::String && tb == T::DateTime ? asDateTime(a) : asDouble(a);
    const double y = tb == T::String && ta == T::DateTime ? asDateTime(b) : asDouble(b);
    return cmp3(x, y);
}

bool equals(const Value &a, const Value &b)
{
    // Unlike `operator==`, this equates values of different types, such as Integer 1 and Double
    // 1.0.
    return compare(a, b) == 0;
}

Value binary(BinOp op, const Value &a, const Value &b)
{
    switch (op) {
    case BinOp::Eq:
        // Comparisons are handled before Null propagation, so they always yield a Boolean; Null =
        // Null is True.
        return Value::fromBool(compare(a, b) == 0);
    case BinOp::Ne:
        return Value::fromBool(compare(a, b) != 0);
    case BinOp::Lt:
        return Value::fromBool(compare(a, b) < 0);
    case BinOp::Le:
        return Value::fromBool(compare(a, b) <= 0);
    case BinOp::Gt:
        return Value::fromBool(compare(a, b) > 0);
    case BinOp::Ge:
        return Value::fromBool(compare(a, b) >= 0);
    default:
        break;
    }
    // Every non-comparison operator with a Null operand gives Null.
    if (a.isNull() || b.isNull())
        return Value::null();
    if (op == BinOp::And || op == BinOp::Or || op == BinOp::Xor)
        return logical(op, a, b);
    const T ta = a.type(), tb = b.type();
    if (ta == T::Set || tb == T::Set) {
        const quint64 x = a.toSet(), y = b.toSet();
        // Empty acts as the empty set, and any other non-set operand fails.
        if (ta != T::Set && ta != T::Empty)
            throwConvert(a, "Set");
        if (tb != T::Set && tb != T::Empty)
            throwConvert(b, "Set");
        switch (op) {
        case BinOp::Add:
            return Value::fromSet(x | y);
        case BinOp::Sub:
            return Value::fromSet(x & ~y);
        case BinOp::Mul:
            return Value::fromSet(x & y);
        default:
            // Any other operator on sets fails as a conversion to Double.
            throwConvert(a, "Double");
        }
    }
    // Only string or Empty operands concatenate. A mix such as '1' + 2 goes to arithmetic and
    // gives Double 3.
    if (op == BinOp::Add && (ta == T::String || ta == T::Empty) &&
        (tb == T::String || tb == T::Empty))
        return Value::fromString(A::s(a) + A::s(b));
    return arithmetic(op, a, b);
}

Value negate(const Value &v)
{
    switch (v.type()) {
    case T::Null:
        return v;
    case T::Integer:
        // Negating the minimum `qint64` gives a Double, since the positive value does not fit.
        if (A::i(v) == std::numeric_limits<qint64>::min())
            return Value::fromDouble(-double(A::i(v)));
        return Value::fromInt(-A::i(v));
    case T::Currency:
        if (A::i(v) == std::numeric_limits<qint64>::min())
            return Value::fromDouble(-(A::i(v) / 1e4));
        return Value::fromCurrencyScaled(-A::i(v));
    case T::Double:
        return Value::fromDouble(-A::d(v));
    case T::DateTime:
        return Value::fromDateTime(-A::d(v));
    default:
        // Boolean and Empty negate as integers, so -True gives 1. Strings negate as Doubles.
        return numClass(v) == Num::Int ? Value::fromInt(-asInt(v))
                                       : Value::fromDouble(-asDouble(v));
    }
}

Value logicalNot(const Value &v)
{
    switch (v.type()) {
    case T::Null:
        return v;
    case T::Boolean:
        return Value::fromBool(!A::b(v));
    case T::Integer:
        // On an Integer, `not` is bitwise, so not 0 gives -1.
        return Value::fromInt(~A::i(v));
    case T::String:
        // A string is negated as a Boolean: not 'True' gives False, and not '0' gives True.
        return Value::fromBool(!asBool(v));
    default:
        // Other types are rounded through `asInt` and inverted bitwise, so not 2.5 gives -3, and a
        // Set raises a conversion error.
        return Value::fromInt(~asInt(v));
    }
}

} // namespace script
