// The report model: views, edits that keep what they do not touch, names,
// structure and the clipboard.
#include "report/ReportModel.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

namespace {

// Reads a text template from the test data directory named at build time and throws Error when the
// file cannot be opened, so a missing fixture fails the test instead of parsing empty bytes.
ReportLayout fixtureLayout(const char *name = "orders.txt")
{
    QFile f(QStringLiteral(VORN_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("missing fixture"));
    return ReportLayout::fromBytes(f.readAll());
}

// Property names in stored order, so tests can compare the order with what the product writes.
QByteArrayList propertyNames(const Object &o)
{
    QByteArrayList names;
    for (const Property &p : o.properties)
        names << p.name;
    return names;
}

// Band object names in the order bands() returns them, which the tests expect to be print order.
QByteArrayList names(const std::vector<Band> &bands)
{
    QByteArrayList out;
    for (const Band &b : bands)
        out << b.object()->name;
    return out;
}

} // namespace

TEST(ReportModel, DefaultLayoutIsAnEmptyA4ReportThatReadsBack)
{
    const ReportLayout layout = ReportLayout::defaultLayout();
    const PageSetup page = layout.pageSetup();
    EXPECT_EQ(page.paperName(), QStringLiteral("A4"));
    EXPECT_EQ(page.paperSize(), 9);
    // A4 is 210 × 297 mm, so paper sizes and margins are in thousandths of a millimetre: 6350 is
    // 6.35 mm on every side.
    EXPECT_EQ(page.paperWidth(), 210000);
    EXPECT_EQ(page.paperHeight(), 297000);
    EXPECT_FALSE(page.landscape());
    EXPECT_EQ(page.marginLeft(), 6350);
    EXPECT_EQ(page.marginTop(), 6350);
    EXPECT_EQ(page.marginRight(), 6350);
    EXPECT_EQ(page.marginBottom(), 6350);
    EXPECT_EQ(names(layout.bands()),
              QByteArrayList({"ppHeaderBand1", "ppDetailBand1", "ppFooterBand1"}));
    for (const Band &b : layout.bands())
        EXPECT_EQ(b.height(), 13229);
    EXPECT_TRUE(layout.groups().empty());
    EXPECT_TRUE(layout.elements().empty());
    EXPECT_EQ(layout.defaultDesignLayer(), "ppDesignLayer1");
    EXPECT_FALSE(layout.root().value("ModalPreview").toBool());
    // A boolean property is stored as a value whose type is itself False or True.
    EXPECT_EQ(layout.root().value("OutlineSettings.Enabled").type(), ValueType::False);

    // Writing to binary and reading back must give an equal object tree, and writing that again
    // the same bytes.
    const QByteArray binary = layout.toBinary();
    const ReportLayout again = ReportLayout::fromBytes(binary);
    EXPECT_TRUE(again.root() == layout.root());
    EXPECT_EQ(again.toBinary(), binary);
}

TEST(ReportModel, RejectsTemplatesThatHoldNoReport)
{
    // Only a root that is a report loads: a form is rejected, while a child report on its own is
    // accepted.
    EXPECT_THROW(ReportLayout::fromBytes("object Form1: TForm\nend\n"), Error);
    EXPECT_NO_THROW(ReportLayout::fromBytes("object Sub: TppChildReport\nend\n"));
}

TEST(ReportModel, BandsComeInPrintOrderWithTheirGroups)
{
    const ReportLayout layout = fixtureLayout();
    // Groups nest in print order: headers go outer to inner (group 0, then 1) before the detail
    // band, footers inner to outer after it.
    EXPECT_EQ(names(layout.bands()),
              QByteArrayList({"ppHeaderBand1", "ppGroupHeaderBand1", "ppGroupHeaderBand2",
                              "ppDetailBand1", "ppGroupFooterBand2", "ppGroupFooterBand1",
                              "ppSummaryBand1", "ppFooterBand1"}));
    const std::vector<Group> groups = layout.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].breakName(), QStringLiteral("CITY"));
    EXPECT_EQ(groups[1].index(), 1);
    // The second group's footer carries group number 1 and band type code 5; the detail band
    // belongs to no group, shown as -1.
    EXPECT_EQ(groups[1].footer().groupNo(), 1);
    EXPECT_EQ(groups[1].footer().bandTypeCode(), 5);
    EXPECT_EQ(groups[0].dataPipeline(), QStringLiteral("plOrders"));
    EXPECT_EQ(layout.band(BandKind::Detail).height(), 6000);
    EXPECT_EQ(layout.band(BandKind::Detail).groupNo(), -1);
    // A band kind the report lacks comes back as a view that tests false.
    EXPECT_FALSE(layout.band(BandKind::Title));
}

TEST(ReportModel, ViewsReadTheTemplatesValues)
{
    const ReportLayout layout = fixtureLayout();
    // Lookup by name ignores letter case: PPLABEL1 finds ppLabel1.
    const Element label = layout.findElement("PPLABEL1");
    ASSERT_TRUE(label);
    EXPECT_EQ(label.kind(), ElementKind::Label);
    EXPECT_EQ(label.text(), QStringLiteral("Orders"));
    EXPECT_EQ(label.rect(), (UmRect{10000, 2000, 60000, 5000}));
    const Font f = label.font();
    EXPECT_EQ(f.name, QStringLiteral("Arial"));
    EXPECT_EQ(f.size, 14);
    EXPECT_TRUE(f.bold && f.underline && !f.italic && !f.strikeOut);
    EXPECT_EQ(f.color.rgb(), 0x000080u);
    EXPECT_EQ(label.textAlignment(), HAlign::Center);
    EXPECT_TRUE(label.transparent());
    EXPECT_FALSE(label.border().visible);

    const Element text = layout.findElement("ppDBText1");
    EXPECT_TRUE(text.isDataAware());
    EXPECT_EQ(text.dataPipeline(), QStringLiteral("plOrders"));
    EXPECT_EQ(text.dataPipelineName(), QStringLiteral("Orders"));
    EXPECT_EQ(text.dataField(), QStringLiteral("CUSTOMER"));
    EXPECT_EQ(text.font().color.rgb(), 0xFF8040u); // stored as $00BBGGRR: $4080FF

    const Element shape = layout.findElement("ppShape1");
    // The shape reports the detail band as its band even though its direct container is ppRegion1.
    EXPECT_EQ(shape.band().kind(), BandKind::Detail);
    EXPECT_EQ(shape.container()->name, "ppRegion1");
    EXPECT_EQ(shape.shapeType(), "stRoundRect");
    EXPECT_EQ(shape.brushColor().rgb(), 0xC0C0C0u);
    EXPECT_EQ(layout.findElement("ppRegion1").children().size(), 1u);
    EXPECT_EQ(layout.findElement("ppLine1").lineWeight(), 0.75);
    EXPECT_EQ(layout.findElement("ppWidget1").kind(), ElementKind::Unknown);
    EXPECT_FALSE(layout.findElement("ppGroup1")); // not an element
    EXPECT_EQ(layout.elements().size(), 9u);
    EXPECT_EQ(layout.elements(true).size(), 10u);

    // A sub-report's child report has bands of its own.
    const Object *child = layout.findElement("ppSubReport1").childReport();
    ASSERT_NE(child, nullptr);
    // bandsOf works on any report object; the child report lists only its own detail band, and
    // ppLabel9, found by name from the top layout, belongs to it.
    const std::vector<Band> childBands = ReportLayout::bandsOf(*child);
    EXPECT_EQ(names(childBands), QByteArrayList({"ppDetailBand2"}));
    EXPECT_EQ(layout.findElement("ppLabel9").band(), childBands.front());
}

TEST(ReportModel, EditsChangeOnlyWhatTheyTouchAndUndoToTheSameBytes)
{
    ReportLayout layout = fixtureLayout();
    const QByteArray original = layout.toBinary();
    const auto before = layout.root().clone();
    const Element label = layout.findElement("ppLabel1");
    const Element widget = layout.findElement("ppWidget1");
    const std::vector<Property> labelSnapshot = label.object()->properties;
    const std::vector<Property> widgetSnapshot = widget.object()->properties;

    // The fourth rect field is the height, 20 here, which mmHeight reads back below.
    label.setRect({11000, 2000, 60000, 20});
    label.setText(QStringLiteral("Pedidos"));
    Font f = label.font();
    f.italic = true;
    label.setFont(f);
    Border b;
    b.visible = true;
    b.bottom = true;
    label.setBorder(b);
    // The widget is of a kind the model does not know; moving it changes its position and leaves
    // its own Knob property as it was.
    widget.moveBy(500, -200);

    const Object &o = *label.object();
    // Kept types: mmHeight stays Int32 though 20 fits a byte, Caption a WString.
    EXPECT_EQ(o.value("mmHeight").type(), ValueType::Int32);
    EXPECT_EQ(o.value("Caption").type(), ValueType::WString);
    // Adding italic puts fsItalic between the existing bold and underline rather than appending
    // it.
    EXPECT_EQ(o.value("Font.Style").setNames(),
              QByteArrayList({"fsBold", "fsItalic", "fsUnderline"}));
    // New border properties go where the product writes them.
    EXPECT_EQ(
        propertyNames(o),
        QByteArrayList({"DesignLayer", "UserName", "HyperlinkEnabled", "Border.BorderPositions",
                        "Border.Visible", "Caption", "Font.Charset", "Font.Color", "Font.Name",
                        "Font.Size", "Font.Style", "TextAlignment", "Transparent", "mmHeight",
                        "mmLeft", "mmTop", "mmWidth", "BandType", "LayerName"}));
    EXPECT_EQ(widget.object()->value("Knob").toInteger(), 3);
    EXPECT_EQ(widget.rect(), (UmRect{1500, 800, 1000, 1000}));
    // Nothing else moved.
    EXPECT_TRUE(*layout.findElement("ppDBText1").object() == *before->findByName("ppDBText1"));

    // Putting back only these two property lists makes the whole tree and its bytes equal to the
    // start, which proves no other object changed.
    label.object()->properties = labelSnapshot;
    widget.object()->properties = widgetSnapshot;
    EXPECT_TRUE(layout.root() == *before);
    EXPECT_EQ(layout.toBinary(), original);
}

TEST(ReportModel, SettingAPropertyKeepsOrAdaptsItsType)
{
    Object o("TppLabel", "ppLabel1");
    // The cases below run in order on this one object, so the last Int32 case replaces the value
    // the earlier Int32 case kept.
    o.properties = {{"Int8", Value::integer(5)},
                    {"Int32", Value::integer(5, ValueType::Int32)},
                    {"Short", Value::string(QStringLiteral("abc"))},
                    {"Short2", Value::string(QStringLiteral("abc"))},
                    {"Utf8", Value::string(QStringLiteral("\u00e9t\u00e9"))},
                    {"Wide", Value::string(QStringLiteral("x"), ValueType::WString)},
                    {"Flag", Value::boolean(true)}};
    const struct
    {
        const char *name;
        Value value;
        ValueType expected;
    } cases[] = {
        {"Int8", Value::integer(1000), ValueType::Int16}, // does not fit: smallest
        {"Int32", Value::integer(7), ValueType::Int32},   // fits: kept
        {"Short", Value::string(QStringLiteral("\u00e9")), ValueType::WString},
        {"Short2", Value::string(QString(300, u'a')), ValueType::LString},
        {"Utf8", Value::string(QStringLiteral("plain")), ValueType::Utf8String},
        {"Wide", Value::string(QStringLiteral("plain")), ValueType::WString},
        {"Flag", Value::boolean(false), ValueType::False},
        {"Int32", Value::ident("clRed"), ValueType::Ident}, // another kind replaces
    };
    for (const auto &c : cases) {
        const int index = o.propertyIndex(c.name);
        setProperty(o, c.name, c.value);
        // Setting keeps the property at its index; a string needing é turns WString, 300
        // characters turn LString, and plain text keeps Utf8String or WString.
        EXPECT_EQ(o.propertyIndex(c.name), index) << c.name;
        EXPECT_EQ(o.value(c.name).type(), c.expected) << c.name;
        if (c.value.isString()) {
            EXPECT_EQ(o.value(c.name).toString(), c.value.toString()) << c.name;
        }
    }
    // Removal reports whether the property was there: true the first time, false once it is gone.
    EXPECT_TRUE(removeProperty(o, "Flag"));
    EXPECT_FALSE(removeProperty(o, "Flag"));
}

TEST(ReportModel, UniqueNamesFollowTheTemplatesNumbering)
{
    ReportLayout layout = fixtureLayout();
    const struct
    {
        const char *className;
        const char *expected;
    } cases[] = {{"TppLabel", "ppLabel3"}, // ppLabel9 in the sub-report does not matter
                                           // {"TppShape", "ppShape2"}, {"TppGroup", "ppGroup3"},
                 {"TmyWidget", "myWidget1"},
                 {"TppMemo", "ppMemo1"},
                 {"TppDBCalc", "ppDBCalc2"}};
    // The main report holds ppLabel1 and ppLabel2, so the next label is ppLabel3; the class name
    // loses its leading T to form the stem, as TmyWidget gives myWidget1.
    for (const auto &c : cases)
        EXPECT_EQ(layout.uniqueName(c.className), c.expected) << c.className;
    // The smallest number free for the name and the user name it brings,
    // letter case ignored.
    layout.findElement("ppLabel2").object()->name = "ppLabelX";
    EXPECT_EQ(layout.uniqueName("TppLabel"), "ppLabel3") << "Label2 is still a user name";
    layout.findElement("ppLabelX").setUserName(QStringLiteral("Titulo"));
    // With the user name changed to Titulo as well, nothing holds 2 any more; PPLABEL2 then takes
    // it back because case is ignored.
    EXPECT_EQ(layout.uniqueName("TppLabel"), "ppLabel2");
    layout.findElement("ppLabelX").object()->name = "PPLABEL2";
    EXPECT_EQ(layout.uniqueName("TppLabel"), "ppLabel3");
}

TEST(ReportModel, NewElementsLookLikeTheProductsOwn)
{
    ReportLayout layout = ReportLayout::defaultLayout();
    const Element a = layout.addElement(layout.band(BandKind::Header), ElementKind::Label,
                                        {1000, 2000, 30000, 4000});
    const Element b = layout.addElement(layout.band(BandKind::Header), ElementKind::Label,
                                        {1000, 8000, 30000, 4000});
    // Numbers count up per class in a fresh report, and the user name takes the same number as the
    // component name.
    EXPECT_EQ(a.name(), QStringLiteral("ppLabel1"));
    EXPECT_EQ(b.name(), QStringLiteral("ppLabel2"));
    EXPECT_EQ(b.userName(), QStringLiteral("Label2"));
    // The property order of a label the product wrote (version 18).
    EXPECT_EQ(
        propertyNames(*a.object()),
        QByteArrayList({"DesignLayer", "UserName", "HyperlinkEnabled", "Caption", "Font.Charset",
                        "Font.Color", "Font.Name", "Font.Size", "Font.Style", "Transparent",
                        "mmHeight", "mmLeft", "mmTop", "mmWidth", "BandType", "LayerName"}));
    // A new element joins the report's default design layer, ppDesignLayer1, on the Foreground
    // layer.
    EXPECT_EQ(a.object()->value("DesignLayer").bytes(), "ppDesignLayer1");
    EXPECT_EQ(a.object()->value("LayerName").bytes(), "Foreground");
    EXPECT_EQ(a.rect(), (UmRect{1000, 2000, 30000, 4000}));

    ReportLayout orders = fixtureLayout();
    const Band footer = orders.groups()[1].footer();
    // An element added to a group band copies that band's codes: group 1's footer gives BandType 5
    // and GroupNo 1; a memo also gets mmStopPosition.
    const Element memo = orders.addElement(footer, ElementKind::Memo, {0, 0, 10000, 10000});
    EXPECT_EQ(memo.object()->value("BandType").toInteger(), 5);
    EXPECT_EQ(memo.object()->value("GroupNo").toInteger(), 1);
    EXPECT_TRUE(memo.object()->has("mmStopPosition"));
    // Memo text is stored one line per item of Lines.Strings: 'one\ntwo' gives two items, and
    // text() joins them back with the newline.
    memo.setText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(memo.object()->value("Lines.Strings").items().size(), 2u);
    EXPECT_EQ(memo.text(), QStringLiteral("one\ntwo"));
    // Everything added still writes and reads back.
    const ReportLayout again = ReportLayout::fromBytes(orders.toBinary());
    EXPECT_TRUE(again.root() == orders.root());
}

TEST(ReportModel, MovingAnElementFitsItsBandCodes)
{
    ReportLayout layout = fixtureLayout();
    const Element label = layout.findElement("ppLabel2"); // in group header 0
    // Moving into the detail band sets BandType 4 and drops GroupNo, as that band belongs to no
    // group.
    layout.moveElement(label, layout.band(BandKind::Detail).object());
    EXPECT_EQ(label.object()->value("BandType").toInteger(), 4);
    EXPECT_FALSE(label.object()->has("GroupNo"));
    EXPECT_EQ(label.band().kind(), BandKind::Detail);
    // The third argument places the element first among the footer's elements.
    layout.moveElement(label, layout.groups()[1].footer().object(), 0);
    EXPECT_EQ(label.object()->value("BandType").toInteger(), 5);
    EXPECT_EQ(label.object()->value("GroupNo").toInteger(), 1);
    EXPECT_EQ(layout.groups()[1].footer().elements().front(), label);

    // A region takes what it holds along.
    const Element region = layout.findElement("ppRegion1");
    // Moving a region rewrites BandType on what it holds too, 8 for the footer; moving a region
    // into itself throws.
    layout.moveElement(region, layout.band(BandKind::Footer).object());
    EXPECT_EQ(layout.findElement("ppShape1").object()->value("BandType").toInteger(), 8);
    EXPECT_THROW(layout.moveElement(region, layout.findElement("ppRegion1").object()), Error);
}

TEST(ReportModel, TakenSubtreesGoBackExactly)
{
    ReportLayout layout = fixtureLayout();
    const QByteArray original = layout.toBinary();
    Object *region = layout.findElement("ppRegion1").object();
    Object *parent = nullptr;
    int index = -1;
    // takeObject hands back the detached subtree, the region's shape with it, and reports its
    // parent and its index, here 1.
    auto taken = layout.takeObject(region, &parent, &index);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(layout.findElement("ppShape1"));
    EXPECT_NE(layout.toBinary(), original);
    // Inserting at the same parent and index returns the very object taken and restores the bytes
    // exactly; the root cannot be taken.
    Object *back = layout.insertObject(parent, index, std::move(taken));
    EXPECT_EQ(back, region); // same object, same address
    EXPECT_EQ(layout.toBinary(), original);
    EXPECT_THROW(layout.takeObject(&layout.root()), Error);
}

TEST(ReportModel, PastedElementsGetFreshNamesAndKeepTheirBindings)
{
    ReportLayout layout = fixtureLayout();
    // copyElements turns elements into bytes that pasteElements reads into any layout.
    const QByteArray clip = ReportLayout::copyElements(
        {layout.findElement("ppDBText1"), layout.findElement("ppRegion1")});
    const std::vector<Element> pasted =
        layout.pasteElements(layout.band(BandKind::Footer).object(), clip);
    ASSERT_EQ(pasted.size(), 2u);
    // Copies get the next free numbers (ppDBText2 with DBText2, ppRegion2 holding ppShape2), keep
    // pipeline and field, and take the target band's BandType, 8 for the footer, down to the
    // region's children.
    EXPECT_EQ(pasted[0].name(), QStringLiteral("ppDBText2"));
    EXPECT_EQ(pasted[0].userName(), QStringLiteral("DBText2"));
    EXPECT_EQ(pasted[0].dataPipeline(), QStringLiteral("plOrders"));
    EXPECT_EQ(pasted[0].dataField(), QStringLiteral("CUSTOMER"));
    EXPECT_EQ(pasted[0].object()->value("BandType").toInteger(), 8);
    EXPECT_EQ(pasted[1].name(), QStringLiteral("ppRegion2"));
    EXPECT_EQ(pasted[1].children().at(0).name(), QStringLiteral("ppShape2"));
    EXPECT_EQ(pasted[1].children().at(0).object()->value("BandType").toInteger(), 8);
    // The originals are untouched.
    EXPECT_TRUE(layout.findElement("ppDBText1").object()->value("BandType").toInteger() == 4);

    // Into a report without design layers, the layer references go.
    ReportLayout bare = ReportLayout::fromBytes("object r: TppReport\n"
                                                "object ppDetailBand1: TppDetailBand\nend\nend\n");
    // Where ppDBText1 is free the pasted name stays, and DesignLayer and LayerName are dropped as
    // the report has no design layer to point at.
    const std::vector<Element> copied =
        bare.pasteElements(bare.band(BandKind::Detail).object(), clip);
    EXPECT_EQ(copied[0].name(), QStringLiteral("ppDBText1"));
    EXPECT_FALSE(copied[0].object()->has("DesignLayer"));
    EXPECT_FALSE(copied[0].object()->has("LayerName"));

    // Empty bytes, text that is no component, and a band instead of an element are each rejected
    // with Error.
    for (const QByteArray &bad : {QByteArray(""), QByteArray("not a component"),
                                  QByteArray("object b: TppDetailBand\nend\n")})
        EXPECT_THROW(layout.pasteElements(layout.band(BandKind::Detail).object(), bad), Error);
}

TEST(ReportModel, PageSetupEditsKeepTheTemplatesShape)
{
    ReportLayout layout = ReportLayout::defaultLayout();
    const PageSetup page = layout.pageSetup();
    page.setLandscape(true);
    EXPECT_TRUE(page.landscape());
    // Landscape swaps paper width and height; the printable width is then 297000 − 10000 − 10000 =
    // 277000.
    EXPECT_EQ(page.paperWidth(), 297000);
    EXPECT_EQ(page.paperHeight(), 210000);
    page.setMargins(10000, 6350, 10000, 6350);
    EXPECT_EQ(page.printableWidth(), 277000);
    // Orientation sits directly after Duplex, as the product writes it.
    EXPECT_EQ(layout.root().propertyIndex("PrinterSetup.Orientation"),
              layout.root().propertyIndex("PrinterSetup.Duplex") + 1);
    page.setLandscape(false);
    EXPECT_EQ(page.paperWidth(), 210000);

    const Band title = layout.addBand(BandKind::Title);
    const Band summary = layout.addBand(BandKind::Summary);
    // In print order Title follows the header and Summary follows the detail band.
    EXPECT_EQ(names(layout.bands()),
              QByteArrayList({"ppHeaderBand1", "ppTitleBand1", "ppDetailBand1", "ppSummaryBand1",
                              "ppFooterBand1"}));
    // Among the children as the product writes them: title first, summary after the footer.
    EXPECT_EQ(layout.root().indexOfChild(title.object()), 0);
    EXPECT_EQ(layout.root().indexOfChild(summary.object()), 4);
    // Adding a band kind the report already has returns the existing band, not a second one.
    EXPECT_EQ(layout.addBand(BandKind::Title), title);
}

TEST(ReportModel, ColoursConvertBetweenTheTemplateAndRgb)
{
    const struct
    {
        Value stored;
        quint32 rgb;
        bool system;
    } cases[] = {
        {Value::ident("clRed"), 0xFF0000, false},       {Value::ident("clNavy"), 0x000080, false},
        {Value::ident("clWindowText"), 0x000000, true}, {Value::ident("clWindow"), 0xFFFFFF, true},
        {Value::integer(0x00FF8040), 0x4080FF, false},
    };
    // A named colour maps to its RGB and keeps its name when stored back, with clWindowText and
    // clWindow counted as system colours; an integer is read with its bytes reversed, 0x00FF8040
    // giving RGB 0x4080FF.
    for (const auto &c : cases) {
        const TColor color = TColor::fromValue(c.stored, clWhite);
        EXPECT_EQ(color.rgb(), c.rgb);
        EXPECT_EQ(color.isSystemColor(), c.system);
        EXPECT_EQ(color.toValue(), c.stored); // named colours stay named
    }
    EXPECT_EQ(TColor::fromRgb(0x4080FF).value, 0x00FF8040);
    // A name the model does not know gives the fallback passed in.
    EXPECT_EQ(TColor::fromValue(Value::ident("clNoSuchColour"), clBlack), clBlack);
}

TEST(ReportModel, PicturesKeepTheirStoredBytes)
{
    // The 13 bytes start like a JPEG file, from which fromFile names the class TJPEGImage.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0"
                          "JFIF-data",
                          13);
    const Picture p = Picture::fromFile(jpeg);
    EXPECT_EQ(p.graphicClass, "TJPEGImage");
    const QByteArray data = p.toData();
    // Stored data is the class name after a length byte (0x0A for the ten letters of TJPEGImage),
    // then the image length in four little-endian bytes (0x0D = 13), then the image: 15 bytes
    // before it.
    EXPECT_EQ(data, QByteArray("\x0ATJPEGImage\x0D\x00\x00\x00", 15) + jpeg);
    EXPECT_EQ(Picture::fromData(data), p);
    // A class that stores its bytes without a length keeps them as they are.
    const QByteArray smart = QByteArray("\x0DTdxSmartImage") + jpeg;
    EXPECT_EQ(Picture::fromData(smart).imageBytes(), jpeg);
    EXPECT_EQ(Picture::fromData(smart).toData(), smart);
    EXPECT_THROW(Picture::fromFile("plain text"), Error);
    // 0x20 announces a 32-character class name but only eight bytes follow, so decoding throws.
    EXPECT_THROW(Picture::fromData("\x20TooShort"), Error);

    ReportLayout layout = ReportLayout::defaultLayout();
    const Element image =
        layout.addElement(layout.band(BandKind::Detail), ElementKind::Image, {0, 0, 10000, 10000});
    image.setPicture(p);
    EXPECT_EQ(image.picture(), p);
    EXPECT_LT(image.object()->propertyIndex("Picture.Data"),
              image.object()->propertyIndex("mmHeight"));
}

// Every picture in the corpus decodes to an image file and encodes back to
// the stored bytes.
TEST(ReportModel, CorpusPicturesDecodeAndEncodeBack)
{
    const QDir dir(testfiles::corpusTemplatesDir() + QStringLiteral("/binary"));
    const QStringList files = dir.entryList({QStringLiteral("*.rtm")}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no template corpus under " << dir.path().toStdString();
    int pictures = 0;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ReportLayout layout = ReportLayout::fromBytes(f.readAll());
        // Only elements with stored picture data count; each image must begin with a JPEG, BMP or
        // GIF signature and encode back to the stored bytes.
        for (const Element &e : layout.elements(true)) {
            const Value *data = e.object()->find("Picture.Data");
            if (!data)
                continue;
            ++pictures;
            const Picture p = e.picture();
            const QByteArray image = p.imageBytes();
            EXPECT_TRUE(image.startsWith("\xFF\xD8") || image.startsWith("BM") ||
                        image.startsWith("GIF8"))
                << name.toStdString() << " " << p.graphicClass.constData();
            EXPECT_EQ(p.toData(), data->bytes());
        }
    }
    EXPECT_GE(pictures, 4);
}

// A new group has the properties, in their order, of the groups the product
// wrote in the corpus (versions 15 and later; what the user set aside), and
// its bands those of theirs. Removing it gives the report back.
TEST(ReportModel, NewGroupsHaveTheShapeOfTheCorpusGroups)
{
    ReportLayout fresh = ReportLayout::defaultLayout();
    const QByteArray before = fresh.toBinary();
    const Group g =
        fresh.addGroup(QStringLiteral("plItems"), QStringLiteral("Items"), QStringLiteral("CODE"));
    ASSERT_TRUE(g.header() && g.footer());
    // A lone new group is group 0, and its header has band type code 3.
    EXPECT_EQ(g.header().bandTypeCode(), 3);
    EXPECT_EQ(g.footer().groupNo(), 0);

    const QString root = testfiles::corpusTemplatesDir() + u'/';
    // The names of `theirs` that `mine` has too, in their order.
    const auto common = [](const Object &theirs, const Object &mine) {
        const QByteArrayList names = propertyNames(mine);
        QByteArrayList out;
        for (const QByteArray &n : propertyNames(theirs)) {
            if (names.contains(n))
                out << n;
        }
        return out;
    };
    int compared = 0;
    for (const char *sub : {"binary", "text"}) {
        QDir dir(root + QLatin1String(sub));
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            // Markdown notes and files that cannot be opened are skipped.
            if (name.endsWith(QLatin1String(".md")) || !f.open(QIODevice::ReadOnly))
                continue;
            std::optional<ReportLayout> layout;
            try {
                layout.emplace(ReportLayout::fromBytes(f.readAll()));
            } catch (const Error &) {
                continue; // form fragments that hold no whole report
            }
            // Only templates whose Version reads as 15 or more are compared.
            if (layout->root().value("Version").toString().toDouble() < 15)
                continue;
            layout->root().forEach([&](const Object &o) {
                // Only groups bound to a data pipeline serve as the pattern.
                if (o.className != "TppGroup" || !o.has("DataPipeline"))
                    return true;
                SCOPED_TRACE(name.toStdString() + " " + o.name.toStdString());
                // forEach gives a const object while Group takes a non-const pointer; the view is
                // only read here.
                const Group theirs(const_cast<Object *>(&o));
                EXPECT_EQ(common(o, *g.object()), propertyNames(*g.object()));
                EXPECT_EQ(common(*theirs.header().object(), *g.header().object()),
                          propertyNames(*g.header().object()));
                EXPECT_EQ(common(*theirs.footer().object(), *g.footer().object()),
                          propertyNames(*g.footer().object()));
                ++compared;
                return true;
            });
        }
    }
    // GTEST_SKIP leaves the test, so the removal check below runs only when some group was
    // compared.
    if (compared == 0)
        GTEST_SKIP() << "no group of version 15 or later in a corpus under " << root.toStdString();

    // Removing the group must give back the bytes the report had before addGroup.
    fresh.removeGroup(g);
    EXPECT_EQ(fresh.toBinary(), before);
}
