#include "engine/PdfExport.h"

#include "platform/Error.h"
#include "engine/PagePainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>

namespace engine {

namespace {

QPageLayout pageLayoutOf(const Page &page)
{
    const QSizeF size(page.width / 1000.0, page.height / 1000.0);
    const QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QString stringSetting(const report::Object &root, QByteArrayView name)
{
    const report::Value *v = root.find(name);
    return v && v->isString() ? v->toString() : QString();
}

} // namespace

PdfSettings PdfSettings::fromLayout(const report::ReportLayout &layout)
{
    const report::Object &root = layout.root();
    PdfSettings s;
    s.title = stringSetting(root, "PDFSettings.Title");
    if (s.title.isEmpty())
        s.title = stringSetting(root, "PrinterSetup.DocumentName");
    s.author = stringSetting(root, "PDFSettings.Author");
    s.subject = stringSetting(root, "PDFSettings.Subject");
    if (const QString creator = stringSetting(root, "PDFSettings.Creator"); !creator.isEmpty())
        s.creator = creator;
    const report::Value *encrypt = root.find("PDFSettings.EncryptSettings.Enabled");
    if (encrypt && encrypt->toBool())
        s.unsupported << QCoreApplication::translate(
            "engine", "The PDF was written without the password and restrictions the layout asks "
                      "for: PDF protection is not supported.");
    const report::Value *embed = root.find("PDFSettings.EmbedFontOptions");
    if (embed && embed->type() == report::ValueType::Set && embed->setNames().isEmpty())
        s.unsupported << QCoreApplication::translate(
            "engine", "The fonts were embedded in the PDF (only the characters used), although the "
                      "layout asks not to embed them.");
    return s;
}

PdfPageSink::PdfPageSink(QIODevice &device, const PdfSettings &settings) : m_writer(&device)
{
    m_writer.setResolution(settings.resolution);
    m_writer.setTitle(settings.title);
    m_writer.setCreator(settings.creator);
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

PdfPageSink::~PdfPageSink()
{
    finish();
}

void PdfPageSink::writePage(const Page &page)
{
    m_writer.setPageLayout(pageLayoutOf(page));
    if (m_pages == 0) {
        if (!m_painter.begin(&m_writer))
            return;
    } else {
        m_writer.newPage();
    }
    ++m_pages;
    paintPage(m_painter, page, scaleForDpi(m_writer.resolution()));
}

bool PdfPageSink::finish()
{
    if (m_finished)
        return m_pages > 0;
    m_finished = true;
    if (m_pages == 0)
        return false;
    return m_painter.end();
}

bool writePdf(const Document &doc, QIODevice &device, const PdfSettings &settings)
{
    PdfPageSink sink(device, settings);
    for (const Page &page : doc.pages)
        sink.writePage(page);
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
        result = generatePages(source, sink, options);
        return sink.finish();
    });
    result.notices << settings.unsupported;
    return result;
}

} // namespace engine
