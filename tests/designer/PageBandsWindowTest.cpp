// Bands and the page in the designer window: picked on the canvas, edited in
// the inspector and through the Report menu.
#include "designer/CanvasItems.h"
#include "component/Data.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignerActions.h"
#include "DesignerTestSupport.h"
#include "designer/DesignerWindow.h"
#include "designer/ObjectInspector.h"
#include "component/Pipeline.h"
#include "ScriptedDialogs.h"
#include "designer/core/Units.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QTest>
#include <algorithm>

using designer::DesignCanvas;
using designer::DesignDocument;
using designer::DesignerWindow;
using report::BandKind;
using report::Object;

namespace {

// A designer window on the test template, with one pipeline on the form.
class PageBandsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addPipeline(m_form, QStringLiteral("plPedidos"), QStringLiteral("Pedidos"),
                    {{QStringLiteral("NUMERO"), datasets::FieldType::Integer},
                     {QStringLiteral("CLIENTE"), datasets::FieldType::String}});

        m_report = new TppReport(&m_form);
        m_report->Template.FileName = testData("clientes.rtm");
        m_report->Template.LoadFromFile();
        // Binary snapshot taken right after loading and before the window opens; each undo path
        // below compares bytes() with it, so any edit that leaves a trace in the layout after its
        // undo fails the test.
        m_original = m_report->layout().toBinary();
        m_window = std::make_unique<DesignerWindow>(m_dialogs);
        m_window->resize(1600, 1000);
        m_window->startSession(m_report);
        m_window->show();
        // A zero wait lets queued events run, so the shown window is laid out before the tests map
        // points and click.
        QTest::qWait(0);
    }

    DesignDocument &doc() const { return *m_window->document(); }
    DesignCanvas &canvas() const { return *m_window->canvas(); }
    QByteArray bytes() const { return m_report->layout().toBinary(); }

    // Scans every item in the scene; nullptr means the canvas has no item for that band, which the
    // title-band check uses to see a removed band dropped.
    designer::BandItem *bandItem(Object *band) const
    {
        for (QGraphicsItem *gi : canvas().scene()->items()) {
            auto *item = qgraphicsitem_cast<designer::BandItem *>(gi);
            if (item && item->band() == band)
                return item;
        }
        return nullptr;
    }

    // Finds the widget by object name among the inspector's children; a miss is recorded with the
    // name but is not fatal, so callers ASSERT on the pointer before using it.
    template <class T> T *editor(const char *name) const
    {
        auto *w = m_window->inspector()->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    ScriptedDialogs m_dialogs;
    TComponent m_form;
    TppReport *m_report = nullptr;
    QByteArray m_original;
    // Declared last, so destroyed first: the window goes while m_form and m_dialogs, which it was
    // given, still exist.
    std::unique_ptr<DesignerWindow> m_window; // goes before the report
};

} // namespace

TEST_F(PageBandsWindow, DividerPicksTheBandPageClickPicksTheReportAndTheMenuEditsBands)
{
    designer::ObjectInspector *inspector = m_window->inspector();
    Object *detail = m_report->layout().band(BandKind::Detail).object();
    // Band heights are in thousandths of a millimetre: the inspector shows height / 1000.0, so
    // 31.5 typed there becomes 31500.
    const int height = report::Band(detail).height();

    // A click on the divider picks the band, drawn highlighted; the inspector shows it.
    const QPoint divider = canvas().viewportPointInBand(
        detail, {100, designer::umToPx(height) + designer::PageGeometry::kDividerHeight / 2});
    // The point's y is the band's height in pixels plus half the divider's height, which is the
    // middle of the strip drawn under the band.
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, divider);
    EXPECT_EQ(doc().selection(), QList<Object *>{detail});
    ASSERT_TRUE(bandItem(detail));
    EXPECT_TRUE(bandItem(detail)->isHighlighted());
    EXPECT_EQ(doc().undoStack()->count(), 0) << "a click changes nothing";
    inspector->refresh();
    auto *bandHeight = editor<QDoubleSpinBox>("bandHeight");
    ASSERT_TRUE(bandHeight);
    EXPECT_TRUE(bandHeight->isVisibleTo(inspector));
    EXPECT_FALSE(editor<QDoubleSpinBox>("left")->isVisibleTo(inspector));
    EXPECT_DOUBLE_EQ(bandHeight->value(), height / 1000.0);

    // Two values are typed into the same field. The single undo step expected below means edits of
    // one field merge, and undoing restores the loaded height rather than 30.0.
    bandHeight->setValue(30.0);
    bandHeight->setValue(31.5);
    EXPECT_EQ(report::Band(detail).height(), 31500);
    EXPECT_EQ(doc().undoStack()->count(), 1) << "one field, one step";
    // The canvas's band slot follows the model at once, converted with umToPx.
    EXPECT_NEAR(canvas().geometry().slotOf(detail)->height, designer::umToPx(31500), 0.01);
    doc().undoStack()->undo();
    inspector->refresh();
    EXPECT_DOUBLE_EQ(bandHeight->value(), height / 1000.0);
    EXPECT_EQ(bytes(), m_original);

    // Components are not added to a picked band: shift-click leaves the component alone.
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, divider);
    // The band is picked again first; a shift-click on a component then selects only that
    // component, so a band and components do not end up selected together.
    Object *label = m_report->layout().findElement("ppLabel1").object();
    QTest::mouseClick(
        canvas().viewport(), Qt::LeftButton, Qt::ShiftModifier,
        canvas().viewportPointOf(label, canvas().itemFor(label)->elementRect().center()));
    EXPECT_EQ(doc().selection(), QList<Object *>{label});

    // Select all with a picked band: that band's components.
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, divider);
    // With a band picked, select all takes that band's elements, in the band's own order.
    m_window->actions()->selectAll->trigger();
    QList<Object *> inDetail;
    for (const report::Element &e : report::Band(detail).elements())
        inDetail << e.object();
    EXPECT_EQ(doc().selection(), inDetail);

    // The grey area beside the page picks the report: its page setup.
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {},
                      canvas().mapFromScene(QPointF(-20, 10)));
    // The scene point (-20, 10) lies left of the page, and picking there selects the layout's
    // root.
    EXPECT_EQ(doc().selection(), QList<Object *>{&m_report->layout().root()});
    EXPECT_FALSE(bandItem(detail)->isHighlighted());
    inspector->refresh();
    auto *orientation = editor<QComboBox>("orientation");
    auto *paper = editor<QComboBox>("paper");
    ASSERT_TRUE(orientation && paper);
    EXPECT_TRUE(orientation->isVisibleTo(inspector));
    EXPECT_FALSE(bandHeight->isVisibleTo(inspector));
    EXPECT_TRUE(paper->currentText().startsWith(QLatin1String("A4")));
    EXPECT_FALSE(editor<QDoubleSpinBox>("pageWidth")->isEnabled()) << "only for a custom size";
    const double portraitWidth = canvas().geometry().width();
    // A4 is 210 mm wide and the template's margins are 6.35 mm each, so the printable width is
    // 210000 - 12700 = 197300 µm; landscape below gives 297000 - 12700 = 284300.
    EXPECT_DOUBLE_EQ(portraitWidth, designer::umToPx(210000 - 2 * 6350));
    orientation->setFocus();
    // Down on the focused combo moves to the next entry, landscape, as one undoable edit.
    QTest::keyClick(orientation, Qt::Key_Down);
    EXPECT_TRUE(m_report->layout().pageSetup().landscape());
    EXPECT_DOUBLE_EQ(canvas().geometry().width(), designer::umToPx(297000 - 2 * 6350));
    // Band items span the page's printable width, so they follow the orientation change.
    EXPECT_DOUBLE_EQ(bandItem(detail)->boundingRect().width(), canvas().geometry().width());
    doc().undoStack()->undo();
    EXPECT_DOUBLE_EQ(canvas().geometry().width(), portraitWidth);
    EXPECT_EQ(bytes(), m_original);

    // The Report menu: the title band follows the layout, also after undo.
    designer::DesignerActions *a = m_window->actions();
    // The checkable title-band action mirrors whether the layout has a title band, both after the
    // trigger and after its undo.
    EXPECT_FALSE(a->titleBand->isChecked());
    a->titleBand->trigger();
    Object *title = m_report->layout().band(BandKind::Title).object();
    ASSERT_TRUE(title);
    EXPECT_TRUE(bandItem(title));
    EXPECT_TRUE(a->titleBand->isChecked());
    doc().undoStack()->undo();
    EXPECT_FALSE(a->titleBand->isChecked());
    EXPECT_FALSE(bandItem(title)) << "the canvas drops the band";

    // A new group asks for its break field among the pipelines' fields.
    m_dialogs.items.push_back(QStringLiteral("Pedidos.NUMERO"));
    // The queued item is the answer the scripted dialog returns. The offered list pairs the
    // pipeline's user name with each field, while the group stores the component name plPedidos
    // and the bare field name.
    a->newGroup->trigger();
    EXPECT_EQ(m_dialogs.choices, QStringList{QStringLiteral("Pedidos.NUMERO|Pedidos.CLIENTE")});
    ASSERT_EQ(m_report->layout().groups().size(), 1u);
    const report::Group group = m_report->layout().groups().front();
    EXPECT_EQ(group.breakName(), QStringLiteral("NUMERO"));
    EXPECT_EQ(group.dataPipeline(), QStringLiteral("plPedidos"));
    EXPECT_EQ(doc().selection(), QList<Object *>{group.header().object()});
    EXPECT_TRUE(bandItem(group.header().object()));
    inspector->refresh();
    auto *groupField = editor<QComboBox>("groupField");
    ASSERT_TRUE(groupField);
    EXPECT_TRUE(groupField->isVisibleTo(inspector));
    EXPECT_EQ(groupField->currentText(), QStringLiteral("NUMERO"));
    // Its break field and options in the inspector; the band caption follows.
    const int steps = doc().undoStack()->count();
    // Emitting textActivated stands for the user choosing the entry; with the keep-together click,
    // that makes two steps over the count taken before.
    emit groupField->textActivated(QStringLiteral("CLIENTE"));
    EXPECT_EQ(group.breakName(), QStringLiteral("CLIENTE"));
    EXPECT_TRUE(designer::bandCaption(canvas().geometry().slotOf(group.header().object())->band)
                    .endsWith(QLatin1String(": CLIENTE")));
    auto *keepTogether = editor<QCheckBox>("groupKeepTogether");
    ASSERT_TRUE(keepTogether);
    keepTogether->click();
    EXPECT_TRUE(group.property("KeepTogether").toBool());
    EXPECT_EQ(doc().undoStack()->count(), steps + 2);
    doc().undoStack()->undo();
    // Undo removes the property rather than writing false.
    EXPECT_FALSE(group.object()->has("KeepTogether"));
    inspector->refresh();
    EXPECT_FALSE(keepTogether->isChecked());
    EXPECT_TRUE(a->deleteGroup->isEnabled());
    a->deleteGroup->trigger();
    EXPECT_TRUE(m_report->layout().groups().empty());
    // Deleting the only group disables the action again.
    EXPECT_FALSE(a->deleteGroup->isEnabled());
    // Page setup picks the report and shows its page in the inspector.
    a->pageSetup->trigger();
    // Triggering page setup selects the report root, so the inspector swaps the group editors for
    // the paper ones.
    EXPECT_EQ(doc().selection(), QList<Object *>{&m_report->layout().root()});
    EXPECT_TRUE(paper->isVisibleTo(inspector));
    EXPECT_FALSE(groupField->isVisibleTo(inspector));

    // setIndex(0) undoes every step left on the stack in one call, and the bytes must then match
    // the loaded template.
    doc().undoStack()->setIndex(0);
    EXPECT_EQ(bytes(), m_original);
    // The errors are joined one per line, so a failure shows every message the dialogs received.
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(u'\n').toStdString();
}

TEST_F(PageBandsWindow, PageBandsChooseTheirFirstAndLastPages)
{
    designer::ObjectInspector *inspector = m_window->inspector();
    Object *header = m_report->layout().band(BandKind::Header).object();
    Object *detail = m_report->layout().band(BandKind::Detail).object();
    doc().setSelection({detail});
    inspector->refresh();
    auto *first = editor<QCheckBox>("bandFirstPage");
    auto *last = editor<QCheckBox>("bandLastPage");
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->isVisibleTo(inspector)) << "a detail band prints where its data is";

    doc().setSelection({header});
    inspector->refresh();
    ASSERT_TRUE(first->isVisibleTo(inspector));
    // The box is checked because boolOf reads a missing PrintOnFirstPage with a default of true.
    EXPECT_TRUE(first->isChecked());
    first->click();
    EXPECT_FALSE(report::boolOf(*header, "PrintOnFirstPage", true));
    // Where the product writes it: after Visible, before the band's lengths.
    const auto &props = header->properties;
    // Gives the index of the named property in stored order; a missing one gives the list size,
    // since find_if then returns end.
    const auto at = [&](const char *name) {
        return std::find_if(props.begin(), props.end(),
                            [&](const report::Property &p) { return p.name == name; }) -
               props.begin();
    };
    EXPECT_LT(at("PrintOnFirstPage"), at("mmHeight"));
    // Two clicks turn last page off and back on. Each click is an undo step, three in all with the
    // first-page click, but the value that is back at its default is removed rather than stored.
    last->click();
    last->click();
    EXPECT_FALSE(header->find("PrintOnLastPage")) << "the default is not written";
    EXPECT_EQ(doc().undoStack()->count(), 3);
    for (int i = 0; i < 3; ++i)
        doc().undoStack()->undo();
    EXPECT_EQ(bytes(), m_original);
}
