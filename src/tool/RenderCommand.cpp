/*
 * Implements the render command. It loads an unpacked layout and its template, captures a report
 * source with optional sample records, and streams each generated page through RenderSink into a
 * PDF, and also into PNG files when --png names a folder. The PDF goes through QSaveFile, so the
 * output file is replaced only after the PDF writer has finished and the commit has succeeded. The
 * page count and notices are then printed as text or as JSON.
 */
#include "tool/Commands.h"

#include "platform/Error.h"
#include "tool/Json.h"
#include "tool/LoadedLayout.h"
#include "engine/PagePainter.h"
#include "engine/PdfExport.h"
#include "tool/Progress.h"
#include "reportcomponent/Report.h"
#include "engine/ReportEngine.h"
#include "engine/ReportSource.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tool {

namespace {

constexpr int kDefaultDpi = 150;

// Pages go to the PDF as they come, and each to a PNG when asked.
class RenderSink : public engine::PageSink
{
public:
    RenderSink(engine::PdfPageSink &pdf, const QString &pngFolder, int dpi)
        : m_pdf(pdf), m_pngFolder(pngFolder), m_dpi(dpi)
    {}

    // m_pages is counted before writePng, so the first page is written as page-0001.png.
    void addPage(engine::Page &&page) override
    {
        m_pdf.writePage(page);
        ++m_pages;
        if (!m_pngFolder.isEmpty())
            writePng(page);
    }

private:
    void writePng(const engine::Page &page)
    {
        const double scale = engine::scaleForDpi(m_dpi);
        // std::max keeps the image at least one pixel wide and high, so a page whose scaled size
        // rounds to zero still makes a valid image.
        QImage image(std::max(1, int(std::lround(page.width * scale))),
                     std::max(1, int(std::lround(page.height * scale))), QImage::Format_RGB32);
        // PNG stores resolution per metre: at the default 150 dpi, 150 / 0.0254 is about 5905.5,
        // rounded to 5906.
        const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        // A new Format_RGB32 image holds undefined pixels, so the page is painted onto white.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        engine::paintPage(painter, page, scale);
        // Ending the painter finishes the drawing before the image is saved.
        painter.end();
        const QString file =
            QDir(m_pngFolder)
                .filePath(QStringLiteral("page-%1.png").arg(m_pages, 4, 10, QLatin1Char('0')));
        if (!image.save(file, "PNG"))
            throw Error(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(file)));
    }

    engine::PdfPageSink &m_pdf;
    QString m_pngFolder;
    int m_dpi;
    int m_pages = 0;
};

// The PDF writer takes and frees large buffers for every page. By default the
// C library hands such memory back to the system each time and maps it in
// again, which costs about 40 % of a long run; keep it instead.
void keepFreedMemory()
{
#ifdef __GLIBC__
    // 256 << 20 is 268435456 bytes, 256 MiB. Blocks below that size come from the heap instead of
    // a fresh mapping, and free memory at the top of the heap is handed back only beyond it.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

int render(const Arguments &args)
{
    keepFreedMemory();
    const QString output = absolutePath(args.positional[1]);
    const bool allRows = args.has(QStringLiteral("--data"));
    // With every row of the files, only an explicit count adds sample records.
    const int sampleRecords = args.intValue(QStringLiteral("--sample-records"),
                                            allRows ? 0 : engine::kSampleRecordCount, 0, 1000000);
    const int dpi = args.intValue(QStringLiteral("--dpi"), kDefaultDpi, 10, 1200);
    QString pngFolder;
    // The PNG folder is made before anything is loaded, so a folder that cannot be created fails
    // the run at once.
    if (args.values.contains(QStringLiteral("--png"))) {
        pngFolder = absolutePath(args.value(QStringLiteral("--png")));
        if (!QDir().mkpath(pngFolder))
            throw Error(QStringLiteral("cannot create the folder %1").arg(pngFolder));
    }

    LoadedLayout layout(args.positional[0]);
    if (allRows)
        layout.loadAllRows();
    const TppReport &report = layout.loadTemplate();
    engine::ReportSource source = engine::ReportSource::capture(report);
    if (sampleRecords > 0)
        source = source.withSampleRecords(sampleRecords);

    const engine::PdfSettings settings = engine::PdfSettings::fromLayout(source.layout());
    // QSaveFile writes to a temporary file; if anything throws before commit, an existing output
    // file stays as it was.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    engine::GenerateResult result;
    {
        Progress progress(QStringLiteral("rendering %1").arg(output));
        engine::PdfPageSink pdf(file, settings);
        RenderSink sink(pdf, pngFolder, dpi);
        result = engine::generatePages(source, sink);
        // The outline is known only after every page has been generated, so it is handed over just
        // before finish.
        pdf.setOutline(result.outline);
        if (!pdf.finish())
            throw Error(result.pageCount == 0 ? QStringLiteral("the report has no pages")
                                              : QStringLiteral("cannot write %1").arg(output));
    }
    if (!file.commit())
        throw Error(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    result.notices << settings.unsupported;

    if (args.has(QStringLiteral("--json"))) {
        Json root = Json::object();
        root.insert(QStringLiteral("pages"), result.pageCount);
        Json &notices = root.insert(QStringLiteral("notices"), Json::array());
        for (const QString &n : result.notices)
            notices.append(n);
        writeOut(root.toBytes());
    } else {
        writeOut(QStringLiteral("%1: %2 page(s)\n").arg(output).arg(result.pageCount));
        for (const QString &n : result.notices)
            writeOut(QStringLiteral("note: %1\n").arg(n));
    }
    return ExitOk;
}

} // namespace

// main uses this to start a QGuiApplication on the offscreen platform only for render; only the
// first word is checked.
bool needsGui(const QStringList &args)
{
    return !args.isEmpty() && args[0] == QLatin1String("render");
}

std::vector<Command> renderCommands()
{
    Command c;
    c.name = QStringLiteral("render");
    c.synopsis = QStringLiteral(
        "FOLDER OUT.pdf [--data] [--sample-records N] [--png DIR] [--dpi N] [--json]");
    c.summary = QStringLiteral("Generates the report of an unpacked layout into a PDF, as the "
                               "preview shows it.");
    c.details =
        QStringLiteral(
            "Loads the layout and its template as the designer does. The datasets hold their\n"
            "structure only (the logo keeps its rows), and every pipeline without records gets\n"
            "sample records, as the preview's \"Dados de exemplo\". Needs no display.\n"
            "  --data              every row the dataset files hold; no sample records unless\n"
            "                      --sample-records is given too\n"
            "  --sample-records N  N sample records for each empty pipeline (default %1; 0: none)\n"
            "  --png DIR           also one PNG per page, DIR/page-0001.png and on\n"
            "  --dpi N             resolution of the PNGs (default %2)\n"
            "  --json              print {\"pages\": N, \"notices\": [...]}")
            .arg(engine::kSampleRecordCount)
            .arg(kDefaultDpi);
    c.minArgs = c.maxArgs = 2;
    c.options = {QStringLiteral("--data"), QStringLiteral("--json")};
    c.valueOptions = {QStringLiteral("--sample-records"), QStringLiteral("--png"),
                      QStringLiteral("--dpi")};
    c.run = render;
    return {c};
}

} // namespace tool
