#pragma once

#include "report/ReportModel.h"

#include <QList>
#include <QString>

namespace designer {

// A paper the page setup offers: its name as the template stores it, the
// Windows paper code and its portrait size in thousandths of a millimetre.
struct Paper
{
    QString name;
    int code = 0;
    int width = 0;
    int height = 0;
};

// The common papers, A4 first.
const QList<Paper> &commonPapers();
// The paper code and name of a size of one's own.
constexpr int kCustomPaperCode = 256;
QString customPaperName();

// The page setup of a report as one value: what the page setup editor shows
// and DesignDocument::setPageSetup writes. Width and height are the page as
// printed (a landscape page is wider than high), as the template keeps them;
// lengths in micrometres.
struct PageSettings
{
    QString paperName = QStringLiteral("A4");
    int paperCode = 9;
    int width = 210000;
    int height = 297000;
    bool landscape = false;
    int marginLeft = 6350;
    int marginTop = 6350;
    int marginRight = 6350;
    int marginBottom = 6350;
    int columns = 1;

    static PageSettings of(const report::PageSetup &page);
    // Writes what differs from the page's current setup; a value that did not
    // change is left as stored.
    void applyTo(const report::PageSetup &page) const;

    // The paper among the common ones (by code, else by size in either
    // orientation); null for a size of one's own.
    const Paper *paper() const;
    // On a common paper, in the current orientation.
    void setPaper(const Paper &paper);
    // A size of one's own (the page as printed).
    void setCustomSize(int width, int height);
    // Turns the page; width and height follow.
    void setLandscape(bool on);

    bool operator==(const PageSettings &) const = default;
};

} // namespace designer
