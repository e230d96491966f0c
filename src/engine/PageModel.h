#pragma once

// Generated pages: a display list of positioned primitives per page, in
// thousandths of a millimetre from the paper's top-left corner. Widget-free;
// PagePainter draws a page on any QPainter (screen, image, PDF, printer).

#include "report/ReportModel.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace engine {

class RichTextLayout;

// How a text item is drawn; shared by every item an element prints.
struct TextFormat
{
    QFont font; // family, style and pointSizeF (the size in points)
    QRgb color = 0xFF000000;
    report::HAlign hAlign = report::HAlign::Left;
    report::VAlign vAlign = report::VAlign::Top;
    int lineHeight = 0; // distance between two lines
};

// Page numbers that are only known once the page lands, or once the whole
// report is laid out (the count).
enum class PageVariable : quint8 {
    None,
    PageNo,      // "3"
    PageNoDesc,  // "Página 3"
    PageCount,   // "12"
    PageSet,     // "3 de 12"
    PageSetDesc, // "Página 3 de 12"
};

struct PageItem
{
    enum class Kind : quint8 {
        Text,      // lines of `text` (separated by '\n') in `rect`
        Line,      // from (left, top) to (right, bottom); one extent is 0
        Rectangle, // `fill` and/or `pen`
        RoundRect,
        Ellipse,
        Image, // `image` scaled into `rect`
    };

    Kind kind = Kind::Text;
    report::MmRect rect;

    // Text.
    QString text;
    std::shared_ptr<const TextFormat> format;
    bool clip = false;  // the text reaches outside `rect` and must be cut there
    int textWidth = -1; // of a single line as laid out; -1 when not measured
    PageVariable pageVariable = PageVariable::None;
    QString displayFormat; // for page variables, applied when resolved
    // Rich text, drawn instead of `text` (which holds its plain text).
    std::shared_ptr<const RichTextLayout> rich;

    // Outline and fill (lines use the pen only; a width of 0 is a hairline).
    bool hasPen = false;
    QRgb penColor = 0xFF000000;
    int penWidth = 0; // thousandths of a millimetre
    Qt::PenStyle penStyle = Qt::SolidLine;
    bool hasFill = false;
    QRgb fillColor = 0xFFFFFFFF;
    Qt::BrushStyle fillStyle = Qt::SolidPattern; // or a hatch pattern (lines of fillColor)
    int cornerRadius = 0; // round rectangles

    // Images: shared by every page that shows the same picture.
    std::shared_ptr<const QImage> image;
};

struct Page
{
    int width = 210000;
    int height = 297000;
    int pageNo = 1;    // as printed (groups may restart it)
    int pageSetId = 0; // pages that share a count (a group with ResetPageNo)
    std::vector<PageItem> items;

    // The text of every text item, in paint order, for searches and tests.
    QStringList texts() const;
};

// One entry of a report's outline: a group value, a section or a page, and
// where it starts.
struct OutlineNode
{
    QString text;
    int page = -1; // index into the generated pages
    int top = 0;   // from the paper's top edge
    std::vector<OutlineNode> children;
};

// The group and page tree a template asks for (OutlineSettings); empty when
// its outline is off.
struct Outline
{
    std::vector<OutlineNode> nodes;
    bool visible = false; // shown when the preview opens
    bool isEmpty() const { return nodes.empty(); }
};

// A generated report kept in memory (what the preview holds).
struct Document
{
    QString title; // the document name for PDF and printer jobs
    std::vector<Page> pages;
    Outline outline;
    // Things the engine could not do, in plain words for the user; each once.
    QStringList notices;

    struct Match
    {
        int page;
        int item;
    };
    // Text items that contain `needle` (letter case ignored), in page order.
    std::vector<Match> find(const QString &needle) const;
};

// The text of a page variable for a page number and its page-set count.
QString pageVariableText(PageVariable v, int pageNo, int pageCount, const QString &displayFormat);

} // namespace engine
