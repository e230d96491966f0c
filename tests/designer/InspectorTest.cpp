// The inspector's display format, bar code, shape and line styles, rich text
// and "Advanced" list: what they store, and that each edit is one undo step
// back to the bytes.

#include "DesignerTestSupport.h"
#include "ScriptedDialogs.h"
#include "designer/DataTree.h"
#include "designer/InspectorValues.h"
#include "designer/ObjectInspector.h"
#include "designer/RichTextEditor.h"
#include "designer/ColorButton.h"
#include "designer/core/ComponentRegistry.h"
#include "designer/core/ElementPainter.h"
#include "designer/core/Units.h"
#include "engine/Barcode.h"
#include "engine/DisplayFormat.h"
#include "engine/ElementRender.h"
#include "report/ElementStyle.h"
#include "report/RichText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>
#include <QToolButton>

#include <functional>
#include <optional>

using datasets::FieldType;
using designer::ObjectInspector;
using report::Element;
using report::ElementKind;
using report::Object;

namespace {

// Loads the clientes.rtm design and adds a pipeline with one field of each type the tests bind to.
// Its choices and the document go to an inspector that reports through scripted dialogs.
struct InspectorFixture : DesignFixture
{
    ScriptedDialogs dialogs;
    ObjectInspector inspector{dialogs};

    InspectorFixture() : DesignFixture(testData("clientes.rtm"))
    {
        addPipeline(form, QStringLiteral("plClientes"), QStringLiteral("Clientes"),
                    {{QStringLiteral("NOME"), FieldType::String},
                     {QStringLiteral("CEP"), FieldType::String},
                     {QStringLiteral("NASCIMENTO"), FieldType::Date},
                     {QStringLiteral("SALDO"), FieldType::Currency},
                     {QStringLiteral("PEDIDOS"), FieldType::Integer}});
        inspector.setPipelines(designer::pipelineChoices(*report));
        inspector.setDocument(doc.get());
    }

    // Clearing first means the second call always differs from the current selection, even when o
    // was already the only object selected; refresh then rebuilds the editors for it.
    void select(Object *o)
    {
        doc->setSelection({});
        doc->setSelection({o});
        inspector.refresh();
    }
    // Looks an editor up by object name. A missing one is reported, but null is still returned, so
    // callers assert before using it.
    template <class W> W *editor(const char *name)
    {
        auto *w = inspector.findChild<W *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Picks the combo box's item with this data as a user would.
    static void choose(QComboBox *combo, const QVariant &data)
    {
        const int i = combo->findData(data);
        // An ASSERT inside this void helper ends only the helper, so the test carries on with the
        // box unchanged and fails later on its own checks.
        ASSERT_GE(i, 0) << data.toString().toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which is the signal for a user's pick, so it is
        // emitted by hand.
        emit combo->activated(i);
    }
    static QStringList formats(QComboBox *combo)
    {
        // An item without data gives an empty string here, so a None entry shows up as an empty
        // format.
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemData(i).toString();
        return out;
    }
};

// Compares two rich documents paragraph by paragraph: alignment, indents, spacing and tab stops,
// then each run's format and text in order. A different paragraph or run count makes them unequal.
bool sameDocument(const report::RichDocument &a, const report::RichDocument &b)
{
    if (a.paragraphs.size() != b.paragraphs.size())
        return false;
    for (std::size_t i = 0; i < a.paragraphs.size(); ++i) {
        const report::RichParagraph &p = a.paragraphs[i], &q = b.paragraphs[i];
        if (p.align != q.align || p.leftIndent != q.leftIndent || p.rightIndent != q.rightIndent ||
            p.firstIndent != q.firstIndent || p.spaceBefore != q.spaceBefore ||
            p.spaceAfter != q.spaceAfter || p.tabs != q.tabs || p.runs.size() != q.runs.size())
            return false;
        for (std::size_t j = 0; j < p.runs.size(); ++j) {
            if (!p.runs[j].sameFormat(q.runs[j]) || p.runs[j].text != q.runs[j].text)
                return false;
        }
    }
    return true;
}

} // namespace

TEST(InspectorPresets, OfferTheFormatsOfTheFieldType)
{
    const struct
    {
        FieldType type;
        QString offered, notOffered;
    } cases[] = {
        {FieldType::String, QStringLiteral("99.999-999;0;_"), QStringLiteral("dd/mm/yyyy")},
        {FieldType::WideString, QStringLiteral("99.999.999/9999-99;0;_"), QStringLiteral("#,##0.00")},
        {FieldType::Currency, QStringLiteral("#,##0.00"), QStringLiteral("999.999.999-99;0;_")},
        {FieldType::Integer, QStringLiteral("#,##0"), QStringLiteral("hh:nn")},
        {FieldType::Date, QStringLiteral("dd/mm/yyyy"), QStringLiteral("#,##0.00")},
        {FieldType::Time, QStringLiteral("hh:nn:ss"), QStringLiteral("dd/mm/yyyy")},
        {FieldType::DateTime, QStringLiteral("dd/mm/yyyy hh:nn"), QStringLiteral("(99) 9999-9999;0;_")},
        {FieldType::Unknown, QStringLiteral("(99) 99999-9999;0;_"), QString()},
        {FieldType::Blob, QString(), QStringLiteral("#,##0.00")},
    };
    // An empty expected string skips that check, so Unknown is tested only for what it offers and
    // Blob only for what it must not offer. Every preset must carry a label.
    for (const auto &c : cases) {
        QStringList formats;
        for (const designer::FormatPreset &p : designer::displayFormatPresets(c.type)) {
            EXPECT_FALSE(p.label.isEmpty());
            formats << p.format;
        }
        if (!c.offered.isEmpty()) {
            EXPECT_TRUE(formats.contains(c.offered)) << int(c.type);
        }
        if (!c.notOffered.isEmpty()) {
            EXPECT_FALSE(formats.contains(c.notOffered)) << int(c.type);
        }
    }
    // The masks are in the form the engine applies to the field's bare digits.
    const struct
    {
        const char *mask, *digits, *shown;
    } masks[] = {
        {"99.999-999;0;_", "01310100", "01.310-100"},
        {"999.999.999-99;0;_", "01310100123", "013.101.001-23"},
        {"99.999.999/9999-99;0;_", "01310100123456", "01.310.100/1234-56"},
        {"(99) 99999-9999;0;_", "01310100123", "(01) 31010-0123"},
    };
    // Each 9 takes the next digit and the other characters are copied, so the eight digits
    // 01310100 poured into 99.999-999 give 01.310-100.
    for (const auto &m : masks)
        EXPECT_EQ(engine::formatMaskText(QLatin1String(m.mask), QLatin1String(m.digits)),
                  QLatin1String(m.shown));
}

TEST(InspectorPresets, FollowTheBoundFieldInTheInspector)
{
    InspectorFixture f;
    Object *text = f.element("ppDBText1");
    const struct
    {
        const char *field;
        QString offered, notOffered;
    } cases[] = {
        {"CEP", QStringLiteral("99.999-999;0;_"), QStringLiteral("#,##0.00")},
        {"NASCIMENTO", QStringLiteral("dd/mm/yyyy"), QStringLiteral("99.999-999;0;_")},
        {"SALDO", QStringLiteral("#,##0.00"), QStringLiteral("dd/mm/yyyy")},
    };
    // The combo is fetched once, so the loop relies on refresh keeping the same widget and only
    // refilling its items.
    auto *presets = f.editor<QComboBox>("displayFormatPreset");
    ASSERT_TRUE(presets);
    for (const auto &c : cases) {
        // The field is set on the element directly, outside the undo stack, before each selection
        // rebuilds the presets for the field's type.
        Element(text).setDataField(QString::fromLatin1(c.field));
        f.select(text);
        const QStringList formats = InspectorFixture::formats(presets);
        EXPECT_TRUE(formats.contains(c.offered)) << c.field;
        EXPECT_FALSE(formats.contains(c.notOffered)) << c.field;
    }
    // A date system variable is offered date formats.
    Element(f.element("ppSystemVariable1")).setVarType("vtDate");
    f.select(f.element("ppSystemVariable1"));
    EXPECT_TRUE(InspectorFixture::formats(presets).contains(QStringLiteral("dd/mm/yyyy")));
}

TEST(InspectorEdits, WheelOverABoxWithoutTheKeyboardChangesNothing)
{
    // Scrolling the panel passes over its boxes; only the one the user is in
    // may take the wheel.
    InspectorFixture f;
    Object *label = f.element("ppLabel1");
    f.select(label);
    // Neither box has focus, so a wheel turn in either direction must be ignored rather than step
    // the value.
    for (const char *name : {"verticalAlignment", "top"}) {
        SCOPED_TRACE(name);
        auto *box = f.editor<QWidget>(name);
        ASSERT_TRUE(box);
        ASSERT_FALSE(box->hasFocus());
        for (int delta : {-120, 120}) {
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(box, &wheel);
        }
    }
    // No undo step and bytes equal to those loaded show that nothing reached the document.
    EXPECT_EQ(f.undo().count(), 0);
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(InspectorEdits, PickingAValueKeepsThePanelWhereItWasScrolled)
{
    InspectorFixture f;
    Object *text = f.element("ppDBText1");
    Element(text).setDataField(QStringLiteral("CEP"));
    // A small, shown panel makes the lower rows need scrolling, so the scroll position after an
    // edit can be compared.
    f.inspector.resize(320, 300);
    f.inspector.QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.inspector));
    f.select(text);
    QCoreApplication::processEvents();
    QScrollBar *bar = f.inspector.verticalScrollBar();
    for (const char *editor : {"displayFormatPreset", "horizontalAlignment"}) {
        SCOPED_TRACE(editor);
        auto *box = f.editor<QComboBox>(editor);
        ASSERT_TRUE(box);
        f.inspector.ensureWidgetVisible(box);
        QCoreApplication::processEvents();
        const int scrolled = bar->value();
        ASSERT_GT(scrolled, 0) << "the row is below the panel's first screen";
        const int steps = f.undo().count();
        // The last item holding a value other than the current one (the presets on offer differ
        // between systems).
        const auto valueAt = [box](int i) {
            const QVariant data = box->itemData(i);
            return data.isValid() ? data.toString() : box->itemText(i);
        };
        // Searches back from the last item for one that is neither the current one, nor empty, nor
        // equal in value to it. The pick is then always a real change worth exactly one undo step.
        int i = box->count() - 1;
        while (i >= 0 && (i == box->currentIndex() || valueAt(i).isEmpty() ||
                          valueAt(i) == valueAt(box->currentIndex())))
            --i;
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
        ASSERT_EQ(f.undo().count(), steps + 1);
        // Several rounds of events let any refresh queued by the edit run before the scroll bar is
        // read.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(bar->value(), scrolled);
    }
}

TEST(InspectorEdits, DisplayFormatIsStoredAndUndoneToTheBytes)
{
    InspectorFixture f;
    Object *text = f.element("ppDBText1");
    Element(text).setDataField(QStringLiteral("CEP"));
    // Taken after the field is set outside the undo stack, so undoing every step returns to these
    // bytes rather than to the loaded file.
    const QByteArray before = f.bytes();
    f.select(text);
    auto *presets = f.editor<QComboBox>("displayFormatPreset");
    auto *format = f.editor<QLineEdit>("displayFormat");
    ASSERT_TRUE(presets && format);

    // A chosen preset is stored and also copied into the free-text box beside it.
    InspectorFixture::choose(presets, QStringLiteral("99.999-999;0;_"));
    EXPECT_EQ(Element(text).displayFormat(), QStringLiteral("99.999-999;0;_"));
    EXPECT_EQ(format->text(), QStringLiteral("99.999-999;0;_"));
    format->setText(QStringLiteral("999.999.999-99;0;_"));
    emit format->editingFinished();
    EXPECT_EQ(Element(text).displayFormat(), QStringLiteral("999.999.999-99;0;_"));
    // The item with empty data clears the format, making three edits and three steps.
    InspectorFixture::choose(presets, QString()); // None
    EXPECT_EQ(Element(text).displayFormat(), QString());
    EXPECT_EQ(f.undo().count(), 3) << "each format chosen is one step";

    // One undo takes back only the clearing, leaving the typed format.
    f.undo().undo();
    EXPECT_EQ(Element(text).displayFormat(), QStringLiteral("999.999.999-99;0;_"));
    f.undo().setIndex(0);
    EXPECT_EQ(f.bytes(), before);
}

// The typed format goes to every selected component, whatever the first
// selected object is and whatever format it holds already.
TEST(InspectorEdits, ATypedDisplayFormatReachesEverySelectedComponent)
{
    InspectorFixture f;
    Object *band = f.band(report::BandKind::Detail);
    // The two elements start with different formats. In the first case the first selected element
    // already holds the typed value while the second does not.
    const Element a = f.doc->addElement(band, ElementKind::DBText, {2000, 2000, 20000, 4000});
    const Element b = f.doc->addElement(band, ElementKind::DBText, {2000, 8000, 20000, 4000});
    a.setDisplayFormat(QStringLiteral("#,##0.00"));
    b.setDisplayFormat(QStringLiteral("0.0"));
    auto *format = f.editor<QLineEdit>("displayFormat");
    ASSERT_TRUE(format);
    const struct
    {
        const char *name;
        QList<Object *> selection;
        QString typed;
    } cases[] = {
        {"the first already has it", {a.object(), b.object()}, QStringLiteral("#,##0.00")},
        {"a band selected first", {band, a.object(), b.object()}, QStringLiteral("dd/mm/yyyy")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = f.bytes();
        // The undo index is used because the stack already holds other steps; each case undoes
        // back to this index and compares bytes.
        const int steps = f.undo().index();
        f.doc->setSelection(c.selection);
        f.inspector.refresh();
        ASSERT_TRUE(format->isVisibleTo(&f.inspector));
        format->setText(c.typed);
        emit format->editingFinished();
        EXPECT_EQ(a.displayFormat(), c.typed);
        EXPECT_EQ(b.displayFormat(), c.typed);
        // Both elements change in a single step, even with a band first in the selection.
        EXPECT_EQ(f.undo().index(), steps + 1);
        f.undo().setIndex(steps);
        EXPECT_EQ(f.bytes(), before);
    }
}

// Each field of the table, edited through its editor as a user would: the
// value reaches the component, reads back the same, and is one undo step back
// to the bytes. A row whose write and read disagree fails here.
TEST(InspectorEdits, EveryFieldWritesWhatItShows)
{
    using designer::EditorKind;
    using designer::InspectorRow;
    InspectorFixture f;
    Object *band = f.band(report::BandKind::Detail);
    int tried = 0;
    // Each row is tried on a new element of the first registered kind that shows it, regions
    // excluded. Elements added for earlier rows stay on the band.
    for (const InspectorRow &row : ObjectInspector::rows()) {
        // Pipelines, fields, presets, pictures and rich text have tests of their own.
        if (row.kind == EditorKind::Pipeline || row.kind == EditorKind::Field ||
            row.kind == EditorKind::FormatPreset || row.kind == EditorKind::Picture ||
            row.kind == EditorKind::RichText)
            continue;
        SCOPED_TRACE(row.name);
        const designer::ComponentKind *offering = nullptr;
        for (const designer::ComponentKind &k : designer::componentRegistry().kinds()) {
            if ((k.fields & row.shownFor) && k.kind != ElementKind::Region && !offering)
                offering = &k;
        }
        ASSERT_TRUE(offering);
        // The element is added before the bytes are taken, so undoing the edit returns to a state
        // that still holds it.
        const Element e = f.doc->addElement(band, offering->kind, {2000, 2000, 20000, 6000});
        const QByteArray before = f.bytes();
        const int steps = f.undo().index();
        f.select(e.object());
        auto *editor = f.editor<QWidget>(row.name);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisibleTo(&f.inspector));

        QVariant expected;
        switch (row.kind) {
        case EditorKind::Length:
        case EditorKind::Points: {
            auto *spin = static_cast<QDoubleSpinBox *>(editor);
            // v is two steps away and is reached through an intermediate value. The two changes to
            // the same box must merge into one undo step.
            const double v = spin->value() + 2 * spin->singleStep();
            spin->setValue(spin->value() + spin->singleStep());
            spin->setValue(v); // the same field again: the same step
            // Length rows are expected back through mmToUm of the shown value, point rows exactly
            // as shown.
            if (row.kind == EditorKind::Length)
                expected = designer::mmToUm(v);
            else
                expected = v;
            break;
        }
        case EditorKind::Count: {
            auto *spin = static_cast<QSpinBox *>(editor);
            const int v = spin->value() + 2;
            // Also two changes, v - 1 then v, that must count as one step.
            spin->setValue(v - 1);
            spin->setValue(v);
            expected = v;
            break;
        }
        case EditorKind::Check:
        case EditorKind::Toggle: {
            auto *button = static_cast<QAbstractButton *>(editor);
            expected = !button->isChecked();
            button->click();
            break;
        }
        case EditorKind::Colour:
            expected = QColor(0x12, 0x34, 0x56);
            emit static_cast<designer::ColorButton *>(editor)->colorPicked(QColor(0x12, 0x34, 0x56));
            break;
        case EditorKind::Choice: {
            auto *combo = static_cast<QComboBox *>(editor);
            // Takes the first index that is not the current one; a combo with a single item fails
            // the assertion below.
            int other = 0;
            while (other < combo->count() && other == combo->currentIndex())
                ++other;
            ASSERT_LT(other, combo->count());
            expected = combo->itemData(other).toByteArray();
            InspectorFixture::choose(combo, expected);
            break;
        }
        case EditorKind::Text:
            expected = QStringLiteral("Texto novo");
            static_cast<QPlainTextEdit *>(editor)->setPlainText(expected.toString());
            break;
        case EditorKind::Line:
            expected = QStringLiteral("#,##0");
            static_cast<QLineEdit *>(editor)->setText(expected.toString());
            emit static_cast<QLineEdit *>(editor)->editingFinished();
            break;
        case EditorKind::FontName:
            expected = QStringLiteral("Courier New");
            emit static_cast<QComboBox *>(editor)->textActivated(expected.toString());
            break;
        default:
            ADD_FAILURE() << "no edit for this kind";
        }
        // The row's own read must return what was entered, from exactly one step, and undoing that
        // step must restore the bytes.
        EXPECT_EQ(row.read(e), expected);
        EXPECT_EQ(f.undo().index(), steps + 1);
        f.undo().setIndex(steps);
        EXPECT_EQ(f.bytes(), before);
        ++tried;
    }
    // Guards against a run in which every row was skipped.
    EXPECT_GT(tried, 0);
}

TEST(InspectorEdits, BarCodeTypeAndOptions)
{
    InspectorFixture f;
    const Element code =
        f.doc->addElement(f.band(report::BandKind::Detail), ElementKind::BarCode, {2000, 5000, 40000, 10000});
    const QByteArray before = f.bytes();
    const int steps = f.undo().count();
    f.select(code.object());
    auto *type = f.editor<QComboBox>("barCodeType");
    auto *readable = f.editor<QCheckBox>("printHumanReadable");
    auto *orientation = f.editor<QComboBox>("barCodeOrientation");
    ASSERT_TRUE(type && readable && orientation);
    EXPECT_TRUE(type->isVisibleTo(&f.inspector));

    const struct
    {
        const char *type;
    } types[] = {{"bcCode128"}, {"bcEAN_13"}, {"bcInt2of5"}};
    // Each type is stored as an identifier the engine knows, and BarcodeSpec reads it back
    // unchanged.
    for (const auto &t : types) {
        InspectorFixture::choose(type, QByteArray(t.type));
        EXPECT_EQ(code.property("BarCodeType"), report::Value::ident(t.type));
        // The engine reads the type it was given.
        EXPECT_TRUE(engine::isKnownBarcodeType(t.type)) << t.type;
        EXPECT_EQ(engine::BarcodeSpec::fromObject(*code.object(), QString()).type, QByteArray(t.type));
    }
    // The check box writes on toggle, with no activated signal needed.
    readable->setChecked(!readable->isChecked());
    EXPECT_EQ(engine::BarcodeSpec::fromObject(*code.object(), QString()).humanReadable,
              readable->isChecked());
    InspectorFixture::choose(orientation, QByteArray("orTopToBottom"));
    EXPECT_EQ(engine::BarcodeSpec::fromObject(*code.object(), QString()).orientation,
              engine::BarcodeOrientation::TopToBottom);

    // Undoes the type, readable and orientation edits together, back to the bytes before
    // selection.
    f.undo().setIndex(steps);
    EXPECT_EQ(f.bytes(), before);
}

TEST(InspectorEdits, ShapeAndLineStylesAreDrawnAsPickedAndUndoneToTheBytes)
{
    using Items = std::vector<engine::PageItem>;
    // Renders an element as the engine would, as a line for line elements and as a shape
    // otherwise, and returns the page items.
    const auto drawn = [](Object *o) {
        const Element e(o);
        engine::ElementRenderer renderer(nullptr);
        Items items;
        if (e.kind() == ElementKind::Line)
            renderer.emitLine(report::styleOf(e), e.rect(), items);
        else
            renderer.emitShape(report::styleOf(e), e.rect(), items);
        return items;
    };
    using report::Value;
    // Shape1 stores neither pen nor brush style; Region1 stores Pen.Style = psClear.
    const struct
    {
        const char *element, *editor;
        QVariant pick;
        const char *property;
        Value stored; // Null: left absent, and no undo step
        std::function<bool(const Items &)> looks;
    } cases[] = {
        {"ppShape1", "penStyle", QByteArray("psDash"), "Pen.Style", Value::ident("psDash"),
         [](const Items &i) { return i.size() == 1 && i[0].penStyle == Qt::DashLine; }},
        {"ppShape1", "penStyle", QByteArray("psClear"), "Pen.Style", Value::ident("psClear"),
         [](const Items &i) { return i.size() == 1 && !i[0].hasPen && i[0].hasFill; }},
        {"ppShape1", "penStyle", QByteArray("psSolid"), "Pen.Style", Value(),
         [](const Items &i) { return i.size() == 1 && i[0].penStyle == Qt::SolidLine; }},
        {"ppShape1", "penWidth", 4, "Pen.Width", Value::integer(4),
         [](const Items &i) { return i.size() == 1 && i[0].penWidth == report::pixelsToUm(4); }},
        {"ppShape1", "brushStyle", QByteArray("bsClear"), "Brush.Style", Value::ident("bsClear"),
         [](const Items &i) { return i.size() == 1 && !i[0].hasFill && i[0].hasPen; }},
        {"ppShape1", "brushStyle", QByteArray("bsDiagCross"), "Brush.Style",
         Value::ident("bsDiagCross"),
         [](const Items &i) { return i.size() == 1 && i[0].fillStyle == Qt::DiagCrossPattern; }},
        {"ppRegion1", "penStyle", QByteArray("psDot"), "Pen.Style", Value::ident("psDot"),
         [](const Items &i) { return i.size() == 1 && i[0].penStyle == Qt::DotLine; }},
        {"ppRegion1", "brushStyle", QByteArray("bsSolid"), "Brush.Style", Value::ident("bsSolid"),
         [](const Items &i) { return i.size() == 1 && i[0].hasFill && !i[0].hasPen; }},
        {"ppLine1", "linePenStyle", QByteArray("psDashDot"), "Pen.Style", Value::ident("psDashDot"),
         [](const Items &i) { return i.size() == 1 && i[0].penStyle == Qt::DashDotLine; }},
        {"ppLine1", "linePenStyle", QByteArray("psClear"), "Pen.Style", Value::ident("psClear"),
         [](const Items &i) { return i.empty(); }},
        {"ppLine1", "lineStyle", QByteArray("lsDouble"), "Style", Value::ident("lsDouble"),
         [](const Items &i) { return i.size() == 2 && i[0].rect.top != i[1].rect.top; }},
    };
    InspectorFixture f;
    // Each case ends by undoing its own step, so Shape1 never carries a Pen.Style from an earlier
    // case into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.editor + " " +
                     c.pick.toString().toStdString());
        Object *o = f.element(c.element);
        const QByteArray before = f.bytes();
        const int steps = f.undo().index();
        f.select(o);
        // Style pickers are combos; the pen width is a spin box, reached when no combo has the
        // name.
        if (auto *combo = f.inspector.findChild<QComboBox *>(QLatin1String(c.editor))) {
            EXPECT_TRUE(combo->isVisibleTo(&f.inspector));
            InspectorFixture::choose(combo, c.pick);
        } else {
            auto *spin = f.editor<QSpinBox>(c.editor);
            ASSERT_TRUE(spin);
            EXPECT_TRUE(spin->isVisibleTo(&f.inspector));
            spin->setValue(c.pick.toInt());
        }
        EXPECT_EQ(o->value(c.property), c.stored);
        EXPECT_TRUE(c.looks(drawn(o)));
        // Picking psSolid on a shape that stores no pen style stores nothing and so adds no step.
        // Every other pick in the table adds exactly one.
        EXPECT_EQ(f.undo().index(), steps + (c.stored.isNull() ? 0 : 1));
        f.undo().setIndex(steps);
        EXPECT_EQ(f.bytes(), before);
    }

    // What is shown is what is drawn: a region without a stored brush shows no
    // fill, and offers no shape (it is always a rectangle).
    f.select(f.element("ppRegion1"));
    // Region1 stores Pen.Style = psClear and no brush, and both boxes show what is drawn.
    EXPECT_EQ(f.editor<QComboBox>("brushStyle")->currentData().toByteArray(), "bsClear");
    EXPECT_EQ(f.editor<QComboBox>("penStyle")->currentData().toByteArray(), "psClear");
    EXPECT_FALSE(f.editor<QComboBox>("shapeType")->isVisibleTo(&f.inspector));
    // A stored style the list lacks is shown as stored, and only for its component.
    Element(f.element("ppShape1")).setProperty("Pen.Style", Value::ident("psInsideFrame"));
    f.select(f.element("ppShape1"));
    auto *pen = f.editor<QComboBox>("penStyle");
    EXPECT_EQ(pen->currentText(), QStringLiteral("psInsideFrame"));
    EXPECT_TRUE(f.editor<QComboBox>("shapeType")->isVisibleTo(&f.inspector));
    f.select(f.element("ppRegion1"));
    // The same pen combo, refilled for the region, no longer carries the extra entry.
    EXPECT_EQ(pen->findData(QByteArray("psInsideFrame")), -1);
}

// "Auto size" shows what prints: a label without a stored AutoSize grows with
// its caption; one whose template stores AutoSize = False keeps its width.
TEST(InspectorEdits, ALabelGrowsWithItsCaptionUnlessItsTemplateSaysNot)
{
    InspectorFixture f;
    auto *autoSize = f.editor<QCheckBox>("autoSize");
    auto *text = f.editor<QPlainTextEdit>("text");
    ASSERT_TRUE(autoSize && text);
    // A fresh label for each pass; in the second pass AutoSize = False is stored before selection.
    for (const bool storedFalse : {false, true}) {
        SCOPED_TRACE(storedFalse ? "AutoSize = False" : "no AutoSize");
        const Element label = f.doc->addElement(f.band(report::BandKind::Detail),
                                                ElementKind::Label, {2000, 2000, 10000, 4000});
        if (storedFalse)
            label.setProperty("AutoSize", report::Value::boolean(false));
        f.select(label.object());
        // The box is ticked when nothing is stored, matching how such a label prints.
        EXPECT_EQ(autoSize->isChecked(), !storedFalse);
        text->setPlainText(QStringLiteral("Total geral de vendas no período"));
        EXPECT_EQ(label.text(), QStringLiteral("Total geral de vendas no período"));
        // The long caption needs more than 40000 across, so only the auto-sizing label widens.
        if (storedFalse)
            EXPECT_EQ(label.rect().width, 10000);
        else
            EXPECT_GT(label.rect().width, 40000);
        // Typing the caption neither adds nor removes a stored AutoSize.
        EXPECT_EQ(label.object()->has("AutoSize"), storedFalse);
    }
    // Ticking removes the stored AutoSize = False; unticking stores it again.
    const Element last(f.doc->selection().front());
    autoSize->setChecked(true);
    EXPECT_FALSE(last.object()->has("AutoSize"));
    EXPECT_TRUE(last.autoSize());
    autoSize->setChecked(false);
    EXPECT_TRUE(last.object()->has("AutoSize"));
    EXPECT_FALSE(last.autoSize());
}

TEST(InspectorEdits, ImageOptionsShowWhatPrintsWhenNothingIsStored)
{
    InspectorFixture f;
    const Element image = f.doc->addElement(f.band(report::BandKind::Detail), ElementKind::Image,
                                            {2000, 2000, 20000, 20000});
    auto *keep = f.editor<QCheckBox>("keepAspect");
    ASSERT_TRUE(keep);
    const struct
    {
        std::optional<bool> stored;
        bool shown;
    } cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    // Absent, false and true in turn. When absent, the box and the engine both treat the image as
    // keeping its aspect.
    for (const auto &c : cases) {
        if (c.stored)
            image.setProperty("MaintainAspectRatio", report::Value::boolean(*c.stored));
        else
            report::removeProperty(*image.object(), "MaintainAspectRatio");
        f.select(image.object());
        EXPECT_EQ(keep->isChecked(), c.shown);
        EXPECT_EQ(image.maintainAspectRatio(), c.shown); // as the engine prints it
    }
}

TEST(InspectorRichText, WrittenRtfReadsBackTheSameDocument)
{
    report::Font font;
    font.name = QStringLiteral("Arial");
    font.size = 9;
    // The sources cover plain text with a line break, character formatting with font and colour
    // tables, paragraph alignment, indents, spacing and tab stops, and escaped characters with
    // empty paragraphs.
    const QString sources[] = {
        QStringLiteral("Texto simples\nsegunda linha"),
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                       "\\pard\\f0\\fs20 Normal {\\b negrito} {\\i\\cf1 it\\'e1lico} "
                       "{\\ul\\f1\\fs28\\cf2 sublinhado}\\par}"),
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\li567\\ri283\\fi-283"
                       "\\sb120\\sa60\\tx1134\\tx2268 Centro\\tab coluna\\par"
                       "\\pard\\qr Direita\\line quebra\\par\\pard\\qj Justificado}"),
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs16 Chaves \\{ \\} e "
                       "barra \\\\ \\u8364? \\u-10179?\\u-8704? S\\'e3o\\par\\par\\b fim\\par\\par}"),
    };
    for (const QString &source : sources) {
        // Each source is read, written as RTF and read again. The second reading must equal the
        // first, not the source text.
        const report::RichDocument doc = report::readRtf(source, font);
        ASSERT_FALSE(doc.isEmpty());
        const QString rtf = designer::writeRtf(doc, font);
        EXPECT_TRUE(report::isRtf(rtf));
        EXPECT_TRUE(sameDocument(report::readRtf(rtf, font), doc)) << rtf.toStdString();
        // Through the editor's document unchanged, the same again.
        QTextDocument edited;
        // The same document passed through a QTextDocument, as the editor holds it, must come back
        // equal too.
        designer::fillTextDocument(edited, doc);
        EXPECT_TRUE(sameDocument(designer::richDocumentOf(edited, font), doc))
            << source.toStdString();
    }
}

TEST(InspectorRichText, EditorEditIsOneStepUndoneToTheBytes)
{
    InspectorFixture f;
    const Element rich = f.doc->addElement(f.band(report::BandKind::Detail), ElementKind::RichText,
                                           {2000, 5000, 60000, 10000});
    rich.setText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Nome do "
                                "cliente\\par}"));
    const QByteArray before = f.bytes();
    const int steps = f.undo().count();
    f.select(rich.object());
    auto *edit = f.editor<QTextEdit>("richText");
    auto *bold = f.editor<QToolButton>("richBold");
    auto *align = f.editor<QComboBox>("richAlignment");
    auto *applyButton = f.editor<QPushButton>("richApply");
    ASSERT_TRUE(edit && bold && align && applyButton);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Nome do cliente"));

    // Selects the first four characters, Nome, before toggling bold, so only they form a separate
    // run.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    bold->click();
    InspectorFixture::choose(align, int(report::HAlign::Center));
    applyButton->click();

    // After apply, the element's text is read back as RTF with the element's font.
    const report::RichDocument stored = report::readRtf(rich.text(), rich.font());
    ASSERT_EQ(stored.paragraphs.size(), 1u);
    const report::RichParagraph &p = stored.paragraphs.front();
    EXPECT_EQ(p.align, report::HAlign::Center);
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].text, QStringLiteral("Nome"));
    EXPECT_TRUE(p.runs[0].bold);
    EXPECT_FALSE(p.runs[1].bold);
    // \fs20 is in half points, so the unbolded run keeps a size of 10.
    EXPECT_EQ(p.runs[1].size, 10);
    // Bold, alignment and apply together count as one step.
    EXPECT_EQ(f.undo().count(), steps + 1);

    f.undo().undo();
    EXPECT_EQ(f.bytes(), before);
}

TEST(InspectorAdvanced, ListsEveryPropertyAndEditsWithUndo)
{
    InspectorFixture f;
    Object *shape = f.element("ppShape1");
    f.select(shape);
    auto *table = f.editor<QTableWidget>("advancedProperties");
    ASSERT_TRUE(table);
    // There is one table row per stored property, with name, value text and type in columns 0 to
    // 2.
    ASSERT_EQ(table->rowCount(), int(shape->properties.size()));
    // Finds a property's row by name; a missing name records a failure and gives -1.
    auto row = [&](const char *name) {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == QLatin1String(name))
                return r;
        }
        ADD_FAILURE() << name;
        return -1;
    };
    EXPECT_EQ(table->item(row("Shape"), 1)->text(), QStringLiteral("stRoundRect"));
    EXPECT_EQ(table->item(row("Shape"), 2)->text(), QStringLiteral("Ident"));
    EXPECT_EQ(table->item(row("UserName"), 1)->text(), QStringLiteral("'Shape1'"));
    // UserName's value cell is read-only.
    EXPECT_FALSE(table->item(row("UserName"), 1)->flags() & Qt::ItemIsEditable);

    // mmHeight's current integer type is kept, so the edited value is compared with the same type.
    const report::Value height = shape->value("mmHeight");
    const struct
    {
        const char *property, *text;
        report::Value expected;
    } edits[] = {
        {"Shape", "stEllipse", report::Value::ident("stEllipse")},
        {"Brush.Color", "clRed", report::Value::ident("clRed")},
        {"mmHeight", "12500", report::Value::integer(12500, height.type())},
    };
    int steps = 0;
    for (const auto &e : edits) {
        // Setting a value cell's text commits the edit, with one step for each.
        table->item(row(e.property), 1)->setText(QString::fromLatin1(e.text));
        EXPECT_EQ(shape->value(e.property), e.expected) << e.property;
        EXPECT_EQ(f.undo().count(), ++steps) << e.property;
        f.inspector.refresh();
        // After a refresh the cell shows exactly the text typed.
        EXPECT_EQ(table->item(row(e.property), 1)->text(), QString::fromLatin1(e.text));
    }
    // Text that is no value is refused with a message and changes nothing.
    table->item(row("Shape"), 1)->setText(QStringLiteral("'sem fim"));
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_EQ(shape->value("Shape"), report::Value::ident("stEllipse"));
    EXPECT_EQ(f.undo().count(), steps);

    // Nothing was changed outside the undo stack here, so undoing everything returns to the loaded
    // bytes.
    f.undo().setIndex(0);
    EXPECT_EQ(f.bytes(), f.original);
}
