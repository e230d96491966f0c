// The report-code interpreter: expressions with Delphi's variant rules and
// Brazilian formats, statements, compile and run-time errors with their
// positions, and the host objects code reads and writes.
#include "script/Script.h"

#include <gtest/gtest.h>

#include <map>

using script::Diagnostic;
using script::Module;
using script::Value;

namespace {

// Components "DBCep" and "Report", pipeline "Pipe"; records what code does.
class FakeHost : public script::Host
{
public:
    // The three ids double as the numeric prefix of every `properties` key, so "0:visible" belongs
    // to DBCep and "2:pageno" to Report.
    enum { Cep, Pipe, Report };

    // Matching is case-insensitive because the name is lowered first. Any other name gives -1, and
    // the UnknownComponent case expects such a name (DBCep_Fat) to stop compilation.
    int resolve(const QString &name) const override
    {
        const QString n = name.toLower();
        if (n == u"dbcep")
            return Cep;
        if (n == u"pipe")
            return Pipe;
        if (n == u"report")
            return Report;
        return -1;
    }

    // The path is joined with dots and lowered, so {"Font", "Style"} is checked as "font.style".
    // DBCep accepts six property paths. Pipe accepts only the empty path (the pipeline itself,
    // indexed as Pipe['x']) or FieldValues. The default branch covers Report and any other id, and
    // accepts only pageno. Anything else, such as DBCep.Foo, is expected to fail at compile time.
    bool exists(int id, const QStringList &path) const override
    {
        const QString p = path.join(u'.').toLower();
        switch (id) {
        case Cep:
            return p == u"visible" || p == u"top" || p == u"caption" || p == u"font.style" ||
                   p == u"font.size" || p == u"font.color";
        case Pipe:
            return p.isEmpty() || p == u"fieldvalues";
        default:
            return p == u"pageno";
        }
    }

    // Builds the same "id:path" key as `set`, lowered. For example, id 0 with path {"Font",
    // "Size"} becomes "0:font.size". A key with no stored value fails with the message that the
    // HostReadFails case checks for.
    bool get(int id, const QStringList &path, Value &out, QString &error) override
    {
        const QString key = QString::number(id) + u':' + path.join(u'.').toLower();
        const auto it = properties.find(key);
        if (it == properties.end()) {
            error = QStringLiteral("propriedade sem valor");
            return false;
        }
        out = it->second;
        return true;
    }

    // Every write succeeds and is stored under the key that `get` builds, so a later read of the
    // same property returns the written value.
    bool set(int id, const QStringList &path, const Value &value, QString &) override
    {
        properties[QString::number(id) + u':' + path.join(u'.').toLower()] = value;
        return true;
    }

    // The path is recorded as written, not lowered, and before the lookup, so failed reads are
    // recorded too. The index is upper-cased, so 'Nome' and 'nome' both find "NOME". Any id other
    // than Pipe fails even when the field exists, and the message quotes the index as the script
    // wrote it.
    bool getIndexed(int id, const QStringList &path, const Value &index, Value &out,
                    QString &error) override
    {
        indexedPaths << path.join(u'.');
        const auto it = fields.find(index.toString().toUpper());
        if (id != Pipe || it == fields.end()) {
            error = QStringLiteral("campo '%1' não encontrado").arg(index.toString());
            return false;
        }
        out = it->second;
        return true;
    }

    // Messages are collected in call order so a test can compare the whole list.
    void showMessage(const QString &text) override { messages << text; }

    // Starting state for the host-object test: DBCep visible, font style holding only italic, font
    // size 8, and Report page 3. These give the expected font size 8 + 3 = 11 and a style of bold
    // only once italic is removed.
    std::map<QString, Value> properties = {
        {QStringLiteral("0:visible"), Value::fromBool(true)},
        {QStringLiteral("0:font.style"), Value::fromSet(1u << script::fsItalic)},
        {QStringLiteral("0:font.size"), Value::fromInt(8)},
        {QStringLiteral("2:pageno"), Value::fromInt(3)},
    };
    // CIDADE is Null so that a comparison against Null can be tested. PRECO is a scaled currency:
    // as fromCurrency(2.5) yields 25000 further down, 12345 is 1,2345. ENTRADA's fraction .25 is a
    // quarter day, which is the 06:00:00 seen in the expected message.
    std::map<QString, Value> fields = {
        {QStringLiteral("NOME"), Value::fromString(QStringLiteral("Ana"))},
        {QStringLiteral("CIDADE"), Value::null()},
        {QStringLiteral("PRECO"), Value::fromCurrencyScaled(12345)}, // 1,2345
        {QStringLiteral("QTDE"), Value::fromInt(3)},
        {QStringLiteral("ENTRADA"), Value::fromDateTime(45000.25)},
    };
    // One entry per indexed read and one per ShowMessage call, kept in order.
    QStringList indexedPaths;
    QStringList messages;
};

// "Type:text" of a value, or "Null".
QString describe(const Value &v)
{
    // Null is checked first because it is reported without a type name. Other values print with
    // the interpreter's own formatting, which uses a comma as the decimal separator (e.g.
    // "Double:3,5").
    if (v.isNull())
        return QStringLiteral("Null");
    return v.typeName() + u':' + v.toString();
}

// Result of one compile-and-run. `compiled` becomes true only after addProgram succeeds, and `ran`
// is the value returned by call. `result` is the var argument after the call, and `error` holds
// whichever diagnostic the failing step filled in.
struct Outcome
{
    bool compiled = false;
    bool ran = false;
    Value result;
    Diagnostic error;
};

// Runs `source` (a program whose entry takes `var R: Variant`) with R = 'antigo'.
Outcome runProgram(FakeHost &host, const QString &source, const QString &declarations = {})
{
    Outcome o;
    // The caps set here are what the StepBudgetPassesExcept and RecursionLimit cases run into.
    // Without finite caps, those programs would not end.
    Module module(host);
    module.setLimits(100000, 50);
    // Declarations are optional. If they fail, the outcome returns with `compiled` still false and
    // the declaration error in place.
    if (!declarations.isEmpty() && !module.addDeclarations(declarations, &o.error))
        return o;
    // A negative index means a compile error. It is then already written to `o.error`.
    const int p = module.addProgram(source, &o.error);
    if (p < 0)
        return o;
    o.compiled = true;
    // The single argument starts as 'antigo'. This lets ErrorTest tell whether a failed call
    // changed R.
    std::vector<Value> args{Value::fromString(QStringLiteral("antigo"))};
    o.ran = module.call(p, args, &o.error);
    // This is read even when the call fails. BadConversion assigns 'novo' before failing, yet
    // expects 'antigo' here, so R is only written back on success.
    o.result = args[0];
    return o;
}

// Wraps the expression as the right side of an assignment in a procedure with CRLF line ends. Both
// compile and run-time failures come back as "erro: " plus the message, because `ran` stays false
// in either case.
QString evaluate(const char *expression)
{
    FakeHost host;
    const Outcome o = runProgram(
        host, QStringLiteral("procedure T(var R: Variant);\r\nbegin\r\n  R := %1;\r\nend;")
                  .arg(QString::fromUtf8(expression)));
    if (!o.ran)
        return QStringLiteral("erro: ") + o.error.message;
    return describe(o.result);
}

struct ExpressionCase
{
    const char *expression;
    const char *expected; // "Type:text", "Null" or "erro: message"
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase>
{
};

// The expression is streamed on failure so that the failing case can be identified among the many
// values.
TEST_P(ExpressionTest, EvaluatesLikeDelphi)
{
    const ExpressionCase &c = GetParam();
    EXPECT_EQ(evaluate(c.expression), QString::fromUtf8(c.expected)) << c.expression;
}

// Worked examples: -2 * 3 + 10 div 3 is -6 + 3 = -3, and mod takes the sign of the dividend, so -7
// mod 3 is -1. In 3 = 1 or 2, `or` binds tighter, giving 3 = 3. `not` applies before `or`. On
// integers, `and` is bitwise (6 and 3 = 2). The largest Int64 plus 1 overflows into a Double
// instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"1 + 2 * 3", "Integer:7"}, ExpressionCase{"(1 + 2) * 3", "Integer:9"},
        ExpressionCase{"-2 * 3 + 10 div 3", "Integer:-3"}, ExpressionCase{"-7 mod 3", "Integer:-1"},
        ExpressionCase{"7 / 2", "Double:3,5"}, ExpressionCase{"2 + 3 = 5", "Boolean:True"},
        // `and` binds tighter than `=`: 1 = (1 and 3)
        ExpressionCase{"1 = 1 and 3", "Boolean:True"}, ExpressionCase{"3 = 1 or 2", "Boolean:True"},
        ExpressionCase{"not True or True", "Boolean:True"},
        ExpressionCase{"not (True or True)", "Boolean:False"},
        ExpressionCase{"(1 < 2) and (2 < 1)", "Boolean:False"},
        ExpressionCase{"6 and 3", "Integer:2"}, ExpressionCase{"1 shl 4", "Integer:16"},
        ExpressionCase{"1 {a} + (* b *) 2 // c\r\n", "Integer:3"},
        ExpressionCase{"9223372036854775807 + 1", "Double:9,22337203685478E18"}));

// Integer and floating-point operands at the edges where arithmetic fails or
// changes type.
INSTANTIATE_TEST_SUITE_P(
    NumericEdges, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"7 mod -1", "Integer:0"}, ExpressionCase{"7 div -1", "Integer:-7"},
        ExpressionCase{"(-9223372036854775807 - 1) div -1", "Double:9,22337203685478E18"},
        ExpressionCase{"-9223372036854775807 - 2", "Double:-9,22337203685478E18"},
        ExpressionCase{"1 / 0", "erro: divisão por zero"},
        ExpressionCase{"1.5 / 0", "erro: divisão por zero"},
        ExpressionCase{"7 mod 0", "erro: divisão por zero"},
        ExpressionCase{"1.5 + 2", "Double:3,5"}, ExpressionCase{"2 - 0.5", "Double:1,5"},
        ExpressionCase{"2 < 2.5", "Boolean:True"}, ExpressionCase{"2.5 >= 2.5", "Boolean:True"},
        ExpressionCase{"1e308 * 10", "erro: estouro em operação de ponto flutuante"}));

// A string operand in arithmetic is converted to Double, not concatenated, so '1' + 2 is Double 3
// and '1,5' uses the comma decimal. Null propagates through + and `and`. Yet Null = Null is True,
// and Null sorts below any number. True compares equal to -1. Colour names evaluate as plain
// Integers that add arithmetically. Converting Null to Integer is an error rather than zero.
INSTANTIATE_TEST_SUITE_P(
    VariantRules, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"'a' + 'b'", "String:ab"}, ExpressionCase{"'1' + 2", "Double:3"},
        ExpressionCase{"'1,5' * 2", "Double:3"},
        ExpressionCase{"'abc' + 1", "erro: não foi possível converter um valor do tipo (String) "
                                    "para o tipo (Double)"},
        ExpressionCase{"'10' = 10", "Boolean:True"},
        ExpressionCase{"'abc' < 'abd'", "Boolean:True"}, ExpressionCase{"2 * 3.5", "Double:7"},
        ExpressionCase{"Null + 1", "Null"}, ExpressionCase{"Null = Null", "Boolean:True"},
        ExpressionCase{"Null = 0", "Boolean:False"}, ExpressionCase{"Null <> ''", "Boolean:True"},
        ExpressionCase{"Null < -1000", "Boolean:True"}, ExpressionCase{"Null and True", "Null"},
        ExpressionCase{"VarIsNull(Null)", "Boolean:True"},
        ExpressionCase{"VarToStr(Null) + 'x'", "String:x"},
        ExpressionCase{"True = -1", "Boolean:True"},
        ExpressionCase{"IntToStr(Null)", "erro: não foi possível converter um valor do tipo (Null) "
                                         "para o tipo (Integer)"},
        ExpressionCase{"3 in [1, 2..4]", "Boolean:True"},
        ExpressionCase{"'x' in ['a'..'f', 'y']", "Boolean:False"},
        ExpressionCase{"fsBold in [fsBold, fsItalic]", "Boolean:True"},
        ExpressionCase{"clRed", "Integer:255"},
        ExpressionCase{"clBtnFace", "Integer:-2147483633"},
        ExpressionCase{"clBlue + clLime", "Integer:16776960"}));

// #n inserts the character with code n, and #$ takes the code in hex. Adjacent pieces join into
// one string, so 'a'#13#10'b' has length 4. Indexing is 1-based, so 'abc'[4] is past the end.
INSTANTIATE_TEST_SUITE_P(
    Literals, ExpressionTest,
    ::testing::Values(ExpressionCase{"'it''s'", "String:it's"},
                      ExpressionCase{"#65#66'c'#$44", "String:ABcD"},
                      ExpressionCase{"Length('a'#13#10'b')", "Integer:4"},
                      ExpressionCase{"$FF", "Integer:255"}, ExpressionCase{"1.5E3", "Double:1500"},
                      ExpressionCase{"'abc'[2]", "String:b"},
                      ExpressionCase{"'abc'[4]", "erro: índice 4 fora dos limites do texto"}));

// Copy with a start past the end yields '', and a start of 0 still yields 'ab' from 'abc'. Trim
// also strips the tab. TrimLeft(' x ') keeps the trailing space and TrimRight(' y ') keeps the
// leading one, giving "x  y" with two spaces between. StringReplace without rfReplaceAll changes
// only the first match.
INSTANTIATE_TEST_SUITE_P(
    Text, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"Copy('abcdef', 2, 3)", "String:bcd"},
        ExpressionCase{"Copy('abc', 5, 1) + Copy('abc', 0, 2)", "String:ab"},
        ExpressionCase{"Pos('c', 'abcabc')", "Integer:3"},
        ExpressionCase{"UpperCase('ação') + LowerCase('ÁB')", "String:AçãOÁb"},
        ExpressionCase{"'[' + Trim(#9'  a b  ') + TrimLeft(' x ') + TrimRight(' y ') + ']'",
                       "String:[a bx  y]"},
        ExpressionCase{"StringReplace('a-b-C', '-', '+', [rfReplaceAll])", "String:a+b+C"},
        ExpressionCase{"StringReplace('a-b-c', '-', '+', [])", "String:a+b-c"},
        ExpressionCase{"StringReplace('AbAB', 'ab', '.', [rfReplaceAll, rfIgnoreCase])",
                       "String:.."},
        ExpressionCase{"QuotedStr('it''s')", "String:'it''s'"},
        ExpressionCase{"StringOfChar('*', 3) + Chr(65) + IntToStr(Ord('a'))", "String:***A97"}));

// $1F is 31, plus the default 9, giving 40. StrToFloatDef('1.5') falls back to -1 because the dot
// is not the decimal separator here. Round sends halves to the even neighbour: 2 + 4*10 + (-2)*100
// = -158. Max and Min return Double when any argument is Double, and Integer when both are.
INSTANTIATE_TEST_SUITE_P(
    Conversions, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"StrToInt('$1F') + StrToIntDef('x', 9)", "Integer:40"},
        ExpressionCase{"StrToInt('12a')", "erro: '12a' não é um valor inteiro válido"},
        ExpressionCase{"StrToFloat(' 1,5 ')", "Double:1,5"},
        ExpressionCase{"StrToFloatDef('1.5', -1)", "Double:-1"},
        ExpressionCase{"FloatToStr(1/3)", "String:0,333333333333333"},
        ExpressionCase{"FloatToStr(1E20) + ' ' + FloatToStr(0.00001)", "String:1E20 1E-5"},
        ExpressionCase{"Round(2.5) + Round(3.5) * 10 + Round(-2.5) * 100", "Integer:-158"},
        ExpressionCase{"Trunc(-2.7)", "Integer:-2"},
        ExpressionCase{"Int(2.7) + Frac(2.75)", "Double:2,75"},
        ExpressionCase{"Sqrt(16) + Power(2, 10)", "Double:1028"},
        ExpressionCase{"Max(3, 7.5)", "Double:7,5"},
        ExpressionCase{"Min(3, 7.5) + Abs(-3)", "Double:6"},
        ExpressionCase{"Max(3, 2) + Abs(-3)", "Integer:6"},
        ExpressionCase{"Sqrt(-1)", "erro: operação de ponto flutuante inválida"}));

// In FormatFloat, a negative value uses the second section without its sign, and -2.25 rounds to
// (2,3). Zero uses the third section. Format uses '.' for thousands and ',' for decimals, and %m
// adds the R$ currency mark after the minus sign. %1:s picks an argument by index. A type mismatch
// or a missing argument is an error.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"FormatFloat('#,##0.00', 1234.5)", "String:1.234,50"},
        ExpressionCase{"FormatFloat('0.0;(0.0);zero', -2.25)", "String:(2,3)"},
        ExpressionCase{"FormatFloat('0.0;(0.0);zero', 0)", "String:zero"},
        ExpressionCase{"Format('%d itens', [3])", "String:3 itens"},
        ExpressionCase{"Format('%5.2f|%.3d|%x', [3.14159, 7, 255])", "String: 3,14|007|FF"},
        ExpressionCase{"Format('%n', [1234567.891])", "String:1.234.567,89"},
        ExpressionCase{"Format('%m', [-1234.5])", "String:-R$ 1.234,50"},
        ExpressionCase{"Format('%-4s|%s', ['ab', 'c'])", "String:ab  |c"},
        ExpressionCase{"Format('%1:s%0:s', ['a', 'b'])", "String:ba"},
        ExpressionCase{"Format('%.2e|%.1e', [12345.0, 12345.0])", "String:1,2E+004|1E+004"},
        ExpressionCase{"Format('%d', [1.5])",
                       "erro: formato '%d' inválido ou incompatível com o argumento"},
        ExpressionCase{"Format('%s %s', ['a'])",
                       "erro: formato '%s' inválido ou incompatível com o argumento"}));

// 2024 is a leap year, so 1 March minus 1 January is 31 + 29 = 60 days, as a Double. DaysBetween
// counts whole days: the half day makes the gap 59,5, which counts as 59. IncMonth from 31 January
// clamps to 29 February. DayOfWeek gives Sunday (2 June 2024) as 1. StrToDate reads day/month
// order. A date string compares with a date as a date.
INSTANTIATE_TEST_SUITE_P(
    Dates, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"EncodeDate(2024, 2, 28) + 1", "Date:29/02/2024"},
        ExpressionCase{"EncodeDate(2024, 3, 1) - EncodeDate(2024, 1, 1)", "Double:60"},
        ExpressionCase{"DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 1) + 0.5)",
                       "Integer:59"},
        ExpressionCase{"IncMonth(EncodeDate(2024, 1, 31))", "Date:29/02/2024"},
        ExpressionCase{"IncDay(EncodeDate(2023, 12, 31), 2)", "Date:02/01/2024"},
        ExpressionCase{"DayOfWeek(EncodeDate(2024, 6, 2))", "Integer:1"},
        ExpressionCase{"DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0))",
                       "String:05/03/2024 14:07:09"},
        ExpressionCase{"DateToStr(StrToDate('5/3/2024')) + ' ' + TimeToStr(EncodeTime(8, 5, 3, 0))",
                       "String:05/03/2024 08:05:03"},
        ExpressionCase{"FormatDateTime('dddd, d \"de\" mmmm \"de\" yyyy', EncodeDate(2024, 3, 5))",
                       "String:terça-feira, 5 de março de 2024"},
        ExpressionCase{"FormatDateTime('dd/mm/yy hh:nn', StrToDateTime('05/03/2024 14:07'))",
                       "String:05/03/24 14:07"},
        ExpressionCase{"YearOf(EncodeDate(2024, 3, 5)) * 10000 + MonthOf(EncodeDate(2024, 3, 5)) * "
                       "100 + DayOf(EncodeDate(2024, 3, 5))",
                       "Integer:20240305"},
        ExpressionCase{"EncodeDate(2023, 2, 29)", "erro: data inválida: 29/2/2023"},
        ExpressionCase{"StrToDate('31/02/2024')", "erro: '31/02/2024' não é uma data válida"},
        ExpressionCase{"'01/01/2024' < EncodeDate(2024, 1, 2)", "Boolean:True"}));

struct ProgramCase
{
    const char *name;
    const char *source; // entry takes `var R: Variant`
    const char *expected;
};

class ProgramTest : public ::testing::TestWithParam<ProgramCase>
{
};

// The position and message are printed on failure, so a broken case shows where the interpreter
// stopped.
TEST_P(ProgramTest, Runs)
{
    const ProgramCase &c = GetParam();
    FakeHost host;
    const Outcome o = runProgram(host, QString::fromUtf8(c.source));
    ASSERT_TRUE(o.ran) << o.error.line << ":" << o.error.column << " "
                       << o.error.message.toStdString();
    EXPECT_EQ(describe(o.result), QString::fromUtf8(c.expected));
}

// Traces: in CaseWithRanges, i = 0..6 maps to z,a,a,b,b,e,e, with `else` taking 5 and 6. In
// TryExceptFinallyRaise, `finally` adds 'f' before the exception reaches the handlers. The
// EConvertError handler is skipped, since a plain Exception does not match it, and the next
// handler adds '[falhou]'. A bare `raise` re-raises into the outer handler, which adds 'n=5'. In
// ExitRunsFinally, Exit at i = 2 still appends 2, and 3 never runs. In OperandsInOrder, a is read
// as 1, then Bump makes it 11 and returns 1, so R = 2 and 2*100 + 11 = 211.
INSTANTIATE_TEST_SUITE_P(Statements, ProgramTest,
                         ::testing::Values(ProgramCase{"CaseWithRangesAndSemicolonBeforeEnd", R"(
procedure T(var R: Variant);
var i: Integer; s: String;
begin
  s := '';
  for i := 0 to 6 do
    case i of
      0: s := s + 'z';
      1, 2: s := s + 'a';
      3..4: begin s := s + 'b'; end;
    else
      s := s + 'e';
    end;
  R := s;
end;)",
                                                       "String:zaabbee"},
                                           ProgramCase{"ParametersResultAndFunctionName", R"(
function Fat(n: Integer): Integer;
begin
  if n <= 1 then Fat := 1 else Fat := n * Fat(n - 1);
end;
procedure Dobra(var x: Integer; const k: Integer);
begin
  x := x * k;
end;
function Soma(a, b: Integer): Integer;
begin
  Result := a;
  Result := Result + b;
end;
procedure T(var R: Variant);
var v: Integer;
begin
  v := 3;
  Dobra(v, 2);
  R := IntToStr(v) + '/' + IntToStr(Fat(5)) + '/' + IntToStr(Soma(v, 1));
end;)",
                                                       "String:6/120/7"},
                                           ProgramCase{"BreakContinueExit", R"(
function Primeiro(const s: String): Integer;
var i: Integer;
begin
  Result := 0;
  for i := 1 to Length(s) do
    if s[i] = 'x' then
    begin
      Result := i;
      Exit;
    end;
  Result := -1;
end;
function Sinal(n: Integer): String;
begin
  if n < 0 then Exit('neg');
  Result := 'pos';
end;
procedure T(var R: Variant);
var i, soma: Integer;
begin
  soma := 0;
  i := 0;
  while True do
  begin
    i := i + 1;
    if i > 10 then Break;
    if i mod 2 = 0 then Continue;
    soma := soma + i;
  end;
  R := Format('%d %d %d %s', [soma, Primeiro('abxd'), Primeiro('ab'), Sinal(-1)]);
end;)",
                                                       "String:25 3 -1 neg"},
                                           ProgramCase{"RepeatDowntoAndNestedRoutines", R"(
procedure T(var R: Variant);
var s: String; i: Integer;
  procedure Add(const t: String);
  begin
    s := s + t;
  end;
begin
  s := '';
  for i := 3 downto 1 do Add(IntToStr(i));
  i := 0;
  repeat
    i := i + 2
  until i >= 5;
  R := s + IntToStr(i);
end;)",
                                                       "String:3216"},
                                           ProgramCase{"TryExceptFinallyRaise", R"(
procedure T(var R: Variant);
var s: String;
begin
  s := '';
  try
    try
      s := s + 'a';
      raise Exception.Create('falhou');
      s := s + 'x';
    finally
      s := s + 'f';
    end;
  except
    on E: EConvertError do s := s + 'conv';
    on E: Exception do s := s + '[' + E.Message + ']';
  end;
  try
    StrToInt('abc');
  except
    on E: EConvertError do s := s + '(' + E.ClassName + ')';
  end;
  try
    s := s + IntToStr(1 div (Length(s) - Length(s)));
  except
    s := s + '!';
  end;
  try
    try
      raise EConvertError.CreateFmt('n=%d', [5]);
    except
      s := s + ';';
      raise;
    end;
  except
    on E: Exception do s := s + E.Message;
  end;
  R := s;
end;)",
                                                       "String:af[falhou](EConvertError)!;n=5"},
                                           ProgramCase{"ExitRunsFinally", R"(
procedure T(var R: Variant);
var i: Integer;
begin
  R := '';
  for i := 1 to 3 do
    try
      if i = 2 then Exit;
    finally
      R := R + IntToStr(i);
    end;
end;)",
                                                       "String:12"},
                                           ProgramCase{"VarBuiltinsAndStringIndexing", R"(
procedure T(var R: Variant);
var s: String; i: Integer; y, m, d: Word;
begin
  s := 'abcdef';
  Delete(s, 2, 3);
  Insert('XY', s, 2);
  s[1] := 'A';
  i := 0;
  Inc(i, 5);
  Dec(i);
  DecodeDate(EncodeDate(2023, 7, 9), y, m, d);
  R := Format('%s %d %d-%d-%d', [s, i, y, m, d]);
end;)",
                                                       "String:AXYef 4 2023-7-9"},
                                           ProgramCase{"TypedVariablesConvertOnAssignment", R"(
procedure T(var R: Variant);
var i: Integer; s: String; d: Double; c: Char; b: Boolean;
begin
  i := '12';
  s := 3.5;
  d := '2,5';
  c := 'xyz';
  b := 'True';
  R := s + '|' + IntToStr(i + 1) + '|' + FloatToStr(d * 2) + '|' + c + '|' + VarToStr(b);
end;)",
                                                       "String:3,5|13|5|x|True"},
                                           // The left operand is read before the right side changes it.
                                           ProgramCase{"OperandsInOrder", R"(
function Bump(var x: Integer): Integer;
begin
  x := x + 10;
  Bump := 1;
end;
procedure T(var R: Variant);
var a: Integer;
begin
  a := 1;
  R := a + Bump(a);
  R := R * 100 + a;
end;)",
                                                       "Integer:211"},
                                           ProgramCase{"ShortCircuitSkipsTheRightSide", R"(
procedure T(var R: Variant);
var i: Integer;
begin
  i := 0;
  R := (i <> 0) and (10 div i > 1);
end;)",
                                                       "Boolean:False"},
                                           ProgramCase{"ConstantsAndNamesInAnyCase", R"(
const Limite = 2 * 5; Nome: String = 'x';
procedure t(VAR r: variant);
VAR Total, Preço: INTEGER;
BEGIN
  PREÇO := 0;
  total := LIMITE + length(NOME) + preço;
  R := TOTAL;
END;)",
                                                       "Integer:11"}),
                         [](const ::testing::TestParamInfo<ProgramCase> &info) {
                             // The case name becomes the test name suffix, so each name must be
                             // unique and consist only of letters, digits and underscores, as
                             // gtest requires.
                             return info.param.name;
                         });

// Line and column are 1-based and point at the token that causes the error.
struct ErrorCase
{
    const char *name;
    const char *source;
    bool compiles; // false: a compile error; true: a run-time error
    int line;
    int column;
    const char *message;
};

class ErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ErrorTest, NamesThePosition)
{
    const ErrorCase &c = GetParam();
    FakeHost host;
    // Makes sure DBCep.Caption has no stored value, which is what HostReadFails needs for its read
    // to fail.
    host.properties.erase(QStringLiteral("0:caption"));
    const Outcome o = runProgram(host, QString::fromUtf8(c.source));
    // Both suites require that no program runs to completion. The compiled flag separates compile
    // errors from run-time errors.
    EXPECT_EQ(o.compiled, c.compiles);
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(o.error.message, QString::fromUtf8(c.message));
    EXPECT_EQ(o.error.line, c.line);
    EXPECT_EQ(o.error.column, c.column);
    if (c.compiles) { // a failed call leaves the var argument as it was
        EXPECT_EQ(describe(o.result), QStringLiteral("String:antigo"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Compile, ErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownComponent",
                  "procedure DBCepOnPrint(var R: Variant);\r\nbegin\r\n  DBCep.Visible := True;\r\n"
                  "  DBCep_Fat.Visible := False;\r\nend;",
                  false, 4, 3, "identificador desconhecido 'DBCep_Fat'"},
        ErrorCase{"UnknownProperty", "procedure T(var R: Variant);\nbegin\n  DBCep.Foo := 1;\nend;",
                  false, 3, 3, "propriedade desconhecida 'DBCep.Foo'"},
        ErrorCase{"MissingSemicolon",
                  "procedure T(var R: Variant);\nbegin\n  R := 1\n  R := 2;\nend;", false, 4, 3,
                  "esperado ';' mas encontrado 'R'"},
        ErrorCase{"With", "procedure T(var R: Variant);\nbegin\n  with R do ;\nend;", false, 3, 3,
                  "construção não suportada: 'with'"},
        ErrorCase{"Pointer", "procedure T(var R: Variant);\nbegin\n  R := @R;\nend;", false, 3, 8,
                  "construção não suportada: '@'"},
        ErrorCase{"MethodCall",
                  "procedure T(var R: Variant);\nbegin\n  DBCep.Font.Assign(R);\nend;", false, 3,
                  20, "construção não suportada: chamada de método 'DBCep.Font.Assign'"},
        ErrorCase{"UnknownType", "procedure T(var R: Variant);\nvar x: TStringList;\nbegin\nend;",
                  false, 2, 8, "tipo desconhecido 'TStringList'"},
        ErrorCase{"ArgumentCount",
                  "procedure T(var R: Variant);\nbegin\n  ShowMessage('a', 'b');\nend;", false, 3,
                  3, "número de parâmetros incorreto em 'ShowMessage'"},
        ErrorCase{"VarArgumentNotAVariable",
                  "procedure T(var R: Variant);\nbegin\n  Inc(R + 1);\nend;", false, 3, 7,
                  "o argumento 1 de 'Inc' precisa ser uma variável"},
        ErrorCase{"UnterminatedString", "procedure T(var R: Variant);\nbegin\n  R := 'abc;\nend;",
                  false, 3, 8, "texto não terminado"},
        ErrorCase{"UnterminatedComment", "procedure T(var R: Variant);\nbegin\n  { sem fim\nend;",
                  false, 3, 3, "comentário não terminado"},
        ErrorCase{"BreakOutsideALoop", "procedure T(var R: Variant);\nbegin\n  Break;\nend;", false,
                  3, 3, "'break' fora de um laço"},
        ErrorCase{"AssignToConstParameter",
                  "procedure P(const x: Integer);\nbegin\n  x := 1;\nend;\n"
                  "procedure T(var R: Variant);\nbegin\nend;",
                  false, 3, 3, "não é possível atribuir a 'x'"},
        ErrorCase{"ProcedureAsValue",
                  "procedure T(var R: Variant);\nbegin\n  R := ShowMessage('x');\nend;", false, 3,
                  8, "o procedimento 'ShowMessage' não retorna valor"},
        ErrorCase{"NoRoutine", "var x: Integer;", false, 1, 16,
                  "o programa não declara procedimento nem função"}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Run, ErrorTest,
    ::testing::Values(
        ErrorCase{"BadConversion",
                  "procedure T(var R: Variant);\nbegin\n  R := 'novo';\n  R := 'abc' + 1;\nend;",
                  true, 4, 14,
                  "não foi possível converter um valor do tipo (String) para o tipo (Double)"},
        ErrorCase{
            "DivisionByZero",
            "procedure T(var R: Variant);\nbegin\n  R := 10 div (Length(R) - Length(R));\nend;",
            true, 3, 11, "divisão por zero"},
        ErrorCase{"NullIntoString",
                  "procedure T(var R: Variant);\nvar s: String;\nbegin\n  s := Null;\nend;", true,
                  4, 5, "não foi possível converter um valor do tipo (Null) para o tipo (String)"},
        ErrorCase{"UncaughtRaise",
                  "procedure T(var R: Variant);\nbegin\n  R := 1;\n  raise "
                  "Exception.Create('boom');\nend;",
                  true, 4, 3, "boom"},
        ErrorCase{"MissingField", "procedure T(var R: Variant);\nbegin\n  R := Pipe['NADA'];\nend;",
                  true, 3, 8, "campo 'NADA' não encontrado"},
        ErrorCase{"HostReadFails",
                  "procedure T(var R: Variant);\nbegin\n  R := DBCep.Caption;\nend;", true, 3, 8,
                  "propriedade sem valor"},
        ErrorCase{"ErrorInsideACalledFunction",
                  "function F(s: String): Integer;\nbegin\n  Result := StrToInt(s);\nend;\n"
                  "procedure T(var R: Variant);\nbegin\n  R := F('x');\nend;",
                  true, 3, 13, "'x' não é um valor inteiro válido"},
        ErrorCase{"StepBudgetPassesExcept",
                  "procedure T(var R: Variant);\nbegin\n  try\n    while True do ;\n  except\n"
                  "    R := 'pego';\n  end;\nend;",
                  true, 4, 19, "limite de passos excedido (laço sem fim?)"},
        ErrorCase{"RecursionLimit",
                  "function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\n"
                  "procedure T(var R: Variant);\nbegin\n  R := F(0);\nend;",
                  true, 3, 13, "limite de chamadas aninhadas excedido (recursão sem fim?)"}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return info.param.name; });

// Five thousand nested parentheses must give a compile error rather than exhaust the stack. A flat
// chain of 2000 additions hits a different limit with its own message.
TEST(InterpreterTest, DeepNestingFailsToCompileInsteadOfCrashing)
{
    FakeHost host;
    const QString deep =
        QStringLiteral("procedure T(var R: Variant);\nbegin\n  R := %1 1 %2;\nend;")
            .arg(QString(5000, u'('), QString(5000, u')'));
    const Outcome o = runProgram(host, deep);
    EXPECT_FALSE(o.compiled);
    EXPECT_EQ(o.error.message, QStringLiteral("instruções ou expressões aninhadas demais"));

    QString chain = QStringLiteral("1");
    for (int i = 0; i < 2000; ++i)
        chain += QStringLiteral(" + R");
    const Outcome c = runProgram(
        host, QStringLiteral("procedure T(var R: Variant);\nbegin\n  R := %1;\nend;").arg(chain));
    EXPECT_FALSE(c.compiled);
    EXPECT_EQ(c.error.message, QStringLiteral("expressão complexa demais"));
}

// Traces: Cidade is Null, and Null <> Null is False, so Visible becomes False. The style becomes
// italic + bold - italic, which is bold only. The size becomes 8 + 3 = 11. FieldValues['nome']
// finds NOME through upper-casing, giving "Ana Ana". The price times the quantity is 1,2345 * 3 =
// 3,7035, which stays Currency. Entrada is after 2023, so exactly one message is shown.
TEST(InterpreterTest, ReadsAndWritesHostObjects)
{
    FakeHost host;
    const Outcome o = runProgram(host, QStringLiteral(R"(
procedure T(var R: Variant);
begin
  dbcep.VISIBLE := Pipe['Cidade'] <> Null;
  DBCep.Top := 77.788;
  DBCep.Font.Style := DBCep.Font.Style + [fsBold] - [fsItalic];
  DBCep.Font.Size := DBCep.Font.Size + Report.PageNo;
  DBCep.Font.Color := clRed;
  DBCep.Caption := Pipe['Nome'] + ' ' + Pipe.FieldValues['nome'];
  R := Pipe['Preco'] * Pipe['Qtde'];
  if Pipe['Entrada'] > EncodeDate(2023, 1, 1) then
    ShowMessage(DateTimeToStr(Pipe['Entrada']));
end;)"));
    ASSERT_TRUE(o.ran) << o.error.line << ":" << o.error.column << " "
                       << o.error.message.toStdString();
    EXPECT_EQ(describe(host.properties[QStringLiteral("0:visible")]),
              QStringLiteral("Boolean:False"));
    EXPECT_EQ(describe(host.properties[QStringLiteral("0:top")]), QStringLiteral("Double:77,788"));
    EXPECT_EQ(host.properties[QStringLiteral("0:font.style")].toSet(), 1u << script::fsBold);
    EXPECT_EQ(describe(host.properties[QStringLiteral("0:font.size")]),
              QStringLiteral("Integer:11"));
    EXPECT_EQ(describe(host.properties[QStringLiteral("0:font.color")]),
              QStringLiteral("Integer:255"));
    EXPECT_EQ(describe(host.properties[QStringLiteral("0:caption")]),
              QStringLiteral("String:Ana Ana"));
    EXPECT_EQ(describe(o.result), QStringLiteral("Currency:3,7035")); // exact, no binary fraction
    // The seven entries match the seven indexed reads in order: Cidade, Nome, FieldValues['nome'],
    // Preco, Qtde, and Entrada twice. Each read reaches the host, so repeated fields are not
    // cached.
    EXPECT_EQ(host.indexedPaths, QStringList({QString(), QString(), QStringLiteral("FieldValues"),
                                              QString(), QString(), QString(), QString()}));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("15/03/2023 06:00:00")});
}

// Declarations, which are global variables, constants and routines, are shared by every program
// added to the module, and their values persist between calls until reset.
TEST(InterpreterTest, ModuleStateIsSharedUntilReset)
{
    FakeHost host;
    Module module(host);
    Diagnostic error;
    ASSERT_TRUE(module.addDeclarations(QStringLiteral(R"(
var Contador: Integer = 10;
const Passo = 5;
function Proximo: Integer;
begin
  Contador := Contador + Passo;
  Result := Contador;
end;)"),
                                       &error))
        << error.message.toStdString();
    const int a = module.addProgram(QStringLiteral("procedure A(var Text: String);\r\nbegin\r\n  "
                                                   "Text := Text + IntToStr(Proximo);\r\nend;"),
                                    &error);
    const int b = module.addProgram(
        QStringLiteral("procedure B(var Value: Variant);\r\nbegin\r\n  Value := Contador;\r\nend;"),
        &error);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(module.programName(a), QStringLiteral("A"));
    EXPECT_EQ(module.parameterCount(b), 1);

    std::vector<Value> text{Value::fromString(QStringLiteral("n="))};
    // Each call to A runs Proximo once: 10 + 5 = 15, then 20, so the text grows to "n=" + "15" +
    // "20".
    ASSERT_TRUE(module.call(a, text, &error));
    ASSERT_TRUE(module.call(a, text, &error));
    EXPECT_EQ(text[0].toString(), QStringLiteral("n=1520"));
    std::vector<Value> value{Value()};
    ASSERT_TRUE(module.call(b, value, &error));
    EXPECT_EQ(describe(value[0]), QStringLiteral("Integer:20"));

    // reset returns Contador to its declared initial value of 10, which B then reads.
    module.reset();
    ASSERT_TRUE(module.call(b, value, &error));
    EXPECT_EQ(describe(value[0]), QStringLiteral("Integer:10"));

    // A failed declaration block leaves the module's names usable.
    EXPECT_FALSE(
        module.addDeclarations(QStringLiteral("var Outro: Integer;\nvar x: Nada;"), &error));
    EXPECT_EQ(error.line, 2);
    // Outro came from the block that failed, so none of that block's names were kept, even the
    // valid first line.
    EXPECT_LT(module.addProgram(QStringLiteral("procedure C; begin Outro := 1; end;"), &error), 0);
    EXPECT_EQ(error.message, QStringLiteral("identificador desconhecido 'Outro'"));

    std::vector<Value> wrong;
    // A has one parameter, so an empty argument vector makes the call fail instead of running.
    EXPECT_FALSE(module.call(a, wrong, &error));
}

TEST(InterpreterTest, CompileCheckReportsTheFirstError)
{
    FakeHost host;
    // Success is signalled by an empty message. The missing ';' before `end` is accepted.
    EXPECT_TRUE(script::compileCheck(
                    host, {}, QStringLiteral("procedure P; begin DBCep.Visible := False end;"))
                    .message.isEmpty());
    const Diagnostic d = script::compileCheck(
        host, QStringLiteral("const K = 1;"),
        QStringLiteral("procedure P;\nbegin\n  if K = 1 then Nada := 2;\nend;"));
    EXPECT_EQ(d.message, QStringLiteral("identificador desconhecido 'Nada'"));
    EXPECT_EQ(d.line, 3);
    // "  if K = 1 then Nada" puts Nada at column 17. The declarations passed separately make K
    // known, so the first error is the unknown name.
    EXPECT_EQ(d.column, 17);
}

TEST(InterpreterTest, ValuesConvertToAndFromQtTypes)
{
    // An invalid QVariant becomes Null, a qlonglong becomes an Integer, and a QDate formats as
    // dd/mm/yyyy.
    EXPECT_TRUE(Value::fromVariant(QVariant()).isNull());
    EXPECT_EQ(Value::fromVariant(QVariant(qlonglong(7))).type(), Value::Type::Integer);
    EXPECT_EQ(Value::fromVariant(QVariant(QDate(2024, 3, 5))).toString(),
              QStringLiteral("05/03/2024"));
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    EXPECT_EQ(Value::fromDateTime(dt).toDateTime(), dt);
    // The day count is the whole part, and the time is the fraction of 86400 seconds: 14:07:09 is
    // 50829 seconds.
    EXPECT_DOUBLE_EQ(Value::fromDateTime(dt).toDateTimeValue(),
                     45356.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0);
    bool ok = true;
    // Converting Null to text reports failure through the ok flag.
    Value::null().toString(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Value::fromString(QStringLiteral("1,25")).toDouble(&ok), 1.25);
    EXPECT_TRUE(ok);
    // Currency is held scaled by 10000, so 2.5 is stored as 25000.
    EXPECT_EQ(Value::fromCurrency(2.5).toCurrencyScaled(), 25000);
    qint64 color = 0;
    // Colour names match regardless of case. An unknown name returns false.
    EXPECT_TRUE(script::colorConstant(QStringLiteral("CLNAVY"), &color));
    EXPECT_EQ(color, 0x800000);
    EXPECT_FALSE(script::colorConstant(QStringLiteral("clNada"), &color));
}

} // namespace
