// Pages per second of a generated A4 report (header with a logo, groups with
// totals, six fields per detail, "Página n de N" footer): laying it out,
// keeping it, and writing it to PDF page by page. Peak memory of the streamed
// PDF export and of the kept pages at 100 and 500 pages, each measured in a
// fresh process.

#include "engine/PdfExport.h"
#include "engine/ReportEngine.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace engine;
using report::BandKind;
using report::ElementKind;
using report::UmRect;
using report::Value;

namespace {

// makeRecords picks a city by (i / 37) % 8, so 37 consecutive records share a city. Each city
// group therefore holds 37 detail rows, and the cycle repeats after 296 records.
const char *const kCities[] = {"São Paulo",    "Belém",   "Curitiba", "Florianópolis",
                               "Porto Alegre", "Goiânia", "Maceió",   "Recife"};

// A 240×80 PNG: dark blue with a yellow column every 6 pixels (x = 0, 6, ..., 234). It sits behind
// four fixed header bytes and the PNG length as 32 bits, low byte first, so a 1000-byte PNG gets
// E8 03 00 00.
QByteArray logoBlob()
{
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(QColor(20, 60, 140));
    for (int x = 0; x < 240; x += 6)
        for (int y = 0; y < 80; ++y)
            image.setPixelColor(x, y, QColor(240, 200, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray blob;
    const quint32 size = quint32(png.size());
    blob.append(char(1)).append(char(0)).append(char(0)).append(char(1));
    for (int i = 0; i < 4; ++i)
        blob.append(char((size >> (8 * i)) & 0xFF));
    return blob + png;
}

// Adds a data-bound element to a band. The same name goes in as both pipeline arguments, and
// plItems is the default.
report::Element field(report::ReportLayout &layout, const report::Band &band, ElementKind kind,
                      const char *name, UmRect r, const char *pipeline = "plItems")
{
    report::Element e = layout.addElement(band, kind, r);
    e.setDataPipeline(QString::fromLatin1(pipeline), QString::fromLatin1(pipeline));
    e.setDataField(QString::fromLatin1(name));
    return e;
}

report::ReportLayout makeLayout()
{
    report::ReportLayout layout = report::ReportLayout::defaultLayout("rptBench");
    report::Object &root = layout.root();
    // plItems is the report's main pipeline; the logo comes from plLogo through its own element's
    // binding.
    report::setProperty(root, "DataPipeline", Value::ident("plItems"));
    report::setProperty(root, "PrinterSetup.DocumentName", Value::string("Vendas por cidade"));

    report::Band header = layout.band(BandKind::Header);
    header.setHeight(24000);
    field(layout, header, ElementKind::DBImage, "LOGO", {0, 0, 45000, 15000}, "plLogo");
    report::Element title =
        layout.addElement(header, ElementKind::Label, {50000, 2000, 100000, 7000});
    title.setText(QStringLiteral("Relatório de vendas por cidade"));
    report::Font big = title.font();
    big.size = 16;
    big.bold = true;
    title.setFont(big);
    report::Element when =
        layout.addElement(header, ElementKind::SystemVariable, {150000, 2000, 45000, 5000});
    when.setVarType("vtPrintDateTime");
    when.setTextAlignment(report::HAlign::Right);
    report::Element rule = layout.addElement(header, ElementKind::Line, {0, 20000, 197300, 2000});
    rule.setLinePosition("lpBottom");

    // The group is written as text and parsed by readText. It breaks on CITY and has 8 mm header
    // and footer bands. Its object name ppGroup1 is what the total's ResetGroup names, so the two
    // must change together.
    const QByteArray group =
        "object ppGroup1: TppGroup\n  BreakName = 'CITY'\n"
        "  object ppGroupHeaderBand1: TppGroupHeaderBand\n    mmHeight = 8000\n  end\n"
        "  object ppGroupFooterBand1: TppGroupFooterBand\n    mmHeight = 8000\n  end\nend\n";
    int index = 0;
    // Finds the first child of root that is not a band, so the group goes in after all the leading
    // bands.
    while (report::bandKindOfClass(root.child(index)->className) != BandKind::Unknown)
        ++index;
    const report::Group g(layout.insertObject(&root, index, report::readText(group)));
    report::Element city =
        field(layout, g.header(), ElementKind::DBText, "CITY", {0, 1000, 80000, 6000});
    report::Font bold = city.font();
    bold.bold = true;
    city.setFont(bold);
    report::Element total =
        field(layout, g.footer(), ElementKind::DBCalc, "AMOUNT", {140000, 1000, 57000, 5000});
    total.setDisplayFormat(QStringLiteral("#,0.00"));
    total.setTextAlignment(report::HAlign::Right);
    total.setProperty("ResetGroup", Value::ident("ppGroup1"));

    report::Band detail = layout.band(BandKind::Detail);
    detail.setHeight(5000);
    // These field names must match the field definitions in makeRecords.
    field(layout, detail, ElementKind::DBText, "ID", {0, 0, 15000, 4500});
    field(layout, detail, ElementKind::DBText, "NAME", {17000, 0, 60000, 4500});
    field(layout, detail, ElementKind::DBText, "CITY", {79000, 0, 30000, 4500});
    field(layout, detail, ElementKind::DBText, "SOLD", {111000, 0, 22000, 4500});
    field(layout, detail, ElementKind::DBText, "ACTIVE", {135000, 0, 12000, 4500});
    report::Element amount =
        field(layout, detail, ElementKind::DBText, "AMOUNT", {150000, 0, 47000, 4500});
    // Negative values get a minus sign in front of the same pattern.
    amount.setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    amount.setTextAlignment(report::HAlign::Right);

    report::Band footer = layout.band(BandKind::Footer);
    footer.setHeight(8000);
    layout.addElement(footer, ElementKind::Line, {0, 0, 197300, 1000});
    report::Element page =
        layout.addElement(footer, ElementKind::SystemVariable, {120000, 2000, 77000, 5000});
    page.setVarType("vtPageSetDesc");
    page.setTextAlignment(report::HAlign::Right);
    return layout;
}

// The values in each appended record follow the order of defs.
datasets::DataSet makeRecords(int count)
{
    using datasets::FieldType;
    datasets::DataSet data;
    QList<datasets::FieldDef> defs;
    for (auto [name, type] :
         {std::pair{"ID", FieldType::Integer}, std::pair{"NAME", FieldType::String},
          std::pair{"CITY", FieldType::String}, std::pair{"SOLD", FieldType::Date},
          std::pair{"ACTIVE", FieldType::Boolean}, std::pair{"AMOUNT", FieldType::Float}}) {
        datasets::FieldDef d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        defs << d;
    }
    data.setFieldDefs(defs);
    data.reserve(count);
    for (int i = 0; i < count; ++i) {
        // ID counts from 1, and SOLD cycles over 365 days from 1 January 2024. Two records in
        // three are active. AMOUNT is (i * 7919 % 1000000) / 100.0, e.g. 79.19 for i = 0's
        // successor i = 1.
        data.appendRecord({qint64(i + 1), QStringLiteral("Cliente %1 Comércio Ltda").arg(i + 1),
                           QString::fromUtf8(kCities[(i / 37) % 8]),
                           QDate(2024, 1, 1).addDays(i % 365), i % 3 != 0,
                           (i * 7919 % 1000000) / 100.0});
    }
    // Opened only after all records are appended.
    data.open();
    return data;
}

// Two pipelines: plItems holds the records, and plLogo holds one record with the logo blob for the
// header image.
ReportSource makeSource(int records)
{
    ReportSource source(makeLayout());
    source.setData(QStringLiteral("plItems"), QStringLiteral("plItems"), makeRecords(records));
    datasets::DataSet logo;
    datasets::FieldDef d;
    d.name = QStringLiteral("LOGO");
    d.type = datasets::FieldType::Graphic;
    logo.setFieldDefs({d});
    logo.appendRecord({logoBlob()});
    source.setData(QStringLiteral("plLogo"), QStringLiteral("plLogo"), std::move(logo));
    return source;
}

// Counts the pages and their items and drops each page, so layout is measured without keeping
// pages.
class CountingSink : public PageSink
{
public:
    void addPage(Page &&page) override
    {
        items += page.items.size();
        ++pages;
    }
    std::size_t items = 0;
    int pages = 0;
};

// Records that fill `pages` pages, found once by laying out a sample.
int recordsFor(int pages)
{
    // Computed once per process from a 2000-record layout with default options. If that fills 40
    // pages, perPage is 50 and 500 pages ask for 25000 records; int() truncates the product.
    static double perPage = 0;
    if (perPage == 0) {
        CountingSink sink;
        generatePages(makeSource(2000), sink);
        perPage = 2000.0 / sink.pages;
    }
    return int(pages * perPage);
}

GenerateOptions options()
{
    GenerateOptions o;
    // Fixed print date and time, so the vtPrintDateTime text is the same on every run.
    o.printDateTime = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return o;
}

void BM_Layout(benchmark::State &state)
{
    // The source is built before timing; each iteration lays out every page into a fresh sink.
    const ReportSource source = makeSource(recordsFor(int(state.range(0))));
    int pages = 0;
    std::size_t items = 0;
    for (auto _ : state) {
        CountingSink sink;
        generatePages(source, sink, options());
        pages = sink.pages;
        items = sink.items;
    }
    state.counters["pages"] = pages;
    // These counters come from the last iteration. kIsRate divides pages × iterations by the
    // measured time.
    state.counters["items_per_page"] = double(items) / pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_KeptDocument(benchmark::State &state)
{
    const ReportSource source = makeSource(recordsFor(int(state.range(0))));
    int pages = 0;
    for (auto _ : state) {
        // The whole document, with all its pages, is held in memory before the pages are counted.
        const Document doc = generateDocument(source, options());
        pages = int(doc.pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PdfStreamed(benchmark::State &state)
{
    const ReportSource source = makeSource(recordsFor(int(state.range(0))));
    // The PDF settings come from the layout, unlike BM_PdfFromKeptPages, which uses defaults.
    const PdfSettings settings = PdfSettings::fromLayout(source.layout());
    int pages = 0;
    qint64 bytes = 0;
    // The wall clock spans all iterations, buffer and sink setup included. 3 iterations of 500
    // pages in 6000 ms give 250 pages per wall second.
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Each page goes into the PDF as it is produced. finish writes what follows the last page,
        // so the byte count is read after it.
        PdfPageSink sink(out, settings);
        pages = generatePages(source, sink, options()).pageCount;
        sink.finish();
        bytes = out.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_KB_per_page"] = double(bytes) / 1024 / pages;
    // CPU time counts this process only; the wall clock also what else the machine runs.
    state.counters["pages_per_wall_s"] =
        double(pages) * double(state.iterations()) * 1000.0 / double(wall.elapsed());
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PdfFromKeptPages(benchmark::State &state)
{
    // The pages are generated once, outside timing, so only writing them to PDF is timed.
    const Document doc = generateDocument(makeSource(recordsFor(int(state.range(0)))), options());
    const PdfSettings settings;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writePdf(doc, out, settings);
    }
    state.counters["pages"] = double(doc.pages.size());
    state.counters["pages_per_s"] = benchmark::Counter(
        double(doc.pages.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// -- peak memory in a fresh process

qint64 procStatusKb(const char *field)
{
    // Reads a /proc/self/status figure in KiB: "VmHWM:  80412 kB" gives 80412. Returns -1 when the
    // file or the field is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Path of this executable, set from argv[0] in main; BM_PeakMemory relaunches it.
QString g_self;

// Peak resident memory (KiB) of one run above what the process held once
// its records were built. `mode` 0: PDF streamed to a file; 1: pages kept.
int peakMain(int mode, int pages)
{
    const ReportSource source = makeSource(recordsFor(pages));
    // Fonts and the PDF machinery set themselves up outside the measure.
    {
        QBuffer warm;
        warm.open(QIODevice::WriteOnly);
        PdfPageSink sink(warm, PdfSettings());
        // The warm-up uses its own one-page source and sink, both released at the end of the
        // block, before the baseline is read.
        generatePages(makeSource(recordsFor(1)), sink, options());
    }
    const qint64 before = procStatusKb("VmRSS:");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If clear_refs can't be opened, the peak is not reset and can include the setup above.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    if (mode == 0) {
        // Writing to /dev/null keeps PDF bytes from piling up in memory, so the figure covers the
        // exporter alone.
        QFile out(QStringLiteral("/dev/null"));
        out.open(QIODevice::WriteOnly);
        PdfPageSink sink(out, PdfSettings::fromLayout(source.layout()));
        generatePages(source, sink, options());
        sink.finish();
    } else {
        const Document doc = generateDocument(source, options());
        // Keeps the document in use; the peak is printed while doc still holds every page.
        benchmark::DoNotOptimize(doc.pages.size());
        std::printf("%lld\n", procStatusKb("VmHWM:") - before);
        return 0;
    }
    std::printf("%lld\n", procStatusKb("VmHWM:") - before);
    return 0;
}

void BM_PeakMemory(benchmark::State &state)
{
    // First argument: 0 streams the PDF, 1 keeps the pages. The second argument is the page count.
    const int mode = int(state.range(0));
    const int pages = int(state.range(1));
    qint64 peak = -1;
    // One child per iteration. If the child fails, peak stays -1 and the counters go negative.
    for (auto _ : state) {
        QProcess child;
        child.start(g_self,
                    {QStringLiteral("--peak"), QString::number(mode), QString::number(pages)});
        if (child.waitForFinished(-1) && child.exitCode() == 0)
            peak = child.readAllStandardOutput().trimmed().toLongLong();
    }
    state.SetLabel(mode == 0 ? "pdf streamed" : "pages kept");
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = double(peak) / 1024;
    // KiB per page: 51200 KiB over 500 pages is 102.4.
    state.counters["peak_KB_per_page"] = double(peak) / pages;
}

} // namespace

// The timed benchmarks all run at 500 pages with 3 iterations each.
BENCHMARK(BM_Layout)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KeptDocument)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfStreamed)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfFromKeptPages)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
// Four runs, each of one iteration: both modes at 100 and 500 pages.
BENCHMARK(BM_PeakMemory)
    ->Args({0, 100})
    ->Args({0, 500})
    ->Args({1, 100})
    ->Args({1, 500})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before the --peak check, so the child runs under the same application object as the
    // benchmarks.
    QGuiApplication app(argc, argv);
    // Child mode, started by BM_PeakMemory with exactly three arguments: "--peak", the mode and
    // the page count.
    if (argc == 4 && qstrcmp(argv[1], "--peak") == 0)
        return peakMain(atoi(argv[2]), atoi(argv[3]));
    g_self = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
