// The layout fixtures (tests/datasets/data/layout-cds and layout-fd) hold the
// same descriptor files in the two formats; other libraries' tests use them.

#include "TestUtil.h"

using namespace datasets;
using namespace datasets::test;

namespace {

// The four descriptor files present in both layout-cds and layout-fd.
const char *const kFiles[] = {"CABREL.XML", "REL01PIPE.XML", "Clientes.XML", "Logotipo.XML"};

// One flag picks both the folder and the reader, so the same file name loads in either format.
DataSet loadFixture(bool fireDac, const char *file)
{
    const QString path =
        testData(QLatin1String(fireDac ? "layout-fd/" : "layout-cds/") + QLatin1String(file));
    return fireDac ? readFireDacXml(path) : readClientDataSetXml(path);
}

// Every value of every record as text, with the field names.
QStringList rowsAsText(DataSet ds)
{
    QStringList rows;
    // The DataSet is taken by value, so opening it and moving its cursor leaves the caller's
    // object untouched.
    ds.open();
    for (; !ds.eof(); ds.next()) {
        QStringList values;
        for (const FieldDef &def : ds.fieldDefs()) {
            // LOGO is left out because its bytes differ between the formats: the DataSnap blob
            // holds a BMP behind an 8-byte header, while the FireDAC one holds a PNG.
            if (def.name != u"LOGO")
                values << def.name + u'=' + ds.fieldAsString(def.name);
        }
        // One string per record, NAME=value pairs joined with '|'; a NULL shows as nothing after
        // '='.
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace

TEST(DatasetsLayoutFixtures, BothFormatsHoldTheSameDescriptors)
{
    for (const char *file : kFiles) {
        SCOPED_TRACE(file);
        const DataSet cds = loadFixture(false, file);
        const DataSet fd = loadFixture(true, file);
        // Both formats must give the same text, record for record and in the same field order.
        EXPECT_EQ(rowsAsText(cds), rowsAsText(fd));
        // Two empty loads would also compare equal, so at least one record is required.
        EXPECT_GT(cds.recordCount(), 0);
    }
    DataSet header = loadFixture(false, "CABREL.XML");
    header.open();
    EXPECT_EQ(header.fieldAsString(QStringLiteral("REPORTTITLE")), u"Relatório de Clientes");
    EXPECT_EQ(header.fieldAsString(QStringLiteral("REPORTNAME")), u"Rel01");

    const QStringList pipes = rowsAsText(loadFixture(true, "REL01PIPE.XML"));
    EXPECT_EQ(
        pipes,
        QStringList({"NAMEFORM=|NAMEPIPELINE=ppClientes|USERPIPELINE=Clientes|DATASET=Clientes",
                     "NAMEFORM=frmDadosRel|NAMEPIPELINE=ppLogo|USERPIPELINE=Logotipo|"
                     "DATASET=Logotipo"}));
    const QStringList clientes = rowsAsText(loadFixture(false, "Clientes.XML"));
    ASSERT_EQ(clientes.size(), 3);
    // LIMITE is NULL in this record and shows as empty; the & and the quotes in NOME come back as
    // plain characters.
    EXPECT_EQ(clientes[1], u"CODIGO=2|NOME=Ferragens & Cia \"Central\"|CIDADE=Curitiba|LIMITE=|"
                           u"CADASTRO=30/11/2022|ATIVO=False");
}

TEST(DatasetsLayoutFixtures, LogoBlobsKeepThePictureBytes)
{
    const DataSet cds = loadFixture(false, "Logotipo.XML");
    ASSERT_EQ(cds.recordCount(), 1);
    const QByteArray graphic = cds.record(0)[cds.fieldIndex(QStringLiteral("logo"))].toByteArray();
    const QByteArray bmp = readBytes(testData(QStringLiteral("pictures/logo.bmp")));
    EXPECT_EQ(graphic.size(), bmp.size() + 8) << "the blob keeps its graphic header";
    // pictureBytes removes that 8-byte header, leaving exactly the BMP file.
    EXPECT_EQ(pictureBytes(graphic), bmp);

    const DataSet fd = loadFixture(true, "Logotipo.XML");
    ASSERT_EQ(fd.recordCount(), 1);
    const QByteArray blob = fd.record(0)[fd.fieldIndex(QStringLiteral("LOGO"))].toByteArray();
    EXPECT_EQ(blob, readBytes(testData(QStringLiteral("pictures/logo.png"))));
    // The PNG has no such header, so pictureBytes returns it unchanged.
    EXPECT_EQ(pictureBytes(blob), blob);
}

TEST(DatasetsLayoutFixtures, TheDataSnapReaderRefusesEveryFireDacFixture)
{
    for (const char *file : kFiles) {
        const QString path = testData(QStringLiteral("layout-fd/") + QLatin1String(file));
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            const QString message = errorOf([&] { readClientDataSetXml(path, mode); });
            // The message begins with the full path that was given, not just the file name.
            EXPECT_TRUE(message.startsWith(path)) << message.toStdString();
        }
    }
}
