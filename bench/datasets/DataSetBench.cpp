// Load times and peak memory of the two readers on generated files, against
// the floor: QXmlStreamReader reading the same file and doing nothing else.

#include "datasets/DataSet.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

using namespace datasets;

namespace {

// These values cross the process boundary as plain integers (peakInChild sends int(format) and
// main casts it back), so DataSnap must stay 0 and FireDac 1; the file cache keys on them too.
enum Format { DataSnap, FireDac };

// makeRow picks a name by i % 8, so the modulus must change if the list length does.
const char *const kCities[] = {"São Paulo",    "Belém",   "Curitiba", "Florianópolis",
                               "Porto Alegre", "Goiânia", "Maceió",   "Recife"};

// One record's values, the same for both formats.
struct Row
{
    int id;
    // Each value is already formatted as the files write it. generate pastes these bytes into
    // attributes without escaping, so none may hold a quote, ampersand or angle bracket.
    QByteArray name, city, amount, birth, updated, notes;
    bool active;
};

Row makeRow(int i)
{
    Row r;
    r.id = i;
    r.name = "Cliente " + QByteArray::number(i) + " Comércio Ltda";
    r.city = kCities[i % 8];
    // Amounts stay below 10000 with two decimals: i = 1 gives 7919 % 1000000 / 100.0 = "79.19".
    r.amount = QByteArray::number((i * 7919) % 1000000 / 100.0, 'f', 2);
    // This is always a valid yyyymmdd: year 1950 + i % 50, month 1 + i % 12, day 1 + i % 28. For
    // example, i = 11 gives 19500101 + 110000 + 1100 + 11 = 19611212.
    r.birth = QByteArray::number(19500101 + (i % 50) * 10000 + (i % 12) * 100 + i % 28);
    // The day runs 1..28 of January 2024 and the hour 10..21; i = 1 gives "20240102T11:30:15".
    r.updated =
        QByteArray::number(20240101 + (i % 28)) + "T" + QByteArray::number(10 + i % 12) + ":30:15";
    r.notes = "Observação do cliente " + QByteArray::number(i) + ": entregar pela manhã.";
    // One record in three (i = 3, 6, ...) is inactive.
    r.active = i % 3 != 0;
    return r;
}

// Re-encodes the UTF-8 text as UTF-16 and hex-dumps the code units byte by byte in host byte
// order, four uppercase digits per unit. On a little-endian host, "A" becomes "4100".
QByteArray utf16Hex(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
        .toHex()
        .toUpper();
}

// Builds a whole file in memory: a fixed header with the field definitions, then rows until the
// size reaches targetBytes, then the closing tags. The last row can pass the target, so a 1 MiB
// request comes out a little over 1048576 bytes.
QByteArray generate(Format format, qint64 targetBytes)
{
    QByteArray out;
    // Reserves room for the target plus 64 KiB of slack for the last row and the tail.
    out.reserve(targetBytes + (1 << 16));
    QByteArray tail;
    if (format == DataSnap) {
        out =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0">)"
            R"(<METADATA><FIELDS><FIELD attrname="ID" fieldtype="i4"/>)"
            R"(<FIELD attrname="NAME" fieldtype="string" WIDTH="60"/>)"
            R"(<FIELD attrname="CITY" fieldtype="string" WIDTH="30"/>)"
            R"(<FIELD attrname="AMOUNT" fieldtype="r8" SUBTYPE="Money"/>)"
            R"(<FIELD attrname="BIRTH" fieldtype="date"/>)"
            R"(<FIELD attrname="UPDATED" fieldtype="dateTime"/>)"
            R"(<FIELD attrname="ACTIVE" fieldtype="boolean"/>)"
            R"(<FIELD attrname="NOTES" fieldtype="bin.hex" SUBTYPE="Text" WIDTH="1"/>)"
            R"(</FIELDS><PARAMS LCID="1046"/></METADATA><ROWDATA>)";
        tail = "</ROWDATA></DATAPACKET>";
        for (int i = 1; out.size() < targetBytes; ++i) {
            const Row r = makeRow(i);
            // In DataSnap form every value is an attribute of one ROW element. UPDATED gets "000"
            // appended, so i = 1 writes "20240102T11:30:15000", and booleans are written as
            // TRUE/FALSE.
            out += "<ROW ID=\"" + QByteArray::number(r.id) + "\" NAME=\"" + r.name + "\" CITY=\"" +
                   r.city + "\" AMOUNT=\"" + r.amount + "\" BIRTH=\"" + r.birth + "\" UPDATED=\"" +
                   r.updated + "000\" ACTIVE=\"" + (r.active ? "TRUE" : "FALSE") + "\" NOTES=\"" +
                   r.notes + "\"/>";
        }
    } else {
        // The WideString type strings carry their own closing quote and a Size attribute, so
        // "WideString\" Size=\"60" yields DataType="WideString" Size="60".
        auto column = [](const char *name, const char *type) {
            return QByteArray("<Column Name=\"") + name + "\" SourceName=\"" + name +
                   "\" DataType=\"" + type +
                   "\" Searchable=\"True\" AllowNull=\"True\" Base=\"True\"/>";
        };
        out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FDBS Version=\"15\"><Manager "
              "UpdatesRegistry=\"True\"><TableList><Table Name=\"mtBench\" SourceName=\"Table\" "
              "TabID=\"0\"><ColumnList>" +
              column("ID", "Int32") + column("NAME", "WideString\" Size=\"60") +
              column("CITY", "WideString\" Size=\"30") + column("AMOUNT", "Currency") +
              column("BIRTH", "Date") + column("UPDATED", "DateTime") +
              column("ACTIVE", "Boolean") + column("NOTES", "WideMemo") +
              "</ColumnList><ConstraintList/><ViewList/><RowList>";
        tail = "</RowList></Table></TableList><RelationList/><UpdatesJournal "
               "SavePoint=\"0\"><Changes/></UpdatesJournal></Manager></FDBS>";
        for (int i = 1; out.size() < targetBytes; ++i) {
            const Row r = makeRow(i);
            // In FireDAC form, UPDATED loses its colons ("20240102T113015") and booleans are
            // True/False. RowID counts from 0 while ID counts from 1. NOTES goes inside CDATA as
            // UTF-16 hex rather than as an attribute.
            QByteArray updated = r.updated;
            updated.replace(":", "");
            out += "<Row RowID=\"" + QByteArray::number(i - 1) + "\"><Original ID=\"" +
                   QByteArray::number(r.id) + "\" NAME=\"" + r.name + "\" CITY=\"" + r.city +
                   "\" AMOUNT=\"" + r.amount + "\" BIRTH=\"" + r.birth + "\" UPDATED=\"" + updated +
                   "\" ACTIVE=\"" + (r.active ? "True" : "False") + "\"><NOTES><![CDATA[" +
                   utf16Hex(r.notes) + "]]></NOTES></Original></Row>";
        }
    }
    return out + tail;
}

// Generated files, made once per run.
QString fileFor(Format format, int megabytes)
{
    // Both are static: the directory and every file in it live until the process exits, so all
    // benchmarks of one run share the files, and each (format, size) pair is generated once.
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> files;
    const auto key = std::make_pair(int(format), megabytes);
    if (auto it = files.find(key); it != files.end())
        return it->second;
    const QString path = dir.filePath(
        QStringLiteral("%1-%2MB.XML").arg(format == DataSnap ? "cds" : "fd").arg(megabytes));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Megabytes to bytes: 10 << 20 = 10485760.
    file.write(generate(format, qint64(megabytes) << 20));
    file.close();
    files[key] = path;
    return path;
}

// Resident-set figures from /proc (Linux): the peak can be reset.
qint64 procStatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field must include its colon: "VmRSS:   51234 kB" yields 51234. The function returns
        // -1 when the file can't be opened or the field is absent.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    // If clear_refs can't be opened, nothing is reset and VmHWM keeps the highest figure the
    // process reached before. That can only make the reported peak larger.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Tokenizes the whole file and keeps nothing. A malformed file stops the whole program through
// qFatal instead of timing a partial parse.
void bareParse(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        qFatal("bare parse failed: %s", qPrintable(xml.errorString()));
}

// Passed to the child as an int like Format, so the order Bare, Structure, Full fixes the numbers
// 0, 1 and 2.
enum class Work { Bare, Structure, Full };

// Returns the record count for the records counter; Bare builds no data set and returns 0.
int loadOnce(const QString &path, Format format, Work work)
{
    if (work == Work::Bare) {
        bareParse(path);
        return 0;
    }
    const LoadMode mode = work == Work::Full ? LoadMode::Full : LoadMode::StructureOnly;
    const DataSet ds =
        format == DataSnap ? readClientDataSetXml(path, mode) : readFireDacXml(path, mode);
    return ds.recordCount();
}

// Path of this executable, taken from argv[0] in main before any benchmark runs; peakInChild
// relaunches it.
QString g_self;

// Peak resident memory (KiB) of one load in a fresh process, above what that
// process held before it, so that no heap kept from earlier runs hides it.
qint64 peakInChild(const QString &path, Format format, Work work)
{
    QProcess child;
    child.start(g_self, {QStringLiteral("--peak"), path, QString::number(int(format)),
                         QString::number(int(work))});
    // There is no timeout. A failure to start, a crash or a nonzero exit reports -1, which run
    // turns into a small negative peak_MB.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    // The child prints exactly one number, its peak in KiB.
    return child.readAllStandardOutput().trimmed().toLongLong();
}

int peakMain(const QString &path, Format format, Work work)
{
    QFile(path).exists(); // let Qt set itself up before the baseline
    // The baseline is read after that setup and before the reset, so the printed figure is only
    // the growth during loadOnce.
    const qint64 before = procStatusKb("VmRSS:");
    resetPeak();
    loadOnce(path, format, work);
    std::printf("%lld\n", procStatusKb("VmHWM:") - before);
    return 0;
}

void run(benchmark::State &state, Format format, Work work)
{
    // The argument is the file size in MiB: 1, 10 or 100, from registerAll.
    const int megabytes = int(state.range(0));
    const QString path = fileFor(format, megabytes);
    const qint64 fileBytes = QFile(path).size();
    int records = 0;
    // records keeps the last iteration's count; DoNotOptimize keeps the load from being discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(records = loadOnce(path, format, work));
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes);

    // Runs after the timed loop, so launching the child adds nothing to the timings.
    const qint64 peak = peakInChild(path, format, work);
    state.counters["file_MB"] = double(fileBytes) / (1 << 20);
    state.counters["records"] = records;
    state.counters["peak_MB"] = double(peak) / 1024;
    // peak is in KiB, so times 1024 gives bytes: a 30720 KiB peak on a 10 MiB file gives 3.0.
    state.counters["peak_x_file"] = double(peak) * 1024 / double(fileBytes);
}

void registerAll()
{
    // 2 formats × 3 kinds of work × 3 sizes register 18 benchmarks. The library appends the size
    // to each name, as in "FireDAC/Full/10".
    for (Format format : {DataSnap, FireDac}) {
        const char *f = format == DataSnap ? "DataSnap" : "FireDAC";
        for (auto [work, name] :
             {std::pair{Work::Bare, "BareParse"}, std::pair{Work::Structure, "StructureOnly"},
              std::pair{Work::Full, "Full"}}) {
            for (int mb : {1, 10, 100}) {
                // Iteration counts are fixed and fall as files grow: 3 at 100 MB, 10 at 10 MB and
                // 50 at 1 MB.
                benchmark::RegisterBenchmark(
                    (std::string(f) + "/" + name).c_str(),
                    [format, work](benchmark::State &s) { run(s, format, work); })
                    ->Arg(mb)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(mb == 100  ? 3
                                 : mb == 10 ? 10
                                            : 50);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Child mode, started by peakInChild with exactly four arguments (the path, the format number
    // and the work number). It measures one load and exits without registering any benchmark.
    if (argc == 5 && qstrcmp(argv[1], "--peak") == 0)
        return peakMain(QString::fromLocal8Bit(argv[2]), Format(atoi(argv[3])),
                        Work(atoi(argv[4])));
    g_self = QString::fromLocal8Bit(argv[0]);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
