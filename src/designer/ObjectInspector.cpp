/*
 * Builds a scrolling property panel for the components selected in a design document. It has one
 * editor per inspector row, grouped into titled sections, an "Advanced" table of every stored
 * property, and a separate page/band panel. buildRows makes each editor with makeEditor and wires
 * it with connectEditor, so a user edit flows through write and apply to
 * DesignDocument::editElements for every selected element, followed by refresh. refreshRows reads
 * the model back: showRows decides visibility from the fields that all selected kinds share, and
 * show puts the values into editors with their signals blocked, so displaying never writes.
 * Document signals defer refreshes through m_refresh, and m_gesture supplies the undo step each
 * edit joins, keyed by field.
 */
#include "designer/ObjectInspector.h"

#include "component/Pipeline.h"
#include "designer/ColorButton.h"
#include "designer/PageBandPanel.h"
#include "designer/RichTextEditor.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/Units.h"
#include "dialogs/Dialogs.h"
#include "platform/Error.h"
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
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace designer {

using report::Element;
using report::Object;

namespace {

// The box is sized to about eight characters instead of its longest item, so long entries do not
// widen the panel.
QComboBox *combo()
{
    auto *c = new QComboBox;
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

// Exactly one style flag follows `look` and the other three are cleared, so a toggle's caption
// shows only its own style.
QFont lookOf(QFont font, TextLook look)
{
    font.setBold(look == TextLook::Bold);
    font.setItalic(look == TextLook::Italic);
    font.setUnderline(look == TextLook::Underline);
    font.setStrikeOut(look == TextLook::StrikeOut);
    return font;
}

// Adding 1 to both sides lets values at or near zero compare, which qFuzzyCompare alone does not.
// The signals are blocked so showing a value never calls write.
void setSpin(QDoubleSpinBox *s, double v)
{
    if (!qFuzzyCompare(s->value() + 1, v + 1)) {
        const QSignalBlocker block(s);
        s->setValue(v);
    }
}

void setChecked(QAbstractButton *b, bool on)
{
    // Blocked so showing a value does not emit toggled and write it back.
    const QSignalBlocker block(b);
    b->setChecked(on);
}

// Selects the item holding `value`; one the list lacks is offered as stored
// (until the next value) when `showsUnlisted`, else the first item is shown.
void setChoice(QComboBox *c, const QByteArray &value, bool showsUnlisted)
{
    // "offered" is the number of items the row itself supplies (set in makeEditor). Anything past
    // it is an unlisted value from an earlier call and is removed first, so at most one extra item
    // exists. With 3 offered items and an unlisted value, the value is added at index 3; the next
    // call removes it again. Without showsUnlisted, the index of -1 becomes 0.
    const QSignalBlocker block(c);
    const int offered = c->property("offered").toInt();
    while (c->count() > offered)
        c->removeItem(c->count() - 1);
    int index = c->findData(value);
    if (index < 0 && showsUnlisted) {
        c->addItem(QString::fromLatin1(value), value);
        index = c->count() - 1;
    }
    c->setCurrentIndex(std::max(0, index));
}

// The wheel over a box the keyboard is not in scrolls the panel instead of
// changing the box's value, so scrolling never edits the component.
class WheelScrollsPanel : public QObject
{
public:
    // The panel owns the filter, so the filter lives as long as the panel.
    explicit WheelScrollsPanel(QScrollArea *panel) : QObject(panel), m_panel(panel) {}

    void watch(QWidget *page)
    {
        const auto watchBox = [this](QWidget *box) {
            // StrongFocus keeps the wheel from giving the box focus, so the hasFocus test below
            // stays false until the user clicks or tabs into it.
            box->setFocusPolicy(Qt::StrongFocus);
            box->installEventFilter(this);
        };
        // Only boxes that exist when watch runs are filtered; a box added to the page later is not
        // covered.
        for (QComboBox *box : page->findChildren<QComboBox *>())
            watchBox(box);
        for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
            watchBox(box);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A focused box keeps the wheel. Any other watched box passes the event to the panel's
        // vertical scroll bar and consumes it.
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
    // The page takes the panel's width, and with the horizontal bar off the editors shrink instead
    // of scrolling sideways.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    build();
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

    // The order of these calls is the order of the page: row sections, then Advanced, then the
    // page/band panel, each appended to the page layout.
    buildRows(page);
    buildAdvanced(page);

    m_pageBand = new PageBandPanel;
    m_pageBand->setObjectName(QStringLiteral("pageBandPanel"));
    layout->addWidget(m_pageBand);

    // The stretch keeps the sections at the top when they are shorter than the panel.
    layout->addStretch();
    setWidget(page);
    (new WheelScrollsPanel(this))->watch(page);
    // The first refresh runs with no document, so only the prompt label is shown.
    refresh();
}

namespace {

// Appends a titled box to the page's existing layout and returns its form; the box is handed back
// through `box`.
QFormLayout *addSection(QWidget *page, const QString &title, QGroupBox *&box)
{
    box = new QGroupBox(title);
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(6, 6, 6, 6);
    page->layout()->addWidget(box);
    return form;
}

} // namespace

// A group box per section; Line and Grid rows share one form row.
void ObjectInspector::buildRows(QWidget *page)
{
    // Rows whose sections compare equal by content and follow each other share one box. A section
    // name that comes back after another one gets a second box.
    const InspectorRow *previous = nullptr;
    QHBoxLayout *line = nullptr;
    QGridLayout *grid = nullptr;
    int gridCells = 0;
    for (const InspectorRow &row : rows()) {
        const bool newSection = !previous || qstrcmp(previous->section, row.section) != 0;
        if (newSection) {
            Section s;
            s.form = addSection(page, tr(row.section), s.box);
            m_sections.push_back(s);
        }
        QFormLayout *form = m_sections.back().form;
        // A Line or Grid row joins the layout of the row before it only within the same section
        // and the same placement; Row editors never join.
        const bool joins = !newSection && row.place != Place::Row && previous->place == row.place;
        QWidget *editor = makeEditor(row);
        // Rows without a label span the whole form width.
        const auto addRow = [&](auto *field) {
            if (row.label)
                form->addRow(tr(row.label), field);
            else
                form->addRow(field);
        };
        switch (row.place) {
        case Place::Row:
            addRow(editor);
            break;
        case Place::Line:
            if (!joins) {
                // A trailing stretch keeps the editors packed to the left. Inserting at count()-1
                // places each one before the stretch: with [A, B, stretch], the third goes to
                // index 2.
                line = new QHBoxLayout;
                line->addStretch();
                addRow(line);
            }
            line->insertWidget(line->count() - 1, editor);
            break;
        case Place::Grid:
            if (!joins) {
                grid = new QGridLayout;
                gridCells = 0;
                addRow(grid);
            }
            // Two columns, filled row by row: cells 0, 1 and 2 go to (0,0), (0,1) and (1,0).
            grid->addWidget(editor, gridCells / 2, gridCells % 2);
            ++gridCells;
            break;
        }
        // Bound stores the form row just added, which joined editors share, so showRows can hide
        // it. It also keeps a pointer into the storage rows() returns, so that storage must
        // outlive the inspector.
        m_bound.push_back({&row, editor, int(m_sections.size()) - 1, form, form->rowCount() - 1});
        connectEditor(m_bound.back());
        previous = &row;
    }
}

QWidget *ObjectInspector::makeEditor(const InspectorRow &row)
{
    const InspectorRange &r = row.range;
    // A range of all zeros means the row gives none. Lengths then get ±5000 mm in 0.5 steps and
    // points get 0–50 in 0.25 steps; Count has no such fallback.
    const bool ownRange = r.min != 0 || r.max != 0;
    QWidget *editor = nullptr;
    switch (row.kind) {
    case EditorKind::Length:
    case EditorKind::Points: {
        const bool length = row.kind == EditorKind::Length;
        auto *s = new QDoubleSpinBox;
        s->setDecimals(r.decimals);
        if (ownRange) {
            s->setRange(r.min, r.max);
            s->setSingleStep(r.step);
        } else {
            s->setRange(length ? -5000 : 0, length ? 5000 : 50);
            s->setSingleStep(length ? 0.5 : 0.25);
        }
        s->setSuffix(length ? QStringLiteral(" mm") : QStringLiteral(" pt"));
        // Without keyboard tracking, valueChanged fires on Enter or focus loss, so typing "12"
        // writes once rather than 1 and then 12.
        s->setKeyboardTracking(false);
        editor = s;
        break;
    }
    case EditorKind::Count: {
        auto *s = new QSpinBox;
        s->setRange(int(r.min), int(r.max));
        s->setSuffix(QLatin1String(row.suffix));
        s->setKeyboardTracking(false);
        editor = s;
        break;
    }
    case EditorKind::Check:
        editor = new QCheckBox(tr(row.text));
        break;
    case EditorKind::Toggle: {
        auto *b = new QToolButton;
        b->setText(tr(row.text));
        b->setToolTip(tr(row.tip));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFont(lookOf(b->font(), row.look));
        editor = b;
        break;
    }
    case EditorKind::Colour:
        editor = new ColorButton;
        break;
    case EditorKind::Choice: {
        QComboBox *c = combo();
        for (const InspectorChoice &choice : row.choices)
            c->addItem(tr(choice.label), choice.value);
        if (row.choicesOf) {
            for (const StyleChoice &choice : row.choicesOf())
                c->addItem(choice.label, choice.value);
        }
        // Read by setChoice to tell the row's own items from an unlisted stored value added later.
        c->setProperty("offered", c->count());
        editor = c;
        break;
    }
    case EditorKind::Text: {
        auto *t = new QPlainTextEdit;
        t->setMaximumHeight(90);
        // Tab moves to the next editor instead of typing a tab character.
        t->setTabChangesFocus(true);
        editor = t;
        break;
    }
    case EditorKind::Line: {
        auto *l = new QLineEdit;
        l->setPlaceholderText(tr(row.text));
        editor = l;
        break;
    }
    case EditorKind::FontName: {
        auto *c = new QComboBox;
        c->setEditable(true);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
        c->addItems(QFontDatabase::families());
        // A typed name is not added to the list, but textActivated still writes it, whether or not
        // it is an installed family.
        c->setInsertPolicy(QComboBox::NoInsert);
        editor = c;
        break;
    }
    case EditorKind::Pipeline:
    case EditorKind::Field:
    case EditorKind::FormatPreset:
        editor = combo();
        break;
    case EditorKind::Picture: {
        editor = new QWidget;
        auto *buttons = new QHBoxLayout(editor);
        buttons->setContentsMargins(0, 0, 0, 0);
        auto *load = new QPushButton(tr("Load from file..."));
        load->setObjectName(QStringLiteral("loadPicture"));
        auto *clear = new QPushButton(tr("Clear"));
        clear->setObjectName(QStringLiteral("clearPicture"));
        buttons->addWidget(load);
        buttons->addWidget(clear);
        break;
    }
    case EditorKind::RichText:
        editor = new RichTextEditor;
        break;
    }
    // Editors are named after their row; the Picture buttons are found by their own object names.
    editor->setObjectName(QLatin1String(row.name));
    return editor;
}

void ObjectInspector::connectEditor(const Bound &bound)
{
    const InspectorRow &row = *bound.row;
    QWidget *editor = bound.editor;
    const auto writes = [this, &row](const QVariant &value) { write(row, value); };
    switch (row.kind) {
    case EditorKind::Length:
        connect(static_cast<QDoubleSpinBox *>(editor), &QDoubleSpinBox::valueChanged, this,
                [writes](double mm) { writes(mmToUm(mm)); });
        break;
    case EditorKind::Points:
        connect(static_cast<QDoubleSpinBox *>(editor), &QDoubleSpinBox::valueChanged, this, writes);
        break;
    case EditorKind::Count:
        connect(static_cast<QSpinBox *>(editor), &QSpinBox::valueChanged, this, writes);
        break;
    case EditorKind::Check:
    case EditorKind::Toggle:
        connect(static_cast<QAbstractButton *>(editor), &QAbstractButton::toggled, this, writes);
        break;
    case EditorKind::Colour:
        connect(static_cast<ColorButton *>(editor), &ColorButton::colorPicked, this, writes);
        break;
    case EditorKind::Choice: {
        auto *c = static_cast<QComboBox *>(editor);
        // activated fires only on user choice, so the current-index changes setChoice makes never
        // write.
        connect(c, &QComboBox::activated, this,
                [c, writes](int i) { writes(c->itemData(i).toByteArray()); });
        break;
    }
    case EditorKind::Text: {
        auto *t = static_cast<QPlainTextEdit *>(editor);
        // The text is written on every change, with no equivalent of keyboard tracking.
        connect(t, &QPlainTextEdit::textChanged, this, [t, writes] { writes(t->toPlainText()); });
        break;
    }
    case EditorKind::Line: {
        auto *l = static_cast<QLineEdit *>(editor);
        // Written only when editing finishes (Enter or focus loss).
        connect(l, &QLineEdit::editingFinished, this, [l, writes] { writes(l->text()); });
        break;
    }
    case EditorKind::FontName:
    case EditorKind::Field:
        connect(static_cast<QComboBox *>(editor), &QComboBox::textActivated, this, writes);
        break;
    case EditorKind::Pipeline: {
        auto *c = static_cast<QComboBox *>(editor);
        // Item data is {component name, user name}, written as a whole. A non-empty name also
        // binds that pipeline on the report; the "(none)" item holds empty strings and binds
        // nothing. The refresh afterwards rebuilds the field list for the new pipeline.
        connect(c, &QComboBox::activated, this, [this, c, writes](int i) {
            const QStringList ref = c->itemData(i).toStringList();
            writes(ref);
            if (m_doc && !ref.value(0).isEmpty())
                m_doc->report().bindPipeline(ref.value(0));
            refresh();
        });
        break;
    }
    case EditorKind::FormatPreset: {
        auto *c = static_cast<QComboBox *>(editor);
        connect(c, &QComboBox::activated, this, [c, writes](int i) {
            // Index 0 is the "(choose a preset)" prompt, which carries no data. "None" at index 1
            // writes an empty string, which clears the format.
            if (i > 0) // not the prompt
                writes(c->itemData(i).toString());
        });
        break;
    }
    case EditorKind::Picture:
        connect(editor->findChild<QPushButton *>(QStringLiteral("loadPicture")),
                &QPushButton::clicked, this, [this, &row] { loadPicture(row); });
        connect(editor->findChild<QPushButton *>(QStringLiteral("clearPicture")),
                &QPushButton::clicked, this,
                [writes] { writes(QVariant::fromValue(report::Picture())); });
        break;
    case EditorKind::RichText:
        connect(static_cast<RichTextEditor *>(editor), &RichTextEditor::applied, this, writes);
        break;
    }
}

void ObjectInspector::buildAdvanced(QWidget *page)
{
    // Every stored property
    QFormLayout *form = addSection(page, tr("Advanced"), m_advancedSection);
    // Unchecked, the table stays hidden; the toggled connection below shows it when the box is
    // checked.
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
    connect(m_advancedSection, &QGroupBox::toggled, m_advanced, &QWidget::setVisible);
    // Only the value column is edited. refreshAdvanced fills the table under a signal blocker, so
    // filling it does not land here.
    connect(m_advanced, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1)
            applyAdvanced(item->row());
    });
}

void ObjectInspector::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    // Edits in the new document start a fresh undo step.
    m_gesture.forget();
    m_pageBand->setDocument(doc);
    if (m_doc) {
        connect(m_doc, &DesignDocument::selectionChanged, this, [this] {
            // A new selection ends the gesture, so edits to it never join the previous selection's
            // step.
            m_gesture.forget();
            scheduleRefresh();
        });
        connect(m_doc, &DesignDocument::objectsChanged, this,
                [this](const QList<Object *> &objects) {
                    // Nothing is done while a refresh is already pending or nothing is selected;
                    // otherwise one refresh is scheduled once any changed object is selected.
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
        // Once the document is gone the panel empties at once, without waiting for a scheduled
        // refresh.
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
    // The page/band panel gets the same pipeline list for its own editors.
    m_pageBand->setPipelines(pipelines);
    scheduleRefresh();
}

void ObjectInspector::scheduleRefresh()
{
    // refreshRows calls done() on m_refresh, and objectsChanged skips scheduling while one is
    // pending.
    m_refresh.schedule();
}

QList<Object *> ObjectInspector::selectedElements() const
{
    QList<Object *> elements;
    if (m_doc) {
        for (Object *o : m_doc->selection()) {
            // Bands and the report in the selection are left out; only components take the
            // inspector's edits.
            if (report::isElementObject(*o))
                elements << o;
        }
    }
    return elements;
}

void ObjectInspector::apply(const char *field, const QString &text, const Edit &edit)
{
    const QList<Object *> targets = selectedElements();
    // With no selected components nothing is written, so no undo step is made.
    if (targets.isEmpty())
        return;
    // The gesture's step for `field` decides which undo step the edit joins.
    m_doc->editElements(targets, text, edit, m_gesture.stepFor(*m_doc, field));
}

// Every selected component takes the value; the editors then show the model.
void ObjectInspector::write(const InspectorRow &row, const QVariant &value)
{
    apply(row.gestureField(), tr(row.undoText),
          [&row, &value](const Element &e) { row.write(e, value); });
    // Rows with ownStep end the gesture, so the next edit of the same field starts a new undo
    // step.
    if (row.ownStep)
        m_gesture.forget();
    refresh();
}

void ObjectInspector::loadPicture(const InspectorRow &row)
{
    const QString file = m_dialogs.chooseOpenFile(
        this, tr("Images (*.bmp *.jpg *.jpeg *.gif *.png);;All files (*)"));
    // A cancelled dialog gives an empty name and changes nothing.
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_dialogs.showError(this, tr("Cannot read the picture file %1.").arg(file));
        return;
    }
    try {
        // An Error from reading the picture data is reported and nothing is written.
        write(row, QVariant::fromValue(report::Picture::fromFile(f.readAll())));
    } catch (const Error &e) {
        m_dialogs.showError(this, e.message());
    }
}

QWidget *ObjectInspector::editor(const char *name) const
{
    // Linear search by row name; returns null when no row has that name.
    for (const Bound &b : m_bound) {
        if (qstrcmp(b.row->name, name) == 0)
            return b.editor;
    }
    return nullptr;
}

void ObjectInspector::focusFirstEditor()
{
    // The refresh comes first, so visibility reflects the current selection before an editor is
    // chosen.
    refresh();
    if (m_pageBand->isVisibleTo(this)) {
        m_pageBand->focusFirstEditor();
        return;
    }
    QWidget *first = nullptr;
    // The first visible editor among the "text", "field" and "left" rows is picked; all three rows
    // must exist, as their editors are used without a null check.
    if (auto *text = static_cast<QPlainTextEdit *>(editor("text")); text->isVisible()) {
        text->selectAll();
        first = text;
    } else if (QWidget *field = editor("field"); field->isVisible()) {
        first = field;
    } else if (QWidget *left = editor("left"); left->isVisible()) {
        first = left;
    }
    if (!first)
        return;
    first->setFocus(Qt::OtherFocusReason);
    // Brought into sight, wherever the panel was scrolled.
    ++m_scrollToken;
    ensureWidgetVisible(first);
}

void ObjectInspector::refresh()
{
    // A value picked far down the panel leaves it where the user scrolled:
    // rows shown again and lists filled again must not move it.
    const int scrolled = verticalScrollBar()->value();
    refreshRows();
    // Laying out now gives the scroll bar its new range before the old position is set back.
    if (widget() && widget()->layout())
        widget()->layout()->activate();
    verticalScrollBar()->setValue(scrolled);
    // The panel settles its size once the events have run: again then.
    QTimer::singleShot(0, this, [this, scrolled, token = ++m_scrollToken] {
        if (token == m_scrollToken && verticalScrollBar()->maximum() >= scrolled)
            verticalScrollBar()->setValue(scrolled);
    });
}

void ObjectInspector::refreshRows()
{
    m_refresh.done();
    const QList<Object *> selection = selectedElements();
    const bool any = !selection.isEmpty();
    // A band or the report alone: their own page of the inspector.
    const bool pageOrBand = !any && m_doc && m_doc->selection().size() == 1 &&
                            PageBandPanel::handles(m_doc->selection().first());
    m_pageBand->showObject(pageOrBand ? m_doc->selection().first() : nullptr);
    m_empty->setVisible(!any && !pageOrBand);
    m_name->setVisible(any);

    InspectorFields fields;
    if (any) {
        // Starts from all bits and keeps only the fields every selected kind has, so a row for a
        // field that only one of the kinds has is hidden.
        fields = InspectorFields::fromInt(~0u);
        for (Object *o : selection)
            fields &= componentRegistry().kind(Element(o).kind()).fields;
    }
    // Runs even for an empty selection: with no fields, every row and section is hidden.
    const std::vector<bool> shown = showRows(selection, fields);
    m_advancedSection->setVisible(selection.size() == 1);
    if (!any) {
        // With no object, applyAdvanced does nothing and the next refreshAdvanced does not keep
        // the current row.
        m_advancedObject = nullptr;
        return;
    }

    // The editors show the first selected component's values, even when the others differ.
    const Element e(selection.first());
    const ComponentKind &kind = componentRegistry().kind(e.kind());
    // Escaped because the label is rich text. With 3 components selected, the suffix reads "(and 2
    // more)".
    QString title = QStringLiteral("<b>%1</b> &mdash; %2")
                        .arg(e.userName().toHtmlEscaped(), kind.displayName().toHtmlEscaped());
    if (selection.size() > 1)
        title += tr(" (and %n more)", nullptr, int(selection.size() - 1));
    m_name->setText(title);

    // showRows pushed one flag per Bound, in order, so the indices match.
    for (std::size_t i = 0; i < m_bound.size(); ++i) {
        if (shown[i])
            show(m_bound[i], e);
    }
    if (selection.size() == 1)
        refreshAdvanced(e);
}

// Shows the rows, and so the sections, the selection's kinds offer; says which.
std::vector<bool> ObjectInspector::showRows(const QList<Object *> &selection,
                                            InspectorFields fields)
{
    std::vector<bool> rowShown, sectionShown(m_sections.size(), false);
    QHash<QPair<QFormLayout *, int>, bool> formRowShown;
    for (const Bound &b : m_bound) {
        const InspectorRow &row = *b.row;
        // A row needs a field the kinds share, and singleOnly rows also need exactly one
        // component.
        bool shown = bool(fields & row.shownFor) && (!row.singleOnly || selection.size() == 1);
        if (shown && row.hiddenFor) {
            // A single selected component for which hiddenFor is true hides the row for the whole
            // selection.
            shown = std::none_of(selection.begin(), selection.end(),
                                 [&row](Object *o) { return row.hiddenFor(Element(o)); });
        }
        rowShown.push_back(shown);
        // Joined editors share a form row, which stays visible when any of them is shown.
        formRowShown[{b.form, b.formRow}] |= shown;
        if (shown)
            sectionShown[std::size_t(b.section)] = true;
    }
    for (auto it = formRowShown.cbegin(); it != formRowShown.cend(); ++it)
        it.key().first->setRowVisible(it.key().second, it.value());
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i].box->setVisible(sectionShown[i]);
    return rowShown;
}

void ObjectInspector::show(const Bound &b, const Element &e)
{
    const InspectorRow &row = *b.row;
    const QVariant value = row.read(e);
    switch (row.kind) {
    case EditorKind::Length:
        // The stored length is an integer in micrometres, shown in millimetres.
        setSpin(static_cast<QDoubleSpinBox *>(b.editor), umToMm(value.toInt()));
        break;
    case EditorKind::Points:
        setSpin(static_cast<QDoubleSpinBox *>(b.editor), value.toDouble());
        break;
    case EditorKind::Count:
        if (auto *s = static_cast<QSpinBox *>(b.editor); s->value() != value.toInt()) {
            const QSignalBlocker block(s);
            s->setValue(value.toInt());
        }
        break;
    case EditorKind::Check:
    case EditorKind::Toggle:
        setChecked(static_cast<QAbstractButton *>(b.editor), value.toBool());
        break;
    case EditorKind::Colour:
        static_cast<ColorButton *>(b.editor)->setColor(value.value<QColor>());
        break;
    case EditorKind::Choice:
        setChoice(static_cast<QComboBox *>(b.editor), value.toByteArray(), row.showsUnlisted);
        break;
    case EditorKind::Text:
        if (auto *t = static_cast<QPlainTextEdit *>(b.editor);
            t->toPlainText() != value.toString()) {
            const QSignalBlocker block(t);
            t->setPlainText(value.toString());
        }
        break;
    case EditorKind::Line:
        if (auto *l = static_cast<QLineEdit *>(b.editor); l->text() != value.toString()) {
            const QSignalBlocker block(l);
            l->setText(value.toString());
        }
        break;
    case EditorKind::FontName:
        if (auto *c = static_cast<QComboBox *>(b.editor); c->currentText() != value.toString()) {
            const QSignalBlocker block(c);
            c->setCurrentText(value.toString());
        }
        break;
    case EditorKind::Pipeline:
        showDataPipeline(b.editor, e);
        break;
    case EditorKind::Field:
        showDataField(b.editor, e);
        break;
    case EditorKind::FormatPreset:
        showFormatPresets(b.editor, e);
        break;
    case EditorKind::Picture:
        // Clear is enabled only while the stored value converts to true.
        b.editor->findChild<QPushButton *>(QStringLiteral("clearPicture"))
            ->setEnabled(value.toBool());
        break;
    case EditorKind::RichText:
        // Reloaded only when the stored text differs from what the editor last loaded.
        if (auto *r = static_cast<RichTextEditor *>(b.editor); value.toString() != r->loadedRtf())
            r->load(value.toString(), e.font());
        break;
    }
}

namespace {

// The pipeline of the form the component reads, if it is one of `pipelines`.
const PipelineChoice *pipelineOf(const Element &e, const std::vector<PipelineChoice> &pipelines)
{
    for (const PipelineChoice &c : pipelines) {
        // Component names are compared ignoring case, and the first match wins.
        if (e.dataPipeline().compare(c.ref.componentName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

void ObjectInspector::showDataPipeline(QWidget *editor, const Element &e)
{
    auto *c = static_cast<QComboBox *>(editor);
    // Clearing and adding items move the current index, so the signals are blocked.
    const QSignalBlocker block(c);
    const QString current = e.dataPipeline();
    const PipelineChoice *chosen = pipelineOf(e, m_pipelines);
    c->clear();
    // "(none)" is always first and is current unless a later item is chosen.
    c->addItem(tr("(none)"), QStringList{QString(), QString()});
    for (const PipelineChoice &p : m_pipelines) {
        c->addItem(p.ref.userName, QStringList{p.ref.componentName, p.ref.userName});
        if (&p == chosen)
            c->setCurrentIndex(c->count() - 1);
    }
    // A stored name that no pipeline matches is added last as "(not found)", showing its user name
    // if it has one. Its data keeps both names, so choosing it writes the same reference back.
    if (!current.isEmpty() && !chosen) {
        // A reference that binds to nothing is shown as it is.
        c->addItem(tr("%1 (not found)")
                       .arg(e.dataPipelineName().isEmpty() ? current : e.dataPipelineName()),
                   QStringList{current, e.dataPipelineName()});
        c->setCurrentIndex(c->count() - 1);
    }
}

void ObjectInspector::showDataField(QWidget *editor, const Element &e)
{
    auto *c = static_cast<QComboBox *>(editor);
    const QSignalBlocker block(c);
    c->clear();
    // Field names are listed only for a known pipeline; otherwise the list is empty before
    // selectOrAdd receives the stored field name.
    if (const PipelineChoice *chosen = pipelineOf(e, m_pipelines))
        c->addItems(chosen->pipeline->fieldNames());
    selectOrAdd(c, e.dataField());
}

void ObjectInspector::showFormatPresets(QWidget *editor, const Element &e)
{
    datasets::FieldType type = displayFormatType(e.kind(), e.varType());
    // For a data text, the bound field's type replaces the default. Names are compared ignoring
    // case, and the last matching field wins.
    if (e.kind() == report::ElementKind::DBText) {
        if (const PipelineChoice *chosen = pipelineOf(e, m_pipelines)) {
            for (const datasets::FieldDef &f : chosen->pipeline->fields()) {
                if (f.name.compare(e.dataField(), Qt::CaseInsensitive) == 0)
                    type = f.type;
            }
        }
    }
    const QString format = e.displayFormat();
    auto *c = static_cast<QComboBox *>(editor);
    const QSignalBlocker block(c);
    c->clear();
    // After clear, the first item added becomes current, so an empty format or one that matches no
    // preset shows this prompt rather than "None".
    c->addItem(tr("(choose a preset)"));
    c->addItem(tr("None"), QString());
    for (const FormatPreset &p : displayFormatPresets(type)) {
        c->addItem(QStringLiteral("%1 \u2014 %2").arg(p.label, p.format), p.format);
        if (p.format == format)
            c->setCurrentIndex(c->count() - 1);
    }
}

void ObjectInspector::refreshAdvanced(const Element &e)
{
    const QSignalBlocker block(m_advanced);
    // The property name of the current row is remembered so the same row can be selected again
    // after the rebuild, but only for the same object.
    const QString current = m_advanced->currentItem()
                                ? m_advanced->item(m_advanced->currentRow(), 0)->text()
                                : QString();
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
    // Nothing happens without a document, an object shown, or a row in range.
    if (!m_doc || !m_advancedObject || row < 0 || row >= m_advanced->rowCount())
        return;
    const QByteArray name = m_advanced->item(row, 0)->text().toUtf8();
    const QString text = m_advanced->item(row, 1)->text();
    report::Value value;
    try {
        value = parsePropertyValue(text);
    } catch (const Error &e) {
        // On a parse error the message names the property, and the refresh puts the stored text
        // back in the cell.
        m_dialogs.showError(this, tr("%1: %2").arg(QString::fromUtf8(name), e.message()));
        scheduleRefresh();
        return;
    }
    // An unchanged value makes no edit; the refresh still rewrites the cell in the stored value's
    // text form.
    if (m_advancedObject->value(name).sameContent(value)) {
        scheduleRefresh();
        return;
    }
    m_gesture.forget(); // each property edited is its own step
    apply("advanced", tr("Property %1").arg(QString::fromUtf8(name)),
          [name, value](const Element &e) { e.setProperty(name, value); });
    // Forgetting after the edit too keeps the next edit, of any field, out of this step.
    m_gesture.forget();
    scheduleRefresh();
}

} // namespace designer
