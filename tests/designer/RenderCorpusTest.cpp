// The designer draws each component with the items the report prints for it:
// on every corpus template, a band laid out by the report engine with the
// designer's values gives, component by component, the items of the
// designer's canvas.

#include "engine/BandLayout.h"
#include "DesignerTestSupport.h"
#include "designer/core/ElementPainter.h"
#include "engine/ReportSource.h"

#include <QDateTime>

namespace {

using engine::PageItem;

// Folds everything that decides an item's look (kind, rect, text, clip, font, colour, alignment,
// pen, fill and image size) into one line, with colours in hex, so two item lists compare as
// string lists and a mismatch prints readably.
QString describe(const PageItem &item)
{
    QString s = QStringLiteral("kind %1 at %2,%3 %4x%5")
                    .arg(int(item.kind))
                    .arg(item.rect.left)
                    .arg(item.rect.top)
                    .arg(item.rect.width)
                    .arg(item.rect.height);
    if (item.kind == PageItem::Kind::Text) {
        s += QStringLiteral(" text '%1' clip %2").arg(item.text).arg(item.clip);
        if (item.format)
            s += QStringLiteral(" font %1 %2pt b%3 i%4 colour %5 align %6/%7")
                     .arg(item.format->font.family())
                     .arg(item.format->font.pointSizeF())
                     .arg(item.format->font.bold())
                     .arg(item.format->font.italic())
                     .arg(item.format->color, 0, 16)
                     .arg(int(item.format->hAlign))
                     .arg(int(item.format->vAlign));
    }
    if (item.hasPen)
        s += QStringLiteral(" pen %1 %2 %3")
                 .arg(item.penColor, 0, 16)
                 .arg(item.penWidth)
                 .arg(int(item.penStyle));
    if (item.hasFill)
        s += QStringLiteral(" fill %1").arg(item.fillColor, 0, 16);
    if (item.image)
        s += QStringLiteral(" image %1x%2").arg(item.image->width()).arg(item.image->height());
    return s;
}

// Walks the object tree depth first and keeps, in tree order, each descendant whose class names a
// known band kind; it also descends into bands, so bands nested inside other objects are found.
void collectBands(const report::Object &o, std::vector<const report::Object *> &bands)
{
    for (const auto &child : o.children()) {
        if (report::bandKindOfClass(child->className) != report::BandKind::Unknown)
            bands.push_back(child.get());
        collectBands(*child, bands);
    }
}

// The designer's items of a component and of the components inside it, on the band.
void designerItems(const report::Element &e, QStringList &out)
{
    // An invisible element adds nothing, and neither do the components inside it.
    if (!e.visible())
        return;
    const report::UmRect r = e.rect();
    // Width and height are clamped at 0 before drawing; the items come back relative to the
    // element and are shifted by its left and top into band coordinates.
    designer::ElementLook look = designer::lookOf(e, std::max(0, r.width), std::max(0, r.height));
    for (PageItem &item : look.items) {
        item.rect.left += r.left;
        item.rect.top += r.top;
        out << describe(item);
    }
    // Only regions are entered; other kinds contribute their own items alone.
    if (e.kind() == report::ElementKind::Region) {
        for (const report::Element &child : e.children())
            designerItems(child, out);
    }
}

class RenderCorpus : public ::testing::TestWithParam<QString>
{
};

TEST_P(RenderCorpus, DesignerDrawsWhatTheEngineLaysOutInDesignMode)
{
    // The fixture lives only inside the lambda; the source is built from a clone of its layout, so
    // the source stays usable after the fixture is gone.
    const engine::ReportSource source([] {
        DesignFixture f(GetParam());
        return f.layout().clone();
    }());
    engine::BandLayouter layouter(source, QDateTime::currentDateTime());
    designer::DesignValues values;
    // With the designer's values as the value source, fields print what the designer shows, which
    // is what makes engine and canvas output comparable.
    layouter.setValueSource(&values);
    // Every band is laid out at the page's printable width, and the background check below uses
    // the same width.
    const int width = source.layout().pageSetup().printableWidth();

    std::vector<const report::Object *> bands;
    collectBands(source.layout().root(), bands);
    int compared = 0;
    for (const report::Object *band : bands) {
        SCOPED_TRACE(band->nameString().toStdString());
        engine::Block block = layouter.layoutBand(*band, width);
        QStringList engineItems;
        // A penless rectangle covering exactly 0,0 to the band's width and laid-out height counts
        // as the band background and is left out.
        for (const PageItem &item : block.items) {
            // The band's own background is not a component's.
            if (item.kind == PageItem::Kind::Rectangle && !item.hasPen &&
                item.rect == report::UmRect{0, 0, width, block.height})
                continue;
            engineItems << describe(item);
        }
        QStringList designItems;
        for (const auto &child : band->children()) {
            if (report::isElementObject(*child))
                designerItems(report::Element(child.get()), designItems);
        }
        // The lists are compared in order, so the canvas must also draw the components in the
        // order the engine emits them.
        EXPECT_EQ(designItems, engineItems);
        compared += int(designItems.size());
    }
    // The number of items compared goes into the test's recorded properties, showing how much each
    // template exercised.
    RecordProperty("items", compared);
}

std::vector<QString> templates()
{
    const QStringList files = corpusTemplates();
    return {files.begin(), files.end()};
}

std::string testName(const ::testing::TestParamInfo<QString> &info)
{
    // Every non-alphanumeric character becomes '_', and the parameter index is appended, so two
    // templates with the same base name still get distinct test names.
    std::string name = QFileInfo(info.param).completeBaseName().toStdString();
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Templates, RenderCorpus, ::testing::ValuesIn(templates()), testName);
// If no corpus templates are found, the suite has no instances and that is not reported as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RenderCorpus);

} // namespace
