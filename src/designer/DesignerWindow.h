#pragma once

#include "designer/DesignerPreferences.h"
#include "designer/core/DesignDocument.h"
#include "designer/WidgetSupport.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <optional>

class Dialogs;
class QAction;
class QComboBox;
class QTabBar;
class QLabel;
class QMenu;
class TppReport;

namespace designer {

class Autosave;
class DataTree;
class FindBar;
class DesignCanvas;
class DesignDocument;
class DesignerActions;
class FormatToolBar;
class CodePanel;
class LayoutCheckPanel;
class ObjectInspector;
class OutlineTree;

// The designer window: the page in the middle, the data tree and the object
// inspector docked beside it, the palette and commands above.
class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DesignerWindow(Dialogs &dialogs, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    // Starts editing `report` with a fresh document (null: edits nothing).
    void startSession(TppReport *report);
    TppReport *report() const { return m_report; }
    DesignDocument *document() const { return m_doc; }
    DesignCanvas *canvas() const { return m_canvas; }
    ObjectInspector *inspector() const { return m_inspector; }
    DataTree *dataTree() const { return m_dataTree; }
    DesignerActions *actions() const { return m_actions; }
    FormatToolBar *formatToolBar() const { return m_format; }
    OutlineTree *outline() const { return m_outline; }
    LayoutCheckPanel *checkPanel() const { return m_checkPanel; }
    CodePanel *codePanel() const { return m_codePanel; }
    Autosave *autosave() const { return m_autosave; }
    FindBar *findBar() const { return m_findBar; }

    // Pops up the context menu of the page or the outline at `globalPos`
    // (null: beside the selection) and returns it.
    QMenu *showContextMenu(QWidget *on, std::optional<QPoint> globalPos = std::nullopt);
    // Puts a component of the palette's kind at the top left of the selected
    // band (or the band of the selection); without one, opens the selection.
    void insertAtSelectedBand();
    // Data texts with their labels for `fields` at the first free place of
    // the selected band (or the band of the selection).
    void insertDataFields(const QList<DataFieldRef> &fields);
    // A sub-report at the selected band's first free place, reading a
    // pipeline the user picks.
    void insertSubReport(DesignDocument::SubReportStyle style);
    // F6 / Shift+F6: the next (previous) panel on screen takes the keys.
    void cyclePanels(bool forward);

    // The designer's own file commands; false when nothing was written.
    bool saveTemplate();
    bool saveTemplateAs();
    void openTemplate();
    // Re-reads the pipelines the report can reach into the data tree and inspector.
    void refreshPipelines();
    // The layout differs from the one opened or last saved (also when it was
    // changed outside the document, as a scripted session may do).
    bool layoutChanged() const;

    // Where preferences are kept (empty: not kept).
    void setPreferencesFile(const QString &iniPath) { m_iniPath = iniPath; }
    DesignerPreferences currentPreferences() const;
    void applyPanelPreferences(const DesignerPreferences &prefs);
    // Closes without the layout question (a scripted session that ends).
    void closeWithoutQuestion();
    // Pastes the clipboard's components into the band under the mouse, the
    // selected band or the selection's band; `atPointer` (pasted with the
    // mouse, from a context menu) puts them where it points.
    void pasteClipboard(bool atPointer = false);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectActions();
    void connectFileActions(DesignerActions *a);
    void connectEditActions(DesignerActions *a);
    void connectViewActions(DesignerActions *a);
    void connectArrangeActions(DesignerActions *a);
    void connectReportActions(DesignerActions *a);
    void connectCanvas();
    // Runs `command` (given the checked state when it takes one) on every
    // trigger of `action`. A failure shows an error box, `failure` or else one
    // naming the action, and the designer goes on with the layout as it is.
    template <typename F>
    void onTriggered(QAction *action, F command, const QString &failure = QString());
    void updateUndoActions();
    void updatePageBandActions();
    void addGroup();
    void deleteGroup();
    void updateStatus();
    // The selected band, or the band of the first selected component.
    report::Object *targetBand() const;
    void focusPanel(QWidget *panel);
    // A message on the status line, replacing the one before.
    void showNotice(const QString &text);
    static QString crossTabNotice();
    void noticeCrossTabs();
    void updateSelectionActions();
    void printReport();
    void refreshReportTabs();
    QComboBox *buildZoomBox();
    void showInspector();
    void selectAllInBand();
    void copySelection();
    void duplicateSelection();
    bool writeTemplate(const QString &fileName);
    // The layout's bytes, to tell whether it changed.
    QByteArray layoutSnapshot() const;
    QString templateFilter() const;

    Dialogs &m_dialogs;
    std::optional<bool> m_previewSampleData; // the preview's sample-data choice, once made
    // The page's context menu opened with the mouse, and where: its Paste puts
    // the copies there.
    QPointer<QMenu> m_mouseMenu;
    QPointF m_mouseMenuScenePos;
    TppReport *m_report = nullptr;
    DesignDocument *m_doc = nullptr;
    DesignCanvas *m_canvas;
    DataTree *m_dataTree;
    ObjectInspector *m_inspector;
    DesignerActions *m_actions;
    FormatToolBar *m_format;
    OutlineTree *m_outline;
    LayoutCheckPanel *m_checkPanel;
    CodePanel *m_codePanel;
    Autosave *m_autosave;
    FindBar *m_findBar;
    QLabel *m_fileLabel;
    QLabel *m_noticeLabel;
    QTimer m_noticeTimer;
    QLabel *m_pointerLabel;
    QLabel *m_zoomLabel;
    QComboBox *m_zoomBox = nullptr;
    QTabBar *m_reportTabs;
    bool m_fillingTabs = false;
    DeferredCall m_refreshTabs{this, [this] { refreshReportTabs(); }};
    QString m_iniPath;
    QByteArray m_savedBytes; // the layout as opened or last saved
    bool m_closingSilently = false;
};

} // namespace designer
