/*
 * Builds the report designer's main window and connects its commands to the DesignDocument that
 * edits the open report. The window holds the page with its sub-report tabs and find bar, dock
 * panels for data, properties, outline, layout check and code, and the menus, toolbars and status
 * bar. startSession swaps the document: it detaches every panel, deletes the old document, then
 * creates one for the new report and attaches the panels and signals again. Commands are wired
 * through onTriggered, which runs each one inside runGuarded with an error text. Saving and
 * opening compare layout snapshots so that closing knows whether it must ask, and closing writes
 * the preferences and discards the autosave.
 */
#include "designer/DesignerWindow.h"

#include "preview/PreviewWindow.h"
#include "preview/ZoomSteps.h"

#include "designer/Autosave.h"
#include "designer/ChangesDialog.h"
#include "designer/CodePanel.h"
#include "designer/ColorButton.h"
#include "dialogs/CommandGuard.h"
#include "designer/DataTree.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"
#include "designer/DesignerActions.h"
#include "designer/DesignerMenus.h"
#include "designer/FindBar.h"
#include "designer/core/ComponentRegistry.h"
#include "dialogs/Dialogs.h"
#include "platform/Error.h"
#include "designer/FormatToolBar.h"
#include "designer/LayoutCheckPanel.h"
#include "designer/ObjectInspector.h"
#include "designer/OutlineTree.h"
#include "report/TemplateFile.h"
#include "reportcomponent/Report.h"
#include "report/StreamIO.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <type_traits>

namespace designer {

using report::Element;
using report::Object;

namespace {

// Enter on the page inserts at the selected band. Only the page's own keys
// are watched, so Enter in a toolbar box or the inspector stays theirs.
class PageEnterFilter : public QObject
{
public:
    // The parent owns the filter; the constructor installs it with the canvas as parent, so it is
    // deleted together with the page.
    PageEnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    // Keypad Enter carries KeypadModifier, which is masked off so it counts as plain Enter.
    // Shift+Enter or Ctrl+Return keep another modifier and pass through untouched. Returning true
    // consumes the key so the canvas never sees it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_onEnter();
        return true;
    }

private:
    std::function<void()> m_onEnter;
};

// Esc that no editor of a panel took hands the keys back to the page; the
// selection stays as it is.
class PanelEscapeFilter : public QObject
{
public:
    // Installed on the dock widgets, not on the editors inside them. Qt passes a key event up to
    // the dock only when the focused widget left it unaccepted, so an editor that closes a popup
    // on Esc keeps its Esc.
    PanelEscapeFilter(QObject *parent, QWidget *page) : QObject(parent), m_page(page) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        // Only focus moves; the document's selection is left alone, and consuming the key stops it
        // from reaching the window.
        m_page->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    QWidget *m_page;
};

} // namespace

// The order of construction matters: the docks must exist before buildMenusAndToolBars so the
// Panels menu lists them, buildZoomBox sets m_zoomBox before updateStatus reads it, and
// connectActions needs the actions, the canvas, the find bar and the panels.
DesignerWindow::DesignerWindow(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("designerWindow"));
    // The page, with a tab per sub-report above it when the report has any.
    auto *centre = new QWidget;
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    // Hidden until refreshReportTabs finds at least one sub-report with a child report to show
    // beside the main report.
    m_reportTabs = new QTabBar;
    m_reportTabs->setObjectName(QStringLiteral("reportTabs"));
    m_reportTabs->setDocumentMode(true);
    m_reportTabs->setExpanding(false);
    m_reportTabs->hide();
    m_canvas = new DesignCanvas(centre);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    centreLayout->addWidget(m_reportTabs);
    centreLayout->addWidget(m_canvas, 1);
    m_findBar = new FindBar;
    m_findBar->setObjectName(QStringLiteral("findBar"));
    m_findBar->hide();
    centreLayout->addWidget(m_findBar);
    setCentralWidget(centre);
    // Each tab's data holds the report Object's address as a quintptr, with null for the main
    // report. m_fillingTabs keeps refreshReportTabs' own rewriting from switching the page, and
    // index -1 arrives when the bar has been emptied.
    connect(m_reportTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && !m_fillingTabs)
            m_canvas->showReport(
                reinterpret_cast<Object *>(m_reportTabs->tabData(index).value<quintptr>()));
    });
    // The tabs are rebuilt later through m_refreshTabs rather than inside this signal;
    // refreshReportTabs marks it done when it runs.
    connect(m_canvas, &DesignCanvas::shownReportChanged, this,
            [this] { m_refreshTabs.schedule(); });

    m_dataTree = new DataTree;
    m_dataTree->setObjectName(QStringLiteral("dataTree"));
    auto *dataDock = new QDockWidget(tr("Data"), this);
    dataDock->setObjectName(QStringLiteral("dataDock"));
    dataDock->setWidget(m_dataTree);
    addDockWidget(Qt::LeftDockWidgetArea, dataDock);

    m_inspector = new ObjectInspector(m_dialogs);
    m_inspector->setObjectName(QStringLiteral("inspector"));
    auto *inspectorDock = new QDockWidget(tr("Properties"), this);
    inspectorDock->setObjectName(QStringLiteral("inspectorDock"));
    inspectorDock->setWidget(m_inspector);
    addDockWidget(Qt::RightDockWidgetArea, inspectorDock);
    // Initial widths in pixels; a panel layout restored by applyPanelPreferences replaces them.
    resizeDocks({dataDock, inspectorDock}, {220, 320}, Qt::Horizontal);

    // Outline and check: the outline under the data tree, the findings below the page.
    m_outline = new OutlineTree;
    m_outline->setObjectName(QStringLiteral("outline"));
    auto *outlineDock = new QDockWidget(tr("Outline"), this);
    outlineDock->setObjectName(QStringLiteral("outlineDock"));
    outlineDock->setWidget(m_outline);
    // What is picked in the outline is scrolled into sight on the page.
    connect(m_outline, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_outline->hasFocus())
            m_canvas->ensureSelectionVisible();
    });
    splitDockWidget(dataDock, outlineDock, Qt::Vertical);
    // The check panel gets the canvas, which it can use to show the components its findings point
    // at.
    m_checkPanel = new LayoutCheckPanel(m_canvas);
    m_checkPanel->setObjectName(QStringLiteral("layoutCheck"));
    auto *checkDock = new QDockWidget(tr("Layout check"), this);
    checkDock->setObjectName(QStringLiteral("layoutCheckDock"));
    checkDock->setWidget(m_checkPanel);
    addDockWidget(Qt::BottomDockWidgetArea, checkDock);
    checkDock->hide();
    m_codePanel = new CodePanel;
    m_codePanel->setObjectName(QStringLiteral("codePanel"));
    auto *codeDock = new QDockWidget(tr("Code"), this);
    codeDock->setObjectName(QStringLiteral("codeDock"));
    codeDock->setWidget(m_codePanel);
    addDockWidget(Qt::BottomDockWidgetArea, codeDock);
    // The check and code docks share the bottom area as tabs. Both start hidden: checkLayout shows
    // the check dock, and the Panels menu shows either one.
    tabifyDockWidget(checkDock, codeDock);
    codeDock->hide();
    m_autosave = new Autosave(m_dialogs, this);
    // The trees take the keys like the other panels (Tab, F6); Esc in any
    // panel goes back to the page.
    m_dataTree->setFocusPolicy(Qt::StrongFocus);
    m_outline->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(m_outline, m_dataTree);
    // One filter, owned by the window, serves all five docks.
    auto *escape = new PanelEscapeFilter(this, m_canvas);
    for (QDockWidget *dock : {dataDock, inspectorDock, outlineDock, codeDock, checkDock})
        dock->installEventFilter(escape);
    connect(m_dataTree, &DataTree::fieldsChosen, this,
            [this](const QList<DataFieldRef> &fields) { insertDataFields(fields); });

    m_actions = new DesignerActions(this);
    m_format = new FormatToolBar(this);
    // buildZoomBox runs inside this call and sets m_zoomBox as it goes.
    buildMenusAndToolBars(*this, *m_actions, buildZoomBox(), m_format);
    // A toolbar box that took its value hands the keys back to the page.
    for (QComboBox *box : m_format->findChildren<QComboBox *>()) {
        connect(box, &QComboBox::activated, m_canvas, [this] { m_canvas->setFocus(); });
        if (box->lineEdit())
            connect(box->lineEdit(), &QLineEdit::returnPressed, m_canvas,
                    [this] { m_canvas->setFocus(); });
    }
    // The filter's parent is the canvas, so both are deleted together.
    m_canvas->installEventFilter(new PageEnterFilter(m_canvas, [this] { insertAtSelectedBand(); }));
    // Adding the action to both widgets is what lets its shortcut open the menu while the page or
    // the outline is in use.
    m_canvas->addAction(m_actions->contextMenu);
    m_outline->addAction(m_actions->contextMenu);
    // For a QAbstractScrollArea such as the canvas, Qt reports the requested position in viewport
    // coordinates, which is why the lambda maps from the viewport.
    for (QWidget *w : {static_cast<QWidget *>(m_canvas), static_cast<QWidget *>(m_outline)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &pos) {
            const auto *area = qobject_cast<QAbstractScrollArea *>(w);
            showContextMenu(w, (area ? area->viewport() : w)->mapToGlobal(pos));
        });
    }
    connectActions();

    m_fileLabel = new QLabel;
    m_noticeLabel = new QLabel;
    m_noticeLabel->setObjectName(QStringLiteral("notice"));
    // A notice clears itself 20 seconds after the last one was shown.
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(20000);
    connect(&m_noticeTimer, &QTimer::timeout, m_noticeLabel, &QLabel::clear);
    m_pointerLabel = new QLabel;
    m_zoomLabel = new QLabel;
    // The file name sits on the left and the notice stretches to fill the space; the pointer
    // position and zoom are permanent widgets kept on the right.
    statusBar()->addWidget(m_fileLabel);
    statusBar()->addWidget(m_noticeLabel, 1);
    statusBar()->addPermanentWidget(m_pointerLabel);
    statusBar()->addPermanentWidget(m_zoomLabel);
    updateStatus();
    // With no document yet, both undo and redo start disabled with their plain texts.
    updateUndoActions();
    // Every colour button (format bar, inspector) offers the free picker.
    for (ColorButton *b : findChildren<ColorButton *>())
        b->setDialogs(&m_dialogs);
}

// Detaches every panel and deletes the document while the panels still exist. Qt deletes the child
// widgets only after this body has run.
DesignerWindow::~DesignerWindow()
{
    startSession(nullptr);
}

// The default error text is built when the action fires, from the action's text at that moment
// minus '&' and "...": for example "Page &setup..." gives "The command "Page setup" could not be
// completed.". If the command accepts a bool it receives the action's checked state; otherwise it
// is called with no arguments.
template <typename F>
void DesignerWindow::onTriggered(QAction *action, F command, const QString &failure)
{
    connect(action, &QAction::triggered, this, [this, action, command, failure](bool checked) {
        const QString text =
            failure.isEmpty() ? tr("The command \"%1\" could not be completed.")
                                    .arg(action->text().remove(u'&').remove(QLatin1String("...")))
                              : failure;
        runGuarded(m_dialogs, this, text, [&] {
            if constexpr (std::is_invocable_v<F, bool>)
                command(checked);
            else
                command();
        });
    });
}

// The file, edit, view, arrange and report groups only connect actions to commands. connectCanvas
// comes last and ties the palette and the canvas's signals to the window.
void DesignerWindow::connectActions()
{
    connectFileActions(m_actions);
    connectEditActions(m_actions);
    connectViewActions(m_actions);
    connectArrangeActions(m_actions);
    connectReportActions(m_actions);
    connectCanvas();
}

// Open, save, print, close.
void DesignerWindow::connectFileActions(DesignerActions *a)
{
    onTriggered(
        a->open, [this] { openTemplate(); }, tr("The report layout could not be opened."));
    onTriggered(
        a->save, [this] { saveTemplate(); }, tr("The report layout could not be saved."));
    onTriggered(
        a->saveAs, [this] { saveTemplateAs(); }, tr("The report layout could not be saved."));
    // Close has no text of its own, so an error is reported with the default text built from the
    // action's name.
    onTriggered(a->close, [this] { close(); });
    onTriggered(
        a->print, [this] { printReport(); }, tr("The report could not be printed."));
}

// Edit, with find and the context menu.
void DesignerWindow::connectEditActions(DesignerActions *a)
{
    onTriggered(a->find, [this] { m_findBar->activate(); });
    onTriggered(a->findNext, [this] { m_findBar->findNext(true); });
    onTriggered(a->findPrevious, [this] { m_findBar->findNext(false); });
    // Before the find bar selects a match, the page switches to the report that holds it. The root
    // of the main layout maps to null, which stands for the main report's tab.
    connect(m_findBar, &FindBar::aboutToSelect, this, [this](Object *element) {
        // A match in a sub-report opens its tab first.
        Object *owner = report::reportOf(element);
        m_canvas->showReport(m_doc && owner == &m_doc->layout().root() ? nullptr : owner);
    });
    connect(m_findBar, &FindBar::found, this, [this] { m_canvas->ensureSelectionVisible(); });
    connect(m_findBar, &FindBar::closed, this, [this] { m_canvas->setFocus(); });
    // Called without a position, so the menu opens at the outline's current item or at the page
    // selection, depending on which one has focus.
    onTriggered(a->contextMenu, [this] {
        showContextMenu(m_outline->hasFocus() ? static_cast<QWidget *>(m_outline) : m_canvas);
    });
    onTriggered(a->undo, [this] {
        if (m_doc)
            m_doc->undoStack()->undo();
    });
    onTriggered(a->redo, [this] {
        if (m_doc)
            m_doc->undoStack()->redo();
    });
    onTriggered(a->deleteSelection, [this] {
        if (m_doc)
            m_doc->deleteElements(m_doc->selectedElements());
    });
    onTriggered(a->selectAll, [this] { selectAllInBand(); });
    onTriggered(a->copy, [this] { copySelection(); });
    // Two separate steps: copySelection first puts the selection on the clipboard, then the same
    // selection is deleted from the document.
    onTriggered(a->cut, [this] {
        if (!m_doc)
            return;
        copySelection();
        m_doc->deleteElements(m_doc->selectedElements());
    });
    onTriggered(
        a->paste, [this] { pasteClipboard(); }, tr("The clipboard could not be pasted."));
    onTriggered(a->duplicate, [this] { duplicateSelection(); });
}

// Zoom, grid, the panels and the reviews of the report (preview, changes, check).
void DesignerWindow::connectViewActions(DesignerActions *a)
{
    // The zoom commands are connected directly rather than through onTriggered, so they run
    // without runGuarded's error dialog.
    connect(a->zoomIn, &QAction::triggered, m_canvas, &DesignCanvas::zoomIn);
    connect(a->zoomOut, &QAction::triggered, m_canvas, &DesignCanvas::zoomOut);
    connect(a->zoomActual, &QAction::triggered, m_canvas, [this] { m_canvas->setZoom(1.0); });
    connect(a->zoomFitWidth, &QAction::triggered, m_canvas, &DesignCanvas::zoomToFitWidth);
    connect(a->zoomFitPage, &QAction::triggered, m_canvas, &DesignCanvas::zoomToFitPage);
    onTriggered(
        a->preview,
        [this] {
            if (!m_report)
                return;
            // The sample-data choice holds for every preview while the designer is open.
            preview::PreviewWindow *preview =
                preview::showPreview(*m_report, m_dialogs, this, m_previewSampleData);
            // Each preview window is connected on its own, so a change in any open preview sets
            // the choice that the next preview and printReport use.
            connect(preview, &preview::PreviewWindow::sampleDataChanged, this,
                    [this](bool on) { m_previewSampleData = on; });
        },
        tr("The preview could not be shown."));
    // Also fires when applyPanelPreferences calls setChecked, which keeps the canvas and the
    // action in step.
    connect(a->snapToGrid, &QAction::toggled, m_canvas, &DesignCanvas::setSnapToGrid);
    onTriggered(a->changes, [this] {
        if (m_doc)
            ChangesDialog::showFor(*m_doc, this);
    });
    // The dock is found by the object name the constructor gave it. It is shown and raised before
    // the check runs, so the findings are visible at once.
    onTriggered(a->checkLayout, [this] {
        if (auto *dock = findChild<QDockWidget *>(QStringLiteral("layoutCheckDock"))) {
            dock->show();
            dock->raise();
        }
        m_checkPanel->runCheck();
    });
    onTriggered(a->focusInspector, [this] { showInspector(); });
    connect(a->nextPanel, &QAction::triggered, this, [this] { cyclePanels(true); });
    connect(a->previousPanel, &QAction::triggered, this, [this] { cyclePanels(false); });
}

// Alignment, sizes, spacing, order and locks on the selected components.
void DesignerWindow::connectArrangeActions(DesignerActions *a)
{
    // Wraps a document tool so it does nothing without a document and, when fired, gets the
    // selection as it stands at that moment.
    const auto arrange = [this](QAction *action, auto tool) {
        onTriggered(action, [this, tool] {
            if (m_doc)
                tool(*m_doc, m_doc->selectedElements());
        });
    };
    using Align = DesignDocument::Align;
    using Size = DesignDocument::Size;
    using Elements = QList<Object *>;
    const std::pair<QAction *, Align> aligns[] = {
        {a->alignLefts, Align::Lefts},
        {a->alignRights, Align::Rights},
        {a->alignTops, Align::Tops},
        {a->alignBottoms, Align::Bottoms},
        {a->alignHorizontalCentres, Align::HorizontalCentres},
        {a->alignVerticalCentres, Align::VerticalCentres}};
    // The init-capture copies the structured binding, since C++17 does not let a lambda capture a
    // structured binding by name; the same holds for the size loop below.
    for (const auto &[action, how] : aligns)
        arrange(action,
                [how = how](DesignDocument &d, const Elements &e) { d.alignElements(e, how); });
    const std::pair<QAction *, Size> sizes[] = {
        {a->sameWidth, Size::Width}, {a->sameHeight, Size::Height}, {a->sameSize, Size::Both}};
    for (const auto &[action, what] : sizes)
        arrange(action,
                [what = what](DesignDocument &d, const Elements &e) { d.makeSameSize(e, what); });
    arrange(a->spaceHorizontally,
            [](DesignDocument &d, const Elements &e) { d.spaceEvenly(e, Qt::Horizontal); });
    arrange(a->spaceVertically,
            [](DesignDocument &d, const Elements &e) { d.spaceEvenly(e, Qt::Vertical); });
    arrange(a->bringToFront, [](DesignDocument &d, const Elements &e) { d.bringToFront(e); });
    arrange(a->sendToBack, [](DesignDocument &d, const Elements &e) { d.sendToBack(e); });
    arrange(a->centreHorizontally,
            [](DesignDocument &d, const Elements &e) { d.centreInBand(e, Qt::Horizontal); });
    arrange(a->centreVertically,
            [](DesignDocument &d, const Elements &e) { d.centreInBand(e, Qt::Vertical); });
    // The action's new checked state is passed along, so the same command both locks and unlocks.
    onTriggered(a->lockPosition, [this](bool on) {
        if (m_doc)
            m_doc->setLocked(m_doc->selectedElements(), on);
    });
}

// Page setup, the page bands and the groups.
void DesignerWindow::connectReportActions(DesignerActions *a)
{
    onTriggered(
        a->pageSetup,
        [this] {
            if (!m_doc)
                return;
            // Selecting the layout root makes the inspector show the page's own properties; its
            // first editor then takes the focus.
            m_doc->setSelection({&m_doc->layout().root()});
            if (auto *dock = findChild<QDockWidget *>(QStringLiteral("inspectorDock"))) {
                dock->show();
                dock->raise();
            }
            m_inspector->focusFirstEditor();
        },
        tr("The page setup could not be shown."));
    // After every toggle the band actions are refreshed from the document, so their checks show
    // the actual state whether or not the change went through.
    for (const auto &[action, kind] : a->bandToggles()) {
        onTriggered(action, [this, kind = kind](bool on) {
            if (m_doc)
                m_doc->setBandShown(kind, on);
            updatePageBandActions();
        });
    }
    using Style = DesignDocument::SubReportStyle;
    const std::pair<QAction *, Style> subReports[] = {
        {a->insertFixedSubReport, Style::Fixed},
        {a->insertStretchingSubReport, Style::Stretching},
        {a->insertSectionSubReport, Style::Section}};
    for (const auto &[action, style] : subReports)
        onTriggered(action, [this, style = style] { insertSubReport(style); });
    onTriggered(a->insertCrossTab, [this] {
        Object *band = targetBand();
        // Without a document nothing happens; with a document but no usable band selected, the
        // user is told to pick one.
        if (!m_doc || !band) {
            if (m_doc)
                m_dialogs.showMessage(this, tr("Select a band to insert the component into."));
            return;
        }
        const report::Element e = m_doc->insertElement(band, report::ElementKind::CrossTab);
        if (e)
            m_doc->setSelection({e.object()});
        showNotice(crossTabNotice());
    });
    onTriggered(a->newGroup, [this] { addGroup(); });
    onTriggered(a->deleteGroup, [this] { deleteGroup(); });
}

// The palette's pending kind, and what the canvas reports to the window.
void DesignerWindow::connectCanvas()
{
    // The pointer clears the pending kind. Every other palette action carries its
    // report::ElementKind as an int in its data.
    connect(m_actions->paletteGroup, &QActionGroup::triggered, this, [this](QAction *action) {
        if (action == m_actions->pointer)
            m_canvas->setPendingKind(std::nullopt);
        else
            m_canvas->setPendingKind(report::ElementKind(action->data().toInt()));
    });
    // Once the canvas has placed the pending component, the pointer is checked again, so the next
    // click on the page selects instead of inserting.
    connect(m_canvas, &DesignCanvas::pendingKindConsumed, this,
            [this] { m_actions->pointer->setChecked(true); });
    connect(m_canvas, &DesignCanvas::zoomChanged, this, &DesignerWindow::updateStatus);
    // A sub-report with a child report opens on its tab and stops there. A crosstab first shows
    // its notice; anything else goes to the inspector.
    connect(m_canvas, &DesignCanvas::elementActivated, this, [this](Object *element) {
        // A sub-report opens on its own tab; anything else in the inspector.
        const report::Element e(element);
        if (e.kind() == report::ElementKind::SubReport && e.childReport()) {
            m_canvas->showReport(e.childReport());
            return;
        }
        if (e.kind() == report::ElementKind::CrossTab)
            showNotice(crossTabNotice());
        showInspector();
    });
    // For example a pointer at 12.34 × 5.6 mm in a band named "Detail" reads "Detail: 12.3 × 5.6
    // mm", with the decimal sign of the locale.
    connect(m_canvas, &DesignCanvas::pointerMoved, this, [this](const QString &band, QPointF mm) {
        m_pointerLabel->setText(
            tr("%1: %2 × %3 mm")
                .arg(band, QLocale().toString(mm.x(), 'f', 1), QLocale().toString(mm.y(), 'f', 1)));
    });
}

// Existing tabs are reused: surplus ones at the end are removed, missing ones are appended, and
// each tab's text and data are overwritten. For example, going from three tabs to two removes only
// the last one. The current tab is the one whose report the page shows, else the main report at
// index 0.
void DesignerWindow::refreshReportTabs()
{
    m_refreshTabs.done();
    // The main report, then every sub-report with a child report (nested ones too).
    QList<std::pair<QString, Object *>> tabs{{tr("Main report"), nullptr}};
    if (m_doc) {
        for (const report::Element &e : m_doc->layout().elements(true)) {
            if (e.kind() == report::ElementKind::SubReport && e.childReport()) {
                // A sub-report without a user name is labelled by its name.
                const QString name = e.userName().isEmpty() ? e.name() : e.userName();
                tabs.append({name, e.childReport()});
            }
        }
    }
    // The blocker keeps currentChanged from firing while the tabs are rewritten; m_fillingTabs is
    // set around the same span.
    const QSignalBlocker block(m_reportTabs);
    m_fillingTabs = true;
    while (m_reportTabs->count() > tabs.size())
        m_reportTabs->removeTab(m_reportTabs->count() - 1);
    int current = 0;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (i >= m_reportTabs->count())
            m_reportTabs->addTab(QString());
        m_reportTabs->setTabText(int(i), tabs[i].first);
        m_reportTabs->setTabData(int(i), QVariant::fromValue(quintptr(tabs[i].second)));
        if (tabs[i].second == m_canvas->shownReport())
            current = int(i);
    }
    m_reportTabs->setCurrentIndex(current);
    m_fillingTabs = false;
    // The bar shows only when there is at least one sub-report tab beside the main report.
    m_reportTabs->setVisible(tabs.size() > 1);
}

void DesignerWindow::showInspector()
{
    if (auto *dock = findChild<QDockWidget *>(QStringLiteral("inspectorDock"))) {
        dock->show();
        dock->raise();
    }
    m_inspector->focusFirstEditor();
}

// Lock Position is checked only when every selected element is locked; with an empty selection it
// is unchecked. The arrange actions are enabled by the number of selected elements.
void DesignerWindow::updateSelectionActions()
{
    const QList<Object *> elements = m_doc ? m_doc->selectedElements() : QList<Object *>();
    const bool any = !elements.isEmpty();
    m_actions->deleteSelection->setEnabled(any);
    m_actions->cut->setEnabled(any);
    m_actions->copy->setEnabled(any);
    m_actions->duplicate->setEnabled(any);
    m_actions->updateArrangeActions(elements.size());
    m_actions->lockPosition->setChecked(
        any && std::all_of(elements.begin(), elements.end(),
                           [this](const Object *o) { return m_doc->isLocked(o); }));
}

// The panels and the autosave are detached before the old document is deleted, so none of them
// holds a deleted document. With a null report the window ends up empty, and the updates at the
// end still run so actions and status match that empty state.
void DesignerWindow::startSession(TppReport *report)
{
    m_canvas->setDocument(nullptr);
    m_inspector->setDocument(nullptr);
    m_format->setDocument(nullptr);
    m_outline->setDocument(nullptr);
    m_checkPanel->setDocument(nullptr);
    m_codePanel->setDocument(nullptr);
    m_findBar->setDocument(nullptr);
    m_autosave->start(nullptr, nullptr);
    delete m_doc;
    m_doc = nullptr;
    m_report = report;
    m_savedBytes.clear();
    if (m_report) {
        // The snapshot taken here is the baseline layoutChanged compares with until the next save.
        m_savedBytes = layoutSnapshot();
        m_doc = new DesignDocument(*m_report, this);
        keepOpenedLayout(*m_doc);
        QUndoStack *stack = m_doc->undoStack();
        connect(stack, &QUndoStack::indexChanged, this, &DesignerWindow::updateUndoActions);
        connect(stack, &QUndoStack::cleanChanged, this, &DesignerWindow::updateStatus);
        connect(m_doc, &DesignDocument::editFailed, this, [this](const QString &message) {
            m_dialogs.showError(this, tr("The change could not be made.\n%1").arg(message));
        });
        connect(m_doc, &DesignDocument::selectionChanged, this,
                &DesignerWindow::updateSelectionActions);
        connect(m_doc, &DesignDocument::lockChanged, this, &DesignerWindow::updateSelectionActions);
        connect(m_doc, &DesignDocument::bandsChanged, this, &DesignerWindow::updatePageBandActions);
        connect(m_doc, &DesignDocument::layoutReset, this, &DesignerWindow::updatePageBandActions);
        m_canvas->setDocument(m_doc);
        // A reset layout or a changed band set can add or remove sub-reports, so both schedule a
        // tab refresh.
        for (auto signal : {&DesignDocument::layoutReset, &DesignDocument::bandsChanged})
            connect(m_doc, signal, this, [this] { m_refreshTabs.schedule(); });
        connect(m_doc, &DesignDocument::structureChanged, this,
                [this] { m_refreshTabs.schedule(); });
        // A sub-report's new user name; other changes leave the tabs alone.
        connect(m_doc, &DesignDocument::objectsChanged, this,
                [this](const QList<Object *> &objects) {
                    // Changes to other objects are ignored here, so ordinary edits do not rebuild
                    // the tab bar.
                    if (std::any_of(objects.begin(), objects.end(),
                                    [](Object *o) { return report::isSubReport(*o); }))
                        m_refreshTabs.schedule();
                });
        m_inspector->setDocument(m_doc);
        m_format->setDocument(m_doc);
        m_outline->setDocument(m_doc);
        m_checkPanel->setDocument(m_doc);
        m_codePanel->setDocument(m_doc);
        m_findBar->setDocument(m_doc);
        // A replaced layout (a recovered copy) brings its own template pipelines.
        connect(m_doc, &DesignDocument::layoutReset, this, &DesignerWindow::refreshPipelines);
        connect(m_doc, &DesignDocument::layoutReset, this, &DesignerWindow::noticeCrossTabs);
        m_autosave->start(m_report, m_doc);
        // If the opened layout already holds a crosstab, the notice appears as soon as the session
        // starts.
        noticeCrossTabs();
    }
    updateSelectionActions();
    refreshReportTabs();
    refreshPipelines();
    updateUndoActions();
    updateStatus();
    updatePageBandActions();
}

void DesignerWindow::refreshPipelines()
{
    // With no report, both panels get an empty choice list.
    const std::vector<PipelineChoice> choices =
        m_report ? pipelineChoices(*m_report) : std::vector<PipelineChoice>{};
    m_dataTree->setPipelines(choices);
    m_inspector->setPipelines(choices);
}

void DesignerWindow::updateUndoActions()
{
    QUndoStack *stack = m_doc ? m_doc->undoStack() : nullptr;
    const bool canUndo = stack && stack->canUndo();
    const bool canRedo = stack && stack->canRedo();
    m_actions->undo->setEnabled(canUndo);
    m_actions->redo->setEnabled(canRedo);
    // With something to undo the text names it, for example "&Undo Duplicate". The tool tips are
    // rebuilt below because the texts have just changed.
    m_actions->undo->setText(canUndo ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
    m_actions->redo->setText(canRedo ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
    DesignerActions::addShortcutToToolTip(m_actions->undo);
    DesignerActions::addShortcutToToolTip(m_actions->redo);
}

void DesignerWindow::updateStatus()
{
    // When there is no file name, "(no file)" is shown instead; " (changed)" is appended while the
    // document reports unsaved changes.
    QString file = m_report ? QDir::toNativeSeparators(m_report->Template.FileName) : QString();
    if (file.isEmpty())
        file = tr("(no file)");
    if (m_doc && m_doc->isModified())
        file += tr(" (changed)");
    m_fileLabel->setText(file);
    m_zoomLabel->setText(tr("Zoom: %1 %").arg(qRound(m_canvas->zoom() * 100)));
    // The box's text is left alone while its line edit has focus, so a value being typed is not
    // overwritten. Otherwise a zoom of 1.25 shows as "125 %".
    if (!m_zoomBox->lineEdit()->hasFocus())
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(qRound(m_canvas->zoom() * 100)));
}

QComboBox *DesignerWindow::buildZoomBox()
{
    // The zoom steps, the two fits, or any percentage typed.
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    // NoInsert keeps typed values from being added to the list.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setToolTip(tr("Zoom"));
    for (double step : preview::kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(qRound(step * 100)), step);
    m_zoomBox->addItem(tr("Page width"), -1.0);
    // The negative item data marks the two fit modes and can never be a real zoom factor.
    m_zoomBox->addItem(tr("Whole page"), -2.0);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double zoom = m_zoomBox->itemData(index).toDouble();
        if (zoom == -1.0)
            m_canvas->zoomToFitWidth();
        else if (zoom == -2.0)
            m_canvas->zoomToFitPage();
        else
            m_canvas->setZoom(zoom);
        m_canvas->setFocus();
        updateStatus();
    });
    // Everything the user typed apart from '%' is read as a number in the current locale: "150 %"
    // gives a zoom of 1.5. A value that does not parse, or one at or below zero, is ignored, and
    // updateStatus then puts back the current zoom.
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        QString text = m_zoomBox->currentText();
        text.remove(u'%');
        bool ok = false;
        const double percent = QLocale().toDouble(text.trimmed(), &ok);
        if (ok && percent > 0)
            m_canvas->setZoom(percent / 100.0);
        m_canvas->setFocus();
        updateStatus();
    });
    return m_zoomBox;
}

// A PreviewWindow is built on the stack and never shown. It only lends its pages and printing, and
// it uses the same sample-data choice as the preview.
void DesignerWindow::printReport()
{
    if (!m_report)
        return;
    // The preview's pages and printing, without showing its window.
    preview::PreviewWindow preview(engine::ReportSource::capture(*m_report), m_dialogs, this,
                                   m_previewSampleData);
    preview.print();
}

// The menu deletes itself when closed. A menu opened by the mouse on the page records where it
// opened, in scene coordinates, so that a paste from this menu lands there.
QMenu *DesignerWindow::showContextMenu(QWidget *on, std::optional<QPoint> globalPos)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("contextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillContextMenu(*menu, *m_actions);
    if (on == m_canvas && globalPos) {
        m_mouseMenu = menu;
        m_mouseMenuScenePos =
            m_canvas->mapToScene(m_canvas->viewport()->mapFromGlobal(*globalPos));
    }
    if (!globalPos) {
        // With no mouse position, the menu opens at the centre of the outline's current item, else
        // at the centre of the page's selection, else at the centre of the widget.
        QPoint local = on->rect().center();
        if (on == m_outline && m_outline->currentItem())
            local = m_outline->visualItemRect(m_outline->currentItem()).center();
        else if (on == m_canvas && !m_canvas->selectionSceneRect().isNull())
            local = m_canvas->mapFromScene(m_canvas->selectionSceneRect().center());
        const auto *area = qobject_cast<QAbstractScrollArea *>(on);
        // Scroll areas take local positions in their viewport's coordinates, so the mapping goes
        // through the viewport.
        globalPos = (area ? area->viewport() : on)->mapToGlobal(local);
    }
    menu->popup(*globalPos);
    return menu;
}

// Only the first picked object decides: an element gives its band, a band gives itself, and
// anything else (such as the page root) gives null.
Object *DesignerWindow::targetBand() const
{
    if (!m_doc)
        return nullptr;
    const QList<Object *> selection = m_doc->selection();
    if (selection.isEmpty())
        return nullptr;
    Object *first = selection.first();
    if (report::isElementObject(*first))
        return report::Element(first).band().object();
    if (report::isBandObject(*first))
        return first;
    return nullptr;
}

// With no pending kind, Enter on exactly one selected element emits the canvas's elementActivated
// signal, just as a double click would. The pending kind is cleared before the band is checked, so
// an Enter without a band also ends the insert mode.
void DesignerWindow::insertAtSelectedBand()
{
    if (!m_doc)
        return;
    const std::optional<report::ElementKind> kind = m_canvas->pendingKind();
    const QList<Object *> selection = m_doc->selection();
    if (!kind) {
        if (selection.size() == 1 && report::isElementObject(*selection.first()))
            emit m_canvas->elementActivated(selection.first());
        return;
    }
    Object *band = targetBand();
    m_canvas->setPendingKind(std::nullopt);
    m_actions->pointer->setChecked(true);
    if (!band) {
        m_dialogs.showMessage(this, tr("Select a band to insert the component into."));
        return;
    }
    const report::Element e = m_doc->insertElement(band, *kind);
    if (!e)
        return;
    m_doc->setSelection({e.object()});
    m_canvas->ensureSelectionVisible();
    // A text is ready to be typed in; any other stays picked on the page.
    if (componentRegistry().kind(*kind).textSource == TextSource::Text)
        showInspector();
    else if (*kind == report::ElementKind::CrossTab)
        showNotice(crossTabNotice());
}

void DesignerWindow::insertDataFields(const QList<DataFieldRef> &fields)
{
    if (!m_doc || fields.isEmpty())
        return;
    Object *band = targetBand();
    if (!band) {
        m_dialogs.showMessage(this, tr("Select a band to insert the fields into."));
        return;
    }
    // On success the added fields become the selection and are scrolled into view.
    const QList<Object *> added = m_doc->addDataFields(band, std::nullopt, fields, true);
    if (added.isEmpty())
        return;
    m_doc->setSelection(added);
    m_canvas->ensureSelectionVisible();
}

void DesignerWindow::insertSubReport(DesignDocument::SubReportStyle style)
{
    if (!m_doc || !m_report)
        return;
    Object *band = targetBand();
    if (!band) {
        m_dialogs.showMessage(this, tr("Select a band to insert the component into."));
        return;
    }
    // The child report reads one of the pipelines the report reaches.
    const std::vector<PipelineChoice> choices = pipelineChoices(*m_report);
    PipelineRef pipeline;
    // When the report reaches no pipeline, the sub-report is inserted with a default PipelineRef
    // and no question is asked. Otherwise the answer is matched by user name: a cancelled or
    // unknown answer gives -1 and stops, and with two equal names the first one wins.
    if (!choices.empty()) {
        QStringList names;
        for (const PipelineChoice &c : choices)
            names << c.ref.userName;
        const qsizetype i = names.indexOf(m_dialogs.chooseItem(
            this, tr("New subreport"), tr("Data pipeline of the subreport:"), names));
        if (i < 0)
            return;
        pipeline = choices[std::size_t(i)].ref;
    }
    const report::Element e = m_doc->insertSubReport(band, style, pipeline);
    if (!e)
        return;
    m_doc->setSelection({e.object()});
    m_canvas->ensureSelectionVisible();
    showNotice(tr("Subreport added: Enter or a double click opens its report on a tab of its own."));
}

QString DesignerWindow::crossTabNotice()
{
    return tr("Crosstabs are kept and edited as components, but the preview and the PDF do not "
              "print them.");
}

void DesignerWindow::showNotice(const QString &text)
{
    // One message at a time: a new one replaces the last; each goes after a while.
    m_noticeLabel->setText(text);
    // Restarting the timer gives each new notice its full 20 seconds.
    m_noticeTimer.start();
}

void DesignerWindow::noticeCrossTabs()
{
    if (!m_doc)
        return;
    const std::vector<report::Element> all = m_doc->layout().elements(true);
    if (std::any_of(all.begin(), all.end(), [](const report::Element &e) {
            return e.kind() == report::ElementKind::CrossTab;
        }))
        showNotice(crossTabNotice());
}

// Moves through the visible panels in a fixed order, wrapping around at either end. For example,
// with page, properties and outline shown and the focus in the outline (at=2), forward goes to
// (2+1)%3=0, the page, and backward to (2+2)%3=1, the properties. With the focus outside them all,
// both directions go to the first panel shown.
void DesignerWindow::cyclePanels(bool forward)
{
    // Page, properties, outline, data, code, find bar: those on screen.
    const QList<QWidget *> order{m_canvas,   m_inspector, m_outline,
                                 m_dataTree, m_codePanel, m_findBar};
    QList<QWidget *> shown;
    for (QWidget *w : order) {
        if (w->isVisible())
            shown << w;
    }
    if (shown.isEmpty())
        return;
    QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < shown.size() && at < 0; ++i) {
        if (focus && (focus == shown[i] || shown[i]->isAncestorOf(focus)))
            at = i;
    }
    const qsizetype count = shown.size();
    const qsizetype next = at < 0 ? 0 : (at + (forward ? 1 : count - 1)) % count;
    focusPanel(shown[next]);
}

void DesignerWindow::focusPanel(QWidget *panel)
{
    // The inspector's first editor takes the focus; if none did, the inspector itself takes it.
    if (panel == m_inspector) {
        m_inspector->focusFirstEditor();
        if (!m_inspector->isAncestorOf(QApplication::focusWidget()))
            m_inspector->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (panel == m_findBar) {
        m_findBar->activate();
        return;
    }
    // A tree with no current item gets its first top-level item as current, without changing the
    // selection (NoUpdate), so the arrow keys have a place to start.
    if (auto *tree = qobject_cast<QTreeWidget *>(panel); tree && !tree->currentItem() &&
                                                         tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    if (panel == m_codePanel) {
        // Its first editor that takes the keys.
        panel->setFocus(Qt::ShortcutFocusReason);
        // When the panel did not take the focus itself and has no focus proxy, the first visible
        // descendant that accepts Tab focus gets it.
        if (!panel->hasFocus() && panel->focusProxy() == nullptr) {
            for (QWidget *w : panel->findChildren<QWidget *>()) {
                if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::ShortcutFocusReason);
                    break;
                }
            }
        }
        return;
    }
    panel->setFocus(Qt::ShortcutFocusReason);
}

void DesignerWindow::copySelection()
{
    if (!m_doc || m_doc->selectedElements().isEmpty())
        return;
    // The same bytes go in as the component format and as plain text, so they can pass through a
    // text editor and still paste back, since pasteClipboard accepts text that starts with "object
    // ".
    const QByteArray text = DesignDocument::copyText(m_doc->selectedElements());
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kComponentsMimeType), text);
    mime->setText(QString::fromUtf8(text));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DesignerWindow::pasteClipboard(bool atPointer)
{
    if (!m_doc)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // Data in the component format wins. Plain text is tried only when that data is missing.
    QByteArray text = mime->data(QLatin1String(kComponentsMimeType));
    // Plain text another editor kept is taken when it reads as components.
    if (text.isEmpty() && mime->text().trimmed().startsWith(QLatin1String("object ")))
        text = mime->text().toUtf8();
    if (text.isEmpty())
        return;
    // Damaged text is refused before anything changes.
    try {
        (void)report::readTextObjects(text);
    } catch (const Error &e) {
        // The text is parsed once as a check, so a failed read shows an error before the document
        // changes.
        m_dialogs.showError(
            this, tr("The clipboard holds no components that can be pasted.\n%1").arg(e.message()));
        return;
    }
    // Into the band under the mouse, the selected band, or the band (or
    // region) of the first selected component, else the detail band.
    Object *container = nullptr;
    // The mouse has left the page for the menu: the place it was opened at.
    if (m_mouseMenu)
        atPointer = true;
    const QPointF pointer = m_mouseMenu ? m_mouseMenuScenePos : m_canvas->pointerScenePos();
    // A NaN x marks a pointer that is not over the page; in that case there is no band under it.
    const BandSlot *under = qIsNaN(pointer.x()) ? nullptr : m_canvas->bandSlotAt(pointer, true);
    if (under) {
        container = under->band.object();
    } else if (!m_doc->selection().isEmpty()) {
        Object *first = m_doc->selection().first();
        // A selected element's parent is its container, which can be a band or a region inside
        // one.
        if (report::isElementObject(*first))
            container = first->parent();
        else if (report::Band(first).kind() != report::BandKind::Unknown)
            container = first;
    }
    // The fallbacks are the detail band, then the layout's first band; with no bands at all the
    // container stays null.
    if (!container)
        container = m_doc->layout().band(report::BandKind::Detail).object();
    if (!container && !m_doc->layout().bands().empty())
        container = m_doc->layout().bands().front().object();
    // At the mouse when pasted with it, else one grid step from the originals.
    int dx = std::max(m_canvas->gridSize(), 1000), dy = dx;
    // At the pointer, the pasted set is shifted so its leftmost and topmost corner lands there.
    // For example, with the leftmost component at 5000 and the pointer at 12000 across, dx is
    // 7000. The y offset is measured from the top of the band under the pointer.
    if (atPointer && under) {
        int left = INT_MAX, top = INT_MAX;
        for (const auto &o : report::readTextObjects(text)) {
            const report::UmRect r = Element(o.get()).rect();
            left = std::min(left, r.left);
            top = std::min(top, r.top);
        }
        if (left != INT_MAX) {
            dx = pxToUm(pointer.x()) - left;
            dy = pxToUm(pointer.y() - under->top) - top;
        }
    }
    const QList<Object *> pasted = m_doc->paste(container, text, dx, dy);
    if (!pasted.isEmpty())
        m_doc->setSelection(pasted);
}

void DesignerWindow::duplicateSelection()
{
    if (!m_doc || m_doc->selectedElements().isEmpty())
        return;
    // Each copy beside its original, one grid step down and right; one undo step.
    const int step = std::max(m_canvas->gridSize(), 1000);
    // Elements are grouped by parent, keeping the order in which each parent was first met, so
    // each group is pasted back into its own container.
    QList<Object *> containers;
    QHash<Object *, QList<Object *>> byContainer;
    for (Object *o : m_doc->selectedElements()) {
        if (!byContainer.contains(o->parent()))
            containers << o->parent();
        byContainer[o->parent()] << o;
    }
    QList<Object *> copies;
    // The macro makes every paste below a single undo step named "Duplicate".
    m_doc->undoStack()->beginMacro(tr("Duplicate"));
    for (Object *container : std::as_const(containers))
        copies += m_doc->paste(container, DesignDocument::copyText(byContainer.value(container)),
                               step, step);
    m_doc->undoStack()->endMacro();
    if (!copies.isEmpty())
        m_doc->setSelection(copies);
}

// The first pass selects every element of the first picked component's band, or of the picked band
// (an object without a parent gives no band). When that selects nothing new — the same count as
// the current selection — or finds nothing, every element of every band is selected instead. For
// example, with all four elements of a band picked, a second Select All picks the whole layout.
void DesignerWindow::selectAllInBand()
{
    if (!m_doc)
        return;
    QList<Object *> all;
    if (!m_doc->selection().isEmpty()) {
        // The first picked component's band, or the picked band itself.
        Object *first = m_doc->selection().first();
        const report::Band band = report::isElementObject(*first) ? report::Element(first).band()
                                  : first->parent()               ? report::Band(first)
                                                                  : report::Band();
        if (band) {
            for (const report::Element &e : band.elements())
                all << e.object();
        }
    }
    if (all.isEmpty() || all.size() == m_doc->selection().size()) {
        all.clear();
        for (const report::Band &band : m_doc->layout().bands()) {
            for (const report::Element &e : band.elements())
                all << e.object();
        }
    }
    m_doc->setSelection(all);
}

// -- file commands

QString DesignerWindow::templateFilter() const
{
    return tr("Report templates (*.rtm);;All files (*)");
}

// The layout's file name is changed before saving and set back if the save throws, so a failed
// write leaves the old name. Only a successful write marks the document saved, takes a new
// baseline snapshot and tells the autosave.
bool DesignerWindow::writeTemplate(const QString &fileName)
{
    const QString previous = m_report->Template.FileName;
    m_report->Template.FileName = fileName;
    try {
        m_report->Template.SaveToFile();
    } catch (const std::exception &e) {
        m_report->Template.FileName = previous;
        m_dialogs.showError(
            this, tr("The report layout could not be saved.\n%1").arg(QString::fromUtf8(e.what())));
        updateStatus();
        return false;
    }
    if (m_doc)
        m_doc->setSaved();
    m_savedBytes = layoutSnapshot();
    m_autosave->layoutSaved();
    updateStatus();
    return true;
}

// The binary form is tried first. A layout it cannot hold is compared in the text form, and a
// layout neither form can hold gives empty bytes.
QByteArray DesignerWindow::layoutSnapshot() const
{
    // A layout the binary form cannot hold (a text template may carry one)
    // is compared in the exact text form; saving it says why it fails.
    try {
        return m_report->layout().toBinary();
    } catch (const Error &) {
    }
    try {
        return m_report->layout().toText();
    } catch (const Error &) {
        return QByteArray();
    }
}

bool DesignerWindow::layoutChanged() const
{
    if (!m_report || !m_doc)
        return false;
    // A change counts when the document says it is modified, or when the layout no longer matches
    // the bytes taken at the session's start or the last save.
    return m_doc->isModified() || layoutSnapshot() != m_savedBytes;
}

bool DesignerWindow::saveTemplate()
{
    if (!m_report)
        return false;
    const QString current = m_report->Template.FileName;
    const QFileInfo info(current);
    // Written in place when the name is set, its folder exists and the file
    // is not read-only; otherwise the user picks a file.
    const bool inPlace = !current.isEmpty() && info.absoluteDir().exists() &&
                         !(info.exists() && !(info.permissions() & QFileDevice::WriteOwner));
    // For example, an existing file that the owner cannot write, or a name whose folder is gone,
    // goes to Save As instead.
    if (inPlace)
        return writeTemplate(current);
    return saveTemplateAs();
}

bool DesignerWindow::saveTemplateAs()
{
    if (!m_report)
        return false;
    const QString file =
        m_dialogs.chooseSaveFile(this, templateFilter(), m_report->Template.FileName);
    if (file.isEmpty())
        return false;
    // The layout's own file is the one the design run packs: another file
    // gets a copy, and the layout keeps its file and its unsaved state.
    const QString own = m_report->Template.FileName;
    // When the layout has no file yet, or the chosen path is the same file as its own, the
    // layout's own file is written, which updates its name and saved state. Any other path gets a
    // copy in the layout's own format, and the layout keeps its name and unsaved state.
    if (own.isEmpty() || QFileInfo(file) == QFileInfo(own))
        return writeTemplate(file);
    try {
        report::writeTemplateFile(file, m_report->layout().root(),
                                  m_report->Template.Format == ftBinary
                                      ? report::StreamFormat::Binary
                                      : report::StreamFormat::Text);
    } catch (const std::exception &e) {
        m_dialogs.showError(
            this, tr("The report layout could not be saved.\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

void DesignerWindow::openTemplate()
{
    if (!m_report || !m_doc)
        return;
    // Cancel stops; Yes goes on only when the save succeeded; No goes on without saving.
    if (layoutChanged()) {
        const Dialogs::Answer answer = m_dialogs.ask(
            this, tr("The report layout has changed. Save it before opening another one?"),
            windowTitle(), true);
        if (answer == Dialogs::Answer::Cancel)
            return;
        if (answer == Dialogs::Answer::Yes && !saveTemplate())
            return;
    }
    const QString file = m_dialogs.chooseOpenFile(this, templateFilter());
    if (file.isEmpty())
        return;
    std::optional<report::ReportLayout> opened;
    try {
        opened = report::readLayoutFile(file);
    } catch (const std::exception &e) {
        m_dialogs.showError(
            this,
            tr("The report layout could not be opened.\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // The opened report takes the place of the one on screen, as one undo
    // step; the layout keeps its own file, which is the one saved and packed.
    m_doc->replaceLayout(std::move(*opened), tr("Open %1").arg(QFileInfo(file).fileName()));
}

// -- closing and preferences

DesignerPreferences DesignerWindow::currentPreferences() const
{
    // stored is set so that the next load knows a window state was written.
    DesignerPreferences p;
    p.stored = true;
    p.maximized = isMaximized();
    p.geometry = saveGeometry();
    p.panelLayout = saveState();
    p.zoom = m_canvas->zoom();
    p.snapToGrid = m_canvas->snapToGrid();
    p.gridSize = m_canvas->gridSize();
    return p;
}

void DesignerWindow::applyPanelPreferences(const DesignerPreferences &prefs)
{
    // An empty layout leaves the docks as the constructor placed them. The window's geometry and
    // maximized state are not applied here.
    if (!prefs.panelLayout.isEmpty())
        restoreState(prefs.panelLayout);
    m_canvas->setZoom(prefs.zoom);
    m_canvas->setGridSize(prefs.gridSize);
    m_actions->snapToGrid->setChecked(prefs.snapToGrid);
    m_canvas->setSnapToGrid(prefs.snapToGrid);
}

void DesignerWindow::closeWithoutQuestion()
{
    // close() calls closeEvent before it returns, so the flag is set exactly while that call runs
    // and is cleared afterwards.
    m_closingSilently = true;
    close();
    m_closingSilently = false;
}

void DesignerWindow::closeEvent(QCloseEvent *event)
{
    // The question is asked only when the close is not silent, the report saves its layout as a
    // template and the layout has changed. Cancel, or a save that fails, keeps the window open.
    if (!m_closingSilently && m_report && m_report->saveAsTemplate() && layoutChanged()) {
        const Dialogs::Answer answer =
            m_dialogs.ask(this, tr("The report layout has changed. Save it?"), windowTitle(), true);
        if (answer == Dialogs::Answer::Cancel ||
            (answer == Dialogs::Answer::Yes && !saveTemplate())) {
            event->ignore();
            return;
        }
    }
    // The preferences are written only when an INI path is set. The autosave is discarded once the
    // window is sure to close.
    if (!m_iniPath.isEmpty())
        currentPreferences().save(m_iniPath);
    m_autosave->discard();
    event->accept();
    emit closed();
}

} // namespace designer
