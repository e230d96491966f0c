#pragma once

#include "designer/WidgetSupport.h"

#include "designer/core/ComponentRegistry.h"
#include "designer/DataTree.h"

#include <QScrollArea>

#include <functional>

class Dialogs;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace designer {

class ColorButton;
class DesignDocument;
class PageBandPanel;
class RichTextEditor;

// The object inspector: the selected components' properties, edited through
// the document's generic edit command (one undo step per field gesture).
// Editors carry object names ("left", "text", "fontSize", ...) for scripting.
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

private:
    using Edit = std::function<void(const report::Element &)>;

    void build();
    void scheduleRefresh();
    void apply(const char *field, const QString &text, const Edit &edit);
    void applyFont(const char *field, const std::function<void(report::Font &)> &change);
    void applyBorder(const std::function<void(report::Border &)> &change);
    void loadPicture();
    void refreshDataCombos(const report::Element &e);
    void refreshFormatPresets(const report::Element &e);
    void refreshAdvanced(const report::Element &e);
    void applyAdvanced(int row);
    QGroupBox *section(const QString &title, QFormLayout *&form);

    Dialogs &m_dialogs;
    DesignDocument *m_doc = nullptr;
    std::vector<PipelineChoice> m_pipelines;
    DeferredCall m_refresh{this, [this] { refresh(); }};
    const char *m_lastField = nullptr;
    int m_fieldGesture = 0;

    QLabel *m_name;
    QLabel *m_empty;
    QGroupBox *m_geometrySection, *m_textSection, *m_dataSection, *m_fontSection,
        *m_appearanceSection, *m_alignSection, *m_borderSection, *m_pictureSection, *m_lineSection,
        *m_shapeSection, *m_varSection, *m_formatSection, *m_barCodeSection, *m_richSection,
        *m_advancedSection;
    QFormLayout *m_appearanceForm, *m_pictureForm, *m_shapeForm;
    QDoubleSpinBox *m_left, *m_top, *m_width, *m_height;
    QPlainTextEdit *m_text;
    QComboBox *m_pipeline, *m_field;
    QComboBox *m_fontName;
    QSpinBox *m_fontSize;
    QToolButton *m_bold, *m_italic, *m_underline, *m_strikeOut;
    ColorButton *m_fontColor, *m_background;
    QCheckBox *m_transparent, *m_visible, *m_autoSize, *m_wordWrap, *m_stretchText;
    QComboBox *m_hAlign, *m_vAlign;
    QCheckBox *m_borderVisible, *m_borderLeft, *m_borderTop, *m_borderRight, *m_borderBottom;
    ColorButton *m_borderColor;
    QDoubleSpinBox *m_borderWeight;
    QPushButton *m_loadPicture, *m_clearPicture;
    QCheckBox *m_stretch, *m_keepAspect, *m_center;
    QComboBox *m_linePosition, *m_linePenStyle, *m_lineStyle;
    QDoubleSpinBox *m_lineWeight;
    ColorButton *m_lineColor;
    QComboBox *m_shapeType, *m_penStyle, *m_brushStyle;
    QSpinBox *m_penWidth;
    ColorButton *m_penColor, *m_brushColor;
    QComboBox *m_varType;
    QComboBox *m_formatPreset;
    QLineEdit *m_displayFormat;
    QComboBox *m_barCodeType, *m_barCodeOrientation;
    QCheckBox *m_checkDigit, *m_humanReadable;
    QDoubleSpinBox *m_barWidth;
    RichTextEditor *m_richText;
    QTableWidget *m_advanced;
    report::Object *m_advancedObject = nullptr;
    PageBandPanel *m_pageBand; // a selected band or the report
};

} // namespace designer
