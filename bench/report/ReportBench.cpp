// Template reading and writing speed. Each case reports bytes per second; the
// Copy cases are the floor: the same bytes copied from memory into a buffer.
#include "report/SampleTemplates.h"
#include "report/StreamIO.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace report;

namespace {

struct Inputs
{
    // Stays empty when the corpus folders are missing; the corpus cases then skip.
    std::vector<QByteArray> corpus; // every corpus template, binary and text
    QByteArray components;          // generated: 5,000 components, memos with long texts
    QByteArray componentsText;      // the same, text form
    QByteArray dense;               // generated: 60,000 components, short values only
    QByteArray pictures;            // generated: 100 pictures of 200 KB
};

const Inputs &inputs()
{
    // Built once, on the first call. The first benchmark to call inputs() pays for loading and
    // generation before its timing loop starts.
    static const Inputs in = [] {
        Inputs r;
        // The environment variable, when set, overrides the folder compiled in as VORN_CORPUS_DIR.
        const QByteArray env = qgetenv("VORN_CORPUS_DIR");
        const QString base =
            QString::fromLocal8Bit(env.isEmpty() ? QByteArray(VORN_CORPUS_DIR) : env) +
            QStringLiteral("/templates/");
        // Both subfolders are searched for both extensions. Files that fail to open are left out
        // without notice.
        for (const char *sub : {"binary", "text"}) {
            QDir dir(base + QLatin1String(sub));
            for (const QString &f :
                 dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files)) {
                QFile file(dir.filePath(f));
                if (file.open(QIODevice::ReadOnly))
                    r.corpus.push_back(file.readAll());
            }
        }
        const ReportLayout components = generateComponentLayout(5000, 560);
        r.components = components.toBinary();
        // The same layout in both forms, so the text and binary read cases compare like with like.
        r.componentsText = components.toText();
        r.dense = generateComponentLayout(60000).toBinary();
        r.pictures = generatePictureLayout(100, 200 * 1024).toBinary();
        return r;
    }();
    return in;
}

qint64 totalSize(const std::vector<QByteArray> &files)
{
    qint64 n = 0;
    for (const QByteArray &f : files)
        n += f.size();
    return n;
}

void copyInto(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        // A fresh buffer each iteration, so the floor includes the allocation that reading would
        // also pay.
        QByteArray buffer(bytes.size(), Qt::Uninitialized);
        std::memcpy(buffer.data(), bytes.constData(), std::size_t(bytes.size()));
        benchmark::DoNotOptimize(buffer.data());
        // Forces the copied bytes to count as written, so the copy cannot be dropped.
        benchmark::ClobberMemory();
    }
    // The rate uses input bytes. For example, 10 MB over 50 iterations reports 500 MB processed.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void readInto(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        auto root = readStream(bytes);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void writeOut(benchmark::State &state, const QByteArray &bytes)
{
    // Read once before timing, so only writeBinary is measured. The rate still counts input bytes,
    // not the size written.
    const auto root = readStream(bytes);
    for (auto _ : state) {
        QByteArray out = writeBinary(*root);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Corpus_Copy(benchmark::State &state)
{
    const auto &files = inputs().corpus;
    // Google Benchmark runs no iterations after this call, so an empty corpus shows as an error
    // rather than an infinite rate.
    if (files.empty())
        state.SkipWithError("no corpus");
    for (auto _ : state) {
        for (const QByteArray &f : files) {
            QByteArray buffer(f.size(), Qt::Uninitialized);
            std::memcpy(buffer.data(), f.constData(), std::size_t(f.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(files));
}

void BM_Corpus_Read(benchmark::State &state)
{
    const auto &files = inputs().corpus;
    if (files.empty())
        state.SkipWithError("no corpus");
    for (auto _ : state) {
        for (const QByteArray &f : files)
            benchmark::DoNotOptimize(readStream(f).get());
    }
    state.SetBytesProcessed(state.iterations() * totalSize(files));
}

void BM_Corpus_ReadWriteBinary(benchmark::State &state)
{
    const auto &files = inputs().corpus;
    if (files.empty())
        state.SkipWithError("no corpus");
    for (auto _ : state) {
        for (const QByteArray &f : files) {
            // Both reading and binary writing fall inside the timed loop for each file.
            QByteArray out = writeBinary(*readStream(f));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(files));
}

void BM_Components_Copy(benchmark::State &state)
{
    copyInto(state, inputs().components);
}
void BM_Components_Read(benchmark::State &state)
{
    readInto(state, inputs().components);
}
void BM_Components_Write(benchmark::State &state)
{
    writeOut(state, inputs().components);
}
void BM_ComponentsText_Read(benchmark::State &state)
{
    readInto(state, inputs().componentsText);
}
void BM_Dense_Copy(benchmark::State &state)
{
    copyInto(state, inputs().dense);
}
void BM_Dense_Read(benchmark::State &state)
{
    readInto(state, inputs().dense);
}
void BM_Dense_Write(benchmark::State &state)
{
    writeOut(state, inputs().dense);
}
void BM_Pictures_Copy(benchmark::State &state)
{
    copyInto(state, inputs().pictures);
}
void BM_Pictures_Read(benchmark::State &state)
{
    readInto(state, inputs().pictures);
}
void BM_Pictures_Write(benchmark::State &state)
{
    writeOut(state, inputs().pictures);
}

} // namespace

// Microseconds for the corpus cases and milliseconds for the large generated inputs.
BENCHMARK(BM_Corpus_Copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corpus_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corpus_ReadWriteBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Components_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Components_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Components_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentsText_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dense_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dense_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dense_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pictures_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pictures_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pictures_Write)->Unit(benchmark::kMillisecond);

// Supplies main, which parses the benchmark flags and runs every registered case.
BENCHMARK_MAIN();
