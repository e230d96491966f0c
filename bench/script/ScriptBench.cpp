// Interpreter speed: a tight loop (goal: 5 million statements per second or
// more) and the per-call cost of an OnGetText-style handler.
#include "script/Script.h"

#include <benchmark/benchmark.h>

namespace {

// One pipeline with two text fields.
class BenchHost : public script::Host
{
public:
    // Only the name "Pipe", in any letter case, resolves, and it resolves to object 0. Every other
    // name gets -1.
    int resolve(const QString &name) const override
    {
        return name.compare(QLatin1String("Pipe"), Qt::CaseInsensitive) == 0 ? 0 : -1;
    }
    // The benchmark programs read only through getIndexed. Any plain property read or write fails
    // with this message.
    bool get(int, const QStringList &, script::Value &, QString &error) override
    {
        error = QStringLiteral("sem propriedades");
        return false;
    }
    bool set(int, const QStringList &, const script::Value &, QString &error) override
    {
        error = QStringLiteral("sem propriedades");
        return false;
    }
    bool getIndexed(int, const QStringList &, const script::Value &index, script::Value &out,
                    QString &) override
    {
        // The index "NUMERO" yields "2", and any other index, such as "CODIGO", yields "12345". So
        // the handler always takes its non-empty branch and builds "12345/2".
        out = index.toString() == QLatin1String("NUMERO") ? m_number : m_code;
        return true;
    }
    void showMessage(const QString &) override {}

private:
    script::Value m_code = script::Value::fromString(QStringLiteral("12345"));
    script::Value m_number = script::Value::fromString(QStringLiteral("2"));
};

// Three assignments per iteration: integer and floating-point arithmetic.
void BM_Loop_Statements(benchmark::State &state)
{
    const qint64 n = state.range(0);
    BenchHost host;
    script::Module module(host);
    // The first limit grows with the loop length: for the registered Arg of 1,000,000 it is
    // 100,000,000. The second limit stays at 100.
    module.setLimits(100 * n, 100);
    script::Diagnostic error;
    const int p = module.addProgram(QStringLiteral(R"(
procedure Loop(var R: Variant);
var i, n, a, b: Integer; x: Double;
begin
  n := R;
  a := 0; b := 1; x := 0;
  for i := 1 to n do
  begin
    a := a + i * 2;
    b := (b * 3 + a) mod 1000;
    x := x + b / 4;
  end;
  R := a + x;
end;)"),
                                    &error);
    // addProgram returns a negative index when compilation fails. The compiler's message is then
    // reported as the benchmark's error, and nothing runs.
    if (p < 0) {
        state.SkipWithError(error.message.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // The vector is rebuilt on every iteration because R is a var parameter. The call writes a
        // + x back into args[0], so reusing the vector would feed that result in as the next n.
        std::vector<script::Value> args{script::Value::fromInt(n)};
        if (!module.call(p, args, &error)) {
            state.SkipWithError(error.message.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(args);
    }
    // The loop body holds three assignments, so each call runs 3 * n statements. With
    // kIsIterationInvariantRate this is multiplied by the iteration count and divided by the
    // elapsed time, giving statements per second; for n = 1,000,000 that is 3,000,000 statements
    // per call.
    state.counters["statements"] =
        benchmark::Counter(double(3 * n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Loop_Statements)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The corpus's OnGetText shape: two field reads, a comparison and a concatenation.
void BM_Handler_Calls(benchmark::State &state)
{
    BenchHost host;
    script::Module module(host);
    script::Diagnostic error;
    const int p = module.addProgram(QStringLiteral(R"(
procedure DBFaturaOnGetText(var Text: String);
begin
  if (Pipe['NUMERO'] <> '') then
     Text := Pipe['CODIGO'] + '/' + Pipe['NUMERO']
  else
     Text := Pipe['CODIGO'];
end;)"),
                                    &error);
    if (p < 0) {
        state.SkipWithError(error.message.toStdString().c_str());
        return;
    }
    std::vector<script::Value> args(1);
    for (auto _ : state) {
        // Text is a var parameter, so each call leaves the built string in args[0]. Resetting it
        // here gives every call the same empty input.
        args[0] = script::Value::fromString(QString());
        if (!module.call(p, args, &error)) {
            state.SkipWithError(error.message.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(args);
    }
    // One call per iteration, reported as a rate, gives calls per second.
    state.counters["calls"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Handler_Calls);

} // namespace

BENCHMARK_MAIN();
