#pragma once

// Report code: the Object Pascal subset that templates store in their code
// modules, compiled to a tree and run over variants with Delphi's rules and
// Brazilian format settings. QtCore only.
//
//   MyHost host;                                  // resolves names, reads and writes properties
//   script::Module module(host);
//   script::Diagnostic error;
//   module.addDeclarations(moduleVars, &error);   // optional module-wide var/const/routines
//   const int p = module.addProgram(
//       "procedure Memo1OnGetText(var Text: String);\r\nbegin Text := Trim(Text) end;", &error);
//   std::vector<script::Value> args{script::Value::fromString(text)};
//   if (p >= 0 && module.call(p, args, &error))
//       text = args[0].toString();                // `var` arguments come back written
//
// Names are resolved when a program is compiled: its own declarations, then
// the module's, then the built-in functions and constants, then the host's
// objects. A name nobody knows fails the compile with its line and column.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

namespace script {

// Delphi's TFontStyle ordinals: bit positions of a Font.Style set value.
enum FontStyle { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

// A variant: the values report code computes with. Currency is exact with four
// decimals (stored scaled by 10000); DateTime is Delphi's TDateTime (days since
// 30/12/1899, the fraction is the time of day). Set holds ordinals 0..63 as bits.
class Value
{
public:
    enum class Type : quint8 {
        Empty,
        Null,
        Boolean,
        Integer,
        Double,
        Currency,
        String,
        DateTime,
        Set
    };

    Value() = default;
    static Value null();
    static Value fromBool(bool v)
    {
        Value r;
        r.m_type = Type::Boolean;
        r.m_u.b = v;
        return r;
    }
    static Value fromInt(qint64 v)
    {
        Value r;
        r.m_type = Type::Integer;
        r.m_u.i = v;
        return r;
    }
    static Value fromDouble(double v)
    {
        Value r;
        r.m_type = Type::Double;
        r.m_u.d = v;
        return r;
    }
    static Value fromCurrencyScaled(qint64 scaled); // value * 10000
    static Value fromCurrency(double v);            // rounded to four decimals
    static Value fromString(const QString &v);
    static Value fromDateTime(double delphiDateTime);
    static Value fromDateTime(const QDateTime &v); // invalid gives Null
    static Value fromSet(quint64 bits);
    // QVariant of a field value: null variants give Null; bool, integers, doubles,
    // strings, dates and times keep their kind.
    static Value fromVariant(const QVariant &v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmpty() const { return m_type == Type::Empty; }
    // Delphi's names of the variant types ("Null", "Integer", "String", ...).
    QString typeName() const;

    // Conversions with Delphi's variant rules ('1,5' reads as a number, Null does
    // not convert); `ok` tells whether the conversion worked.
    bool toBool(bool *ok = nullptr) const;
    qint64 toInt(bool *ok = nullptr) const; // doubles round half to even
    double toDouble(bool *ok = nullptr) const;
    qint64 toCurrencyScaled(bool *ok = nullptr) const;
    double toDateTimeValue(bool *ok = nullptr) const;
    QString toString(bool *ok = nullptr) const; // Null gives '' with ok false
    quint64 toSet(bool *ok = nullptr) const;
    QDateTime toDateTime() const; // invalid when the value is not a date
    QVariant toVariant() const;   // Null and Empty give a null QVariant

    // Same type and same contents (the test of equality in C++, not the language's `=`).
    bool operator==(const Value &other) const;

private:
    friend class ValueAccess;
    Type m_type = Type::Empty;
    union {
        bool b;
        qint64 i;
        double d;
        quint64 set;
    } m_u{};
    QString m_s;
};

// A compile or run-time error: 1-based position in the program's source and a
// message in the user's language.
struct Diagnostic
{
    int line = 0;
    int column = 0;
    QString message;
};

// What code can name besides its own declarations; implemented by the engine.
class Host
{
public:
    virtual ~Host() = default;
    // Compile time: a global identifier (component or pipeline user name, "Report"),
    // any letter case; an id >= 0, or -1 when unknown (then the compile fails naming it).
    virtual int resolve(const QString &name) const = 0;
    // Compile time: whether object `id` has the property path; false fails the compile.
    virtual bool exists(int id, const QStringList &path) const
    {
        Q_UNUSED(id);
        Q_UNUSED(path);
        return true;
    }
    // Run time: property path of object `id` ({"Visible"}, {"Font","Size"},
    // {"Font","Style"}, {"FieldValues"} ...). false + `error` (the user's language) when it fails.
    virtual bool get(int id, const QStringList &path, Value &out, QString &error) = 0;
    virtual bool set(int id, const QStringList &path, const Value &value, QString &error) = 0;
    // Indexed read: Pipeline['Field'] (empty path), Pipeline.FieldValues['Field'].
    virtual bool getIndexed(int id, const QStringList &path, const Value &index, Value &out,
                            QString &error) = 0;
    virtual void showMessage(const QString &text) = 0; // ShowMessage: a notice, never a dialog
};

class ModulePrivate;

// The compiled programs of one code module, sharing module-level declarations and state.
class Module
{
public:
    explicit Module(Host &host);
    ~Module();
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    // Module-wide var/const/routines shared by the module's programs.
    bool addDeclarations(const QString &source, Diagnostic *error);
    // One event-handler program (a procedure or function, e.g.
    // "procedure DBCepOnPrint;\r\nbegin ... end;" or "procedure X(var Text: String); ...",
    // "procedure V1OnCalc(var Value: Variant); ..."). Returns its index, or -1 with `error`.
    int addProgram(const QString &source, Diagnostic *error);
    int programCount() const;
    QString programName(int index) const; // the routine's name as written
    int parameterCount(int index) const;

    // Runs program `index` with `args` bound to its parameters in order; `var` parameters
    // are written back into `args` only when the call completes without a run-time error.
    bool call(int index, std::vector<Value> &args, Diagnostic *error);
    void reset(); // module state back to its initial values
    // Runaway code stops with an error: statements per call, nested routine calls.
    void setLimits(qint64 maxStepsPerCall, int maxCallDepth);

private:
    std::unique_ptr<ModulePrivate> d;
};

// Compiles `source` as a program against `host` without keeping it: the first
// error, or an empty message. For checks that only need to know whether code compiles.
Diagnostic compileCheck(Host &host, const QString &declarations, const QString &source);

// Delphi's TColor values for the cl* constants code can name (clRed is $0000FF);
// false when `name` (any case) is no colour constant.
bool colorConstant(const QString &name, qint64 *value);

// The colour constants in their table order: of two names with one value
// (clSilver, clLtGray) the first is the one that value is written as.
// System colours are 0x80000000 plus the Windows colour index.
struct ColorConstant
{
    const char *name;
    quint32 value;
};
std::span<const ColorConstant> colorConstants();

} // namespace script
