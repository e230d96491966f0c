// PDF output checked with poppler's tools: texts (pdftotext), pages rendered
// to PNG (pdftoppm) and embedded font subsets (pdffonts); underscores of
// texts cut at their box; hatched fills; a corpus template end to end.
#include "engine/PdfExport.h"
#include "EngineFixtures.h"
#include "engine/ReportEngine.h"
#include "engine/TextMeasure.h"

#include "platform/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace engine;
using namespace fixtures;

namespace {

// Output of a poppler tool, or nothing when it failed.
std::optional<QString> runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString simplified(const QString &text)
{
    return QString(text).replace(u'\n', u' ').simplified();
}

bool haveTools(QString *missing)
{
    for (const char *tool : {"pdftotext", "pdftoppm", "pdffonts", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *missing = QString::fromLatin1(tool);
            return false;
        }
    }
    return true;
}

// The document exported to PDF and its first page read back by pdftoppm, in
// grey at 100 dpi; a null image when either step failed.
QImage firstPageAt100Dpi(const Document &doc, const QTemporaryDir &dir)
{
    // The export's return value is not checked; a failed export shows up as pdftoppm failing or as
    // a null image when page.png is loaded.
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    exportPdf(doc, file, PdfSettings{});
    // With -singlefile, pdftoppm renders only the first page and writes it to the prefix plus
    // ".png" with no page number, which is why the image is loaded from page.png.
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), file,
                  dir.filePath(QStringLiteral("page"))}))
        return QImage();
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

QString corpusDir()
{
    // A non-empty VORN_CORPUS_DIR environment variable wins over the path compiled in under the
    // same macro name, so the corpus can be moved without rebuilding.
    const QByteArray env = qgetenv("VORN_CORPUS_DIR");
    return env.isEmpty() ? QStringLiteral(VORN_CORPUS_DIR) : QString::fromLocal8Bit(env);
}

TEST(PdfExport, PagesKeepTheirTextsSizesAndEmbeddedFontSubsets)
{
    QString missing;
    if (!haveTools(&missing))
        GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
    LayoutBuilder b;
    // The detail band repeats once per record of plItems.
    b.drivenBy(QStringLiteral("plItems"));
    // Rectangles are in thousandths of a millimetre (see the 100 / 25400 scale below), so this
    // header box is 60 mm by 5 mm and holds the "Página N de M" text checked per page.
    b.systemVariable(b.band(BandKind::Header), "vtPageSetDesc", {0, 0, 60000, 5000});
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    datasets::DataSet data = table({{"NAME", datasets::FieldType::String}});
    for (int i = 1; i <= 15; ++i)
        data.appendRecord({QStringLiteral("Ação nº %1").arg(i)});
    b.setData(QStringLiteral("plItems"), std::move(data));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    const GenerateResult result = exportPdf(b.source(), file);
    // With 7 records per page, 15 records fill pages 1 and 2 and leave one record for page 3.
    ASSERT_EQ(result.pageCount, 3);

    // Each page is extracted on its own with -f and -l; page p must begin with record (p - 1) * 7
    // + 1, so records 1, 8 and 15.
    for (int p = 1; p <= 3; ++p) {
        const auto text = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                   QString::number(p), file, QStringLiteral("-")});
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains(QStringLiteral("Página %1 de 3").arg(p))) << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("Ação nº %1").arg((p - 1) * 7 + 1)))
            << text->toStdString();
    }
    // 100 mm square pages: 283 points (page sizes are whole points).
    const auto info = runTool(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info);
    // pdfinfo prints the page size as "W x H pts"; 100 mm is about 283.46 points, so the exact
    // string only matches if the exporter writes whole points.
    EXPECT_TRUE(info->contains(QLatin1String("283 x 283 pts"))) << info->toStdString();
    const auto fonts = runTool(QStringLiteral("pdffonts"), {file});
    ASSERT_TRUE(fonts);
    // pdffonts prints a header line and a dashed rule before one line per font; mid(2) drops those
    // two.
    const QStringList rows = fonts->split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString &row : rows) {
        // Columns: name type encoding emb sub uni object ID.
        const QStringList cells = row.split(u' ', Qt::SkipEmptyParts);
        // Cells are counted from the right because the type column can span words, such as "CID
        // TrueType", and the object ID takes two cells, which puts emb fifth from the end.
        ASSERT_GE(cells.size(), 7) << row.toStdString();
        EXPECT_EQ(cells[cells.size() - 5], QLatin1String("yes"))
            << "not embedded: " << row.toStdString();
    }
    // Only the glyphs used go in: the whole PDF is smaller than the font file.
    const auto fontFile =
        runTool(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("Arial")});
    // The check runs only when fc-match is installed and names a real file; the file is whatever
    // fontconfig picks for Arial, which may be a substitute.
    if (fontFile && QFile::exists(*fontFile)) {
        // Half the font file leaves room for page content and PDF structure, and still fails if
        // the whole font were embedded.
        EXPECT_LT(QFile(file).size(), QFile(*fontFile).size() / 2);
    }
}

// Data texts in boxes a little lower than their line, as the web system's
// layouts have them: read at 100 dpi, each keeps its underscore.
TEST(PdfExport, UnderscoresOfTextsInLowBoxesShowAt100Dpi)
{
    QString missing;
    if (!haveTools(&missing))
        GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
    LayoutBuilder b;
    const report::Band detail = b.band(BandKind::Detail);
    // Each label sits 8000 units (8 mm) below the one before it, starting 2 mm from the band's
    // top.
    const int sizes[] = {6, 8, 10};
    std::vector<MeasuredFont> fonts;
    int top = 2000;
    for (const int points : sizes) {
        report::Font font;
        font.size = points;
        // fonts is kept in step with sizes so the pixel check below measures with the same metrics
        // that built each box.
        const MeasuredFont &mf = fonts.emplace_back(font);
        // Lower than the text by more than half its descent; narrower than it too.
        const MmRect box{5000, top, mf.width(QStringLiteral("NOME_CLIEN")),
                         mf.ascent() + (mf.height() - mf.ascent()) * 2 / 5};
        // "NOME_CLIEN" makes the box narrower than the full text, so the text is cut on the right.
        // The height is ascent + descent * 2 / 5 in integer maths: ascent 10 and height 13 give 10
        // + 6 / 5 = 11.
        Element e = b.label(detail, QStringLiteral("NOME_CLIENTE"), box);
        // With auto size off, the box keeps the size set here.
        e.setAutoSize(false);
        e.setFont(font);
        top += 8000;
    }
    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<MmRect> boxes; // on the page, top down
    for (const PageItem &item : doc.pages[0].items) {
        // Only the three labels are collected, and each must be marked to clip, since its box is
        // smaller than its text.
        if (item.kind == PageItem::Kind::Text && item.text == QStringLiteral("NOME_CLIENTE")) {
            EXPECT_TRUE(item.clip);
            boxes.push_back(item.rect);
        }
    }
    ASSERT_EQ(boxes.size(), fonts.size());
    // Labels were placed top down, so after sorting by top, boxes[i] matches sizes[i] and
    // fonts[i].
    std::sort(boxes.begin(), boxes.end(),
              [](const MmRect &a, const MmRect &c) { return a.top < c.top; });

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage page = firstPageAt100Dpi(doc, dir);
    ASSERT_FALSE(page.isNull());
    // 100 dots per 25400 units (one inch), so units times scale gives pixels; a left of 5000 lands
    // near column 19.7.
    const double scale = 100 / 25400.0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        const MmRect &box = boxes[i];
        const MeasuredFont &mf = fonts[i];
        // The underscore is the fifth character, so it spans from the width of "NOME" to the width
        // of "NOME_", measured from the box's left.
        const int left = box.left + mf.width(QStringLiteral("NOME"));
        const int right = box.left + mf.width(QStringLiteral("NOME_"));
        const int baseline = box.top + mf.ascent();
        int darkest = 255;
        // Rounding the left edge up and the right edge down keeps the scan inside the underscore,
        // away from the E and C on either side.
        for (int x = int(std::ceil(left * scale)); x < int(right * scale); ++x) {
            // Rows run from one pixel below the baseline to 1.5 mm below the box's bottom, so the
            // underscore is found wherever it lands under the text.
            for (int y = int(baseline * scale) + 1; y <= int((box.bottom() + 1500) * scale); ++y)
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        }
        // Below 200 on the 0 to 255 grey scale, since a thin line at 100 dpi renders grey, not
        // black.
        EXPECT_LT(darkest, 200) << "no underscore below the baseline";
    }
}

// A shape with a hatched brush reaches the PDF as lines with paper between
// them, not as a solid fill.
TEST(PdfExport, HatchedFillsStayHatched)
{
    QString missing;
    if (!haveTools(&missing))
        GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
    LayoutBuilder b;
    // Two black 30 mm squares side by side, one solid at 5 mm and one cross-hatched at 40 mm; the
    // clear pen leaves the fill as the only mark.
    for (const auto &[style, left] : {std::pair("bsSolid", 5000), std::pair("bsCross", 40000)}) {
        Element shape = b.layout.addElement(b.band(BandKind::Detail), ElementKind::Shape,
                                            {left, 1000, 30000, 30000});
        shape.setProperty("Brush.Style", Value::ident(style));
        shape.setProperty("Brush.Color", Value::ident("clBlack"));
        shape.setProperty("Pen.Style", Value::ident("psClear"));
    }
    // 32 mm of band holds the 30 mm shapes that start 1 mm down.
    b.band(BandKind::Detail).setHeight(32000);
    const Document doc = generateDocument(b.source());
    ASSERT_FALSE(doc.pages.empty());
    std::vector<QRect> shapes;
    const double scale = 100 / 25400.0;
    for (const PageItem &item : doc.pages[0].items) {
        // The two shapes are the only filled rectangles. Each is shrunk by 2 pixels on every side
        // so antialiased edges are not counted: a left of 5000 gives ceil(19.69) + 2 = 22.
        if (item.kind == PageItem::Kind::Rectangle && item.hasFill)
            shapes.emplace_back(int(std::ceil(item.rect.left * scale)) + 2,
                                int(std::ceil(item.rect.top * scale)) + 2,
                                int(item.rect.width * scale) - 4,
                                int(item.rect.height * scale) - 4);
    }
    ASSERT_EQ(shapes.size(), 2u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage page = firstPageAt100Dpi(doc, dir);
    ASSERT_FALSE(page.isNull());
    // inkShare is the fraction of pixels in r darker than mid grey (128).
    auto inkShare = [&](const QRect &r) {
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
        return double(ink) / (r.width() * r.height());
    };
    std::sort(shapes.begin(), shapes.end(),
              [](const QRect &a, const QRect &c) { return a.left() < c.left(); });
    EXPECT_GT(inkShare(shapes[0]), 0.95); // solid
    const double hatched = inkShare(shapes[1]);
    // Between 10% and 50% ink means lines with paper between them; a solid fill comes out near 1
    // and no fill near 0.
    EXPECT_GT(hatched, 0.1);
    EXPECT_LT(hatched, 0.5);
}

TEST(PdfExport, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    LayoutBuilder b;
    b.label(b.band(BandKind::Detail), QStringLiteral("x"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folder is never created, so opening the output file has to fail.
    const QString missingFolder = dir.filePath(QStringLiteral("nao-existe/relatorio.pdf"));
    // try and FAIL are used instead of EXPECT_THROW so that the error's message can be checked.
    try {
        exportPdf(b.source(), missingFolder);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o PDF")))
            << e.message().toStdString();
    }
    // A file with known bytes, used to show that a failed export leaves it as it was.
    const QString existing = dir.filePath(QStringLiteral("antigo.pdf"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    // An empty document has no page to write.
    EXPECT_THROW(exportPdf(Document{}, existing, PdfSettings{}), Error);
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old content is still there byte for byte after the throw.
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
}

TEST(PdfExport, CorpusTemplateBecomesPdfPagesWithItsTexts)
{
    // The test is skipped, not failed, when the corpus or the poppler tools are absent.
    const QString path =
        corpusDir() + QStringLiteral("/templates/binary/Megamal2000_Conteiner__RelPagD.rtm");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus template not found: " << path.toStdString();
    QString missing;
    if (!haveTools(&missing))
        GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ReportSource source(report::ReportLayout::fromBytes(in.readAll()));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("RelPagD.pdf"));
    const GenerateResult result = exportPdf(source, file);
    ASSERT_GE(result.pageCount, 1);

    const auto text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text);
    // The captions are searched in the text after simplified() folds line breaks into spaces, so a
    // caption that pdftotext splits across lines still matches.
    for (const char *expected : {"Demonstrativo de Entregas e Ocorrências", "Motorista",
                                 "Data do Romaneio", "Núm Romaneio", "Quantidade de Notas"})
        EXPECT_TRUE(simplified(*text).contains(QString::fromUtf8(expected)))
            << expected << " not in:\n"
            << text->toStdString();

    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Without -singlefile, pdftoppm writes one PNG per page from the prefix, so the number of
    // page*.png files must equal the reported page count.
    ASSERT_TRUE(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"),
                                                     QStringLiteral("-png"), file, prefix}));
    const QStringList pngs =
        QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), result.pageCount);
    const QImage first(dir.filePath(pngs.first()));
    ASSERT_FALSE(first.isNull());
    // The template's paper, at 40 dots per inch.
    const report::PageSetup setup = source.layout().pageSetup();
    // The paper size is in thousandths of a millimetre; * 40 / 25400 gives pixels at 40 dpi (A4's
    // 210000 gives about 330.7), with 1.5 pixels allowed for rounding.
    EXPECT_NEAR(first.width(), setup.paperWidth() * 40 / 25400.0, 1.5);
    EXPECT_NEAR(first.height(), setup.paperHeight() * 40 / 25400.0, 1.5);
    int dark = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x)
            dark += qGray(first.pixel(x, y)) < 128;
    }
    // More than 100 pixels darker than mid grey means something was drawn.
    EXPECT_GT(dark, 100) << "the first page is blank";
}

TEST(PdfExport, EveryCorpusTemplateLaysOut)
{
    const QString root = corpusDir() + QStringLiteral("/templates");
    if (!QDir(root).exists())
        GTEST_SKIP() << "corpus not found: " << root.toStdString();
    int count = 0;
    // Text templates (.txt) are tried as well as binary ones, in every subfolder.
    QDirIterator it(root, {QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::optional<ReportSource> source;
        try {
            // fromBytes throws Error on files that are not templates; those are skipped and not
            // counted.
            source.emplace(report::ReportLayout::fromBytes(f.readAll()));
        } catch (const Error &) {
            continue; // notes and lists of sources, not templates
        }
        ++count;
        const Document doc = generateDocument(*source);
        EXPECT_GE(doc.pages.size(), 1u) << path.toStdString();
        // An upper bound of 50 pages catches layouts that keep paginating without end.
        EXPECT_LT(doc.pages.size(), 50u) << path.toStdString();
        for (const Page &page : doc.pages) {
            EXPECT_GT(page.width, 0) << path.toStdString();
            EXPECT_GT(page.height, 0) << path.toStdString();
        }
    }
    // More than 20 parsed templates keeps an empty or misplaced corpus from passing with nothing
    // checked.
    EXPECT_GT(count, 20);
}

} // namespace
