// Typed views on const objects: each getter reads the stored value, falls
// back to the default the engine prints with, and ignores a value of the
// wrong type; navigation from a const view stays const.
#include "report/ReportModel.h"

#include <QVariant>

#include <functional>
#include <ostream>
#include <memory>

#include <gtest/gtest.h>

using namespace report;

// Readable failures: the variant's type and its text.
void PrintTo(const QVariant &v, std::ostream *os)
{
    // A list of byte arrays is joined with commas so anchor lists show their items; other variants
    // print through toString, after the type name.
    const QString text = v.typeId() == qMetaTypeId<QByteArrayList>()
                             ? QString::fromUtf8(v.value<QByteArrayList>().join(','))
                             : v.toString();
    *os << v.typeName() << '(' << text.toStdString() << ')';
}

namespace {

// One row per getter: the class and property it reads, a value to store, an optional value of the
// wrong type, and the results expected with the property stored and absent.
struct GetterCase
{
    const char *getter;
    QByteArray className;
    QByteArray property;
    Value stored;
    Value wrongType; // Null: no such row
    // Wraps the view's getter so rows returning ints, strings, byte arrays or lists share one type
    // and compare as QVariant.
    std::function<QVariant(const Object &)> read;
    QVariant present;
    QVariant absent;
};

// Builds the view from the address of a const Object, so each getter runs through a const view,
// and wraps its result in a QVariant.
template <class View, class F>
std::function<QVariant(const Object &)> via(F f)
{
    return [f](const Object &o) { return QVariant::fromValue(f(View(&o))); };
}

// TColor is compared through its value field.
QVariant colorOf(TColor c)
{
    return QVariant::fromValue(c.value);
}

// absent is the default a getter reports with nothing stored; for some getters it depends on the
// class, e.g. Brush.Style reads bsSolid on TppShape but bsClear on TppRegion, and paperWidth reads
// 210000, i.e. 210 mm.
std::vector<GetterCase> getterCases()
{
    using E = ConstElement;
    using B = ConstBand;
    using G = ConstGroup;
    using P = ConstPageSetup;
    const QByteArray label = "TppLabel", region = "TppRegion", bar = "TppBarCode";
    const QByteArray detail = "TppDetailBand", group = "TppGroup", rep = "TppReport";
    // The wrong-type rows give strings, integers, booleans, identifiers and sets in place of one
    // another; text reads Caption on a label but Data on a bar code.
    return {
        // Placement, text and binding of elements.
        {"rect", label, "mmTop", Value::integer(5000), Value::string("5"),
         via<E>([](const E &e) { return e.rect().top; }), 5000, 0},
        {"visible", label, "Visible", Value::boolean(false), Value::integer(0),
         via<E>([](const E &e) { return e.visible(); }), false, true},
        {"text", label, "Caption", Value::string("Total"), {},
         via<E>([](const E &e) { return e.text(); }), QStringLiteral("Total"), QString()},
        {"text of a bar code", bar, "Data", Value::string("123"), {},
         via<E>([](const E &e) { return e.text(); }), QStringLiteral("123"), QString()},
        {"userName", label, "UserName", Value::string("Total"), {},
         via<E>([](const E &e) { return e.userName(); }), QStringLiteral("Total"), QString()},
        {"dataField", "TppDBText", "DataField", Value::string("NAME"), {},
         via<E>([](const E &e) { return e.dataField(); }), QStringLiteral("NAME"), QString()},
        {"color", label, "Color", Value::ident("clBlack"), Value::string("clBlack"),
         via<E>([](const E &e) { return colorOf(e.color()); }), colorOf(clBlack),
         colorOf(clWhite)},
        {"font", label, "Font.Style", Value::set({"fsItalic"}), {},
         via<E>([](const E &e) { return e.font().italic; }), true, false},
        {"textAlignment", label, "TextAlignment", Value::ident("taRightJustified"), {},
         via<E>([](const E &e) { return int(e.textAlignment()); }), int(HAlign::Right),
         int(HAlign::Left)},
        {"shiftRelativeTo", label, "ShiftRelativeTo", Value::ident("ppMemo1"),
         Value::string("ppMemo1"), via<E>([](const E &e) { return e.shiftRelativeTo(); }),
         QByteArray("ppMemo1"), QByteArray()},
        {"anchors", label, "Anchors", Value::set({"atBottom"}), Value::ident("atBottom"),
         via<E>([](const E &e) { return e.anchors(); }),
         QVariant::fromValue(QByteArrayList{"atBottom"}), QVariant::fromValue(QByteArrayList())},
        {"blankWhenZero", "TppDBText", "BlankWhenZero", Value::boolean(true), Value::integer(1),
         via<E>([](const E &e) { return e.blankWhenZero(); }), true, false},
        {"leading", label, "mmLeading", Value::integer(300), Value::boolean(true),
         via<E>([](const E &e) { return e.leading(); }), 300, 0},
        // Defaults that depend on the kind.
        {"brushStyle", "TppShape", "Brush.Style", Value::ident("bsClear"), {},
         via<E>([](const E &e) { return e.brushStyle(); }), QByteArray("bsClear"),
         QByteArray("bsSolid")},
        {"brushStyle of a region", region, "Brush.Style", Value::ident("bsSolid"), {},
         via<E>([](const E &e) { return e.brushStyle(); }), QByteArray("bsSolid"),
         QByteArray("bsClear")},
        {"penStyle of a region", region, "Pen.Style", Value::ident("psDash"), {},
         via<E>([](const E &e) { return e.penStyle(); }), QByteArray("psDash"),
         QByteArray("psClear")},
        {"doubleLine", "TppLine", "Style", Value::ident("lsDouble"), Value::string("lsDouble"),
         via<E>([](const E &e) { return e.doubleLine(); }), true, false},
        {"maintainAspectRatio", "TppImage", "MaintainAspectRatio", Value::boolean(false), {},
         via<E>([](const E &e) { return e.maintainAspectRatio(); }), false, true},
        // Totals, check boxes, bar codes, sub-reports.
        {"calcType", "TppDBCalc", "DBCalcType", Value::ident("dcCount"), Value::string("dcCount"),
         via<E>([](const E &e) { return e.calcType(); }), QByteArray("dcCount"),
         QByteArray("dcSum")},
        {"checked", "TppCheckBox", "Checked", Value::boolean(true), {},
         via<E>([](const E &e) { return e.checked(); }), true, false},
        {"booleanTrue", "TppDBCheckBox", "BooleanTrue", Value::string("Sim"), Value::ident("Sim"),
         via<E>([](const E &e) { return e.booleanTrue(); }), QStringLiteral("Sim"),
         QStringLiteral("True")},
        {"barCodeType", bar, "BarCodeType", Value::ident("bcEAN_13"), Value::string("bcEAN_13"),
         via<E>([](const E &e) { return e.barCodeType(); }), QByteArray("bcEAN_13"),
         QByteArray("bcCode39")},
        {"calcCheckDigit", bar, "CalcCheckDigit", Value::boolean(false), Value::integer(0),
         via<E>([](const E &e) { return e.calcCheckDigit(); }), false, true},
        {"barWidth", bar, "mmBarWidth", Value::integer(508), {},
         via<E>([](const E &e) { return e.barWidth(); }), 508, 254},
        {"wideBarRatio", bar, "mmWideBarRatio", Value::integer(30000), {},
         via<E>([](const E &e) { return e.wideBarRatio(); }), 30000, 25400},
        {"barCodeOrientation", bar, "Orientation", Value::ident("orTopToBottom"), {},
         via<E>([](const E &e) { return e.barCodeOrientation(); }),
         QByteArray("orTopToBottom"), QByteArray("orLeftToRight")},
        {"barColor", bar, "BarColor", Value::integer(0x0000FF), Value::string("clRed"),
         via<E>([](const E &e) { return colorOf(e.barColor()); }), colorOf(TColor{0x0000FF}),
         colorOf(clBlack)},
        {"printBehavior", "TppSubReport", "PrintBehavior", Value::ident("pbSection"), {},
         via<E>([](const E &e) { return e.printBehavior(); }), QByteArray("pbSection"),
         QByteArray("pbChild")},
        {"parentPrinterSetup", "TppSubReport", "ParentPrinterSetup", Value::boolean(false), {},
         via<E>([](const E &e) { return e.parentPrinterSetup(); }), false, true},
        // Bands.
        {"height", detail, "mmHeight", Value::integer(12000), {},
         via<B>([](const B &b) { return b.height(); }), 12000, 0},
        {"dynamicHeight", detail, "PrintHeight", Value::ident("phDynamic"),
         Value::string("phDynamic"), via<B>([](const B &b) { return b.dynamicHeight(); }), true,
         false},
        {"bottomOffset", detail, "mmBottomOffset", Value::integer(700), {},
         via<B>([](const B &b) { return b.bottomOffset(); }), 700, 0},
        {"printOnFirstPage", "TppFooterBand", "PrintOnFirstPage", Value::boolean(false), {},
         via<B>([](const B &b) { return b.printOnFirstPage(); }), false, true},
        {"printOnLastPage", "TppFooterBand", "PrintOnLastPage", Value::boolean(false), {},
         via<B>([](const B &b) { return b.printOnLastPage(); }), false, true},
        {"printCount", detail, "PrintCount", Value::integer(3), {},
         via<B>([](const B &b) { return b.printCount(); }), 3, 0},
        {"columnsLeftToRight", detail, "ColumnTraversal", Value::ident("ctLeftToRight"), {},
         via<B>([](const B &b) { return b.columnsLeftToRight(); }), true, false},
        {"startPage", "TppPageStyle", "StartPage", Value::integer(2), {},
         via<B>([](const B &b) { return b.startPage(); }), 2, 0},
        // Groups.
        {"breaksOnComponent", group, "BreakType", Value::ident("btCustomField"),
         Value::string("btCustomField"),
         via<G>([](const G &g) { return g.breaksOnComponent(); }), true, false},
        {"newPageThreshold", group, "mmNewPageThreshold", Value::integer(50000), {},
         via<G>([](const G &g) { return g.newPageThreshold(); }), 50000, 0},
        {"reprintOnSubsequentPage", group, "ReprintOnSubsequentPage", Value::boolean(false), {},
         via<G>([](const G &g) { return g.reprintOnSubsequentPage(); }), false, true},
        {"createsOutlineNode", group, "OutlineSettings.CreateNode", Value::boolean(false), {},
         via<G>([](const G &g) { return g.createsOutlineNode(); }), false, true},
        // Page setup.
        {"paperWidth", rep, "PrinterSetup.mmPaperWidth", Value::integer(215900), {},
         via<P>([](const P &p) { return p.paperWidth(); }), 215900, 210000},
        {"columns", rep, "Columns", Value::integer(2), {},
         via<P>([](const P &p) { return p.columns(); }), 2, 1},
        {"columnWidth", rep, "mmColumnWidth", Value::integer(90000), {},
         via<P>([](const P &p) { return p.columnWidth(); }), 90000, 0},
        {"documentName", rep, "PrinterSetup.DocumentName", Value::string("Pedidos"), {},
         via<P>([](const P &p) { return p.documentName(); }), QStringLiteral("Pedidos"),
         QString()},
    };
}

} // namespace

TEST(Views, GettersReadTheStoredValueOrTheDefault)
{
    for (const GetterCase &c : getterCases()) {
        SCOPED_TRACE(c.getter);
        // A fresh object of the row's class per case, so no value carries over from an earlier
        // row.
        Object o(c.className, "ppObject1");
        // Reading through a const reference makes the rows exercise the const views only.
        const Object &read = o;
        // Before any property is set, the getter must give the default.
        EXPECT_EQ(c.read(read), c.absent) << "absent";
        setProperty(o, c.property, c.stored);
        EXPECT_EQ(c.read(read), c.present) << "stored";
        // A Null wrongType marks rows with no wrong-type check.
        if (!c.wrongType.isNull()) {
            setProperty(o, c.property, c.wrongType);
            // This confirms setProperty stored the value with its own type instead of converting
            // it, so the next expectation tests the getter's type check.
            ASSERT_EQ(o.find(c.property)->type(), c.wrongType.type());
            // A value of the wrong type reads as if the property were absent.
            EXPECT_EQ(c.read(read), c.absent) << "wrong type";
        }
    }
}

TEST(Views, ConstViewsNavigateAConstTree)
{
    // The tree is report, group, group header band, region, label, with a detail band after the
    // group.
    Object report("TppReport", "ppReport1");
    Object *group = report.appendChild(std::make_unique<Object>("TppGroup", "ppGroup1"));
    setProperty(*group, "BreakName", Value::string("CITY"));
    Object *header =
        group->appendChild(std::make_unique<Object>("TppGroupHeaderBand", "ppGroupHeaderBand1"));
    Object *regionObject = header->appendChild(std::make_unique<Object>("TppRegion", "ppRegion1"));
    Object *label = regionObject->appendChild(std::make_unique<Object>("TppLabel", "ppLabel1"));
    report.appendChild(std::make_unique<Object>("TppDetailBand", "ppDetailBand1"));

    const Object &tree = report;
    // Four child(0) steps from the const root reach the label.
    const ConstElement inner(tree.child(0)->child(0)->child(0)->child(0));
    EXPECT_EQ(inner.object(), label);
    // container is the region holding the label, while band() skips the region and returns the
    // header band.
    EXPECT_EQ(inner.container(), regionObject);
    const ConstBand band = inner.band();
    EXPECT_EQ(band.object(), header);
    EXPECT_EQ(band.kind(), BandKind::GroupHeader);
    EXPECT_EQ(band.group().breakName(), QStringLiteral("CITY"));
    // groupNo is 0 for the report's first group.
    EXPECT_EQ(band.groupNo(), 0);
    // The group found from its header band returns that same band; footer() is empty because the
    // group has no footer child.
    EXPECT_EQ(band.group().header(), band);
    EXPECT_FALSE(band.group().footer());
    // elements() lists only the band's direct children, the region; the label comes from the
    // region's children().
    ASSERT_EQ(band.elements().size(), 1u);
    const std::vector<ConstElement> inside = band.elements().front().children();
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside.front(), inner);
    // reportOf climbs to the root and bandOf to the header band, passing the region.
    EXPECT_EQ(reportOf(inner.object()), &tree);
    EXPECT_EQ(bandOf(inner.object()), header);

    // A mutable view reads as its const form and edits the same object.
    const Element edit(label);
    const ConstElement &asRead = edit;
    // setText is called on a const Element: the const applies to the view, not to the object it
    // edits.
    edit.setText(QStringLiteral("Cidade"));
    // Both views refer to the label, so they compare equal and the edit is seen through the
    // earlier const view.
    EXPECT_EQ(asRead, inner);
    EXPECT_EQ(inner.text(), QStringLiteral("Cidade"));
    // Navigation from the mutable view reaches the same group object as the const one.
    EXPECT_EQ(edit.band().group().object(), group);
}
