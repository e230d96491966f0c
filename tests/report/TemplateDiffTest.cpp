// What changed between two layouts: a corpus template against a copy edited
// through the model, the two forms of one template, readable values.
#include "report/TemplateDiff.h"

#include "report/StreamIO.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

namespace {

// Returns an empty array when the file cannot be opened, so callers treat empty bytes as an absent
// corpus and skip instead of failing.
QByteArray readCorpus(const QString &relative)
{
    QFile f(testfiles::corpusTemplatesDir() + u'/' + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks a component up by name anywhere under the layout's root; the expectation is non-fatal and
// carries the name, so a missing component is reported by name.
Element element(const ReportLayout &layout, const char *name)
{
    Object *o = layout.root().findByName(name);
    EXPECT_NE(o, nullptr) << name;
    return Element(o);
}

// The diff and the expected listing both become one newline-joined string, so a mismatch prints as
// a single readable block.
std::string joined(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

} // namespace

// Known edits made through the model, written and read back, give exactly
// these entries: moves, sizes, a move to another band, a property change,
// an added and a deleted component (also inside a sub-report), a band, the
// page setup, the drawing order and a changed component name.
TEST(TemplateDiff, CorpusTemplateAgainstAnEditedCopy)
{
    const QByteArray bytes =
        readCorpus(QStringLiteral("binary/Megamal2000_Conteiner__RelPagD.rtm"));
    // An empty read means the corpus is not installed here, and the test skips rather than fails.
    if (bytes.isEmpty())
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    const ReportLayout original = ReportLayout::fromBytes(bytes);
    // Edits go to a clone, so the untouched original remains the baseline the diff is taken
    // against.
    ReportLayout edited = original.clone();

    // Moving by (1000, 500) thousandths of a millimetre shifts left 6,085 → 7,085 mm and top 7,408
    // → 7,908 mm in the expected listing.
    element(edited, "ppLabel2").moveBy(1000, 500);
    {
        const Element e = element(edited, "ppLabel3");
        UmRect r = e.rect();
        // Widening by 2500 gives 8,996 mm → 11,496 mm; only the width changes, so the entry lists
        // only "largura".
        r.width += 2500;
        e.setRect(r);
    }
    {
        const Element e = element(edited, "ppLabel6");
        // Size, bold and caption changed on one label yield three detail lines under a single
        // component entry.
        Font f = e.font();
        f.size = 12;
        f.bold = true;
        e.setFont(f);
        e.setText(QStringLiteral("Data de emissão"));
    }
    // fromRgb(0xFF0000) is the value the diff names clRed; the label had no Color stored, which
    // reads as "(padrão)".
    element(edited, "ppLabel7").setColor(TColor::fromRgb(0xFF0000));
    // A component moved to the footer is listed under its new band, with one line naming the band
    // it came from.
    edited.moveElement(element(edited, "ppDBText1"), edited.band(BandKind::Footer).object());
    // DBText5 sits in the detail band of SubReport1; deleting it gives an "excluído" entry that
    // repeats its last rectangle.
    edited.takeObject(element(edited, "ppDBText5").object());
    // The new label is given no name; the expected listing shows it as Label4, with its rectangle
    // read in millimetres: 1, 2, 30 and 4.
    edited.addElement(edited.band(BandKind::Header), ElementKind::Label, {1000, 2000, 30000, 4000});
    // 15000 reads as 15 mm; the band was 11,377 mm.
    edited.band(BandKind::Detail).setHeight(15000);
    const PageSetup page = edited.pageSetup();
    // Only the top margin changes, to 10000 (10 mm); the other three are passed back as they were,
    // so the entry shows just mmMarginTop.
    page.setMargins(page.marginLeft(), 10000, page.marginRight(), page.marginBottom());
    {
        // Taking Label1 out and appending it to the same band puts it last among the band's
        // children; nothing else about it changes, so the diff reports only the drawing order.
        Object *label1 = element(edited, "ppLabel1").object();
        Object *band = label1->parent();
        band->appendChild(edited.takeObject(label1));
    }
    // The entry header keeps the old name, shown without the pp prefix as the expected lines show,
    // while the detail line carries both full names.
    element(edited, "ppLbMot").object()->name = "ppMotorista";

    // The edits are written to binary and read back, so the comparison covers what a save
    // preserves, not just the in-memory tree.
    const ReportLayout reread = ReportLayout::fromBytes(edited.toBinary());
    const TemplateDiff diff = diffTemplates(original.root(), reread.root());
    // The report entry comes first and the components follow the template's order, not the order
    // of the edits above, which is why LbMot sits between Label2 and Label3.
    const QStringList expected = {
        QStringLiteral("Relatório: alterado"),
        QStringLiteral("  PrinterSetup.mmMarginTop: 6,35 mm → 10 mm"),
        QStringLiteral("Componente Label2 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  posição: esquerda 6,085 mm → 7,085 mm; topo 7,408 mm → 7,908 mm"),
        QStringLiteral("Componente LbMot (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  Name: 'ppLbMot' → 'ppMotorista'"),
        QStringLiteral("Componente Label3 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  tamanho: largura 8,996 mm → 11,496 mm"),
        QStringLiteral("Componente Label6 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  Caption: 'Data do Romaneio' → 'Data de emissão'"),
        QStringLiteral("  Font.Size: 10 pt → 12 pt"),
        QStringLiteral("  Font.Style: nenhum → negrito"),
        QStringLiteral("Componente Label7 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  Color: (padrão) → clRed"),
        QStringLiteral("Componente Label4 (TppLabel), banda Cabeçalho: incluído"),
        QStringLiteral("  esquerda 1 mm; topo 2 mm; largura 30 mm; altura 4 mm"),
        QStringLiteral("Componente Label1 (TppLabel), banda Cabeçalho: alterado"),
        QStringLiteral("  ordem de desenho alterada"),
        QStringLiteral("Banda Detalhe: alterada"),
        QStringLiteral("  mmHeight: 11,377 mm → 15 mm"),
        QStringLiteral("Componente DBText1 (TppDBText), banda Rodapé: alterado"),
        QStringLiteral("  movido da banda Detalhe para a banda Rodapé"),
        QStringLiteral("Componente DBText5 (TppDBText), banda Detalhe do sub-relatório SubReport1: "
                       "excluído"),
        QStringLiteral("  esquerda 40,217 mm; topo 0,263 mm; largura 86,784 mm; altura 4,498 mm"),
    };
    // The whole listing must match, so an extra or a missing entry fails as surely as a changed
    // one.
    EXPECT_EQ(joined(diff.lines()), joined(expected));
}

// The corpus's product text and binary of one template compare equal, and so
// does every template with its conversion to the standard text form (type
// codes differ there, the content does not).
TEST(TemplateDiff, TwoFormsOfOneTemplateAreEqual)
{
    // Each pair names the text and the binary file of the same template, found in the corpus's
    // text and binary folders.
    const struct
    {
        const char *text;
        const char *binary;
    } twins[] = {
        {"Megamal2000_Conteiner__uPagDiv__RelPG1.txt", "Megamal2000_Conteiner__RelPagR.rtm"},
        {"Megamal2000_Conteiner__uPagDeta__RelPagD.txt", "Megamal2000_Conteiner__RelPagD.rtm"},
        {"golderboy_ANC__report_f__ppReport.txt", "golderboy_ANC__report.rtm"},
    };
    // Only the first binary file is probed; if it is missing the corpus is taken as absent and the
    // whole test skips.
    if (readCorpus(QStringLiteral("binary/") + QLatin1String(twins[0].binary)).isEmpty())
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    for (const auto &pair : twins) {
        SCOPED_TRACE(pair.binary);
        const auto text =
            readStream(readCorpus(QStringLiteral("text/") + QLatin1String(pair.text)));
        const auto binary =
            readStream(readCorpus(QStringLiteral("binary/") + QLatin1String(pair.binary)));
        // An empty listing is the only passing result: the two forms must parse to trees the diff
        // cannot tell apart.
        EXPECT_EQ(joined(diffTemplates(*text, *binary).lines()), "");
    }
    // Every template in both folders is written in the standard text form and parsed again; the
    // diff ignores the type codes that differ between forms, so any entry means content was lost
    // or altered.
    for (const QString &form : {QStringLiteral("binary"), QStringLiteral("text")}) {
        const QDir dir(testfiles::corpusTemplatesDir() + u'/' + form);
        for (const QString &name :
             dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            const auto root = readStream(readCorpus(form + u'/' + name));
            // writeText returns bytes that readStream parses again, making this a full
            // write-and-read round trip.
            const auto converted = readStream(writeText(*root, TextForm::Standard));
            EXPECT_EQ(joined(diffTemplates(*root, *converted).lines()), "");
        }
    }
}

// Repeated component names pair in order; bands pair by their place.
TEST(TemplateDiff, PairingByNameOrderAndPlace)
{
    // Two labels both named ppLabel1 go into the default layout's detail band, at left 0 and
    // 20000.
    ReportLayout before = ReportLayout::defaultLayout();
    const Band detail = before.band(BandKind::Detail);
    before.addElement(detail, ElementKind::Label, {0, 0, 10000, 4000}, "ppLabel1");
    before.addElement(detail, ElementKind::Label, {20000, 0, 10000, 4000}, "ppLabel1");
    ReportLayout after = before.clone();
    const std::vector<Element> labels = after.band(BandKind::Detail).elements();
    ASSERT_EQ(labels.size(), 2u);
    // Only the second duplicate moves, down by 1000 (1 mm).
    labels[1].moveBy(0, 1000);

    const TemplateDiff diff = diffTemplates(before.root(), after.root());
    // Duplicates pair in order, so exactly one change comes out; rectBefore at left 20000 shows it
    // is the second label, paired with its own copy.
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_TRUE(diff.changes[0].moved());
    EXPECT_EQ(diff.changes[0].rectBefore->left, 20000);
    EXPECT_FALSE(diff.changes[0].resized());
    // A tree compared with itself gives no entries.
    EXPECT_TRUE(diffTemplates(after.root(), after.root()).isEmpty());

    // A band of another name is still the report's detail band, and its
    // components stay where they were.
    after.band(BandKind::Detail).object()->name = "ppDetailBand9";
    // Pairing by place means the renamed band yields a Name entry plus the label's move, not a
    // deleted band and an added one.
    EXPECT_EQ(joined(diffTemplates(before.root(), after.root()).lines()),
              "Banda Detalhe: alterada\n"
              "  Name: 'ppDetailBand1' → 'ppDetailBand9'\n"
              "Componente Label1 (TppLabel), banda Detalhe: alterado\n"
              "  posição: topo 0 mm → 1 mm");
}

// describeValue formats by property name: mm properties are thousandths of a millimetre with a
// decimal comma (12700 → "12,7 mm"), colour integers keep red in the low byte (0x0000FF → clRed,
// 0x332211 → #112233), and booleans, font styles and empty values read in Portuguese.
TEST(TemplateDiff, ValuesReadBrazilian)
{
    const struct
    {
        const char *property;
        Value value;
        const char *text;
    } cases[] = {
        {"mmLeft", Value::integer(12700), "12,7 mm"},
        {"PrinterSetup.mmPaperWidth", Value::integer(210000), "210 mm"},
        {"mmTop", Value::integer(-265), "-0,265 mm"},
        {"Font.Color", Value::ident("clWindowText"), "clWindowText"},
        {"Color", Value::integer(0x0000FF), "clRed"},
        {"Border.Color", Value::integer(0x332211), "#112233"},
        {"Font.Size", Value::integer(8), "8 pt"},
        {"Border.Weight", Value::extended(0.75), "0,75 pt"},
        {"Visible", Value::boolean(false), "Não"},
        {"Font.Style", Value::set({"fsBold", "fsUnderline"}), "negrito, sublinhado"},
        {"Caption", Value::string(QStringLiteral("Linha 1\r\nLinha 2")), "'Linha 1 ⏎ Linha 2'"},
        {"Caption", Value(), "(padrão)"},
        {"DataPipeline", Value::nil(), "nenhum"},
        {"RichText", Value::string(QStringLiteral("{\\rtf1 abc}")), "texto RTF (11 caracteres)"},
    };
    // Line breaks show as ⏎, and RTF shows only its length: "{\rtf1 abc}" has 11 characters.
    for (const auto &c : cases)
        EXPECT_EQ(describeValue(c.property, c.value).toStdString(), c.text) << c.property;

    // 75 characters are cut to the first 60, quoted, followed by an ellipsis and the full length.
    const QString longText(75, u'x');
    EXPECT_EQ(describeValue("Caption", Value::string(longText)),
              u'\'' + QString(60, u'x') + QStringLiteral("'… (75 caracteres)"));
}
