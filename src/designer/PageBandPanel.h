#pragma once

#include "designer/WidgetSupport.h"

#include "designer/DataTree.h"
#include "designer/FieldGesture.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace designer {

class DesignDocument;
struct PageSettings;

// The inspector's page for a selected band (height, visibility, a group's
// break field) or for the report itself (its page setup). Every change is one
// document edit; repeated edits of one field are one undo step. Editors carry
// object names ("bandHeight", "paper", "orientation", ...) for scripting.
class PageBandPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PageBandPanel(QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    void setPipelines(const std::vector<PipelineChoice> &pipelines);
    // A band or the report to show; null (or anything else) hides the panel.
    void showObject(report::Object *object);
    report::Object *shownObject() const { return m_object; }
    void refresh();
    void focusFirstEditor();

    // True for the objects this panel edits.
    static bool handles(const report::Object *object);

private:
    void build();
    void scheduleRefresh();
    void editPage(const char *field, const std::function<void(PageSettings &)> &change);
    void refreshGroup();
    void fillFields(const QString &pipelineComponent, const QString &current);

    DesignDocument *m_doc = nullptr;
    report::Object *m_object = nullptr;
    std::vector<PipelineChoice> m_pipelines;
    FieldGesture m_gesture;
    DeferredCall m_refresh{this, [this] { refresh(); }};

    QLabel *m_title;
    QGroupBox *m_bandSection, *m_groupSection, *m_pageSection, *m_marginSection;
    QDoubleSpinBox *m_bandHeight;
    QCheckBox *m_bandVisible, *m_dynamicHeight, *m_firstPage, *m_lastPage;
    QFormLayout *m_bandForm = nullptr;
    QComboBox *m_groupPipeline, *m_groupField;
    QCheckBox *m_keepTogether, *m_newPage;
    QComboBox *m_paper, *m_orientation;
    QDoubleSpinBox *m_pageWidth, *m_pageHeight;
    QDoubleSpinBox *m_marginLeft, *m_marginTop, *m_marginRight, *m_marginBottom;
    QSpinBox *m_columns;
};

} // namespace designer
