/*
 * Shows generated pages in two forms. PageView paints one page on white paper with a shadow, over
 * a dark backdrop with a margin, at a zoom. ThumbnailModel gives a list view small renders made by
 * renderPage. Both draw through engine::paintPage with a scale from page units to pixels. The view
 * and the model keep only pointers to the page and the document, which the caller keeps alive
 * while they are set.
 */
#include "preview/PreviewWidgets.h"

#include "engine/PagePainter.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

namespace preview {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    // The widget paints every pixel itself, filling the exposed rectangle first, so Qt need not
    // erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Dark);
}

void PageView::setPage(const engine::Page *page)
{
    // Highlights are item indexes of one page, so a new page drops them.
    m_page = page;
    m_highlights.clear();
    m_current = -1;
    // The scroll area holding the view does not resize it, so the view resizes itself to the page
    // plus margins at the current scale.
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

void PageView::setHighlights(std::vector<int> items, int current)
{
    m_highlights = std::move(items);
    m_current = current;
    update();
}

double PageView::scale() const
{
    // Pixels per page unit: the zoom times what engine::scaleForDpi gives for the screen's logical
    // DPI.
    return m_zoom * engine::scaleForDpi(logicalDpiX());
}

QSize PageView::sizeHint() const
{
    // With no page the hint is the margins alone, 24 by 24 pixels.
    if (!m_page)
        return {2 * kMargin, 2 * kMargin};
    return {int(m_page->width * scale()) + 2 * kMargin,
            int(m_page->height * scale()) + 2 * kMargin};
}

QRect PageView::itemRect(int item) const
{
    // No page or an index outside the page's items gives an empty rectangle. toAlignedRect rounds
    // outward so the rectangle covers fractional edges.
    if (!m_page || item < 0 || std::size_t(item) >= m_page->items.size())
        return {};
    const report::UmRect r = m_page->items[std::size_t(item)].rect;
    const double s = scale();
    return QRectF(kMargin + r.left * s, kMargin + r.top * s, r.width * s, r.height * s)
        .toAlignedRect();
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const double s = scale();
    const QRectF paper(kMargin, kMargin, m_page->width * s, m_page->height * s);
    // The shadow is offset 3 pixels and drawn before the paper, which covers all of it except the
    // right and bottom strips.
    p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 70));
    p.fillRect(paper, Qt::white);
    p.setClipRect(paper);
    engine::paintPage(p, *m_page, s, paper.topLeft(), m_highlights);
    if (m_current >= 0) {
        p.setPen(QPen(QColor(230, 120, 0), 2));
        p.setBrush(Qt::NoBrush);
        // The current match gets an orange frame 2 pixels outside its item, drawn after the page
        // so it stays on top.
        p.drawRect(itemRect(m_current).adjusted(-2, -2, 2, 2));
    }
}

// The cache holds up to 300 icons, each inserted at the default cost of 1, and deletes the ones it
// evicts.
ThumbnailModel::ThumbnailModel(QObject *parent) : QAbstractListModel(parent), m_cache(300) {}

void ThumbnailModel::setDocument(const engine::Document *doc)
{
    // The reset also drops cached icons drawn from the previous document, since rows would now
    // mean other pages.
    beginResetModel();
    m_doc = doc;
    m_cache.clear();
    endResetModel();
}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_doc ? 0 : int(m_doc->pages.size());
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!m_doc || !index.isValid() || std::size_t(index.row()) >= m_doc->pages.size())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole)
        return QString::number(row + 1);
    if (role == Qt::ToolTipRole)
        return QCoreApplication::translate("preview", "Page %1").arg(row + 1);
    if (role == Qt::DecorationRole) {
        if (QIcon *cached = m_cache.object(row))
            return *cached;
        // The same picture when selected: the view marks the selection around it.
        const QPixmap pixmap =
            QPixmap::fromImage(renderPage(m_doc->pages[std::size_t(row)], kWidth));
        auto *icon = new QIcon(pixmap);
        icon->addPixmap(pixmap, QIcon::Selected);
        // The copy is taken first because the cache takes ownership on insert and may delete the
        // icon at any later insert.
        const QIcon copy = *icon;
        m_cache.insert(row, icon);
        return copy;
    }
    if (role == Qt::SizeHintRole) {
        const engine::Page &page = m_doc->pages[std::size_t(row)];
        // The width is the thumbnail plus 16. The height follows the page's aspect plus 28 for the
        // label. A page 210 wide and 297 tall gives 80 × 297 / 210 = 113, so the hint is 96 by
        // 141.
        return QSize(kWidth + 16, int(kWidth * double(page.height) / page.width) + 28);
    }
    return {};
}

QImage renderPage(const engine::Page &page, int width)
{
    // s is pixels per page unit for the wanted width. The height is at least 1 pixel, so a page of
    // zero height still makes a valid image.
    const double s = double(width) / page.width;
    QImage image(width, std::max(1, int(page.height * s)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // 96 dots per inch, so that fonts in points come out at the page's scale.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter p(&image);
    engine::paintPage(p, page, s);
    p.setPen(QColor(160, 160, 160));
    // The border rectangle is shrunk by one pixel on the right and bottom so the stroke falls
    // inside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace preview
