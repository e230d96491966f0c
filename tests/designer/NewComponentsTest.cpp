// Components of every palette kind added as the palette adds them: named
// after the kind, printed by the engine with the designer's values, written
// and read back to the same bytes in both template forms, undone to the
// bytes the report had.

#include "DesignerTestSupport.h"
#include "designer/core/ElementPainter.h"
#include "report/RichText.h"

#include <algorithm>
#include <functional>

namespace {

using engine::PageItem;
using report::Element;
using report::ElementKind;
using Items = std::vector<PageItem>;

bool hasKind(const Items &items, PageItem::Kind kind)
{
    // True when at least one page item has the given kind.
    return std::any_of(items.begin(), items.end(),
                       [&](const PageItem &i) { return i.kind == kind; });
}

// Filled bars, not the framed message of a value the type cannot encode.
bool hasBars(const Items &items)
{
    // More than ten filled rectangles counts as drawn bars.
    return std::count_if(items.begin(), items.end(), [](const PageItem &i) {
               return i.kind == PageItem::Kind::Rectangle && i.hasFill;
           }) > 10;
}

TEST(NewComponents, EachPaletteKindIsNamedPrintsAndRoundTripsToTheBytes)
{
    const struct
    {
        ElementKind kind;
        const char *first, *second, *userName;
        std::function<bool(const Element &, const Items &)> prints;
    } cases[] = {
        {ElementKind::BarCode, "ppBarCode1", "ppBarCode2", "BarCode1",
         [](const Element &, const Items &i) { return hasBars(i); }},
        {ElementKind::DBBarCode, "ppDBBarCode1", "ppDBBarCode2", "DBBarCode1",
         [](const Element &, const Items &i) { return hasBars(i); }},
        // An empty document: nothing printed, but RTF the engine reads.
        {ElementKind::RichText, "ppRichText1", "ppRichText2", "RichText1",
         [](const Element &e, const Items &) {
             // The RichText property must be valid RTF that reads back to no text with the
             // element's font.
             const QString rtf = e.property("RichText").toString();
             return report::isRtf(rtf) && report::readRtf(rtf, e.font()).isEmpty();
         }},
        {ElementKind::DBRichText, "ppDBRichText1", "ppDBRichText2", "DBRichText1",
         [](const Element &, const Items &i) { return hasKind(i, PageItem::Kind::Text); }},
        {ElementKind::Variable, "ppVariable1", "ppVariable2", "Variable1",
         [](const Element &e, const Items &i) {
             // The variable must carry dtString as its DataType and draw some text.
             return report::identOf(*e.object(), "DataType") == "dtString" &&
                    hasKind(i, PageItem::Kind::Text);
         }},
        {ElementKind::CheckBox, "ppCheckBox1", "ppCheckBox2", "CheckBox1",
         [](const Element &, const Items &i) { return hasKind(i, PageItem::Kind::Rectangle); }},
        {ElementKind::DBCheckBox, "ppDBCheckBox1", "ppDBCheckBox2", "DBCheckBox1",
         [](const Element &, const Items &i) { return hasKind(i, PageItem::Kind::Rectangle); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        // A fresh fixture for each case, so component numbering starts at 1 for every kind.
        DesignFixture f(testData("clientes.rtm"));
        const report::Kind &kind = report::kindOf(c.kind);
        report::Object *detail = f.band(report::BandKind::Detail);
        // The box uses the kind's default size, as a palette insertion does.
        const report::UmRect box{2000, 1000, kind.defaultWidth, kind.defaultHeight};
        // Two components of each kind are added, so the second one's name shows that the number
        // counts up.
        const Element first = f.doc->addElement(detail, c.kind, box);
        const Element second = f.doc->addElement(detail, c.kind, {box.left, box.top + 6000, box.width, box.height});
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first.name(), QLatin1String(c.first));
        EXPECT_EQ(second.name(), QLatin1String(c.second));
        EXPECT_EQ(first.userName(), QLatin1String(c.userName));
        EXPECT_EQ(first.kind(), c.kind);

        // The element is drawn through the designer's painter, and its page items are checked by
        // the case's own test.
        const designer::ElementLook look = designer::lookOf(first);
        EXPECT_TRUE(c.prints(first, look.items));

        // The binary and the text forms are each read back. Each must write out both forms byte
        // for byte as they were.
        const QByteArray binary = f.bytes();
        const QByteArray text = f.layout().toText();
        const report::ReportLayout fromBinary = report::ReportLayout::fromBytes(binary);
        const report::ReportLayout fromText = report::ReportLayout::fromBytes(text);
        EXPECT_EQ(fromBinary.toBinary(), binary);
        EXPECT_EQ(fromBinary.toText(), text);
        EXPECT_EQ(fromText.toText(), text);
        EXPECT_EQ(fromText.toBinary(), binary);

        // Two undos, one for each addition, must return the report to its original bytes.
        f.undo().undo();
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
    }
}

} // namespace
