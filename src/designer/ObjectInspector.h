#pragma once

#include "designer/WidgetSupport.h"

#include "designer/DataTree.h"
#include "designer/FieldGesture.h"
#include "designer/InspectorRows.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class Dialogs;
class QFormLayout;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace designer {

class DesignDocument;
class PageBandPanel;

// The object inspector: the selected components' properties, edited through
// the document's generic edit command (one undo step per field gesture).
// Its fields are the rows of one table (rows()); editors carry the rows'
// object names ("left", "text", "fontSize", ...) for scripting.
class ObjectInspector : public QScrollArea
{
    Q_OBJECT
public:
    explicit ObjectInspector(Dialogs &dialogs, QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    void setPipelines(const std::vector<PipelineChoice> &pipelines);
    // Re-reads the selection's values now (normally deferred to the event loop).
    void refresh();
    // Puts the keyboard in the first editor of the selection (its text, if any).
    void focusFirstEditor();

    // Every field of the inspector, in the order shown (InspectorRows.cpp).
    static const std::vector<InspectorRow> &rows();

private:
    using Edit = std::function<void(const report::Element &)>;

    // One row's editor as built.
    struct Bound
    {
        const InspectorRow *row;
        QWidget *editor;
        int section; // in m_sections
        QFormLayout *form;
        int formRow; // the row of `form` it sits in, shared by Line and Grid rows
    };
    struct Section
    {
        QGroupBox *box;
        QFormLayout *form;
    };

    void build();
    void refreshRows();
    void buildRows(QWidget *page);
    QWidget *makeEditor(const InspectorRow &row);
    void connectEditor(const Bound &bound);
    void buildAdvanced(QWidget *page);
    void scheduleRefresh();
    QList<report::Object *> selectedElements() const;
    void apply(const char *field, const QString &text, const Edit &edit);
    void write(const InspectorRow &row, const QVariant &value);
    void loadPicture(const InspectorRow &row);
    std::vector<bool> showRows(const QList<report::Object *> &selection, InspectorFields fields);
    void show(const Bound &bound, const report::Element &e);
    void showDataPipeline(QWidget *editor, const report::Element &e);
    void showDataField(QWidget *editor, const report::Element &e);
    void showFormatPresets(QWidget *editor, const report::Element &e);
    void refreshAdvanced(const report::Element &e);
    void applyAdvanced(int row);
    QWidget *editor(const char *name) const;

    Dialogs &m_dialogs;
    DesignDocument *m_doc = nullptr;
    std::vector<PipelineChoice> m_pipelines;
    DeferredCall m_refresh{this, [this] { refresh(); }};
    FieldGesture m_gesture;
    int m_scrollToken = 0; // a later refresh or focus cancels a pending scroll restore

    QLabel *m_name;
    QLabel *m_empty;
    std::vector<Bound> m_bound;
    std::vector<Section> m_sections; // in the order of the rows
    QGroupBox *m_advancedSection;
    QTableWidget *m_advanced;
    report::Object *m_advancedObject = nullptr;
    PageBandPanel *m_pageBand; // a selected band or the report
};

} // namespace designer
