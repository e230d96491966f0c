#pragma once

// The preview window's page view and thumbnail list.

#include "engine/PageModel.h"

#include <QAbstractListModel>
#include <QCache>
#include <QIcon>
#include <QImage>
#include <QWidget>

namespace preview {

// One page on its paper, at a zoom (1.0 = real size on this screen).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    void setPage(const engine::Page *page);
    void setZoom(double zoom);
    // Items marked on the page; `current` stands out.
    void setHighlights(std::vector<int> items, int current);
    QSize sizeHint() const override;
    // Where an item lies in the widget.
    QRect itemRect(int item) const;
    double scale() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kMargin = 12;
    const engine::Page *m_page = nullptr;
    double m_zoom = 1.0;
    std::vector<int> m_highlights;
    int m_current = -1;
};

// Page thumbnails, drawn when first shown.
class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ThumbnailModel(QObject *parent = nullptr);
    void setDocument(const engine::Document *doc);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    static constexpr int kWidth = 80;

private:
    const engine::Document *m_doc = nullptr;
    mutable QCache<int, QIcon> m_cache;
};

// Renders a page into an image `width` pixels wide, on white paper.
QImage renderPage(const engine::Page &page, int width);

} // namespace preview
