/*
 * Holds a page's paper, orientation, margins and columns as plain values, copied from a page setup
 * and written back to it, and matches sizes against a built-in list of common papers. of reads
 * every field. applyTo compares with a fresh read and writes only what changed, so untouched
 * properties stay as stored. setPaper, setCustomSize and setLandscape keep width and height
 * consistent with the orientation.
 */
#include "designer/core/PageSettings.h"

#include <cstdlib>

namespace designer {

using report::Value;

namespace {

// Sizes of one paper that differ by less than this are the same paper (the
// templates store Letter as 279400 and as 279401, and drivers round).
constexpr int kSizeTolerance = 1500;

bool near(int a, int b)
{
    // 279400 and 279401 differ by 1 and match; 210000 and 215900 differ by 5900 and do not.
    return std::abs(a - b) <= kSizeTolerance;
}

bool fits(const Paper &p, int width, int height)
{
    // Either orientation matches, so 297000 × 210000 fits A4.
    return (near(p.width, width) && near(p.height, height)) ||
           (near(p.width, height) && near(p.height, width));
}

} // namespace

const QList<Paper> &commonPapers()
{
    static const QList<Paper> papers = {
        {QStringLiteral("A4"), 9, 210000, 297000},
        {QStringLiteral("A3"), 8, 297000, 420000},
        {QStringLiteral("A5"), 11, 148000, 210000},
        {QStringLiteral("B4 (JIS)"), 12, 257000, 364000},
        {QStringLiteral("B5 (JIS)"), 13, 182000, 257000},
        {QStringLiteral("Letter"), 1, 215900, 279400},
        {QStringLiteral("Legal"), 5, 215900, 355600},
        {QStringLiteral("Executive"), 7, 184150, 266700},
        {QStringLiteral("Statement"), 6, 139700, 215900},
        {QStringLiteral("Tabloid"), 3, 279400, 431800},
        {QStringLiteral("Folio"), 14, 215900, 330200},
        {QStringLiteral("Envelope #10"), 20, 104775, 241300},
        {QStringLiteral("Envelope DL"), 27, 110000, 220000},
        {QStringLiteral("Envelope C5"), 28, 162000, 229000},
    };
    return papers;
}

QString customPaperName()
{
    return QStringLiteral("Custom");
}

PageSettings PageSettings::of(const report::PageSetup &page)
{
    PageSettings s;
    s.paperName = page.paperName();
    s.paperCode = page.paperSize();
    s.width = page.paperWidth();
    s.height = page.paperHeight();
    s.landscape = page.landscape();
    s.marginLeft = page.marginLeft();
    s.marginTop = page.marginTop();
    s.marginRight = page.marginRight();
    s.marginBottom = page.marginBottom();
    s.columns = page.columns();
    return s;
}

void PageSettings::applyTo(const report::PageSetup &page) const
{
    // Reading the current state first lets each property be written only when it differs.
    const PageSettings now = of(page);
    if (paperName != now.paperName)
        page.setPaperName(paperName);
    if (paperCode != now.paperCode)
        page.setPaperSize(paperCode);
    // Both dimensions are written together when either one changes.
    if (width != now.width || height != now.height)
        page.setPaperDimensions(width, height);
    if (landscape != now.landscape) {
        // Portrait is the default, which the product does not write.
        if (landscape)
            page.setProperty("PrinterSetup.Orientation", Value::ident("poLandscape"));
        else
            report::removeProperty(*page.object(), "PrinterSetup.Orientation");
    }
    // The margins are written in the fixed order bottom, left, right, top, each only if it
    // changed.
    const struct
    {
        int value, old;
        const char *name;
    } margins[] = {{marginBottom, now.marginBottom, "PrinterSetup.mmMarginBottom"},
                   {marginLeft, now.marginLeft, "PrinterSetup.mmMarginLeft"},
                   {marginRight, now.marginRight, "PrinterSetup.mmMarginRight"},
                   {marginTop, now.marginTop, "PrinterSetup.mmMarginTop"}};
    for (const auto &m : margins) {
        if (m.value != m.old)
            page.setProperty(m.name, Value::integer(m.value));
    }

    // Columns share the printable width; positions set by hand no longer fit.
    report::Object &o = *page.object();
    const int cols = std::max(1, columns);
    const bool widthChanged =
        width != now.width || marginLeft != now.marginLeft || marginRight != now.marginRight;
    // Any change in column count removes the stored column positions. Going back to one column
    // removes Columns and zeroes an existing column width rather than adding one.
    if (cols != now.columns) {
        report::removeProperty(o, "ColumnPositions.Strings");
        if (cols == 1) {
            report::removeProperty(o, "Columns");
            if (o.has("mmColumnWidth"))
                page.setProperty("mmColumnWidth", Value::integer(0));
        } else {
            page.setColumns(cols);
        }
    }
    // The column width is the printable width divided by the column count, in integer division:
    // 190000 across 3 columns gives 63333. It is read after the margins above have been written
    // and is recomputed when the count, paper width or side margins change.
    if (cols > 1 && (cols != now.columns || widthChanged))
        page.setProperty("mmColumnWidth", Value::integer(page.printableWidth() / cols));
}

const Paper *PageSettings::paper() const
{
    // The custom code never matches a listed paper.
    if (paperCode == kCustomPaperCode)
        return nullptr;
    // The first pass prefers a paper with the same code and a fitting size. The second pass
    // accepts any fitting size, so a code that disagrees with the size still finds a paper. In
    // both passes the first match in list order wins.
    for (const Paper &p : commonPapers()) {
        if (p.code == paperCode && fits(p, width, height))
            return &p;
    }
    for (const Paper &p : commonPapers()) {
        if (fits(p, width, height))
            return &p;
    }
    return nullptr;
}

void PageSettings::setPaper(const Paper &p)
{
    paperName = p.name;
    paperCode = p.code;
    // In landscape the paper's sides are swapped, so width takes the long side.
    width = landscape ? p.height : p.width;
    height = landscape ? p.width : p.height;
}

void PageSettings::setCustomSize(int w, int h)
{
    paperName = customPaperName();
    paperCode = kCustomPaperCode;
    width = w;
    height = h;
}

void PageSettings::setLandscape(bool on)
{
    if (on == landscape)
        return;
    landscape = on;
    // Swaps only when orientation and shape disagree: 210000 × 297000 turned landscape becomes
    // 297000 × 210000. Square sizes never swap.
    if ((on && width < height) || (!on && width > height))
        std::swap(width, height);
}

} // namespace designer
