#pragma once

// Shared by the interpreter's parts: run-time errors, variant operations,
// Delphi formatting with Brazilian settings, and the built-in function table.

#include "script/Script.h"

namespace script {

// Raw access to a Value's storage for the operations below.
class ValueAccess
{
public:
    static qint64 i(const Value &v) { return v.m_u.i; }
    static double d(const Value &v) { return v.m_u.d; }
    static bool b(const Value &v) { return v.m_u.b; }
    static quint64 set(const Value &v) { return v.m_u.set; }
    static const QString &s(const Value &v) { return v.m_s; }
    static QString &s(Value &v) { return v.m_s; }
    static void setInt(Value &v, qint64 x)
    {
        v.m_type = Value::Type::Integer;
        v.m_u.i = x;
    }
};

// A run-time error on its way to the nearest `except` or to Module::call.
// `fatal` errors (step budget, call depth) pass every `except`.
struct RuntimeError
{
    QString message;
    QString className = QStringLiteral("Exception");
    int line = 0;
    int column = 0;
    bool fatal = false;
};

[[noreturn]] void throwError(const QString &message, const char *className = "Exception");
[[noreturn]] void throwConvert(const Value &from, const char *to);

// The declared type of a variable, parameter or function result.
enum class Kind : quint8 {
    Variant,
    Integer,
    Double,
    Currency,
    String,
    Char,
    Boolean,
    DateTime,
    Set
};

Value defaultValue(Kind kind);
// The value as the declared type holds it (throws when it does not convert).
Value coerce(const Value &v, Kind kind);
Value coerce(Value &&v, Kind kind);

// Strict conversions (throw on failure).
bool asBool(const Value &v);
qint64 asInt(const Value &v);
double asDouble(const Value &v);
QString asString(const Value &v);
double asDateTime(const Value &v);

enum class BinOp : quint8 {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge
};
Value binary(BinOp op, const Value &a, const Value &b);
Value negate(const Value &v);
Value logicalNot(const Value &v);
// Three-way comparison with Delphi's loose Null rules: Null is equal to Null and
// smaller than anything else.
int compare(const Value &a, const Value &b);
bool equals(const Value &a, const Value &b);

// Delphi banker's rounding (Round(2.5) = 2).
qint64 roundHalfEven(double v);

// --- Formatting with Brazilian settings (Format.cpp) ---
QString floatToStr(double v);     // FloatToStr: up to 15 significant digits
QString currToStr(qint64 scaled); // CurrToStr
QString formatFloat(const QString &format, double value);
QString formatDateTime(const QString &format, double dateTime);
QString dateToStr(double v);
QString timeToStr(double v);
QString dateTimeToStr(double v);
// Delphi's Format; throws EConvertError on a bad format or argument.
QString formatString(const QString &format, const Value *args, int count);
bool parseInteger(const QString &s, qint64 &out);  // StrToInt's syntax (also $hex)
bool parseFloat(const QString &s, double &out);    // StrToFloat's syntax, ',' decimal
bool parseDate(const QString &s, double &out);     // dd/mm/yyyy
bool parseDateTime(const QString &s, double &out); // date, time or both
bool parseTime(const QString &s, double &out);

// TDateTime <-> calendar.
double encodeDate(int y, int m, int d, bool *ok);
void decodeDate(double v, int &y, int &m, int &d);
double encodeTime(int h, int n, int s, int ms, bool *ok);
void decodeTime(double v, int &h, int &n, int &s, int &ms);

// --- Built-in functions (Builtins.cpp) ---
class Context;
using BuiltinFn = Value (*)(Context &c, Value *args, int count);
struct Builtin
{
    const char *name;
    BuiltinFn fn;
    quint8 minArgs;
    quint8 maxArgs;
    quint8 varMask = 0;     // bit i: argument i is a `var` parameter
    qint8 openArray = -1;   // argument index that takes an [a, b, ...] list
    bool procedure = false; // no result: a statement only
};
const Builtin *findBuiltin(const QString &name);
// Named constants (True, clRed, fsBold, ...); false when unknown.
bool findConstant(const QString &name, Value &out);

} // namespace script
