/*
 * Checks the made-up values that stand in for real data. `sampleMaskText` fills every place of an
 * edit mask from a seed, and `formatMaskText` shows that text through the same mask.
 * `withSampleRecords` builds records whose values fit the display format or bar code type of the
 * element showing each field. An empty image gets a framed "Imagem" placeholder, but only when
 * sample records drive the generation.
 */
#include "EngineFixtures.h"

#include "engine/Barcode.h"
#include "engine/DisplayFormat.h"
#include "engine/ReportEngine.h"
#include "engine/ReportSource.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;
using datasets::FieldType;
using engine::sampleMaskText;

TEST(SampleData, MaskTextFillsEveryPlace)
{
    // One mask: the seed picks where the made-up characters start, `text` is what `sampleMaskText`
    // returns, and `shown` is that text put through the mask.
    struct Case
    {
        const char *mask;
        int seed;
        const char *text;  // the made-up value
        const char *shown; // as the mask shows it
    };
    // With "99.999-999;0;_" and seed 0 the eight digit places get 1 to 8, giving "12345678", shown
    // as "12.345-678". With ";1;" the literals are stored too, so the text already reads
    // "12.345-678". Seed 1 starts at 2, and seed 25 on ">aaa" starts at 'Z' and wraps to 'A'.
    const Case cases[] = {
        {"99.999-999;0;_", 0, "12345678", "12.345-678"},
        {"99.999-999;1;_", 0, "12.345-678", "12.345-678"},
        {"000.000.000-00;0;_", 1, "23456789012", "234.567.890-12"},
        {"00.000.000/0000-00;0;_", 0, "12345678901234", "12.345.678/9012-34"},
        {"!\\(99\\) 0000-0000;0;_", 0, "1234567890", "(12) 3456-7890"},
        {"LL-000", 0, "AB-345", "AB-345"},
        {">aaa;0; ", 25, "ZAB", "ZAB"},
    };
    for (const Case &c : cases) {
        const QString mask = QString::fromLatin1(c.mask);
        const QString text = sampleMaskText(mask, c.seed);
        // Streaming the mask into the failure names the failing case.
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.mask;
        EXPECT_EQ(engine::formatMaskText(mask, text), QString::fromLatin1(c.shown)) << c.mask;
    }
}

// Made-up records follow what the layout shows of each field: masks get their
// digits, bar codes a value their type encodes, other fields the usual values.
TEST(SampleData, ValuesFitTheFieldsDisplayFormatAndBarCode)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    const report::Band detail = b.band(BandKind::Detail);
    // The mask display format makes CEP get mask digits instead of the usual string value.
    b.data(detail, ElementKind::DBText, QStringLiteral("CEP"))
        .setDisplayFormat(QStringLiteral("99.999-999;0;_"));
    b.data(detail, ElementKind::DBText, QStringLiteral("NOME"));
    b.data(detail, ElementKind::DBText, QStringLiteral("VALOR"))
        .setDisplayFormat(QStringLiteral("#,##0.00"));
    struct Code
    {
        const char *field;
        const char *type;
    };
    // Each bar code field is paired with the type its element encodes. NUMERO is an Integer field,
    // so its value must still read as EAN-8 once it is turned to text.
    const Code codes[] = {{"EAN", "bcEAN_13"},
                          {"COD39", "bcCode39"},
                          {"UPC", "bcUPC_A"},
                          {"I25", "bcInt2of5"},
                          {"NUMERO", "bcEAN_8"}};
    for (const Code &c : codes) {
        const Element e = b.data(detail, ElementKind::DBBarCode, QString::fromLatin1(c.field),
                                 {0, 6000, 40000, 9000});
        e.setProperty("BarCodeType", Value::ident(c.type));
    }
    // This field order fixes the record columns read below: 0 CEP, 1 NOME, 2 VALOR, and 3 onward
    // the bar code fields in `codes` order.
    b.setData(QStringLiteral("plItems"), table({{"CEP", FieldType::String},
                                                {"NOME", FieldType::String},
                                                {"VALOR", FieldType::Float},
                                                {"EAN", FieldType::String},
                                                {"COD39", FieldType::String},
                                                {"UPC", FieldType::String},
                                                {"I25", FieldType::String},
                                                {"NUMERO", FieldType::Integer}}));

    const engine::ReportSource sample = b.source().withSampleRecords(3);
    ASSERT_EQ(sample.pipelines().size(), 1u);
    const datasets::DataSet &data = *sample.pipelines().front().data;
    ASSERT_EQ(data.recordCount(), 3);
    for (int row = 0; row < data.recordCount(); ++row) {
        const datasets::Record &r = data.record(row);
        const QString cep = r.at(0).toString();
        // The mask has eight digit places and its literals are not stored, so the value holds
        // exactly eight characters.
        EXPECT_EQ(cep.size(), 8) << cep.toStdString();
        // '_' is the mask's blank character, so its absence means every place was filled.
        EXPECT_FALSE(engine::formatMaskText(QStringLiteral("99.999-999;0;_"), cep).contains(u'_'));
        // A plain string field gets its field name and the 1-based row number, for example "NOME
        // 2" for row 1.
        EXPECT_EQ(r.at(1).toString(), QStringLiteral("NOME %1").arg(row + 1));
        EXPECT_GT(r.at(2).toDouble(), 0);
        for (int k = 0; k < int(std::size(codes)); ++k) {
            engine::BarcodeSpec spec;
            spec.type = codes[k].type;
            spec.checkDigit = true;
            spec.data = r.at(3 + k).toString();
            // The encoder checks the check digit too, so a value that only has the right length
            // still fails.
            EXPECT_TRUE(engine::encodeBarcode(spec).ok())
                << codes[k].type << " '" << spec.data.toStdString() << "'";
        }
    }
}

// An image with nothing to show prints only its border on real pages; with
// sample records it shows a framed placeholder.
TEST(SampleData, EmptyImagesShowAPlaceholderOnlyWithSampleRecords)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.data(b.band(BandKind::Detail), ElementKind::DBImage, QStringLiteral("FOTO"));
    // One real record whose FOTO is null, so the image has nothing to show.
    b.setData(QStringLiteral("plItems"), table({{"FOTO", FieldType::Blob}}, {{QVariant()}}));

    const engine::Document real = engine::generateDocument(b.source());
    ASSERT_FALSE(real.pages.empty());
    EXPECT_EQ(findText(real.pages[0], QStringLiteral("Imagem")), nullptr);

    // No rows at all: the single record comes only from `withSampleRecords(1)`.
    b.setData(QStringLiteral("plItems"), table({{"FOTO", FieldType::Blob}}));
    const engine::Document sample = engine::generateDocument(b.source().withSampleRecords(1));
    ASSERT_FALSE(sample.pages.empty());
    const engine::PageItem *text = findText(sample.pages[0], QStringLiteral("Imagem"));
    ASSERT_NE(text, nullptr);
    const auto &items = sample.pages[0].items;
    // The placeholder counts as framed only if a rectangle drawn with a pen has exactly the
    // placeholder text's rect.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const engine::PageItem &i) {
        return i.kind == engine::PageItem::Kind::Rectangle && i.hasPen && i.rect == text->rect;
    }));
}

} // namespace
