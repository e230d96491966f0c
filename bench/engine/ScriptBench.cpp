// The cost of the template's code during generation: a 10,000-record report
// with five data texts and a variable in its detail band, laid out with no
// code and with OnGetText on the five texts and an OnCalc on the variable.
// The goal is at most 1.5 times the time without code.
//   build/dev/bench/engine/engine_script_bench

#include "report/CodeModule.h"
#include "engine/ReportEngine.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace engine;
using report::BandKind;
using report::ElementKind;
using report::Value;

namespace {

// Used for the number of dataset rows and again as the per-iteration record count behind the
// records/s rate, so the two stay equal.
constexpr int kRecords = 10000;

report::ReportLayout makeLayout(bool withCode)
{
    report::ReportLayout layout = report::ReportLayout::defaultLayout("rptBench");
    // The report root and its detail band are bound to the pipeline named plItems, the same name
    // makeSource registers the data under.
    report::setProperty(layout.root(), "DataPipeline", Value::ident("plItems"));
    report::Band detail = layout.band(BandKind::Detail);
    // Each of the five texts sits at x = i * 32000 with width 30000, which leaves a 2000 gap. For
    // example, the fourth (i = 3) starts at 96000, and the variable at 160000 = 5 * 32000 comes
    // right after the fifth.
    detail.setHeight(5000);
    const char *const fields[] = {"CODE", "NAME", "CITY", "QTY", "PRICE"};
    for (int i = 0; i < 5; ++i) {
        report::Element e =
            layout.addElement(detail, ElementKind::DBText, {i * 32000, 0, 30000, 4500});
        e.setDataPipeline(QStringLiteral("plItems"), QStringLiteral("plItems"));
        e.setDataField(QString::fromLatin1(fields[i]));
    }
    report::Element total =
        layout.addElement(detail, ElementKind::Variable, {160000, 0, 30000, 4500});
    // A double data type lets the variable hold the numeric sum that OnCalc builds, shown with the
    // #,0.00 format.
    report::setProperty(*total.object(), "DataType", Value::ident("dtDouble"));
    total.setDisplayFormat(QStringLiteral("#,0.00"));
    // The no-code layout ends here, so it differs from the other only by the code module added
    // below.
    if (!withCode)
        return layout;

    std::vector<report::ProgramRecord> records;
    // Builds one program record per event handler. ProgramName joins component and event, for
    // example DBText3 and OnGetText give DBText3OnGetText, which is also the procedure name in
    // that handler's source.
    auto add = [&](const QString &component, const char *event, int id, const QString &source) {
        records.push_back({Value::string("TraEventHandler"),
                           {{"ProgramName", Value::string(component + QLatin1String(event))},
                            {"ProgramType", Value::ident("ttProcedure")},
                            {"Source", Value::string(source)},
                            {"ComponentName", Value::string(component)},
                            {"EventName", Value::string(event)},
                            {"EventID", Value::integer(id)}}});
    };
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("DBText%1").arg(i);
        // An empty text becomes '-' and any other is trimmed. With the data in makeSource, the
        // CITY field is empty when i % 7 == 0 and NAME always has outer spaces, so both branches
        // run.
        add(name, "OnGetText", report::OnGetTextEvent,
            QStringLiteral("procedure %1OnGetText(var Text: String);\r\nbegin\r\n"
                           "  if Text = '' then\r\n    Text := '-'\r\n  else\r\n"
                           "    Text := Trim(Text);\r\nend;")
                .arg(name));
    }
    // Adds QTY * PRICE of the current record to the variable's value on each calculation.
    add(QStringLiteral("Variable1"), "OnCalc", report::OnCalcEvent,
        QStringLiteral("procedure Variable1OnCalc(var Value: Variant);\r\nbegin\r\n"
                       "  Value := Value + plItems['QTY'] * plItems['PRICE'];\r\nend;"));
    auto module = std::make_unique<report::Object>("TraCodeModule", "raCodeModule1");
    // The records are packed into one binary ProgramStream property of a code-module object.
    module->properties.push_back(
        {"ProgramStream", Value::binary(report::encodeProgramStream(records))});
    // Inserted at index childCount(), so the module becomes the root's last child.
    layout.insertObject(&layout.root(), layout.root().childCount(), std::move(module));
    return layout;
}

ReportSource makeSource(bool withCode)
{
    ReportSource source(makeLayout(withCode));
    datasets::DataSet data;
    QList<datasets::FieldDef> defs;
    const std::pair<const char *, datasets::FieldType> fields[] = {
        {"CODE", datasets::FieldType::Integer},
        {"NAME", datasets::FieldType::String},
        {"CITY", datasets::FieldType::String},
        {"QTY", datasets::FieldType::Integer},
        {"PRICE", datasets::FieldType::Currency}};
    for (const auto &[name, type] : fields) {
        datasets::FieldDef d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        d.size = 40;
        defs << d;
    }
    data.setFieldDefs(defs);
    data.reserve(kRecords);
    // Record i = 7 holds CODE 8, NAME " Cliente 7 ", an empty CITY, QTY 8 (7 % 13 + 1) and PRICE
    // 7.25. QTY ranges over 1 to 13 and PRICE over 0.25 to 99.25.
    for (int i = 0; i < kRecords; ++i)
        data.appendRecord({i + 1, QStringLiteral(" Cliente %1 ").arg(i),
                           i % 7 ? QStringLiteral("Recife") : QString(), i % 13 + 1,
                           double(i % 100) + 0.25});
    // Opened only after every record is appended.
    data.open();
    source.setData(QStringLiteral("plItems"), QStringLiteral("plItems"), std::move(data));
    return source;
}

class CountingSink : public PageSink
{
public:
    // Counts items summed over all pages rather than pages, so the sink keeps no page.
    void addPage(Page &&page) override { items += qint64(page.items.size()); }
    qint64 items = 0;
};

void generate(benchmark::State &state, bool withCode)
{
    // The source is built once, outside the timed loop, so only generatePages is measured.
    const ReportSource source = makeSource(withCode);
    qint64 pages = 0;
    for (auto _ : state) {
        // A fresh sink per iteration keeps the count to one generation.
        CountingSink sink;
        const GenerateResult result = generatePages(source, sink);
        // Without code the variable's notice is expected; with it, none.
        if (withCode && !result.notices.isEmpty())
            state.SkipWithError(result.notices.join(u' ').toUtf8().constData());
        // Only the last iteration's page count reaches the counter.
        pages = result.pageCount;
        benchmark::DoNotOptimize(sink.items);
    }
    state.counters["pages"] = double(pages);
    // kIsRate divides this total, 10,000 times the iteration count, by the measured time.
    state.counters["records/s"] = benchmark::Counter(double(kRecords) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_TenThousandRecordsWithoutCode(benchmark::State &state)
{
    generate(state, false);
}

void BM_TenThousandRecordsWithCode(benchmark::State &state)
{
    generate(state, true);
}

// MinTime(2) makes each case run for at least two seconds.
BENCHMARK(BM_TenThousandRecordsWithoutCode)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TenThousandRecordsWithCode)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application object exists before any benchmark runs.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
