#include "designer/ObjectInspector.h"

#include "designer/ColorButton.h"
#include "designer/core/DesignDocument.h"
#include "dialogs/Dialogs.h"
#include "designer/core/ElementPainter.h"
#include "platform/Error.h"
#include "designer/PageBandPanel.h"
#include "designer/InspectorValues.h"
#include "designer/RichTextEditor.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace designer {

using report::Element;
using report::Object;
using F = InspectorField;

namespace {

QDoubleSpinBox *mmSpin(const char *name)
{
    auto *s = new QDoubleSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setDecimals(2);
    s->setRange(-5000, 5000);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox *check(const QString &text, const char *name)
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QLatin1String(name));
    return c;
}

QComboBox *combo(const char *name, const QList<QPair<QString, QByteArray>> &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    for (const auto &item : items)
        c->addItem(item.first, item.second);
    return c;
}

QToolButton *toggle(const QString &text, const char *name, const QString &tip)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}

ColorButton *colorButton(const char *name)
{
    auto *b = new ColorButton;
    b->setObjectName(QLatin1String(name));
    return b;
}

void setSpin(QDoubleSpinBox *s, double v)
{
    if (!qFuzzyCompare(s->value() + 1, v + 1)) {
        const QSignalBlocker block(s);
        s->setValue(v);
    }
}

void setChecked(QAbstractButton *b, bool on)
{
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void setComboData(QComboBox *c, const QByteArray &data)
{
    const QSignalBlocker block(c);
    c->setCurrentIndex(std::max(0, c->findData(data)));
}

// A combo box of stored identifiers; a value it lacks is shown as stored.
QComboBox *styleCombo(const char *name, const std::vector<StyleChoice> &choices)
{
    QList<QPair<QString, QByteArray>> items;
    for (const StyleChoice &c : choices)
        items.append({c.label, c.value});
    QComboBox *c = combo(name, items);
    c->setProperty("offered", c->count());
    return c;
}

void setStyleCombo(QComboBox *c, const QByteArray &value)
{
    const QSignalBlocker block(c);
    const int offered = c->property("offered").toInt();
    while (c->count() > offered)
        c->removeItem(c->count() - 1);
    int index = c->findData(value);
    if (index < 0) {
        c->addItem(QString::fromLatin1(value), value);
        index = c->count() - 1;
    }
    c->setCurrentIndex(index);
}

// Writes an enumeration only when it changes what is drawn, so that picking
// the shown value leaves an absent property absent.
void writeStyle(const Element &e, const char *property, const QByteArray &value,
                const QByteArray &current)
{
    if (value != current)
        e.setProperty(property, report::Value::ident(value));
}

int toMm(double value)
{
    return qRound(value * 1000);
}

// The wheel over a box the keyboard is not in scrolls the panel instead of
// changing the box's value, so scrolling never edits the component.
class WheelScrollsPanel : public QObject
{
public:
    explicit WheelScrollsPanel(QScrollArea *panel) : QObject(panel), m_panel(panel) {}

    void watch(QWidget *page)
    {
        const auto watchBox = [this](QWidget *box) {
            box->setFocusPolicy(Qt::StrongFocus);
            box->installEventFilter(this);
        };
        for (QComboBox *box : page->findChildren<QComboBox *>())
            watchBox(box);
        for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
            watchBox(box);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
            return false;
        QCoreApplication::sendEvent(m_panel->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea *m_panel;
};

} // namespace

ObjectInspector::ObjectInspector(Dialogs &dialogs, QWidget *parent)
    : QScrollArea(parent), m_dialogs(dialogs)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    build();
}

QGroupBox *ObjectInspector::section(const QString &title, QFormLayout *&form)
{
    auto *box = new QGroupBox(title);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(6, 6, 6, 6);
    return box;
}

void ObjectInspector::build()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("componentName"));
    m_name->setWordWrap(true);
    layout->addWidget(m_name);
    m_empty = new QLabel(tr("Select a component on the page to see its properties."));
    m_empty->setWordWrap(true);
    layout->addWidget(m_empty);

    QFormLayout *form = nullptr;

    // Position and size
    m_geometrySection = section(tr("Position and size"), form);
    m_left = mmSpin("left");
    m_top = mmSpin("top");
    m_width = mmSpin("width");
    m_height = mmSpin("height");
    m_width->setMinimum(0);
    m_height->setMinimum(0);
    form->addRow(tr("Left"), m_left);
    form->addRow(tr("Top"), m_top);
    form->addRow(tr("Width"), m_width);
    form->addRow(tr("Height"), m_height);
    layout->addWidget(m_geometrySection);
    auto geometryEdit = [this](const char *field, QDoubleSpinBox *spin,
                               void (*set)(report::MmRect &, int)) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field, set](double v) {
            const int mm = toMm(v);
            apply(field, tr("Position and size"), [set, mm](const Element &e) {
                report::MmRect r = e.rect();
                set(r, mm);
                e.setRect(r);
            });
        });
    };
    geometryEdit("left", m_left, [](report::MmRect &r, int v) { r.left = v; });
    geometryEdit("top", m_top, [](report::MmRect &r, int v) { r.top = v; });
    geometryEdit("width", m_width, [](report::MmRect &r, int v) { r.width = v; });
    geometryEdit("height", m_height, [](report::MmRect &r, int v) { r.height = v; });

    // Text
    m_textSection = section(tr("Text"), form);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setMaximumHeight(90);
    m_text->setTabChangesFocus(true);
    form->addRow(m_text);
    layout->addWidget(m_textSection);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        apply("text", tr("Text"), [text](const Element &e) {
            e.setText(text);
            if (e.autoSize() && e.kind() == report::ElementKind::Label)
                e.setRect(autoSizedRect(e));
        });
    });

    // Data
    m_dataSection = section(tr("Data"), form);
    m_pipeline = combo("pipeline", {});
    m_field = combo("field", {});
    form->addRow(tr("Pipeline"), m_pipeline);
    form->addRow(tr("Field"), m_field);
    layout->addWidget(m_dataSection);
    connect(m_pipeline, &QComboBox::activated, this, [this](int index) {
        const QStringList ref = m_pipeline->itemData(index).toStringList();
        const QString component = ref.value(0), user = ref.value(1);
        apply("pipeline", tr("Data pipeline"),
              [component, user](const Element &e) { e.setDataPipeline(component, user); });
        if (m_doc && !component.isEmpty())
            m_doc->report().bindPipeline(component);
        refresh();
    });
    connect(m_field, &QComboBox::textActivated, this, [this](const QString &field) {
        apply("field", tr("Data field"), [field](const Element &e) { e.setDataField(field); });
    });

    // Font
    m_fontSection = section(tr("Font"), form);
    m_fontName = new QComboBox;
    m_fontName->setObjectName(QStringLiteral("fontName"));
    m_fontName->setEditable(true);
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontName->setMinimumContentsLength(8);
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontSize = new QSpinBox;
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setRange(1, 400);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = toggle(tr("B"), "bold", tr("Bold"));
    m_italic = toggle(tr("I"), "italic", tr("Italic"));
    m_underline = toggle(tr("U"), "underline", tr("Underline"));
    m_strikeOut = toggle(tr("S"), "strikeOut", tr("Strike out"));
    m_fontColor = colorButton("fontColor");
    {
        QFont f = m_bold->font();
        f.setBold(true);
        m_bold->setFont(f);
        f = m_italic->font();
        f.setItalic(true);
        m_italic->setFont(f);
        f = m_underline->font();
        f.setUnderline(true);
        m_underline->setFont(f);
        f = m_strikeOut->font();
        f.setStrikeOut(true);
        m_strikeOut->setFont(f);
    }
    auto *styleRow = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(m_bold), static_cast<QWidget *>(m_italic),
                       static_cast<QWidget *>(m_underline), static_cast<QWidget *>(m_strikeOut),
                       static_cast<QWidget *>(m_fontColor)})
        styleRow->addWidget(w);
    styleRow->addStretch();
    form->addRow(tr("Name"), m_fontName);
    form->addRow(tr("Size"), m_fontSize);
    form->addRow(tr("Style"), styleRow);
    layout->addWidget(m_fontSection);
    connect(m_fontName, &QComboBox::textActivated, this, [this](const QString &name) {
        if (!name.trimmed().isEmpty())
            applyFont("fontName", [name](report::Font &f) { f.name = name.trimmed(); });
    });
    connect(m_fontSize, &QSpinBox::valueChanged, this,
            [this](int v) { applyFont("fontSize", [v](report::Font &f) { f.size = v; }); });
    connect(m_bold, &QToolButton::toggled, this,
            [this](bool on) { applyFont("bold", [on](report::Font &f) { f.bold = on; }); });
    connect(m_italic, &QToolButton::toggled, this,
            [this](bool on) { applyFont("italic", [on](report::Font &f) { f.italic = on; }); });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) {
        applyFont("underline", [on](report::Font &f) { f.underline = on; });
    });
    connect(m_strikeOut, &QToolButton::toggled, this, [this](bool on) {
        applyFont("strikeOut", [on](report::Font &f) { f.strikeOut = on; });
    });
    connect(m_fontColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        applyFont("fontColor", [c](report::Font &f) { f.color = fromQColor(c); });
    });

    // Appearance
    m_appearanceSection = section(tr("Appearance"), m_appearanceForm);
    m_background = colorButton("background");
    m_transparent = check(tr("Transparent"), "transparent");
    m_visible = check(tr("Visible"), "visible");
    m_autoSize = check(tr("Auto size"), "autoSize");
    m_wordWrap = check(tr("Word wrap"), "wordWrap");
    m_stretchText = check(tr("Stretch with its contents"), "stretchText");
    m_appearanceForm->addRow(tr("Colour"), m_background);
    m_appearanceForm->addRow(m_transparent);
    m_appearanceForm->addRow(m_visible);
    m_appearanceForm->addRow(m_autoSize);
    m_appearanceForm->addRow(m_wordWrap);
    m_appearanceForm->addRow(m_stretchText);
    layout->addWidget(m_appearanceSection);
    connect(m_background, &ColorButton::colorPicked, this, [this](const QColor &c) {
        apply("background", tr("Colour"), [c](const Element &e) {
            e.setColor(fromQColor(c));
            e.setTransparent(false);
        });
    });
    connect(m_transparent, &QCheckBox::toggled, this, [this](bool on) {
        apply("transparent", tr("Transparent"), [on](const Element &e) { e.setTransparent(on); });
    });
    connect(m_visible, &QCheckBox::toggled, this, [this](bool on) {
        apply("visible", tr("Visible"), [on](const Element &e) { e.setVisible(on); });
    });
    connect(m_autoSize, &QCheckBox::toggled, this, [this](bool on) {
        apply("autoSize", tr("Auto size"), [on](const Element &e) {
            e.setAutoSize(on);
            if (on && e.kind() == report::ElementKind::Label)
                e.setRect(autoSizedRect(e));
        });
    });
    connect(m_wordWrap, &QCheckBox::toggled, this, [this](bool on) {
        apply("wordWrap", tr("Word wrap"), [on](const Element &e) { e.setWordWrap(on); });
    });
    connect(m_stretchText, &QCheckBox::toggled, this, [this](bool on) {
        apply("stretchText", tr("Stretch"), [on](const Element &e) { e.setStretch(on); });
    });

    // Alignment
    m_alignSection = section(tr("Alignment"), form);
    m_hAlign =
        combo("horizontalAlignment",
              {{tr("Left"), "0"}, {tr("Centre"), "2"}, {tr("Right"), "1"}, {tr("Justified"), "3"}});
    m_vAlign =
        combo("verticalAlignment", {{tr("Top"), "0"}, {tr("Centre"), "1"}, {tr("Bottom"), "2"}});
    form->addRow(tr("Horizontal"), m_hAlign);
    form->addRow(tr("Vertical"), m_vAlign);
    layout->addWidget(m_alignSection);
    connect(m_hAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = report::HAlign(m_hAlign->itemData(i).toByteArray().toInt());
        apply("hAlign", tr("Alignment"), [a](const Element &e) { e.setTextAlignment(a); });
    });
    connect(m_vAlign, &QComboBox::activated, this, [this](int i) {
        const auto a = report::VAlign(m_vAlign->itemData(i).toByteArray().toInt());
        apply("vAlign", tr("Alignment"), [a](const Element &e) { e.setVerticalAlignment(a); });
    });

    // Border
    m_borderSection = section(tr("Border"), form);
    m_borderVisible = check(tr("Visible"), "borderVisible");
    m_borderLeft = check(tr("Left"), "borderLeft");
    m_borderTop = check(tr("Top"), "borderTop");
    m_borderRight = check(tr("Right"), "borderRight");
    m_borderBottom = check(tr("Bottom"), "borderBottom");
    m_borderColor = colorButton("borderColor");
    m_borderWeight = new QDoubleSpinBox;
    m_borderWeight->setObjectName(QStringLiteral("borderWeight"));
    m_borderWeight->setRange(0, 50);
    m_borderWeight->setSingleStep(0.25);
    m_borderWeight->setSuffix(QStringLiteral(" pt"));
    m_borderWeight->setKeyboardTracking(false);
    auto *sides = new QGridLayout;
    sides->addWidget(m_borderLeft, 0, 0);
    sides->addWidget(m_borderTop, 0, 1);
    sides->addWidget(m_borderRight, 1, 0);
    sides->addWidget(m_borderBottom, 1, 1);
    form->addRow(m_borderVisible);
    form->addRow(sides);
    form->addRow(tr("Colour"), m_borderColor);
    form->addRow(tr("Weight"), m_borderWeight);
    layout->addWidget(m_borderSection);
    connect(m_borderVisible, &QCheckBox::toggled, this,
            [this](bool on) { applyBorder([on](report::Border &b) { b.visible = on; }); });
    connect(m_borderLeft, &QCheckBox::toggled, this,
            [this](bool on) { applyBorder([on](report::Border &b) { b.left = on; }); });
    connect(m_borderTop, &QCheckBox::toggled, this,
            [this](bool on) { applyBorder([on](report::Border &b) { b.top = on; }); });
    connect(m_borderRight, &QCheckBox::toggled, this,
            [this](bool on) { applyBorder([on](report::Border &b) { b.right = on; }); });
    connect(m_borderBottom, &QCheckBox::toggled, this,
            [this](bool on) { applyBorder([on](report::Border &b) { b.bottom = on; }); });
    connect(m_borderColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        applyBorder([c](report::Border &b) { b.color = fromQColor(c); });
    });
    connect(m_borderWeight, &QDoubleSpinBox::valueChanged, this,
            [this](double w) { applyBorder([w](report::Border &b) { b.weight = w; }); });

    // Picture
    m_pictureSection = section(tr("Picture"), m_pictureForm);
    m_loadPicture = new QPushButton(tr("Load from file..."));
    m_loadPicture->setObjectName(QStringLiteral("loadPicture"));
    m_clearPicture = new QPushButton(tr("Clear"));
    m_clearPicture->setObjectName(QStringLiteral("clearPicture"));
    m_stretch = check(tr("Stretch"), "stretch");
    m_keepAspect = check(tr("Keep aspect ratio"), "keepAspect");
    m_center = check(tr("Centre"), "center");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_loadPicture);
    buttons->addWidget(m_clearPicture);
    m_pictureForm->addRow(buttons);
    m_pictureForm->addRow(m_stretch);
    m_pictureForm->addRow(m_keepAspect);
    m_pictureForm->addRow(m_center);
    layout->addWidget(m_pictureSection);
    connect(m_loadPicture, &QPushButton::clicked, this, &ObjectInspector::loadPicture);
    connect(m_clearPicture, &QPushButton::clicked, this, [this] {
        apply("picture", tr("Picture"), [](const Element &e) { e.setPicture({}); });
    });
    connect(m_stretch, &QCheckBox::toggled, this, [this](bool on) {
        apply("stretch", tr("Stretch"), [on](const Element &e) { e.setStretch(on); });
    });
    connect(m_keepAspect, &QCheckBox::toggled, this, [this](bool on) {
        apply("keepAspect", tr("Keep aspect ratio"), [on](const Element &e) {
            e.setProperty("MaintainAspectRatio", report::Value::boolean(on));
        });
    });
    connect(m_center, &QCheckBox::toggled, this, [this](bool on) {
        apply("center", tr("Centre"),
              [on](const Element &e) { e.setProperty("Center", report::Value::boolean(on)); });
    });

    // Line
    m_lineSection = section(tr("Line"), form);
    m_linePosition = combo("linePosition", {{tr("Top"), "lpTop"},
                                            {tr("Bottom"), "lpBottom"},
                                            {tr("Left"), "lpLeft"},
                                            {tr("Right"), "lpRight"}});
    m_lineWeight = new QDoubleSpinBox;
    m_lineWeight->setObjectName(QStringLiteral("lineWeight"));
    m_lineWeight->setRange(0, 50);
    m_lineWeight->setSingleStep(0.25);
    m_lineWeight->setSuffix(QStringLiteral(" pt"));
    m_lineWeight->setKeyboardTracking(false);
    m_lineColor = colorButton("lineColor");
    m_linePenStyle = styleCombo("linePenStyle", penStyleChoices());
    m_lineStyle = styleCombo("lineStyle", lineStyleChoices());
    form->addRow(tr("Position"), m_linePosition);
    form->addRow(tr("Style"), m_linePenStyle);
    form->addRow(tr("Weight"), m_lineWeight);
    form->addRow(tr("Stroke"), m_lineStyle);
    form->addRow(tr("Colour"), m_lineColor);
    layout->addWidget(m_lineSection);
    connect(m_linePosition, &QComboBox::activated, this, [this](int i) {
        const QByteArray p = m_linePosition->itemData(i).toByteArray();
        apply("linePosition", tr("Line"), [p](const Element &e) { e.setLinePosition(p); });
    });
    connect(m_linePenStyle, &QComboBox::activated, this, [this](int i) {
        const QByteArray v = m_linePenStyle->itemData(i).toByteArray();
        apply("linePenStyle", tr("Line"), [v](const Element &e) {
            writeStyle(e, "Pen.Style", v, e.penStyle());
        });
    });
    connect(m_lineStyle, &QComboBox::activated, this, [this](int i) {
        const QByteArray v = m_lineStyle->itemData(i).toByteArray();
        apply("lineStyle", tr("Line"),
              [v](const Element &e) { writeStyle(e, "Style", v, lineStyleName(*e.object())); });
    });
    connect(m_lineWeight, &QDoubleSpinBox::valueChanged, this, [this](double w) {
        apply("lineWeight", tr("Line"), [w](const Element &e) { e.setLineWeight(w); });
    });
    connect(m_lineColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        apply("lineColor", tr("Line"), [c](const Element &e) { e.setPenColor(fromQColor(c)); });
    });

    // Shape
    m_shapeSection = section(tr("Shape"), form);
    m_shapeType = combo("shapeType", {{tr("Rectangle"), "stRectangle"},
                                      {tr("Square"), "stSquare"},
                                      {tr("Rounded rectangle"), "stRoundRect"},
                                      {tr("Rounded square"), "stRoundSquare"},
                                      {tr("Ellipse"), "stEllipse"},
                                      {tr("Circle"), "stCircle"}});
    m_penColor = colorButton("penColor");
    m_penStyle = styleCombo("penStyle", penStyleChoices());
    m_penWidth = new QSpinBox;
    m_penWidth->setObjectName(QStringLiteral("penWidth"));
    m_penWidth->setRange(1, 50);
    m_penWidth->setSuffix(QStringLiteral(" px"));
    m_penWidth->setKeyboardTracking(false);
    m_brushColor = colorButton("brushColor");
    m_brushStyle = styleCombo("brushStyle", brushStyleChoices());
    m_shapeForm = form;
    form->addRow(tr("Shape"), m_shapeType);
    form->addRow(tr("Outline"), m_penColor);
    form->addRow(tr("Outline style"), m_penStyle);
    form->addRow(tr("Outline width"), m_penWidth);
    form->addRow(tr("Fill"), m_brushColor);
    form->addRow(tr("Fill style"), m_brushStyle);
    layout->addWidget(m_shapeSection);
    connect(m_shapeType, &QComboBox::activated, this, [this](int i) {
        const QByteArray s = m_shapeType->itemData(i).toByteArray();
        apply("shapeType", tr("Shape"), [s](const Element &e) { e.setShapeType(s); });
    });
    connect(m_penColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        apply("penColor", tr("Outline"), [c](const Element &e) { e.setPenColor(fromQColor(c)); });
    });
    connect(m_brushColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        apply("brushColor", tr("Fill"), [c](const Element &e) {
            e.setBrushColor(fromQColor(c));
            writeStyle(e, "Brush.Style", "bsSolid", e.brushStyle());
        });
    });
    connect(m_penStyle, &QComboBox::activated, this, [this](int i) {
        const QByteArray v = m_penStyle->itemData(i).toByteArray();
        apply("penStyle", tr("Outline"), [v](const Element &e) {
            writeStyle(e, "Pen.Style", v, e.penStyle());
        });
    });
    connect(m_penWidth, &QSpinBox::valueChanged, this, [this](int w) {
        apply("penWidth", tr("Outline"), [w](const Element &e) {
            if (w != e.penWidth())
                e.setProperty("Pen.Width", report::Value::integer(w));
        });
    });
    connect(m_brushStyle, &QComboBox::activated, this, [this](int i) {
        const QByteArray v = m_brushStyle->itemData(i).toByteArray();
        apply("brushStyle", tr("Fill"), [v](const Element &e) {
            writeStyle(e, "Brush.Style", v, e.brushStyle());
        });
    });

    // System variable
    m_varSection = section(tr("System variable"), form);
    m_varType = combo("varType", {{tr("Date"), "vtDate"},
                                  {tr("Time"), "vtTime"},
                                  {tr("Date and time"), "vtDateTime"},
                                  {tr("Print date and time"), "vtPrintDateTime"},
                                  {tr("Page number"), "vtPageNo"},
                                  {tr("Page number (text)"), "vtPageNoDesc"},
                                  {tr("Page count"), "vtPageCount"},
                                  {tr("Page of pages"), "vtPageSet"},
                                  {tr("Page of pages (text)"), "vtPageSetDesc"},
                                  {tr("Document name"), "vtDocumentName"}});
    form->addRow(tr("Shows"), m_varType);
    layout->addWidget(m_varSection);
    connect(m_varType, &QComboBox::activated, this, [this](int i) {
        const QByteArray v = m_varType->itemData(i).toByteArray();
        apply("varType", tr("System variable"), [v](const Element &e) { e.setVarType(v); });
    });

    // Display format
    m_formatSection = section(tr("Display format"), form);
    m_formatPreset = combo("displayFormatPreset", {});
    m_displayFormat = new QLineEdit;
    m_displayFormat->setObjectName(QStringLiteral("displayFormat"));
    m_displayFormat->setPlaceholderText(tr("(none)"));
    form->addRow(tr("Preset"), m_formatPreset);
    form->addRow(tr("Format"), m_displayFormat);
    layout->addWidget(m_formatSection);
    auto setFormat = [this](const QString &format) {
        apply("displayFormat", tr("Display format"),
              [format](const Element &e) { e.setDisplayFormat(format); });
        m_lastField = nullptr; // each format chosen is its own step
    };
    connect(m_formatPreset, &QComboBox::activated, this, [this, setFormat](int i) {
        if (i <= 0)
            return; // the prompt
        const QString format = m_formatPreset->itemData(i).toString();
        {
            const QSignalBlocker block(m_displayFormat);
            m_displayFormat->setText(format);
        }
        setFormat(format);
    });
    connect(m_displayFormat, &QLineEdit::editingFinished, this, [this, setFormat] {
        if (!m_doc || m_doc->selection().isEmpty())
            return;
        const Element e(m_doc->selection().first());
        if (report::isElementObject(*e.object()) && e.displayFormat() != m_displayFormat->text())
            setFormat(m_displayFormat->text());
    });

    // Bar code
    m_barCodeSection = section(tr("Bar code"), form);
    m_barCodeType = combo("barCodeType", {{QStringLiteral("Codabar"), "bcCodabar"},
                                          {QStringLiteral("Code 128"), "bcCode128"},
                                          {QStringLiteral("Code 39"), "bcCode39"},
                                          {QStringLiteral("Code 93"), "bcCode93"},
                                          {QStringLiteral("EAN-13"), "bcEAN_13"},
                                          {QStringLiteral("EAN-8"), "bcEAN_8"},
                                          {tr("Interleaved 2 of 5"), "bcInt2of5"},
                                          {QStringLiteral("PostNet"), "bcPostnet"},
                                          {QStringLiteral("UPC-A"), "bcUPC_A"},
                                          {QStringLiteral("UPC-E"), "bcUPC_E"}});
    m_checkDigit = check(tr("Calculate the check digit"), "calcCheckDigit");
    m_humanReadable = check(tr("Print the readable text"), "printHumanReadable");
    m_barCodeOrientation = combo("barCodeOrientation",
                                 {{tr("Left to right"), "orLeftToRight"},
                                  {tr("Right to left"), "orRightToLeft"},
                                  {tr("Top to bottom"), "orTopToBottom"},
                                  {tr("Bottom to top"), "orBottomToTop"}});
    m_barWidth = new QDoubleSpinBox;
    m_barWidth->setObjectName(QStringLiteral("barWidth"));
    m_barWidth->setDecimals(3);
    m_barWidth->setRange(0.05, 5);
    m_barWidth->setSingleStep(0.025);
    m_barWidth->setSuffix(QStringLiteral(" mm"));
    m_barWidth->setKeyboardTracking(false);
    form->addRow(tr("Type"), m_barCodeType);
    form->addRow(m_checkDigit);
    form->addRow(m_humanReadable);
    form->addRow(tr("Orientation"), m_barCodeOrientation);
    form->addRow(tr("Bar width"), m_barWidth);
    layout->addWidget(m_barCodeSection);
    connect(m_barCodeType, &QComboBox::activated, this, [this](int i) {
        const QByteArray type = m_barCodeType->itemData(i).toByteArray();
        if (!type.isEmpty())
            apply("barCodeType", tr("Bar code type"), [type](const Element &e) {
                e.setProperty("BarCodeType", report::Value::ident(type));
            });
    });
    connect(m_checkDigit, &QCheckBox::toggled, this, [this](bool on) {
        apply("calcCheckDigit", tr("Check digit"), [on](const Element &e) {
            e.setProperty("CalcCheckDigit", report::Value::boolean(on));
        });
    });
    connect(m_humanReadable, &QCheckBox::toggled, this, [this](bool on) {
        apply("printHumanReadable", tr("Readable text"), [on](const Element &e) {
            e.setProperty("PrintHumanReadable", report::Value::boolean(on));
        });
    });
    connect(m_barCodeOrientation, &QComboBox::activated, this, [this](int i) {
        const QByteArray o = m_barCodeOrientation->itemData(i).toByteArray();
        apply("barCodeOrientation", tr("Orientation"), [o](const Element &e) {
            e.setProperty("Orientation", report::Value::ident(o));
        });
    });
    connect(m_barWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        const int um = toMm(v);
        apply("barWidth", tr("Bar width"), [um](const Element &e) {
            e.setProperty("mmBarWidth", report::Value::integer(um));
        });
    });

    // Rich text
    m_richSection = section(tr("Rich text"), form);
    m_richText = new RichTextEditor;
    m_richText->setObjectName(QStringLiteral("richTextEditor"));
    form->addRow(m_richText);
    layout->addWidget(m_richSection);
    connect(m_richText, &RichTextEditor::applied, this, [this](const QString &rtf) {
        apply("richText", tr("Rich text"), [rtf](const Element &e) { e.setText(rtf); });
        m_lastField = nullptr;
    });

    // Every stored property
    m_advancedSection = section(tr("Advanced"), form);
    m_advancedSection->setCheckable(true);
    m_advancedSection->setChecked(false);
    m_advanced = new QTableWidget(0, 3);
    m_advanced->setObjectName(QStringLiteral("advancedProperties"));
    m_advanced->setHorizontalHeaderLabels({tr("Property"), tr("Value"), tr("Type")});
    m_advanced->verticalHeader()->hide();
    m_advanced->horizontalHeader()->setStretchLastSection(false);
    m_advanced->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_advanced->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_advanced->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Room for a dozen rows: components store twenty to forty properties.
    m_advanced->setMinimumHeight(12 * m_advanced->verticalHeader()->defaultSectionSize() +
                                 m_advanced->horizontalHeader()->sizeHint().height());
    m_advanced->setVisible(false);
    form->addRow(m_advanced);
    layout->addWidget(m_advancedSection);
    connect(m_advancedSection, &QGroupBox::toggled, m_advanced, &QWidget::setVisible);
    connect(m_advanced, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1)
            applyAdvanced(item->row());
    });

    m_pageBand = new PageBandPanel;
    m_pageBand->setObjectName(QStringLiteral("pageBandPanel"));
    layout->addWidget(m_pageBand);

    layout->addStretch();
    setWidget(page);
    (new WheelScrollsPanel(this))->watch(page);
    refresh();
}

void ObjectInspector::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    m_lastField = nullptr;
    m_pageBand->setDocument(doc);
    if (m_doc) {
        connect(m_doc, &DesignDocument::selectionChanged, this, [this] {
            m_lastField = nullptr;
            scheduleRefresh();
        });
        connect(m_doc, &DesignDocument::objectsChanged, this,
                [this](const QList<Object *> &objects) {
                    if (m_refresh.pending() || m_doc->selection().isEmpty())
                        return;
                    for (Object *o : objects) {
                        if (m_doc->isSelected(o)) {
                            scheduleRefresh();
                            return;
                        }
                    }
                });
        connect(m_doc, &DesignDocument::layoutReset, this, &ObjectInspector::scheduleRefresh);
        connect(m_doc, &QObject::destroyed, this, [this] {
            m_doc = nullptr;
            refresh();
        });
    }
    refresh();
}

void ObjectInspector::setPipelines(const std::vector<PipelineChoice> &pipelines)
{
    m_pipelines = pipelines;
    m_pageBand->setPipelines(pipelines);
    scheduleRefresh();
}

void ObjectInspector::scheduleRefresh()
{
    m_refresh.schedule();
}

void ObjectInspector::apply(const char *field, const QString &text, const Edit &edit)
{
    if (!m_doc || m_doc->selection().isEmpty())
        return;
    // Repeated edits of one field on one selection are one undo step.
    if (field != m_lastField || !m_fieldGesture) {
        m_lastField = field;
        m_fieldGesture = m_doc->beginGesture();
    }
    QList<Object *> targets;
    for (Object *o : m_doc->selection()) {
        if (report::isElementObject(*o))
            targets << o;
    }
    m_doc->editElements(targets, text, edit, m_fieldGesture);
}

void ObjectInspector::applyFont(const char *field,
                                const std::function<void(report::Font &)> &change)
{
    apply(field, tr("Font"), [change](const Element &e) { changeFont(e, change); });
}

void ObjectInspector::applyBorder(const std::function<void(report::Border &)> &change)
{
    apply("border", tr("Border"), [change](const Element &e) {
        report::Border b = e.border();
        change(b);
        e.setBorder(b);
    });
}

void ObjectInspector::loadPicture()
{
    const QString file = m_dialogs.chooseOpenFile(
        this, tr("Images (*.bmp *.jpg *.jpeg *.gif *.png);;All files (*)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_dialogs.showError(this, tr("Cannot read the picture file %1.").arg(file));
        return;
    }
    try {
        const report::Picture picture = report::Picture::fromFile(f.readAll());
        apply("picture", tr("Picture"), [picture](const Element &e) { e.setPicture(picture); });
    } catch (const Error &e) {
        m_dialogs.showError(this, e.message());
    }
}

void ObjectInspector::focusFirstEditor()
{
    refresh();
    if (m_pageBand->isVisibleTo(this)) {
        m_pageBand->focusFirstEditor();
        return;
    }
    if (m_textSection->isVisible()) {
        m_text->setFocus(Qt::OtherFocusReason);
        m_text->selectAll();
    } else if (m_dataSection->isVisible()) {
        m_field->setFocus(Qt::OtherFocusReason);
    } else if (m_geometrySection->isVisible()) {
        m_left->setFocus(Qt::OtherFocusReason);
    }
}

void ObjectInspector::refreshDataCombos(const Element &e)
{
    const QSignalBlocker b1(m_pipeline), b2(m_field);
    const QString current = e.dataPipeline();
    m_pipeline->clear();
    m_pipeline->addItem(tr("(none)"), QStringList{QString(), QString()});
    const PipelineChoice *chosen = nullptr;
    for (const PipelineChoice &c : m_pipelines) {
        m_pipeline->addItem(c.ref.userName, QStringList{c.ref.componentName, c.ref.userName});
        if (current.compare(c.ref.componentName, Qt::CaseInsensitive) == 0) {
            chosen = &c;
            m_pipeline->setCurrentIndex(m_pipeline->count() - 1);
        }
    }
    if (!current.isEmpty() && !chosen) {
        // A reference that binds to nothing is shown as it is.
        m_pipeline->addItem(
            tr("%1 (not found)")
                .arg(e.dataPipelineName().isEmpty() ? current : e.dataPipelineName()),
            QStringList{current, e.dataPipelineName()});
        m_pipeline->setCurrentIndex(m_pipeline->count() - 1);
    }
    m_field->clear();
    const QString field = e.dataField();
    if (chosen)
        m_field->addItems(chosen->pipeline->fieldNames());
    selectOrAdd(m_field, field);
}

void ObjectInspector::refresh()
{
    m_refresh.done();
    QList<Object *> selection;
    if (m_doc) {
        for (Object *o : m_doc->selection()) {
            if (report::isElementObject(*o))
                selection << o;
        }
    }
    const bool any = !selection.isEmpty();
    // A band or the report alone: their own page of the inspector.
    const bool pageOrBand = !any && m_doc && m_doc->selection().size() == 1 &&
                            PageBandPanel::handles(m_doc->selection().first());
    m_pageBand->showObject(pageOrBand ? m_doc->selection().first() : nullptr);
    m_empty->setVisible(!any && !pageOrBand);
    m_name->setVisible(any);

    InspectorFields fields;
    if (any) {
        fields = InspectorFields::fromInt(~0u);
        for (Object *o : selection)
            fields &= componentRegistry().kind(Element(o).kind()).fields;
    }
    m_geometrySection->setVisible(fields & F::Geometry);
    m_textSection->setVisible(fields & F::Text);
    m_dataSection->setVisible(fields & F::DataBinding);
    m_fontSection->setVisible(fields & F::Font);
    m_appearanceSection->setVisible(
        fields & (F::Background | F::Visible | F::AutoSize | F::WordWrap | F::Grow));
    m_appearanceForm->setRowVisible(0, bool(fields & F::Background));
    m_appearanceForm->setRowVisible(1, bool(fields & F::Background));
    m_appearanceForm->setRowVisible(2, bool(fields & F::Visible));
    m_appearanceForm->setRowVisible(3, bool(fields & F::AutoSize));
    m_appearanceForm->setRowVisible(4, bool(fields & F::WordWrap));
    m_appearanceForm->setRowVisible(5, bool(fields & F::Grow));
    m_alignSection->setVisible(fields & F::Alignment);
    m_borderSection->setVisible(fields & F::Border);
    m_pictureSection->setVisible(fields & (F::Picture | F::Stretch));
    m_pictureForm->setRowVisible(0, bool(fields & F::Picture));
    m_lineSection->setVisible(fields & F::Line);
    m_shapeSection->setVisible(fields & F::Shape);
    // A region is always drawn as a rectangle.
    m_shapeForm->setRowVisible(0, std::none_of(selection.begin(), selection.end(), [](Object *o) {
        return Element(o).kind() == report::ElementKind::Region;
    }));
    m_varSection->setVisible(fields & F::SystemVariable);
    m_formatSection->setVisible(fields & F::DisplayFormat);
    m_barCodeSection->setVisible(fields & F::BarCode);
    m_richSection->setVisible((fields & F::RichText) && selection.size() == 1);
    m_advancedSection->setVisible(selection.size() == 1);
    if (!any) {
        m_advancedObject = nullptr;
        return;
    }

    const Element e(selection.first());
    const ComponentKind &kind = componentRegistry().kind(e.kind());
    QString title = QStringLiteral("<b>%1</b> &mdash; %2")
                        .arg(e.userName().toHtmlEscaped(), kind.displayName().toHtmlEscaped());
    if (selection.size() > 1)
        title += tr(" (and %n more)", nullptr, int(selection.size() - 1));
    m_name->setText(title);

    const report::MmRect r = e.rect();
    setSpin(m_left, r.left / 1000.0);
    setSpin(m_top, r.top / 1000.0);
    setSpin(m_width, r.width / 1000.0);
    setSpin(m_height, r.height / 1000.0);

    if (fields & F::Text) {
        const QString text = e.text();
        if (m_text->toPlainText() != text) {
            const QSignalBlocker block(m_text);
            m_text->setPlainText(text);
        }
    }
    if (fields & F::DataBinding)
        refreshDataCombos(e);
    if (fields & F::Font) {
        const report::Font f = e.font();
        if (m_fontName->currentText() != f.name) {
            const QSignalBlocker block(m_fontName);
            m_fontName->setCurrentText(f.name);
        }
        if (m_fontSize->value() != f.size) {
            const QSignalBlocker block(m_fontSize);
            m_fontSize->setValue(f.size);
        }
        setChecked(m_bold, f.bold);
        setChecked(m_italic, f.italic);
        setChecked(m_underline, f.underline);
        setChecked(m_strikeOut, f.strikeOut);
        m_fontColor->setColor(toQColor(f.color));
    }
    m_background->setColor(toQColor(e.color()));
    setChecked(m_transparent, e.transparent());
    setChecked(m_visible, e.visible());
    setChecked(m_autoSize, e.autoSize());
    setChecked(m_wordWrap, e.wordWrap());
    setComboData(m_hAlign, QByteArray::number(int(e.textAlignment())));
    setComboData(m_vAlign, QByteArray::number(int(e.verticalAlignment())));

    const report::Border b = e.border();
    setChecked(m_borderVisible, b.visible);
    setChecked(m_borderLeft, b.left);
    setChecked(m_borderTop, b.top);
    setChecked(m_borderRight, b.right);
    setChecked(m_borderBottom, b.bottom);
    m_borderColor->setColor(toQColor(b.color));
    setSpin(m_borderWeight, b.weight);

    setChecked(m_stretch, e.stretch());
    setChecked(m_keepAspect, e.maintainAspectRatio());
    setChecked(m_center, e.centered());
    m_clearPicture->setEnabled(e.object()->has("Picture.Data"));

    if (fields & F::Line) {
        setComboData(m_linePosition, e.linePosition());
        setStyleCombo(m_linePenStyle, e.penStyle());
        setSpin(m_lineWeight, e.lineWeight());
        setStyleCombo(m_lineStyle, lineStyleName(*e.object()));
        m_lineColor->setColor(toQColor(e.penColor()));
    }
    if (fields & F::Shape) {
        setComboData(m_shapeType, e.shapeType());
        m_penColor->setColor(toQColor(e.penColor()));
        setStyleCombo(m_penStyle, e.penStyle());
        {
            const QSignalBlocker block(m_penWidth);
            m_penWidth->setValue(e.penWidth());
        }
        m_brushColor->setColor(toQColor(e.brushColor()));
        setStyleCombo(m_brushStyle, e.brushStyle());
    }
    if (fields & F::SystemVariable)
        setComboData(m_varType, e.varType());
    setChecked(m_stretchText, e.stretch());
    if (fields & F::DisplayFormat)
        refreshFormatPresets(e);
    if (fields & F::BarCode) {
        const QByteArray type = e.barCodeType();
        {
            const QSignalBlocker block(m_barCodeType);
            int index = m_barCodeType->findData(type);
            if (index < 0) {
                // A type this list lacks is shown as stored.
                m_barCodeType->addItem(QString::fromLatin1(type), type);
                index = m_barCodeType->count() - 1;
            }
            m_barCodeType->setCurrentIndex(index);
        }
        setChecked(m_checkDigit, e.calcCheckDigit());
        setChecked(m_humanReadable, e.printHumanReadable());
        setComboData(m_barCodeOrientation, e.barCodeOrientation());
        setSpin(m_barWidth, e.barWidth() / 1000.0);
    }
    if (m_richSection->isVisibleTo(this) && e.text() != m_richText->loadedRtf())
        m_richText->load(e.text(), e.font());
    if (selection.size() == 1)
        refreshAdvanced(e);
}

void ObjectInspector::refreshFormatPresets(const Element &e)
{
    datasets::FieldType type = displayFormatType(e.kind(), e.varType());
    if (e.kind() == report::ElementKind::DBText) {
        for (const PipelineChoice &c : m_pipelines) {
            if (e.dataPipeline().compare(c.ref.componentName, Qt::CaseInsensitive) != 0)
                continue;
            for (const datasets::FieldDef &f : c.pipeline->fields()) {
                if (f.name.compare(e.dataField(), Qt::CaseInsensitive) == 0)
                    type = f.type;
            }
        }
    }
    const QString format = e.displayFormat();
    const QSignalBlocker b1(m_formatPreset), b2(m_displayFormat);
    m_formatPreset->clear();
    m_formatPreset->addItem(tr("(choose a preset)"));
    m_formatPreset->addItem(tr("None"), QString());
    for (const FormatPreset &p : displayFormatPresets(type)) {
        m_formatPreset->addItem(QStringLiteral("%1 \u2014 %2").arg(p.label, p.format), p.format);
        if (p.format == format)
            m_formatPreset->setCurrentIndex(m_formatPreset->count() - 1);
    }
    if (m_displayFormat->text() != format)
        m_displayFormat->setText(format);
}

void ObjectInspector::refreshAdvanced(const Element &e)
{
    const QSignalBlocker block(m_advanced);
    const QString current =
        m_advanced->currentItem() ? m_advanced->item(m_advanced->currentRow(), 0)->text() : QString();
    const std::vector<report::Property> &properties = e.object()->properties;
    m_advanced->setRowCount(int(properties.size()));
    for (int row = 0; row < int(properties.size()); ++row) {
        const report::Property &p = properties[std::size_t(row)];
        auto *name = new QTableWidgetItem(QString::fromUtf8(p.name));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto *value = new QTableWidgetItem(propertyValueText(p.value));
        // Names are changed through renaming, which keeps them unique.
        const bool editable = isEditableType(p.value.type()) && p.name != "UserName";
        value->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled |
                        (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
        value->setToolTip(value->text());
        auto *type = new QTableWidgetItem(propertyTypeName(p.value.type()));
        type->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_advanced->setItem(row, 0, name);
        m_advanced->setItem(row, 1, value);
        m_advanced->setItem(row, 2, type);
        if (name->text() == current && m_advancedObject == e.object())
            m_advanced->setCurrentItem(value);
    }
    m_advancedObject = e.object();
}

void ObjectInspector::applyAdvanced(int row)
{
    if (!m_doc || !m_advancedObject || row < 0 || row >= m_advanced->rowCount())
        return;
    const QByteArray name = m_advanced->item(row, 0)->text().toUtf8();
    const QString text = m_advanced->item(row, 1)->text();
    report::Value value;
    try {
        value = parsePropertyValue(text);
    } catch (const Error &e) {
        m_dialogs.showError(this, tr("%1: %2").arg(QString::fromUtf8(name), e.message()));
        scheduleRefresh();
        return;
    }
    if (m_advancedObject->value(name).sameContent(value)) {
        scheduleRefresh();
        return;
    }
    m_lastField = nullptr; // each property edited is its own step
    apply("advanced", tr("Property %1").arg(QString::fromUtf8(name)),
          [name, value](const Element &e) { e.setProperty(name, value); });
    m_lastField = nullptr;
    scheduleRefresh();
}

} // namespace designer
