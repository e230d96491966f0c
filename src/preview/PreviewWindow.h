#pragma once

// The report preview: generated pages with navigation, zoom, thumbnails,
// text search, PDF export and printing. A top-level window or a widget in a
// tab; it never blocks its caller.
//
//   showPreview(report, dialogs, designerWindow); // the designer's command
//
// The window works on a copy of the report (ReportSource), so it stays valid
// while the report is edited or after it is gone.

#include "engine/PageModel.h"
#include "engine/ReportSource.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class TppReport;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace preview {

class PageView;
class ThumbnailModel;

class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    // Generates the pages at once; failures are reported through `dialogs`
    // and leave the window empty.
    // With `sampleData` unset, sample records are on when no pipeline has records.
    PreviewWindow(engine::ReportSource source, Dialogs &dialogs, QWidget *parent = nullptr,
                  std::optional<bool> sampleData = std::nullopt);
    ~PreviewWindow() override;

    const engine::Document &document() const { return *m_document; }
    int pageCount() const { return int(m_document->pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);

    enum class ZoomMode { WholePage, PageWidth, Percent };
    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoom() const { return m_zoom; } // 1.0 = real size
    void setZoom(double zoom);             // a percentage zoom
    void setZoomMode(ZoomMode mode);
    void zoomIn();
    void zoomOut();

    // Searches the pages; returns the number of matches and shows the first
    // one on or after the current page.
    int find(const QString &text);
    void findNext();
    void findPrevious();
    // The match shown, as (page, item), or (-1, -1).
    std::pair<int, int> currentMatch() const;

    // Regenerates with made-up records for the pipelines that have none.
    void setSampleData(bool on);
    bool sampleData() const { return m_sampleData; }

    // Asks for a file through the dialogs and writes the pages as PDF.
    bool exportPdf();
    // Prints through the print dialog (or the one set for tests).
    bool print();
    bool canPrint() const;
    // Replaces the system print dialog: returns false to cancel.
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    // The report's outline (groups, sections, pages) in a panel beside the
    // pages, when the template turns it on; a click shows the node's page.
    QTreeWidget *outlineView() const { return m_outline; }

    // What the preview leaves out, shown once above the pages.
    QString noticeText() const;
    QString statusText() const;

    // The size of the last preview window closed in this run, and whether it
    // was maximized; the next one opens so.
    static QSize lastSize() { return s_lastSize; }
    static bool lastMaximized() { return s_lastMaximized; }

signals:
    void currentPageChanged(int page);
    void sampleDataChanged(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildFileActions();
    void buildPageNavigation();
    void buildZoomControls();
    void buildFindBar(const report::ReportLayout &layout);
    void buildPanelToggles(const report::ReportLayout &layout);
    void buildPanels(QVBoxLayout &outer);
    void fitSidePanels();
    void applyStoredSettings(const report::ReportLayout &layout);
    void generate();
    void updateView();
    void fillOutline();
    void updateZoomCombo();
    void showMatch();
    void setStatus(const QString &text);
    double effectiveZoom() const;

    engine::ReportSource m_source;
    Dialogs &m_dialogs;
    std::unique_ptr<engine::Document> m_document;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    double m_zoom = 1.0;
    bool m_sampleData = false;
    std::vector<engine::Document::Match> m_matches;
    int m_match = -1;
    PrintDialog m_printDialog;

    QToolBar *m_toolBar = nullptr;
    QSplitter *m_splitter = nullptr;
    bool m_panelsFitted = false;
    static QSize s_lastSize;
    static bool s_lastMaximized;
    QLabel *m_notice = nullptr;
    QTreeWidget *m_outline = nullptr;
    QAction *m_outlineAction = nullptr;
    QListView *m_thumbnails = nullptr;
    ThumbnailModel *m_thumbnailModel = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findBox = nullptr;
    QLabel *m_status = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_thumbnailAction = nullptr;
    QAction *m_sampleAction = nullptr;
    QAction *m_closeAction = nullptr;
    QString m_statusMessage;
};

// The designer's preview command: a non-modal window over `parent` on the
// report as it is now. Returns the window (it deletes itself when closed).
// `sampleData` as for the window's constructor.
PreviewWindow *showPreview(TppReport &report, Dialogs &dialogs, QWidget *parent,
                           std::optional<bool> sampleData = std::nullopt);

// Where a preview window opens on a screen's `available` area, centred over
// `over` (the designer): at the `last` size used, or a size taken from the
// screen, kept inside the screen with room for the frame.
QRect previewGeometry(const QRect &available, const QRect &over, QSize last = {});

// The file name the report suggests for PDF output (TextFileName, with its
// path macros resolved); the report's title where it stores the default name.
QString suggestedPdfFileName(const report::ReportLayout &layout);

} // namespace preview
