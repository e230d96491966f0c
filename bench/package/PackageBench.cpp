// Packs and unpacks a generated layout of about 50 MB (a template with embedded pictures,
// pictures and a few large XML dataset files) with CompressFiles/ExtractArchive and with the
// `7z` command line at the same settings (7z, level 9, content encrypted with the archive
// password, every other property at its default), and prints the times and their ratio.
//
// Usage: package_bench [repetitions]   (default 3)
// The two sides run alternately and the best of each is compared, in wall-clock time and in
// processor time (user + system, all threads): on a busy machine the wall-clock figures wander,
// the processor figures much less.

#include "package/ArchivePassword.h"
#include "package/SevenZip.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include <sys/resource.h>

namespace {

// Deterministic data of the kinds a layout holds.
class LayoutGenerator
{
public:
    explicit LayoutGenerator(const QString &folder) : m_folder(folder) {}

    QStringList generate()
    {
        // The header alone is longer than 1 or 12 bytes, so datasetXml writes no row into these
        // two files, only field metadata.
        write(QStringLiteral("CABREL.XML"), datasetXml(QByteArrayLiteral("REPORTTITLE"), 1));
        write(QStringLiteral("REL01PIPE.XML"), datasetXml(QByteArrayLiteral("NAMEPIPELINE"), 12));
        // About 51 MiB in all: a 4 MiB template, 4 × 3 MiB photographs, 2 × 4 MiB bitmaps and 3 ×
        // 9 MiB datasets, plus the two small files. Every call draws from the single m_random
        // stream, so reordering these steps changes every file's contents.
        write(QStringLiteral("Rel01.RTM"), templateFile(4 << 20));
        for (int i = 0; i < 4; ++i) // photographs: already compressed, so incompressible
            write(QStringLiteral("FOTO%1.JPG").arg(i), noise(3 << 20));
        for (int i = 0; i < 2; ++i) // bitmaps: smooth gradients with some grain
            write(QStringLiteral("LOGO%1.BMP").arg(i), bitmap(4 << 20));
        for (int i = 0; i < 3; ++i)
            write(QStringLiteral("DATASET%1.XML").arg(i),
                  datasetXml(QByteArrayLiteral("ROW"), 9 << 20));
        return m_files;
    }

private:
    void write(const QString &name, const QByteArray &data)
    {
        QFile file(m_folder + name);
        // A short or failed write stops the program, so generate never returns a list naming a
        // partial file.
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        // Stores m_folder plus the name, so the list holds full paths that both CompressFiles and
        // the command line can use from any working folder.
        m_files << file.fileName();
    }

    QByteArray noise(int size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (char &byte : data)
            byte = char(m_random());
        return data;
    }

    QByteArray bitmap(int size)
    {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char(((i % 3072) / 12 + (i / 3072) / 8 + int(m_random() % 5)) & 0xFF);
        return data;
    }

    QByteArray templateFile(int size)
    {
        static const char *const kinds[] = {"TppLabel",  "TppDBText", "TppShape",         "TppLine",
                                            "TppDBCalc", "TppImage",  "TppSystemVariable"};
        QByteArray data("TPF0\x0CTppReport\x08ppReport\x0A");
        int component = 0;
        while (data.size() < size) {
            const char *kind = kinds[m_random() % 7];
            // kind + 3 skips the first three characters, so TppLabel with component 5 gives the
            // object name ppLabel5.
            data += "  object pp" + QByteArray(kind + 3) + QByteArray::number(++component) + ": " +
                    kind + "\n";
            data +=
                "    UserName = '" + QByteArray(kind + 3) + QByteArray::number(component) + "'\n";
            data += "    Font.Name = 'Arial'\n    Font.Size = " +
                    QByteArray::number(8 + m_random() % 6) + "\n";
            data += "    mmHeight = " + QByteArray::number(m_random() % 10000) +
                    "\n    mmLeft = " + QByteArray::number(m_random() % 200000) +
                    "\n    mmTop = " + QByteArray::number(m_random() % 20000) +
                    "\n    mmWidth = " + QByteArray::number(m_random() % 50000) + "\n";
            // Every 40th component carries 20,000 noise bytes as hex, which is 40,000 characters
            // of incompressible-looking text.
            if (component % 40 == 0) // an embedded picture
                data += "    Picture.Data = {" + noise(20000).toHex() + "}\n";
            data += "  end\n";
        }
        // The last component is cut off at exactly size bytes.
        data.truncate(size);
        return data;
    }

    QByteArray datasetXml(const QByteArray &field, int size)
    {
        static const char *const words[] = {"CLIENTE", "PEDIDO",    "PRODUTO",        "VALOR",
                                            "ENTREGA", "SAO PAULO", "RIO DE JANEIRO", "CURITIBA",
                                            "RECIFE",  "PAGO",      "PENDENTE",       "CANCELADO"};
        QByteArray data(
            "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
            "<METADATA><FIELDS><FIELD attrname=\"" +
            field +
            "\" fieldtype=\"string\" WIDTH=\"60\"/>"
            "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/><FIELD attrname=\"DATA\" "
            "fieldtype=\"date\"/>"
            "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
            "</FIELDS><PARAMS/></METADATA><ROWDATA>\n");
        // Rows are appended until the size is reached. The file can exceed size by up to one row
        // plus the closing tags.
        for (int row = 1; data.size() < size; ++row) {
            data += "<ROW " + field + "=\"" + words[m_random() % 12] + ' ' +
                    words[m_random() % 12] + "\" CODIGO=\"" + QByteArray::number(row) +
                    "\" DATA=\"2024" + QByteArray::number(101 + m_random() % 1100) + "\" VALOR=\"" +
                    QByteArray::number(m_random() % 1000000 / 100.0, 'f', 2) + "\"/>\n";
        }
        data += "</ROWDATA></DATAPACKET>\n";
        return data;
    }

    QString m_folder;
    QStringList m_files;
    // A fixed seed and std::mt19937's standard-defined sequence make the generated bytes the same
    // on every run.
    std::mt19937 m_random{20240101u};
};

// Runs the command line, giving the archive password on its input (never on a command line).
bool runSevenZip(const QStringList &arguments, const QString &workingFolder = QString())
{
    QProcess process;
    // Merging standard error into the output means the failure report below includes 7z's error
    // messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral("7z"), arguments);
    if (!process.waitForStarted())
        return false;
    process.write(archivePassword().toUtf8() + '\n');
    // Closing the channel signals end of input, so the process does not wait for more after the
    // password line.
    process.closeWriteChannel();
    // No timeout: a 9 MiB-per-file layout at level 9 can take long.
    process.waitForFinished(-1);
    const QByteArray output = process.readAll();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "7z failed:\n%s\n", output.constData());
        return false;
    }
    return true;
}

qint64 treeSize(const QString &folder)
{
    qint64 total = 0;
    // Counts files in all subfolders; folders themselves add nothing.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    return total;
}

bool sameFiles(const QStringList &sources, const QString &folder)
{
    for (const QString &source : sources) {
        QFile a(source);
        // Files are matched by base name inside folder. A missing or unreadable file on either
        // side counts as a difference.
        QFile b(folder + QFileInfo(source).fileName());
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
            a.readAll() != b.readAll())
            return false;
    }
    return true;
}

struct Timing
{
    // Both start at the largest double, so the first measure call always replaces them.
    double wall = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
};

// Processor seconds (user + system) of this process and of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // For example, 2 s 300000 µs of user time and 0 s 500000 µs of system time give 2.8 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `work` once and keeps the better figures in `timing`; `who` says whose processor time
// counts (RUSAGE_SELF for our functions, RUSAGE_CHILDREN for the command line).
template <class Work> void measure(Timing &timing, int who, Work work)
{
    // The difference of two readings gives this run's share. For example, 1.20 before and 3.45
    // after count 2.25 s.
    const double cpuBefore = cpuSeconds(who);
    QElapsedTimer timer;
    timer.start();
    // A failing step aborts the whole program rather than recording a time.
    if (!work())
        qFatal("a step of the benchmark failed");
    timing.wall = std::min(timing.wall, timer.nsecsElapsed() / 1e9);
    // Wall and processor minima are kept separately, so the two figures in a row may come from
    // different runs.
    timing.cpu = std::min(timing.cpu, cpuSeconds(who) - cpuBefore);
}

void printRow(const char *what, const Timing &ours, const Timing &cli)
{
    // Ratio is ours divided by the command line's, so above 1 means ours is slower. For example,
    // 2.2 s against 2.0 s prints 1.100x.
    std::printf("%-14s %9.2f %9.2f %7.3fx   %9.2f %9.2f %7.3fx\n", what, ours.wall, cli.wall,
                ours.wall / cli.wall, ours.cpu, cli.cpu, ours.cpu / cli.cpu);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    // Exit code 1 when 7z is missing; a content mismatch exits with 2 below.
    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty()) {
        std::fprintf(stderr, "the 7z command line is not installed\n");
        return 1;
    }
    QTemporaryDir scratch;
    const QString root = scratch.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("layout"));
    const QStringList files = LayoutGenerator(root + QStringLiteral("layout/")).generate();
    const qint64 layoutBytes = treeSize(root + QStringLiteral("layout"));

    const QString ours = root + QStringLiteral("ours.7z");
    const QString theirs = root + QStringLiteral("cli.7z");
    auto packOurs = [&] { return CompressFiles(files, ours, true); };
    auto packCli = [&] {
        // Removed first because 7z's a command would otherwise add to the archive left by the
        // previous repetition.
        QFile::remove(theirs);
        return runSevenZip(QStringList{QStringLiteral("a"), QStringLiteral("-t7z"),
                                       QStringLiteral("-mx=9"), QStringLiteral("-p"), theirs} +
                           files);
    };
    // Each side unpacks the other's package, as a check that the settings match.
    int round = 0;
    // Both unpack lambdas share round, so each call gets its own numbered folder and no number is
    // used twice. Unpacking needs both archives, which is why the pack loop runs first.
    auto unpackOurs = [&] {
        // Ours unpacks the command line's archive and the command line unpacks ours.
        return ExtractArchive(theirs, root + QStringLiteral("ours%1/").arg(++round), true);
    };
    auto unpackCli = [&] {
        return runSevenZip({QStringLiteral("x"), QStringLiteral("-y"),
                            QStringLiteral("-o") + root + QStringLiteral("cli%1").arg(++round),
                            ours});
    };

    Timing packedOurs, packedCli, unpackedOurs, unpackedCli;
    for (int i = 0; i < repetitions; ++i) {
        // Alternate which side goes first.
        if (i % 2 == 0) {
            // On even repetitions ours runs first, on odd ones the command line does. With the
            // default 3, ours leads twice.
            measure(packedOurs, RUSAGE_SELF, packOurs);
            measure(packedCli, RUSAGE_CHILDREN, packCli);
        } else {
            // RUSAGE_CHILDREN counts the 7z processes, which runSevenZip has waited for.
            measure(packedCli, RUSAGE_CHILDREN, packCli);
            measure(packedOurs, RUSAGE_SELF, packOurs);
        }
    }
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2 == 0) {
            measure(unpackedOurs, RUSAGE_SELF, unpackOurs);
            measure(unpackedCli, RUSAGE_CHILDREN, unpackCli);
        } else {
            measure(unpackedCli, RUSAGE_CHILDREN, unpackCli);
            measure(unpackedOurs, RUSAGE_SELF, unpackOurs);
        }
    }
    bool verified = true;
    for (int i = 1; i <= round; ++i) {
        // Each number belongs to exactly one side: oursN if that folder exists, otherwise cliN.
        // Every unpacked copy is compared with the generated originals.
        verified = verified && (QFileInfo::exists(root + QStringLiteral("ours%1").arg(i))
                                    ? sameFiles(files, root + QStringLiteral("ours%1/").arg(i))
                                    : sameFiles(files, root + QStringLiteral("cli%1/").arg(i)));
    }

    std::printf("layout: %d files, %.1f MB\n", int(files.size()), layoutBytes / 1e6);
    std::printf("package size: ours %.2f MB, 7z CLI %.2f MB\n", QFileInfo(ours).size() / 1e6,
                QFileInfo(theirs).size() / 1e6);
    const QByteArray heading = "best of " + QByteArray::number(repetitions);
    std::printf("%-14s %9s %9s %8s   %9s %9s %8s\n", heading.constData(), "ours", "7z CLI", "ratio",
                "ours", "7z CLI", "ratio");
    std::printf("%-14s %9s %9s %8s   %9s %9s %8s\n", "", "wall s", "wall s", "", "cpu s", "cpu s",
                "");
    printRow("pack", packedOurs, packedCli);
    printRow("unpack", unpackedOurs, unpackedCli);
    std::printf("content check: %s; target: ratio <= 1.1x both ways\n",
                verified ? "identical" : "DIFFERENT");
    // The process exits with 0 only when every unpacked copy matches.
    return verified ? 0 : 2;
}
