/*
 * Writes documents to PDF and then appends the report outline as bookmarks in an incremental
 * update. PdfPageSink paints each page with paintPage into a PDF writer whose output goes through
 * PdfObjectRecorder. The recorder passes every byte on to the real device and notes the page
 * object numbers, the catalog, the trailer and the startxref offset. finish ends the painter and
 * then lets appendOutline use those notes to write outline objects, a catalog carrying /Outlines,
 * an xref section and a trailer chained to the writer's. writeFileAtomically wraps this in
 * QSaveFile, turning any failure into an Error; PdfSettings::fromLayout reads the layout's PDF
 * settings and lists requests that cannot be met.
 */
#include "engine/PdfExport.h"

#include "platform/Error.h"
#include "engine/PagePainter.h"
#include "engine/ReportSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>

#include <cctype>
#include <cstring>
#include <functional>

namespace engine {

namespace {

QPageLayout pageLayoutOf(const Page &page)
{
    // Thousandths of a millimetre to millimetres: 210000 gives 210. ExactMatch keeps the custom
    // size instead of snapping it to a nearby standard one.
    const QSizeF size(page.width / 1000.0, page.height / 1000.0);
    const QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QString stringSetting(const report::Object &root, QByteArrayView name)
{
    const report::Value *v = root.find(name);
    // A missing or non-string setting reads as empty.
    return v && v->isString() ? v->toString() : QString();
}

} // namespace

PdfSettings PdfSettings::fromLayout(const report::ReportLayout &layout)
{
    const report::Object &root = layout.root();
    PdfSettings s;
    // The PDF's own title first, unless it is the product's default.
    s.title = stringSetting(root, "PDFSettings.Title").trimmed();
    // Compared ignoring case, so "report" also falls back to reportTitle.
    if (s.title.isEmpty() || s.title.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0)
        s.title = reportTitle(layout);
    s.author = stringSetting(root, "PDFSettings.Author");
    s.subject = stringSetting(root, "PDFSettings.Subject");
    // The creator changes only when the layout names one.
    if (const QString creator = stringSetting(root, "PDFSettings.Creator"); !creator.isEmpty())
        s.creator = creator;
    const report::Value *encrypt = root.find("PDFSettings.EncryptSettings.Enabled");
    // Encryption is only reported, through unsupported.
    if (encrypt && encrypt->toBool())
        s.unsupported << QCoreApplication::translate(
            "engine", "The PDF was written without the password and restrictions the layout asks "
                      "for: PDF protection is not supported.");
    const report::Value *embed = root.find("PDFSettings.EmbedFontOptions");
    // An empty set of embed options is read as asking for no embedding, which is reported because
    // the fonts go in anyway.
    if (embed && embed->type() == report::ValueType::Set && embed->setNames().isEmpty())
        s.unsupported << QCoreApplication::translate(
            "engine", "The fonts were embedded in the PDF (only the characters used), although the "
                      "layout asks not to embed them.");
    return s;
}

// Passes the writer's bytes on to the real device and notes what an update
// of the finished file needs: the page objects in order, the catalog, the
// trailer and where the cross-reference table starts. Only the lines of small
// objects are looked at; content streams go through untouched.
class PdfObjectRecorder : public QIODevice
{
public:
    // Opens itself write-only so the writer can write at once; reads always fail.
    explicit PdfObjectRecorder(QIODevice &target) : m_target(target) { open(QIODevice::WriteOnly); }

    // m_written counts every byte passed on; appendOutline takes it as the file offset where its
    // own bytes start.
    bool isSequential() const override { return true; }

    qint64 written() const { return m_written; }
    const std::vector<int> &pages() const { return m_pages; }
    int catalog() const { return m_catalog; }
    const QByteArray &catalogText() const { return m_catalogText; }
    const QByteArray &trailer() const { return m_trailer; }
    qint64 startXref() const { return m_startXref; }

    // Writes bytes after the writer's, for the update.
    bool append(const QByteArray &bytes)
    {
        // A short write counts as failure.
        if (m_target.write(bytes) != bytes.size())
            return false;
        m_written += bytes.size();
        return true;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Only bytes that reached the device are scanned and counted, so m_written stays equal to
        // the device's length.
        const qint64 n = m_target.write(data, size);
        if (n > 0) {
            scan(data, n);
            m_written += n;
        }
        return n;
    }

private:
    static constexpr qsizetype kLineLimit = 256;
    static constexpr qsizetype kObjectLimit = 4096;

    void scan(const char *data, qint64 size)
    {
        const char *end = data + size;
        while (data < end) {
            // A line split across writeData calls is joined in m_line, which carries the partial
            // line into the next call.
            const char *newline = static_cast<const char *>(std::memchr(data, '\n', end - data));
            const char *stop = newline ? newline : end;
            // Each line is capped at kLineLimit bytes; longer ones, such as stream data, are cut,
            // which still leaves the keywords to recognise.
            if (m_line.size() < kLineLimit)
                m_line.append(data, std::min<qsizetype>(stop - data, kLineLimit - m_line.size()));
            if (!newline)
                break;
            line(m_line);
            m_line.clear();
            data = newline + 1;
        }
    }

    void line(const QByteArray &text)
    {
        // The line after "startxref" holds the byte offset of the writer's cross-reference table.
        if (m_afterStartXref) {
            m_startXref = text.trimmed().toLongLong();
            m_afterStartXref = false;
            return;
        }
        if (text.trimmed() == "startxref") {
            m_afterStartXref = true;
            return;
        }
        // After "trailer", every later line except startxref and its number goes into m_trailer.
        if (m_inTrailer) {
            m_trailer += text + '\n';
            return;
        }
        // "12 0 obj" starts object 12; a non-numeric prefix gives -1 and the body is ignored.
        if (text.endsWith(" 0 obj")) {
            bool ok = false;
            const int number = text.left(text.indexOf(' ')).toInt(&ok);
            m_object = ok ? number : -1;
            m_objectText.clear();
            return;
        }
        if (text == "endobj") {
            // Bodies that reached kObjectLimit bytes, such as streams, stop growing and are not
            // classified.
            if (m_object > 0 && m_objectText.size() < kObjectLimit) {
                if (m_objectText.contains("/Type /Catalog")) {
                    m_catalog = m_object;
                    m_catalogText = m_objectText;
                } else if (isPage(m_objectText)) {
                    m_pages.push_back(m_object);
                }
            }
            m_object = -1;
            return;
        }
        if (text == "trailer") {
            m_inTrailer = true;
            return;
        }
        if (m_object > 0 && m_objectText.size() < kObjectLimit)
            m_objectText += text + '\n';
    }

    static bool isPage(const QByteArray &object)
    {
        const qsizetype at = object.indexOf("/Type /Page");
        // "/Type /Pages" also contains the 11-byte "/Type /Page", so the next character tells the
        // page tree apart from a page.
        return at >= 0 && object.mid(at + 11, 1) != "s";
    }

    QIODevice &m_target;
    qint64 m_written = 0;
    QByteArray m_line;
    int m_object = -1;
    QByteArray m_objectText;
    std::vector<int> m_pages;
    int m_catalog = -1;
    QByteArray m_catalogText;
    QByteArray m_trailer;
    bool m_inTrailer = false;
    bool m_afterStartXref = false;
    qint64 m_startXref = -1;
};

namespace {

// A PDF text string: UTF-16 with its byte-order mark, in hex.
QByteArray pdfText(const QString &text)
{
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

int numberAfter(const QByteArray &text, const QByteArray &key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    // Only spaces are skipped after the key: "/Info 7 0 R" gives 7, and -1 comes back when the key
    // is absent or no digit follows.
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    qsizetype j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text.at(j))))
        ++j;
    return j > i ? text.mid(i, j - i).toInt() : -1;
}

// The bookmarks as an update appended to the finished PDF: the outline's
// objects, the catalog again with /Outlines, a cross-reference section for
// them and a trailer pointing back to the writer's. False when it could not
// be written; a file that does not look as the writer makes it keeps no
// bookmarks but stays whole.
bool appendOutline(PdfObjectRecorder &pdf, const Outline &outline,
                   const std::vector<int> &pageHeights)
{
    const QByteArray trailer = pdf.trailer();
    const int size = numberAfter(trailer, "/Size");
    const int info = numberAfter(trailer, "/Info");
    QByteArray catalog = pdf.catalogText().trimmed();
    // Any missing piece returns true with no bookmarks, so the export still succeeds. The page
    // counts must agree so each outline page index maps to its page object.
    if (size <= 0 || pdf.catalog() <= 0 || pdf.startXref() < 0 || !catalog.endsWith(">>") ||
        pdf.pages().size() != pageHeights.size())
        return true;

    // Number the items depth first, after the root.
    struct Item
    {
        const OutlineNode *node;
        int parent, prev = 0, next = 0, first = 0, last = 0, count = 0;
    };
    std::vector<Item> items;
    // The root takes the first free number, /Size, and items follow depth first: with /Size 20 the
    // root is 20 and the first item 21.
    const int root = size;
    std::function<std::pair<int, int>(const std::vector<OutlineNode> &, int, int)> add =
        [&](const std::vector<OutlineNode> &nodes, int parent, int depth) {
            int first = 0, previous = 0, visible = 0;
            for (const OutlineNode &node : nodes) {
                const int number = root + 1 + int(items.size());
                items.push_back({&node, parent});
                const std::size_t index = items.size() - 1;
                if (previous) {
                    // A previous sibling's index is its number minus root + 1.
                    items[std::size_t(previous - root - 1)].next = number;
                    items[index].prev = previous;
                } else {
                    first = number;
                }
                previous = number;
                ++visible;
                // Children are numbered after their parent is pushed; the parent is then reached
                // again by index, which survives reallocation.
                const auto [childFirst, childVisible] = add(node.children, number, depth + 1);
                if (childFirst) {
                    items[index].first = childFirst; // its last is set below
                    // The preview opens the first level; deeper ones start closed.
                    items[index].count = depth == 0 ? childVisible : -childVisible;
                    if (depth == 0)
                        visible += childVisible;
                }
            }
            return std::pair(first, visible);
        };
    const auto [first, visible] = add(outline.nodes, root, 0);
    // The last child of each item: the last item whose parent it is.
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items are visited in rising number, so the last assignment for a parent is its
        // highest-numbered child, its last child.
        if (items[i].parent != root)
            items[std::size_t(items[i].parent - root - 1)].last = root + 1 + int(i);
    }
    int last = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].parent == root)
            last = root + 1 + int(i);
    }

    std::vector<qint64> offsets;
    QByteArray out;
    // base is everything written so far, so each offset is the file position of a new object.
    const qint64 base = pdf.written();
    auto object = [&](int number, const QByteArray &body) {
        offsets.push_back(base + out.size());
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    // The leading newline makes the first object start on its own line.
    out += '\n';
    // The closing ">>" is dropped so /Outlines, and /PageMode when visible, join the same
    // dictionary. Reusing the catalog's number makes this version replace the writer's catalog.
    catalog.chop(2);
    object(pdf.catalog(), catalog + "/Outlines " + QByteArray::number(root) + " 0 R\n" +
                              (outline.visible ? "/PageMode /UseOutlines\n" : "") + ">>");
    object(root, "<<\n/Type /Outlines\n/First " + QByteArray::number(first) + " 0 R\n/Last " +
                     QByteArray::number(last) + " 0 R\n/Count " + QByteArray::number(visible) +
                     "\n>>");
    auto ref = [](const char *key, int number) {
        // Zero means no such neighbour, and the key is left out.
        return number ? QByteArray("/") + key + ' ' + QByteArray::number(number) + " 0 R\n"
                      : QByteArray();
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        QByteArray body = "<<\n/Title " + pdfText(item.node->text) + '\n' +
                          ref("Parent", item.parent) + ref("Prev", item.prev) +
                          ref("Next", item.next) + ref("First", item.first) +
                          ref("Last", item.last);
        if (item.count)
            body += "/Count " + QByteArray::number(item.count) + '\n';
        const int page = item.node->page;
        // Nodes whose page is out of range get a title but no destination.
        if (page >= 0 && std::size_t(page) < pdf.pages().size()) {
            // Points from the page's bottom edge.
            const double top = (pageHeights[std::size_t(page)] - item.node->top) * 72.0 / 25400.0;
            body += "/Dest [" + QByteArray::number(pdf.pages()[std::size_t(page)]) +
                    " 0 R /XYZ 0 " + QByteArray::number(std::max(0.0, top), 'f', 2) + " null]\n";
        }
        object(root + 1 + int(i), body + ">>");
    }

    const qint64 xref = base + out.size();
    auto entry = [](qint64 offset) {
        return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    };
    // Two subsections: one entry for the catalog, then the root and its items, which are
    // consecutive. Each entry is a ten-digit offset, generation 00000 and n.
    out += "xref\n" + QByteArray::number(pdf.catalog()) + " 1\n" + entry(offsets[0]);
    out +=
        QByteArray::number(root) + ' ' + QByteArray::number(qsizetype(offsets.size() - 1)) + '\n';
    for (std::size_t i = 1; i < offsets.size(); ++i)
        out += entry(offsets[i]);
    // /Size covers every number up to the last item; /Prev links to the writer's xref so readers
    // still find the older objects.
    out += "trailer\n<<\n/Size " + QByteArray::number(root + 1 + int(items.size())) + "\n/Root " +
           QByteArray::number(pdf.catalog()) + " 0 R\n" +
           (info > 0 ? "/Info " + QByteArray::number(info) + " 0 R\n" : QByteArray()) + "/Prev " +
           QByteArray::number(pdf.startXref()) + "\n>>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
    return pdf.append(out);
}

} // namespace

PdfPageSink::PdfPageSink(QIODevice &device, const PdfSettings &settings)
    : m_recorder(std::make_unique<PdfObjectRecorder>(device)), m_writer(m_recorder.get())
{
    // The writer writes into the recorder, not into the device directly, so every byte is scanned.
    m_writer.setResolution(settings.resolution);
    m_writer.setTitle(settings.title);
    m_writer.setCreator(settings.creator);
    // Zero margins make the painter's origin the paper's top-left corner.
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

PdfPageSink::~PdfPageSink()
{
    // An unfinished sink is finished here; a later or earlier finish only returns the stored
    // result.
    finish();
}

void PdfPageSink::writePage(const Page &page)
{
    // The layout is set before begin or newPage so each page takes its own size.
    m_writer.setPageLayout(pageLayoutOf(page));
    if (m_pages == 0) {
        // If begin fails the page is not counted, and with no pages finish reports failure.
        if (!m_painter.begin(&m_writer))
            return;
    } else {
        m_writer.newPage();
    }
    ++m_pages;
    // Kept in page order for the bookmark destinations.
    m_pageHeights.push_back(page.height);
    paintPage(m_painter, page, scaleForDpi(m_writer.resolution()));
}

bool PdfPageSink::finish()
{
    if (m_finished)
        return m_ok;
    m_finished = true;
    // Ending the painter completes the writer's output, after which the recorder holds the trailer
    // and startxref that appendOutline needs.
    m_ok = m_pages > 0 && m_painter.end();
    if (m_ok && !m_outline.isEmpty())
        m_ok = appendOutline(*m_recorder, m_outline, m_pageHeights);
    return m_ok;
}

bool writePdf(const Document &doc, QIODevice &device, const PdfSettings &settings)
{
    PdfPageSink sink(device, settings);
    for (const Page &page : doc.pages)
        sink.writePage(page);
    // The outline must be set before finish, which is when it is written.
    sink.setOutline(doc.outline);
    return sink.finish();
}

namespace {

template <typename Write> void writeFileAtomically(const QString &fileName, Write write)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QCoreApplication::translate("engine", "Cannot write the PDF %1: %2")
                        .arg(shown, file.errorString()));
    // When write fails, commit is skipped and QSaveFile discards its temporary file, leaving any
    // existing file untouched.
    if (!write(file) || !file.commit())
        throw Error(QCoreApplication::translate("engine", "Cannot write the PDF %1: %2")
                        .arg(shown, file.errorString()));
}

} // namespace

void exportPdf(const Document &doc, const QString &fileName, const PdfSettings &settings)
{
    writeFileAtomically(fileName,
                        [&](QIODevice &device) { return writePdf(doc, device, settings); });
}

GenerateResult exportPdf(const ReportSource &source, const QString &fileName,
                         const GenerateOptions &options)
{
    GenerateResult result;
    const PdfSettings settings = PdfSettings::fromLayout(source.layout());
    writeFileAtomically(fileName, [&](QIODevice &device) {
        PdfPageSink sink(device, settings);
        // The result is taken inside the lambda, so it is filled in before the file is committed.
        result = generatePages(source, sink, options);
        sink.setOutline(result.outline);
        return sink.finish();
    });
    // Unsupported layout requests are added after the generator's own notices, and only when no
    // Error was thrown.
    result.notices << settings.unsupported;
    return result;
}

} // namespace engine
