#pragma once

// One component turned into page items, the same way for the printed page
// and for the designer: the band layouter measures and places components
// with it, the designer draws a component's items in its design box.

#include "report/ElementStyle.h"
#include "engine/PageModel.h"
#include "report/RichText.h"
#include "engine/TextMeasure.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace engine {

// A template colour as the opaque colour of a page item.
inline QRgb rgbOf(report::TColor c)
{
    return 0xFF000000u | c.rgb();
}

// What components show: texts, pictures, check marks, bar-code data. The
// report run reads them from the data; the designer shows field names.
class ValueSource
{
public:
    virtual ~ValueSource() = default;

    struct Text
    {
        QString text;                               // RTF for rich text
        PageVariable variable = PageVariable::None; // then `text` is the display format
    };
    virtual Text text(const report::Element &e) = 0;
    // A mail-merge field of a rich-text component, formatted.
    virtual QString mergeField(const report::Element &e, const QString &field,
                               const QString &displayFormat) = 0;
    virtual std::shared_ptr<const QImage> image(const report::Element &e) = 0;
    virtual bool checked(const report::Element &e) = 0;
    virtual QString barcodeData(const report::Element &e) = 0;
};

// Rich text laid out in thousandths of a millimetre (one layout pixel each).
class RichTextLayout
{
public:
    RichTextLayout(const report::RichDocument &document, int width);
    ~RichTextLayout();

    int height() const { return m_height; }
    // Paints into `target` (device pixels), `scale` device pixels per
    // thousandth of a millimetre; cut at the target unless `clip` is false.
    void paint(QPainter &painter, const QRectF &target, double scale, bool clip) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    int m_height = 0;
};

// A component's text laid out for its box.
struct LaidText
{
    QString text; // lines separated by '\n'
    PageVariable variable = PageVariable::None;
    std::shared_ptr<const RichTextLayout> rich;
    int needed = 0;    // height the lines take
    int measured = -1; // width of a single line as laid out
    int left = 0;      // the box after AutoSize, from the design box's left
    int width = 0;
};

class ElementRenderer
{
public:
    explicit ElementRenderer(ValueSource *values) : m_values(values) {}

    ValueSource &values() { return *m_values; }
    void setValues(ValueSource *values) { m_values = values; }
    // Images without a picture show a framed placeholder (pages made with
    // sample records); otherwise they print nothing but their border.
    void setImagePlaceholders(bool on) { m_imagePlaceholders = on; }

    const MeasuredFont &font(const report::Font &f) { return m_fonts.get(f); }
    // The text format of a style (shared by every component with the same).
    std::shared_ptr<const TextFormat> format(const report::ElementStyle &s);

    // The text of a text component laid out for its design box: lines
    // broken at the width when it wraps, a single line otherwise (cut with
    // "..." when it asks for that), and the box an AutoSize one takes.
    LaidText layOutText(const report::Element &e, const report::ElementStyle &s,
                        const ValueSource::Text &value, const report::UmRect &design);

    // The items of one component in `r`, its box on the band. `format`, when
    // given, is format(s) kept by the caller.
    void emitText(const report::ElementStyle &s, const LaidText &text, const report::UmRect &r,
                  std::vector<PageItem> &out, std::shared_ptr<const TextFormat> format = {});
    void emitBorder(const report::ElementStyle &s, const report::UmRect &r,
                    std::vector<PageItem> &out);
    void emitLine(const report::ElementStyle &s, const report::UmRect &r,
                  std::vector<PageItem> &out);
    // Shapes, and the outline and fill of regions.
    void emitShape(const report::ElementStyle &s, const report::UmRect &r,
                   std::vector<PageItem> &out);
    void emitImage(const report::Element &e, const report::ElementStyle &s, const report::UmRect &r,
                   std::vector<PageItem> &out);
    void emitCheckBox(const report::Element &e, const report::ElementStyle &s,
                      const report::UmRect &r, std::vector<PageItem> &out);
    void emitBarcode(const report::Element &e, const report::ElementStyle &s,
                     const report::UmRect &r, std::vector<PageItem> &out);

    // Everything one component prints in `r` when nothing grows or moves it
    // (what the designer shows). Regions give their own outline and fill,
    // sub-reports nothing.
    void render(const report::Element &e, const report::ElementStyle &s, const report::UmRect &r,
                std::vector<PageItem> &out);

    // What could not be printed as laid out (bar codes a value does not fit),
    // once per component.
    const QStringList &notices() const { return m_notices; }

private:
    ValueSource *m_values;
    bool m_imagePlaceholders = false;
    FontCache m_fonts;
    QStringList m_notices;
    QSet<const report::Object *> m_barcodeNoticed;
    QHash<QString, std::shared_ptr<const TextFormat>> m_formats;
};

} // namespace engine
