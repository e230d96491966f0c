#include "Script.h"

namespace script {

Value Value::null()
{
    Value v;
    v.m_type = Type::Null;
    return v;
}
Value Value::fromBool(bool b)
{
    Value v;
    v.m_type = Type::Boolean;
    v.m_u.b = b;
    return v;
}
Value Value::fromInt(qint64 i)
{
    Value v;
    v.m_type = Type::Integer;
    v.m_u.i = i;
    return v;
}
Value Value::fromDouble(double d)
{
    Value v;
    v.m_type = Type::Double;
    v.m_u.d = d;
    return v;
}
Value Value::fromCurrencyScaled(qint64 s)
{
    Value v;
    v.m_type = Type::Currency;
    v.m_u.i = s;
    return v;
}
Value Value::fromCurrency(double d) { return fromCurrencyScaled(qRound64(d * 10000)); }
Value Value::fromString(const QString &s)
{
    Value v;
    v.m_type = Type::String;
    v.m_s = s;
    return v;
}
Value Value::fromDateTime(double d)
{
    Value v;
    v.m_type = Type::DateTime;
    v.m_u.d = d;
    return v;
}
Value Value::fromDateTime(const QDateTime &) { return null(); }
Value Value::fromSet(quint64 bits)
{
    Value v;
    v.m_type = Type::Set;
    v.m_u.set = bits;
    return v;
}
Value Value::fromVariant(const QVariant &) { return null(); }
QString Value::typeName() const { return {}; }
bool Value::toBool(bool *ok) const { if (ok) *ok = false; return false; }
qint64 Value::toInt(bool *ok) const { if (ok) *ok = false; return 0; }
double Value::toDouble(bool *ok) const { if (ok) *ok = false; return 0; }
qint64 Value::toCurrencyScaled(bool *ok) const { if (ok) *ok = false; return 0; }
double Value::toDateTimeValue(bool *ok) const { if (ok) *ok = false; return 0; }
QString Value::toString(bool *ok) const { if (ok) *ok = false; return m_s; }
quint64 Value::toSet(bool *ok) const { if (ok) *ok = false; return 0; }
QDateTime Value::toDateTime() const { return {}; }
QVariant Value::toVariant() const { return {}; }
bool Value::operator==(const Value &o) const { return m_type == o.m_type && m_u.i == o.m_u.i && m_s == o.m_s; }

} // namespace script
