/*
 * Builds and runs the report preview window. The constructor captures a report source and builds
 * the toolbar and panels. generate runs the engine and fills the page view, thumbnails, outline,
 * notice and status from the new document. The current page, zoom mode, zoom, search matches and
 * status message are shared state. Each change goes through updateView, which pushes them into the
 * page view, page box, thumbnail selection, zoom box and status line. Printing and PDF export run
 * through runWithProgress. showPreview places the window, and closeEvent keeps its size and
 * maximized state for the next one.
 */
#include "preview/PreviewWindow.h"

#include "dialogs/CommandGuard.h"
#include "dialogs/Dialogs.h"
#include "engine/FontSubstitution.h"
#include "engine/PagePainter.h"
#include "engine/PdfExport.h"
#include "engine/ReportEngine.h"
#include "platform/Error.h"
#include "preview/PreviewIcons.h"
#include "preview/PreviewWidgets.h"
#include "preview/ZoomSteps.h"
#include "reportcomponent/Report.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#ifdef VORN_HAVE_PRINTSUPPORT
#include "preview/PrintDocument.h"

#include <QPrintDialog>
#include <QPrinter>
#endif

namespace preview {

namespace {

// Gives the fallback when the root has no such property or it is not a boolean.
bool rootBool(const report::ReportLayout &layout, QByteArrayView name, bool fallback)
{
    const report::Value *v = layout.root().find(name);
    return v && v->isBoolean() ? v->toBool() : fallback;
}

} // namespace

// Builds the PDF path to suggest. It starts from the stored TextFileName or a default in the
// documents folder. A base name "Report" in any case is swapped for the report's title, with
// file-name characters forbidden on Windows turned to underscores. The folder macros are expanded.
// The path falls back to the documents folder when it holds a colon or names a missing folder. It
// always ends in .pdf. "($MyDocuments)\Report.pdf" with the title "Sales: Q1" becomes the
// documents folder plus "/Sales_ Q1.pdf".
QString suggestedPdfFileName(const report::ReportLayout &layout)
{
    QString name = report::Value(layout.root().value("TextFileName")).toString();
    if (name.isEmpty())
        name = QStringLiteral("($MyDocuments)\\Report.pdf");
    // The stored default names no report: the report's title does.
    const qsizetype slash = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    const QString title = engine::reportTitle(layout);
    // completeBaseName drops only the last extension, so "report.PDF" matches while "Report2.pdf"
    // keeps its stored name.
    if (!title.isEmpty() && QFileInfo(name.mid(slash + 1))
                                    .completeBaseName()
                                    .compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0) {
        QString file = title;
        for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
            file.replace(c, u'_');
        name = name.left(slash + 1) + file + QStringLiteral(".pdf");
    }
    const std::pair<const char *, QStandardPaths::StandardLocation> macros[] = {
        {"($MyDocuments)", QStandardPaths::DocumentsLocation},
        {"($Desktop)", QStandardPaths::DesktopLocation},
        {"($LocalAppData)", QStandardPaths::GenericDataLocation},
        {"($AppData)", QStandardPaths::GenericDataLocation},
        {"($Temp)", QStandardPaths::TempLocation},
    };
    // The macros are matched without regard to case, so "($mydocuments)" expands too.
    for (const auto &[macro, location] : macros)
        name.replace(QLatin1String(macro), QStandardPaths::writableLocation(location),
                     Qt::CaseInsensitive);
    // Stored names use backslashes. Turning them into slashes lets QFileInfo see the folders on
    // every platform.
    name.replace(u'\\', u'/');
    QFileInfo info(name);
    // A folder of another machine (a drive letter, a missing path): keep the
    // name, in the documents folder.
    if (name.contains(u':') || !info.absoluteDir().exists())
        info = QFileInfo(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                         info.fileName().section(u'/', -1));
    QString path = info.absoluteFilePath();
    // Another extension is replaced: "out.txt" becomes "out.pdf" in the same folder, and "a.b.txt"
    // becomes "a.b.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() +
                                              QStringLiteral(".pdf"));
    return path;
}

namespace {

// Sample records are worth showing when no pipeline has records but one has fields.
bool onlyEmptyPipelines(const engine::ReportSource &source)
{
    bool fields = false;
    for (const engine::ReportSource::Pipeline &p : source.pipelines()) {
        if (p.data->recordCount() > 0)
            return false;
        fields = fields || !p.data->fieldDefs().isEmpty();
    }
    return fields;
}

} // namespace

PreviewWindow::PreviewWindow(engine::ReportSource source, Dialogs &dialogs, QWidget *parent,
                             std::optional<bool> sampleData)
    : QWidget(parent), m_source(std::move(source)), m_dialogs(dialogs),
      m_document(std::make_unique<engine::Document>())
{
#ifdef VORN_HAVE_PRINTSUPPORT
    // The print dialog is a stored callable that print calls. It offers the current-page range and
    // reports whether the user accepted.
    m_printDialog = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        return dialog.exec() == QDialog::Accepted;
    };
#endif
    const QString title = engine::reportTitle(m_source.layout());
    setWindowTitle(title.isEmpty()
                       ? QCoreApplication::translate("preview", "Report preview")
                       : QCoreApplication::translate("preview", "Report preview - %1").arg(title));
    // The widgets must exist before m_sampleAction is touched and before generate fills them.
    buildUi();
    // m_sampleData is set before the action is checked. The toggled signal then reaches
    // setSampleData with an equal value and returns early, so the constructor's own generate is
    // the only run.
    m_sampleData = sampleData.value_or(onlyEmptyPipelines(m_source));
    m_sampleAction->setChecked(m_sampleData);
    generate();
}

PreviewWindow::~PreviewWindow() = default;

// The order matters. buildPanels connects to the thumbnail and outline actions that
// buildPanelToggles makes. applyStoredSettings may call setZoom, whose updateView needs every
// widget, so it runs last.
void PreviewWindow::buildUi()
{
    const report::ReportLayout &layout = m_source.layout();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolBar = new QToolBar(this);
    // Actions with an icon show the icon, the others their text.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    outer->addWidget(m_toolBar);
    buildFileActions();
    m_toolBar->addSeparator();
    buildPageNavigation();
    m_toolBar->addSeparator();
    buildZoomControls();
    m_toolBar->addSeparator();
    buildFindBar(layout);
    m_toolBar->addSeparator();
    buildPanelToggles(layout);
    buildPanels(*outer);
    applyStoredSettings(layout);
}

// Print and PDF export.
void PreviewWindow::buildFileActions()
{
    // print is handed to runGuarded together with the text that names a failure. The action is
    // enabled only in builds with print support.
    m_printAction = m_toolBar->addAction(
        previewIcon(PreviewIcon::Print), QCoreApplication::translate("preview", "Print..."), this,
        [this] {
            runGuarded(m_dialogs, this,
                       QCoreApplication::translate("preview", "The report could not be printed."),
                       [this] { print(); });
        });
    m_printAction->setShortcut(QKeySequence::Print);
    m_printAction->setToolTip(
        QCoreApplication::translate("preview", "Print (%1)")
            .arg(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)));
    m_printAction->setEnabled(canPrint());
    QAction *pdf = m_toolBar->addAction(
        style()->standardIcon(QStyle::SP_DialogSaveButton),
        QCoreApplication::translate("preview", "Export PDF..."), this, [this] {
            runGuarded(m_dialogs, this,
                       QCoreApplication::translate("preview", "The PDF could not be exported."),
                       [this] { exportPdf(); });
        });
    pdf->setShortcut(QKeySequence::Save);
    pdf->setToolTip(QCoreApplication::translate("preview", "Export to PDF (%1)")
                        .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
}

// First, previous, the page box, next, last.
void PreviewWindow::buildPageNavigation()
{
    // Each navigation action gets its key and a tooltip of the form "text (key)".
    // WidgetWithChildrenShortcut makes the keys act only while focus is inside this window or its
    // children.
    auto addNav = [&](QStyle::StandardPixmap icon, const QString &text, QKeySequence key,
                      auto slot) {
        QAction *a = m_toolBar->addAction(style()->standardIcon(icon), text, this, slot);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        return a;
    };
    addNav(QStyle::SP_MediaSkipBackward, QCoreApplication::translate("preview", "First page"),
           QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(0); });
    addNav(QStyle::SP_MediaSeekBackward, QCoreApplication::translate("preview", "Previous page"),
           QKeySequence(Qt::Key_PageUp), [this] { setCurrentPage(m_page - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    // With keyboard tracking off, typing "12" does not jump to page 1 first. valueChanged fires
    // when editing ends or an arrow is used.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setToolTip(QCoreApplication::translate("preview", "Page shown"));
    m_toolBar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(this);
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    m_toolBar->addWidget(m_pageTotal);
    // The box counts from 1 and m_page from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    addNav(QStyle::SP_MediaSeekForward, QCoreApplication::translate("preview", "Next page"),
           QKeySequence(Qt::Key_PageDown), [this] { setCurrentPage(m_page + 1); });
    addNav(QStyle::SP_MediaSkipForward, QCoreApplication::translate("preview", "Last page"),
           QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setCurrentPage(pageCount() - 1); });
}

// Zoom out, the zoom box (the two fits and the steps), zoom in.
void PreviewWindow::buildZoomControls()
{
    QAction *out = m_toolBar->addAction(previewIcon(PreviewIcon::ZoomOut), QStringLiteral("−"),
                                        this, [this] { zoomOut(); });
    out->setShortcut(QKeySequence::ZoomOut);
    out->setToolTip(
        QCoreApplication::translate("preview", "Zoom out (%1)")
            .arg(QKeySequence(QKeySequence::ZoomOut).toString(QKeySequence::NativeText)));
    m_zoomBox = new QComboBox(this);
    // Rows 0 and 1 are the two fit modes and the percent steps start at row 2 with their zoom as
    // item data. The activated handler and updateZoomCombo both rely on this order.
    m_zoomBox->addItem(QCoreApplication::translate("preview", "Whole page"));
    m_zoomBox->addItem(QCoreApplication::translate("preview", "Page width"));
    for (double z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    m_toolBar->addWidget(m_zoomBox);
    // activated fires only on a user's choice, not on setCurrentIndex from updateZoomCombo, so the
    // box never feeds back into the zoom.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            setZoomMode(ZoomMode::WholePage);
        else if (index == 1)
            setZoomMode(ZoomMode::PageWidth);
        else
            setZoom(m_zoomBox->itemData(index).toDouble());
    });
    QAction *in = m_toolBar->addAction(previewIcon(PreviewIcon::ZoomIn), QStringLiteral("+"), this,
                                       [this] { zoomIn(); });
    in->setShortcut(QKeySequence::ZoomIn);
    in->setToolTip(QCoreApplication::translate("preview", "Zoom in (%1)")
                       .arg(QKeySequence(QKeySequence::ZoomIn).toString(QKeySequence::NativeText)));
}

// The search box with previous and next; hidden when the template turns search off.
void PreviewWindow::buildFindBar(const report::ReportLayout &layout)
{
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    const QString defaultFind =
        report::Value(layout.root().value("TextSearchSettings.DefaultString")).toString();
    // The stored default search text becomes the placeholder unless it is empty or the literal
    // "<FindText>".
    m_findBox->setPlaceholderText(defaultFind.isEmpty() ||
                                          defaultFind == QLatin1String("<FindText>")
                                      ? QCoreApplication::translate("preview", "Find text")
                                      : defaultFind);
    m_findBox->setClearButtonEnabled(true);
    // Compact, and never squeezed below what shows a short word.
    m_findBox->addAction(previewIcon(PreviewIcon::Find), QLineEdit::LeadingPosition);
    const QFontMetrics metrics = m_findBox->fontMetrics();
    // The placeholder's width is held between 10 and 22 average characters. A long stored text is
    // cut at 22 characters' width plus 56.
    m_findBox->setFixedWidth(std::clamp(metrics.horizontalAdvance(m_findBox->placeholderText()),
                                        metrics.averageCharWidth() * 10,
                                        metrics.averageCharWidth() * 22) +
                             56); // the icon, the clear button and the frame
    m_findBox->setToolTip(
        QCoreApplication::translate("preview", "Find text (%1); Esc clears it, Esc again leaves it")
            .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    // The filter gives Esc in the box its two-step behaviour; see eventFilter.
    m_findBox->installEventFilter(this);
    // The find shortcut is a window action with no toolbar button, so it works wherever focus is
    // in the window.
    QAction *findFocus = new QAction(this);
    findFocus->setShortcut(QKeySequence::Find);
    connect(findFocus, &QAction::triggered, this, [this] {
        m_findBox->setFocus();
        m_findBox->selectAll();
    });
    addAction(findFocus);
    const bool search = rootBool(layout, "TextSearchSettings.Enabled", true);
    QAction *findWidget = m_toolBar->addWidget(m_findBox);
    // Return first runs a search; while a match is current, each further Return steps to the next
    // match.
    connect(m_findBox, &QLineEdit::returnPressed, this, [this] {
        if (m_matches.empty() || m_match < 0)
            find(m_findBox->text());
        else
            findNext();
    });
    // Clearing the box clears the matches and highlights at once; other edits wait for Return or
    // Next.
    connect(m_findBox, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            find(QString());
    });
    QAction *prev = m_toolBar->addAction(previewIcon(PreviewIcon::FindPrevious),
                                         QCoreApplication::translate("preview", "Previous"), this,
                                         [this] { findPrevious(); });
    prev->setShortcut(QKeySequence::FindPrevious);
    prev->setToolTip(
        QCoreApplication::translate("preview", "Previous match (%1)")
            .arg(QKeySequence(QKeySequence::FindPrevious).toString(QKeySequence::NativeText)));
    QAction *next = m_toolBar->addAction(
        previewIcon(PreviewIcon::FindNext), QCoreApplication::translate("preview", "Next"), this,
        [this] {
            // Next with no matches yet runs the search first, which already selects a match.
            if (m_matches.empty())
                find(m_findBox->text());
            else
                findNext();
        });
    next->setShortcut(QKeySequence::FindNext);
    next->setToolTip(
        QCoreApplication::translate("preview", "Next match (%1)")
            .arg(QKeySequence(QKeySequence::FindNext).toString(QKeySequence::NativeText)));
    // With search turned off, the box and both buttons are hidden and the find shortcut is
    // disabled.
    findWidget->setVisible(search);
    prev->setVisible(search);
    next->setVisible(search);
    findFocus->setEnabled(search);
}

// Thumbnails, outline and sample data on or off, and close.
void PreviewWindow::buildPanelToggles(const report::ReportLayout &layout)
{
    // A template that disables thumbnails hides the action and leaves it unchecked. Otherwise the
    // stored Visible flag decides, true when missing.
    const bool thumbnailsEnabled = rootBool(layout, "ThumbnailSettings.Enabled", true);
    m_thumbnailAction = m_toolBar->addAction(previewIcon(PreviewIcon::Thumbnails),
                                             QCoreApplication::translate("preview", "Thumbnails"));
    m_thumbnailAction->setCheckable(true);
    m_thumbnailAction->setChecked(thumbnailsEnabled &&
                                  rootBool(layout, "ThumbnailSettings.Visible", true));
    m_thumbnailAction->setVisible(thumbnailsEnabled);
    m_thumbnailAction->setToolTip(
        QCoreApplication::translate("preview", "Show or hide the page thumbnails"));
    m_outlineAction = m_toolBar->addAction(previewIcon(PreviewIcon::Outline),
                                           QCoreApplication::translate("preview", "Outline"));
    m_outlineAction->setCheckable(true);
    m_outlineAction->setToolTip(QCoreApplication::translate(
        "preview", "Show or hide the report's outline (groups and pages)"));
    m_outlineAction->setVisible(false); // until a generated report has an outline
    m_sampleAction = m_toolBar->addAction(previewIcon(PreviewIcon::SampleData),
                                          QCoreApplication::translate("preview", "Sample data"));
    m_sampleAction->setCheckable(true);
    m_sampleAction->setToolTip(QCoreApplication::translate(
        "preview", "Generates the pages with made-up records in the pipelines that have none, to "
                   "see the layout with data"));
    // setSampleData sets the check state itself with signals blocked, so calling it from code does
    // not come back through this handler.
    connect(m_sampleAction, &QAction::toggled, this, [this](bool on) {
        runGuarded(m_dialogs, this,
                   QCoreApplication::translate("preview", "The preview could not be generated."),
                   [this, on] { setSampleData(on); });
    });
    // Close at the far end, with its name. Esc on the page closes too
    // (keyPressEvent); in the find box and the other fields it does not.
    auto *spacer = new QWidget(this);
    // The expanding spacer pushes the close button to the far end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_closeAction = m_toolBar->addAction(previewIcon(PreviewIcon::Close),
                                         QCoreApplication::translate("preview", "Close"), this,
                                         [this] { close(); });
    m_closeAction->setToolTip(QCoreApplication::translate("preview", "Close the preview (Esc)"));
    // Close alone shows its text beside the icon, against the toolbar's icon-only style.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_closeAction)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// The notice, the outline, the thumbnails and the page beside them, the status line.
void PreviewWindow::buildPanels(QVBoxLayout &outer)
{
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    // Plain text keeps notice texts from being read as markup. The label stays hidden until
    // generate gives it text.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setContentsMargins(8, 6, 8, 6);
    m_notice->setStyleSheet(QStringLiteral("background: #fff4c2; color: #3d3000;"));
    m_notice->hide();
    outer.addWidget(m_notice);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter = splitter;
    // The splitter's children are the outline, the thumbnails and the page, in that order, which
    // fitSidePanels relies on when it sets sizes.
    m_outline = new QTreeWidget(splitter);
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    m_outline->setMinimumWidth(100);
    m_outline->hide();
    connect(m_outlineAction, &QAction::toggled, this, [this](bool on) {
        m_outline->setVisible(on);
        fitSidePanels();
    });
    // Each outline item carries its page in UserRole and its top in UserRole + 1. A negative page
    // means the node has nowhere to go.
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const int page = item->data(0, Qt::UserRole).toInt();
        if (page < 0)
            return;
        setCurrentPage(page);
        // The node's place at the top of the view.
        const int top = item->data(0, Qt::UserRole + 1).toInt();
        // The node's top is in page units; the view's scale turns it into pixels for the scroll
        // bar.
        m_scroll->verticalScrollBar()->setValue(int(top * m_view->scale()));
    });
    m_thumbnails = new QListView(splitter);
    m_thumbnailModel = new ThumbnailModel(this);
    m_thumbnails->setModel(m_thumbnailModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setUniformItemSizes(true);
    // The icons are 80 by 120, room for a portrait page at about 2:3.
    m_thumbnails->setIconSize(QSize(ThumbnailModel::kWidth, ThumbnailModel::kWidth * 3 / 2));
    m_thumbnails->setSpacing(4);
    m_thumbnails->setMinimumWidth(ThumbnailModel::kWidth + 30);
    m_thumbnails->setMaximumWidth(ThumbnailModel::kWidth + 50);
    m_thumbnails->setVisible(m_thumbnailAction->isChecked());
    connect(m_thumbnailAction, &QAction::toggled, this, [this](bool on) {
        m_thumbnails->setVisible(on);
        fitSidePanels();
    });
    connect(m_thumbnails, &QListView::clicked, this,
            [this](const QModelIndex &index) { setCurrentPage(index.row()); });

    m_scroll = new QScrollArea(splitter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The view gets no parent here; setWidget reparents it into the scroll area, which then owns
    // it.
    m_view = new PageView;
    m_scroll->setWidget(m_view);
    // The scroll area keeps the view at the view's own size, which setPage and setZoom set from
    // the size hint.
    m_scroll->setWidgetResizable(false);
    // The viewport's filter handles Ctrl+wheel zoom, turning pages with the wheel, and refitting
    // on resize.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFocus();
    // Only the page stretches, and it cannot be collapsed away by dragging the splitter.
    splitter->setStretchFactor(splitter->indexOf(m_scroll), 1);
    splitter->setCollapsible(splitter->indexOf(m_scroll), false);
    outer.addWidget(splitter, 1);

    m_status = new QLabel(this);
    m_status->setContentsMargins(8, 3, 8, 3);
    outer.addWidget(m_status);
}

// What the template stores for the preview's opening zoom.
void PreviewWindow::applyStoredSettings(const report::ReportLayout &layout)
{
    // The stored zoom is an enum name. zs100Percent gives 100% at once. zsWholePage only sets the
    // mode, since generate runs next and applies it. Any other value leaves the zoom as it was.
    const QByteArray zoom =
        report::Value(layout.root().value("PreviewFormSettings.ZoomSetting")).bytes();
    if (zoom == "zs100Percent")
        setZoom(1.0);
    else if (zoom == "zsWholePage")
        m_zoomMode = ZoomMode::WholePage;
}

void PreviewWindow::generate()
{
    // The wait cursor is restored after the try, on success and on failure alike.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto doc = std::make_unique<engine::Document>();
    QString failure;
    try {
        engine::FontUseRecorder fonts;
        *doc = engine::generateDocument(
            m_sampleData ? m_source.withSampleRecords(engine::kSampleRecordCount) : m_source);
        // The document names the replacements that change how text takes
        // room; the preview names the others too.
        if (const QString notice = fonts.notice(true); !notice.isEmpty())
            doc->notices << notice;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    // Matches, the model and the view are cleared before m_document is replaced, so nothing still
    // points into the document being destroyed.
    m_matches.clear();
    m_match = -1;
    m_thumbnailModel->setDocument(nullptr);
    m_view->setPage(nullptr);
    m_document = std::move(doc);
    m_thumbnailModel->setDocument(m_document.get());
    if (!failure.isEmpty())
        m_dialogs.showError(
            this, QCoreApplication::translate("preview", "The preview could not be generated: %1")
                      .arg(failure));
    fillOutline();
    m_notice->setText(noticeText());
    m_notice->setVisible(!m_notice->text().isEmpty());
    // The maximum stays at least 1 because the box's minimum is 1, even with no pages.
    m_pageBox->setMaximum(std::max(1, pageCount()));
    m_pageTotal->setText(QCoreApplication::translate("preview", "of %1").arg(pageCount()));
    // The current page survives a new run, clamped to the new page count, or 0 when there are
    // none.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    m_statusMessage.clear();
    updateView();
    // A search in the box is run again against the new document, since old matches named old
    // items.
    if (!m_findBox->text().isEmpty())
        find(m_findBox->text());
}

void PreviewWindow::fillOutline()
{
    // had records whether the outline action was already showing before this run.
    const bool had = m_outlineAction->isVisible();
    m_outline->clear();
    const engine::Outline &outline = m_document->outline;
    std::function<void(QTreeWidgetItem *, const engine::OutlineNode &)> add =
        [&](QTreeWidgetItem *parent, const engine::OutlineNode &node) {
            // Top-level nodes go straight into the tree; children hang under their parent's item
            // through the recursion.
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outline);
            item->setText(0, node.text);
            item->setData(0, Qt::UserRole, node.page);
            item->setData(0, Qt::UserRole + 1, node.top);
            for (const engine::OutlineNode &child : node.children)
                add(item, child);
        };
    for (const engine::OutlineNode &node : outline.nodes)
        add(nullptr, node);
    // The top-level nodes open one level so their children show.
    m_outline->expandToDepth(0);
    const bool has = !outline.isEmpty();
    m_outlineAction->setVisible(has);
    // The template decides whether it shows at first; later runs keep the
    // user's choice.
    if (has && !had)
        m_outlineAction->setChecked(outline.visible);
    m_outline->setVisible(has && m_outlineAction->isChecked());
}

QString PreviewWindow::noticeText() const
{
    return m_document->notices.join(u'\n');
}

void PreviewWindow::setCurrentPage(int page)
{
    // With no pages nothing changes. Otherwise the page is clamped, so Next on the last page stays
    // put, and the signal fires only on a real change.
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    m_page = page;
    updateView();
    emit currentPageChanged(m_page);
}

double PreviewWindow::effectiveZoom() const
{
    // Percent mode, or no pages, uses the stored zoom. The fit modes compute theirs from the
    // viewport each time.
    if (m_zoomMode == ZoomMode::Percent || pageCount() == 0)
        return m_zoom;
    const engine::Page &page = m_document->pages[std::size_t(m_page)];
    // 30 pixels each way are kept back for the page margins and the shadow. A viewport of 800 by
    // 600 leaves 770 by 570. For a page 700 by 990 pixels at zoom 1, the width fit is 1.1. The
    // whole-page fit is min(1.1, 570 / 990) ≈ 0.58. Both are floored at kMinZoom.
    const QSize area = m_scroll->viewport()->size() - QSize(30, 30);
    const double perUm = engine::scaleForDpi(m_view->logicalDpiX());
    const double byWidth = area.width() / (page.width * perUm);
    if (m_zoomMode == ZoomMode::PageWidth)
        return std::max(kMinZoom, byWidth);
    return std::max(kMinZoom, std::min(byWidth, area.height() / (page.height * perUm)));
}

void PreviewWindow::updateView()
{
    const engine::Page *page = pageCount() > 0 ? &m_document->pages[std::size_t(m_page)] : nullptr;
    m_view->setPage(page);
    m_view->setZoom(effectiveZoom());
    std::vector<int> items;
    int current = -1;
    // Only matches on the shown page are marked. current is the item of the current match when
    // that match is on this page, else -1.
    for (std::size_t i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].page == m_page) {
            items.push_back(m_matches[i].item);
            if (int(i) == m_match)
                current = m_matches[i].item;
        }
    }
    m_view->setHighlights(std::move(items), current);
    {
        // The page box's signal is blocked so setting its value does not call setCurrentPage back.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(m_page + 1);
    }
    if (pageCount() > 0) {
        const QModelIndex index = m_thumbnailModel->index(m_page);
        m_thumbnails->setCurrentIndex(index);
        m_thumbnails->scrollTo(index);
    }
    // The status line is rebuilt from m_statusMessage so its page number follows the page.
    updateZoomCombo();
    setStatus(m_statusMessage);
}

void PreviewWindow::updateZoomCombo()
{
    const QSignalBlocker block(m_zoomBox);
    if (m_zoomMode == ZoomMode::WholePage) {
        m_zoomBox->setCurrentIndex(0);
    } else if (m_zoomMode == ZoomMode::PageWidth) {
        m_zoomBox->setCurrentIndex(1);
    } else {
        // findData compares exactly. Zooms from the step list find their row; any other zoom, such
        // as 1.37, leaves no row selected and shows "137%" as the placeholder.
        const int index = m_zoomBox->findData(m_zoom);
        if (index >= 0) {
            m_zoomBox->setCurrentIndex(index);
        } else {
            m_zoomBox->setCurrentIndex(-1);
            m_zoomBox->setPlaceholderText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
        }
    }
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoomMode = ZoomMode::Percent;
    // Any explicit zoom leaves the fit modes for percent mode.
    m_zoom = clampZoom(zoom);
    updateView();
}

void PreviewWindow::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    // The fitted zoom is kept in m_zoom so a later return to percent mode starts from what was on
    // screen.
    if (mode != ZoomMode::Percent)
        m_zoom = effectiveZoom();
    updateView();
}

void PreviewWindow::zoomIn()
{
    // The step is taken from the zoom on screen, so from a fit mode it goes to the next step above
    // the fitted zoom. Past the last step nothing happens.
    if (const std::optional<double> step = nextZoomStep(effectiveZoom()))
        setZoom(*step);
}

void PreviewWindow::zoomOut()
{
    if (const std::optional<double> step = previousZoomStep(effectiveZoom()))
        setZoom(*step);
}

int PreviewWindow::find(const QString &text)
{
    // Every search replaces the old matches. Empty text clears them and the message and returns 0.
    m_matches = m_document->find(text);
    m_match = -1;
    if (text.isEmpty()) {
        m_statusMessage.clear();
        updateView();
        return 0;
    }
    if (m_matches.empty()) {
        m_statusMessage =
            QCoreApplication::translate("preview", "Text not found: \"%1\"").arg(text);
        updateView();
        return 0;
    }
    // The search starts at the first match on or after the current page. With matches on pages 0,
    // 2 and 5 and page 3 shown, it picks the one on page 5. From page 6 none qualify, so it wraps
    // to the first.
    m_match = 0;
    for (std::size_t i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].page >= m_page) {
            m_match = int(i);
            break;
        }
    }
    showMatch();
    return int(m_matches.size());
}

void PreviewWindow::findNext()
{
    if (m_matches.empty())
        return;
    // Stepping wraps from the last match to the first.
    m_match = (m_match + 1) % int(m_matches.size());
    showMatch();
}

void PreviewWindow::findPrevious()
{
    if (m_matches.empty())
        return;
    // Adding the count keeps the left side non-negative, since % of a negative number is negative
    // in C++. From match 0 this goes to the last.
    m_match = (m_match - 1 + int(m_matches.size())) % int(m_matches.size());
    showMatch();
}

std::pair<int, int> PreviewWindow::currentMatch() const
{
    // There is no current match after an empty or failed search.
    if (m_match < 0 || std::size_t(m_match) >= m_matches.size())
        return {-1, -1};
    return {m_matches[std::size_t(m_match)].page, m_matches[std::size_t(m_match)].item};
}

void PreviewWindow::showMatch()
{
    // m_match must index m_matches here. Callers call this only after setting it.
    const engine::Document::Match &m = m_matches[std::size_t(m_match)];
    m_statusMessage = QCoreApplication::translate("preview", "Match %1 of %2")
                          .arg(m_match + 1)
                          .arg(m_matches.size());
    // The page is set directly, not through setCurrentPage, and the signal fires even when the
    // match is on the page already shown.
    m_page = m.page;
    updateView();
    const QRect r = m_view->itemRect(m.item);
    // itemRect needs the view's new page and zoom, so this follows updateView. The margins of half
    // the item plus 40 bring the whole item and 40 pixels around it into view when they fit.
    m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40,
                            r.height() / 2 + 40);
    emit currentPageChanged(m_page);
}

void PreviewWindow::setSampleData(bool on)
{
    // An unchanged value returns at once; see the constructor, whose initial check relies on this.
    if (on == m_sampleData)
        return;
    m_sampleData = on;
    {
        const QSignalBlocker block(m_sampleAction);
        m_sampleAction->setChecked(on);
    }
    generate();
    emit sampleDataChanged(on);
}

bool PreviewWindow::exportPdf()
{
    if (pageCount() == 0)
        return false;
    // Nothing happens with no pages or when the user cancels the file choice.
    QString file = m_dialogs.chooseSaveFile(this, QCoreApplication::translate("preview", "PDF files (*.pdf)"),
                                            suggestedPdfFileName(m_source.layout()));
    if (file.isEmpty())
        return false;
    // ".pdf" is added only when there is no suffix at all, so "out.txt" keeps its name.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    const engine::PdfSettings settings = engine::PdfSettings::fromLayout(m_source.layout());
    // Page by page on a worker thread: the window stays alive, the dialog shows
    // how far it got, and a cancel leaves an existing file as it was.
    bool cancelled = false;
    try {
        runWithProgress(
            m_dialogs, this, QCoreApplication::translate("preview", "Exporting the PDF..."),
            [&](WorkProgress &progress) {
                const QString shown = QDir::toNativeSeparators(file);
                // QSaveFile writes to a temporary file and replaces the target only on commit;
                // cancelWriting drops it.
                QSaveFile out(file);
                if (!out.open(QIODevice::WriteOnly))
                    throw Error(
                        QCoreApplication::translate("preview", "Cannot write the PDF %1: %2")
                            .arg(shown, out.errorString()));
                engine::PdfPageSink sink(out, settings);
                const std::size_t count = m_document->pages.size();
                for (std::size_t i = 0; i < count; ++i) {
                    if (progress.cancelled()) {
                        out.cancelWriting();
                        cancelled = true;
                        return;
                    }
                    sink.writePage(m_document->pages[i]);
                    // Progress counts pages written, from 1 to count.
                    progress.set(i + 1, count);
                }
                sink.setOutline(m_document->outline);
                // A failed finish skips commit. Either failure becomes an Error carrying the
                // file's error text.
                if (!sink.finish() || !out.commit())
                    throw Error(
                        QCoreApplication::translate("preview", "Cannot write the PDF %1: %2")
                            .arg(shown, out.errorString()));
            });
    } catch (const Error &e) {
        // An Error that reaches here is shown to the user and the export counts as failed.
        m_dialogs.showError(this, e.message());
        return false;
    }
    if (cancelled)
        return false;
    QStringList status{QCoreApplication::translate("preview", "PDF written to %1")
                           .arg(QDir::toNativeSeparators(file))};
    // The status line gives the written path followed by the settings' notes on unsupported
    // features.
    status << settings.unsupported;
    m_statusMessage = status.join(QLatin1Char(' '));
    setStatus(m_statusMessage);
    // With OpenFile set, the written PDF opens in the system's handler for PDF files.
    if (rootBool(m_source.layout(), "OpenFile", false))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return true;
}

bool PreviewWindow::canPrint() const
{
#ifdef VORN_HAVE_PRINTSUPPORT
    return true;
#else
    return false;
#endif
}

bool PreviewWindow::print()
{
#ifdef VORN_HAVE_PRINTSUPPORT
    // With no pages or no dialog callable nothing is printed.
    if (pageCount() == 0 || !m_printDialog)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document->title);
    // The full page range is offered; the dialog may narrow it or pick the current page.
    printer.setFromTo(1, pageCount());
    printer.setPrintRange(QPrinter::AllPages);
    // A cancelled dialog returns false without a message.
    if (!m_printDialog(printer, this))
        return false;
    // The printer is driven on a worker thread so the window stays alive; a
    // job handed to the printer part-way cannot be taken back, so no cancel.
    bool printed = false;
    runWithProgress(
        m_dialogs, this, QStringLiteral("Imprimindo..."),
        [&](WorkProgress &) { printed = printDocument(*m_document, printer, m_page); }, false);
    if (!printed) {
        m_dialogs.showError(
            this, QCoreApplication::translate("preview",
                                              "The report could not be printed on the printer %1.")
                      .arg(printer.printerName()));
        return false;
    }
    m_statusMessage = QCoreApplication::translate("preview", "Report sent to the printer.");
    setStatus(m_statusMessage);
    return true;
#else
    m_dialogs.showMessage(
        this, QCoreApplication::translate(
                  "preview", "This installation cannot print; export the report to PDF."));
    return false;
#endif
}

QString PreviewWindow::statusText() const
{
    return m_status->text();
}

void PreviewWindow::setStatus(const QString &text)
{
    // The line joins the page position, the sample-data notice and the message with four spaces,
    // as in "Page 3 of 10    Match 1 of 4".
    QString line = pageCount() > 0 ? QCoreApplication::translate("preview", "Page %1 of %2")
                                         .arg(m_page + 1)
                                         .arg(pageCount())
                                   : QCoreApplication::translate("preview", "No pages");
    // The sample notice tells whether every pipeline lacked records or only some did.
    if (m_sampleData)
        line += QStringLiteral("    ") +
                (onlyEmptyPipelines(m_source)
                     ? QCoreApplication::translate("preview",
                                                   "Sample data: the pipelines have no records")
                     : QCoreApplication::translate("preview",
                                                   "Sample data in the pipelines without records"));
    if (!text.isEmpty())
        line += QStringLiteral("    ") + text;
    m_status->setText(line);
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    // In a tab the window is not closed from inside.
    m_closeAction->setVisible(isWindow());
    QWidget::showEvent(event);
    // The side panels are sized once, at the first show, when the splitter has a real width. Later
    // toggles call fitSidePanels themselves.
    if (!m_panelsFitted) {
        m_panelsFitted = true;
        fitSidePanels();
    }
}

void PreviewWindow::fitSidePanels()
{
    // The page keeps most of the width: the outline a sixth of it at most,
    // the thumbnails their own narrow column.
    const int total = m_splitter->width();
    // isVisibleTo(this) checks what the window would show, so it works before the window is on
    // screen. A 1200-pixel splitter gives the outline 200 and the thumbnails 116 (a minimum of 110
    // plus 6), leaving 884 for the page.
    const int outline = m_outline->isVisibleTo(this) ? std::clamp(total / 6, 110, 240) : 0;
    const int thumbnails =
        m_thumbnails->isVisibleTo(this) ? m_thumbnails->minimumWidth() + 6 : 0;
    m_splitter->setSizes({outline, thumbnails, std::max(0, total - outline - thumbnails)});
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc with a modifier and all other keys take the default path.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Esc on the page closes; in a panel or a toolbar field it goes back to the page.
    const QWidget *focus = focusWidget();
    // No focus widget counts as on the page.
    const bool onPage = !focus || focus == m_scroll || m_scroll->isAncestorOf(focus);
    if (!onPage)
        m_scroll->setFocus(Qt::ShortcutFocusReason);
    else if (isWindow())
        close();
    event->accept();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // Only a top-level window records its size and state. A maximized or full-screen close keeps
    // the earlier normal size.
    if (isWindow()) {
        s_lastMaximized = isMaximized();
        if (!isMaximized() && !isFullScreen())
            s_lastSize = size();
    }
    QWidget::closeEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A fit mode is refitted at each resize. m_view may still be null during early resizes while
    // the window is being built.
    if (m_zoomMode != ZoomMode::Percent && m_view)
        m_view->setZoom(effectiveZoom());
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_scroll) // still being built
        return QWidget::eventFilter(watched, event);
    if (watched == m_findBox && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // The first Esc clears the search, the next one leaves the box.
            if (!m_findBox->text().isEmpty())
                m_findBox->clear();
            else
                m_scroll->setFocus(Qt::ShortcutFocusReason);
            // Handled Esc is consumed so the window's keyPressEvent never sees it.
            return true;
        }
    }
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Ctrl+wheel zooms by one step per event in the wheel's direction and is always consumed,
        // even with no vertical turn.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
        // Past the end of a page, the wheel turns it.
        QScrollBar *bar = m_scroll->verticalScrollBar();
        const int dy = wheel->angleDelta().y();
        // Turning down at the bottom of the scroll shows the next page from its top. Turning up at
        // the top shows the previous page from its bottom. On the first or last page the wheel
        // scrolls as usual.
        if (dy < 0 && bar->value() == bar->maximum() && m_page + 1 < pageCount()) {
            setCurrentPage(m_page + 1);
            bar->setValue(bar->minimum());
            return true;
        }
        if (dy > 0 && bar->value() == bar->minimum() && m_page > 0) {
            setCurrentPage(m_page - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    // The viewport can change size without the window changing size, as when side panels are
    // toggled, so fit modes refit here too.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_zoomMode != ZoomMode::Percent && m_view)
        m_view->setZoom(effectiveZoom());
    return QWidget::eventFilter(watched, event);
}

// Shared by every preview window in the process, so each new preview opens at the size the last
// one closed with.
QSize PreviewWindow::s_lastSize;
bool PreviewWindow::s_lastMaximized = false;

QRect previewGeometry(const QRect &available, const QRect &over, QSize last)
{
    // Room left for the window's frame and title bar.
    const QSize room = (available.size() - QSize(16, 48)).expandedTo(QSize(320, 240));
    QSize size = last;
    if (size.isEmpty()) {
        // Most of the screen, no wider than a page and its panels want.
        const int height = room.height();
        // With no stored size, a 1920 by 1040 area gives room 1904 by 992. The width is min(1904,
        // 1689, 1488) = 1488 and the height is 992.
        size = QSize(std::min({room.width(), int(available.width() * 0.88), height * 3 / 2}),
                     height);
    }
    size = size.boundedTo(room);
    QRect frame(QPoint(), size);
    // The window is centred over the given frame, then pushed inside the screen.
    frame.moveCenter(over.center());
    // Inside the screen, title bar included.
    const QRect inside = available.adjusted(8, 40, -8, -8);
    // std::clamp needs its low bound at most its high bound. The max keeps that true when the
    // frame is wider or taller than the inside area, and such a frame is pinned to the inside's
    // left or top edge.
    frame.moveLeft(std::clamp(frame.left(), inside.left(),
                              std::max(inside.left(), inside.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), inside.top(),
                             std::max(inside.top(), inside.bottom() + 1 - frame.height())));
    return frame;
}

PreviewWindow *showPreview(TppReport &report, Dialogs &dialogs, QWidget *parent,
                           std::optional<bool> sampleData)
{
    // The source is captured from the report at this moment.
    auto *window =
        new PreviewWindow(engine::ReportSource::capture(report), dialogs, parent, sampleData);
    window->setWindowFlag(Qt::Window, true);
    // The window deletes itself on close, so the returned pointer is good only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    const report::ReportLayout &layout = report.layout();
    if (rootBool(layout, "ModalPreview", false))
        window->setWindowModality(Qt::ApplicationModal);
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen a 1366 by 768 area is assumed. The window centres over the parent's window
    // frame, or over the whole area when there is no parent.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    const QRect over = parent ? parent->window()->frameGeometry() : available;
    window->setGeometry(previewGeometry(available, over, PreviewWindow::lastSize()));
    // It opens maximized when the template stores wsMaximized or when the last preview closed
    // maximized.
    if (report::Value(layout.root().value("PreviewFormSettings.WindowState")).bytes() ==
            "wsMaximized" ||
        PreviewWindow::lastMaximized())
        window->showMaximized();
    else
        window->show();
    return window;
}

} // namespace preview
