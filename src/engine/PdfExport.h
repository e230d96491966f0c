#pragma once

// PDF output of generated pages through QPdfWriter (fonts embedded as
// subsets). Pages can be written as they are generated, so a long report
// never has to be kept whole.

#include "engine/ReportEngine.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace engine {

struct PdfSettings
{
    QString title;
    QString author;
    QString subject;
    QString creator = QStringLiteral("Editor de Layout Web");
    int resolution = 1200; // device units per inch of the PDF's drawing
    // Settings of the layout that the writer cannot honour, in plain words.
    QStringList unsupported;

    // The layout's PDF settings (PDFSettings.*) and document name.
    static PdfSettings fromLayout(const report::ReportLayout &layout);
};

class PdfObjectRecorder;

// Paints every page it receives into a PDF on `device` and forgets it.
class PdfPageSink : public PageSink
{
public:
    PdfPageSink(QIODevice &device, const PdfSettings &settings);
    ~PdfPageSink() override;
    void addPage(Page &&page) override { writePage(page); }
    void writePage(const Page &page);
    // Bookmarks for the finished PDF (known once every page is made).
    void setOutline(const Outline &outline) { m_outline = outline; }
    // Ends the document, with its bookmarks; false when the PDF could not be written.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    std::unique_ptr<PdfObjectRecorder> m_recorder; // between the writer and `device`
    QPdfWriter m_writer;
    QPainter m_painter;
    Outline m_outline;
    std::vector<int> m_pageHeights; // thousandths of a millimetre, for bookmark targets
    int m_pages = 0;
    bool m_finished = false;
    bool m_ok = false;
};

// Writes kept pages to `device`; false when it could not.
bool writePdf(const Document &doc, QIODevice &device, const PdfSettings &settings);

// Writes kept pages to a file, replacing it only when the whole PDF was
// written. Throws Error with a message for the user.
void exportPdf(const Document &doc, const QString &fileName, const PdfSettings &settings);

// Generates a report straight into a PDF file without keeping its pages.
// Throws Error with a message for the user.
GenerateResult exportPdf(const ReportSource &source, const QString &fileName,
                         const GenerateOptions &options = {});

} // namespace engine
