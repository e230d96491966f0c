/*
 * Tests readFireDacXml on FireDAC XML storage. storage wraps column and row markup in a one-table
 * Version 15 document, and read passes it on under the name T.XML, so error messages can be
 * checked for the "T.XML: " prefix. Each FireDAC data type is checked for the field type it maps
 * to, by name through fieldTypeName, and for its value as shown by fieldAsString. Column
 * attributes, row states in an older stream version, foreign formats and bad values are covered
 * too, most of them in both LoadMode values.
 */
#include "TestUtil.h"

#include <QDateTime>

using namespace datasets;
using namespace datasets::test;

namespace {

// One table with the given columns and Row elements, as FireDAC writes it.
QByteArray storage(const QByteArray &columns, const QByteArray &rows)
{
    // Only the columns and rows vary; the rest is a single Table inside TableList with empty
    // constraint, view, relation and change lists, so each case changes just what it tests.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FDBS Version=\"15\"><Manager "
           "UpdatesRegistry=\"True\"><TableList><Table Name=\"t\" SourceName=\"Table\" "
           "TabID=\"0\"><ColumnList>" +
           columns + "</ColumnList><ConstraintList/><ViewList/><RowList>" + rows +
           "</RowList></Table></TableList><RelationList/><UpdatesJournal "
           "SavePoint=\"1\"><Changes/></UpdatesJournal></Manager></FDBS>";
}

DataSet read(const QByteArray &bytes, LoadMode mode = LoadMode::Full)
{
    // Giving every read the name T.XML lets the refusal tests require messages to start with
    // "T.XML: ".
    return readFireDacXml(bytes, QStringLiteral("T.XML"), mode);
}

struct TypeCase
{
    const char *column; // Column attributes after Name="F"
    const char *value;  // Original element content after its name: attribute or child
    const char *type;
    const char *text;
};

} // namespace

TEST(DatasetsFireDacXml, EveryDataTypeMapsAndItsValueReads)
{
    // The value text follows "<Original " directly. Attribute cases give F="...". Blob-like cases
    // close the tag with ">", put the value in a CDATA child of hex digits (two per byte, as
    // 414243 giving ABC shows), and end by opening a second Original that the row template closes.
    // Other rules seen here: AutoInc turns Int32 into ftAutoInc, and FixedLen picks the
    // fixed-length string types. UInt64 becomes ftLargeint yet keeps a value above the Int64
    // range. Dates are yyyyMMdd, times HHmmss, and a DateTimeStamp at midnight shows only the
    // date.
    const TypeCase cases[] = {
        {R"(DataType="Boolean")", R"(F="true")", "ftBoolean", "True"},
        {R"(DataType="SByte")", R"(F="-5")", "ftShortint", "-5"},
        {R"(DataType="Int16")", R"(F="-300")", "ftSmallint", "-300"},
        {R"(DataType="Int32")", R"(F="123456")", "ftInteger", "123456"},
        {R"(DataType="Int32" AutoInc="True")", R"(F="9")", "ftAutoInc", "9"},
        {R"(DataType="Int64")", R"(F="-9000000000")", "ftLargeint", "-9000000000"},
        {R"(DataType="Byte")", R"(F="200")", "ftByte", "200"},
        {R"(DataType="UInt16")", R"(F="60000")", "ftWord", "60000"},
        {R"(DataType="UInt32")", R"(F="4000000000")", "ftLongWord", "4000000000"},
        {R"(DataType="UInt64")", R"(F="18000000000000000000")", "ftLargeint",
         "18000000000000000000"},
        {R"(DataType="Single")", R"(F="1.5")", "ftSingle", "1.5"},
        {R"(DataType="Double")", R"(F="19.6850393700787")", "ftFloat", "19.6850393700787"},
        {R"(DataType="Extended")", R"(F="1E300")", "ftExtended", "1E300"},
        {R"(DataType="Currency" Precision="19" Scale="4")", R"(F="12.3400")", "ftCurrency",
         "12.34"},
        {R"(DataType="BCD" Precision="10" Scale="2")", R"(F="-0.5")", "ftBCD", "-0.5"},
        {R"(DataType="FmtBCD" Precision="30" Scale="10")", R"(F="123456789012345678.0123456789")",
         "ftFMTBcd", "123456789012345678.0123456789"},
        {R"(DataType="Date")", R"(F="19761026")", "ftDate", "26/10/1976"},
        {R"(DataType="Time")", R"(F="133005")", "ftTime", "13:30:05"},
        {R"(DataType="DateTime")", R"(F="20170701T133000")", "ftDateTime", "01/07/2017 13:30:00"},
        {R"(DataType="DateTimeStamp")", R"(F="20170701")", "ftTimeStamp", "01/07/2017"},
        {R"(DataType="TimeIntervalDS")", R"(F="P1DT2H")", "ftOraInterval", "P1DT2H"},
        {R"(DataType="AnsiString" Size="10")", R"(F="a&amp;b")", "ftString", "a&b"},
        {R"(DataType="AnsiString" Size="3" FixedLen="True")", R"(F="ab ")", "ftFixedChar", "ab "},
        {R"(DataType="WideString" Size="10")", R"(F="Ação")", "ftWideString", "Ação"},
        {R"(DataType="WideString" Size="2" FixedLen="True")", R"(F="é")", "ftFixedWideChar", "é"},
        {R"(DataType="GUID")", R"(F="{6F9619FF-8B86-D011-B42D-00C04FC964FF}")", "ftGuid",
         "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"},
        {R"(DataType="Blob" BlobData="True")", "><F><![CDATA[414243]]></F></Original><Original",
         "ftBlob", "ABC"},
        {R"(DataType="ByteString" Size="2")", "><F><![CDATA[4142]]></F></Original><Original",
         "ftVarBytes", "AB"},
        {R"(DataType="Memo")", "><F><![CDATA[507265E76F]]></F></Original><Original", "ftMemo",
         "Preço"},
        {R"(DataType="WideMemo")", "><F><![CDATA[4100E70013270D000A00]]></F></Original><Original",
         "ftWideMemo", "Aç✓\r\n"},
        {R"(DataType="XML")", "><F><![CDATA[3C0061002F003E00]]></F></Original><Original",
         "ftWideMemo", "<a/>"},
        {R"(DataType="HMemo")", "><F><![CDATA[41]]></F></Original><Original", "ftOraClob", "A"},
        {R"(DataType="HBlob")", "><F><![CDATA[]]></F></Original><Original", "ftOraBlob", ""},
    };
    for (const TypeCase &c : cases) {
        // The column attributes label every failure, since one loop runs all the cases.
        SCOPED_TRACE(c.column);
        // A second Original element, if the case opened one, is ignored.
        const QByteArray bytes =
            storage(QByteArray(R"(<Column Name="F" AllowNull="True" )") + c.column + "/>",
                    QByteArray("<Row RowID=\"0\"><Original ") + c.value + "/></Row>");
        // A thrown Error becomes a failure carrying its message, and the loop goes on to the next
        // case.
        try {
            DataSet ds = read(bytes);
            // ASSERT returns from the whole test, so a wrong field count also skips the remaining
            // cases.
            ASSERT_EQ(ds.fieldDefs().size(), 1);
            EXPECT_EQ(fieldTypeName(ds.fieldDefs()[0].type), QLatin1String(c.type));
            ASSERT_EQ(ds.recordCount(), 1);
            ds.open();
            // The field is declared as "F" but read as "f", which relies on case-insensitive
            // lookup.
            EXPECT_EQ(ds.fieldAsString(QStringLiteral("f")), QString::fromUtf8(c.text));
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(DatasetsFireDacXml, ColumnDetailsAreKept)
{
    const QByteArray bytes = storage(
        R"(<Column Name="Price" DataType="BCD" Precision="18" Scale="4"/>)"
        R"(<Column Name="Name" DataType="WideString" Size="40" AllowNull="True" ReadOnly="True"/>)",
        "");
    // StructureOnly must report the same column details as Full.
    for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
        const DataSet ds = read(bytes, mode);
        ASSERT_EQ(ds.fieldDefs().size(), 2);
        const FieldDef &price = ds.fieldDefs()[0];
        EXPECT_EQ(price.precision, 18);
        EXPECT_EQ(price.scale, 4);
        EXPECT_TRUE(price.required) << "no AllowNull: NOT NULL";
        const FieldDef &name = ds.fieldDefs()[1];
        EXPECT_EQ(name.size, 40);
        // AllowNull="True" clears required, and ReadOnly="True" sets readOnly.
        EXPECT_FALSE(name.required);
        EXPECT_TRUE(name.readOnly);
    }
}

TEST(DatasetsFireDacXml, RowStatesEncodedNamesAndOldStreamVersion)
{
    // Version 9, pretty-printed: TableRowList, RowState on every row,
    // DateTime without the T, blobs with formatting whitespace.
    DataSet ds = readFireDacXml(testData(QStringLiteral("fd-v9-rowstates.xml")));
    ASSERT_EQ(ds.recordCount(), 3) << "the deleted row is not current";
    ds.open();
    // A field name may contain a space, as "Species No" does.
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Species No")), u"1");
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Stamp")), u"02/02/1995 13:30:00");
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Notes")), u"Linha 1\r\nPreço");
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Wide")), u"Ação ✓");
    ds.next();
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Species No")), u"20") << "modified: Current values";
    // Only the date shows, which displayText does for a DateTime at midnight.
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Stamp")), u"04/02/1995");
    // A NULL Notes value comes back from fieldValue as an invalid QVariant, not as an empty value.
    EXPECT_FALSE(ds.fieldValue(QStringLiteral("Notes")).isValid());
    ds.next();
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Species No")), u"4");
}

TEST(DatasetsFireDacXml, AnythingButFireDacStorageIsRefusedNamingTheFile)
{
    // A DataSnap packet from the layout fixtures, which this reader must recognise and refuse.
    const QByteArray packet = readBytes(testData(QStringLiteral("layout-cds/CABREL.XML")));
    // Other formats are recognised by their first bytes or their root element and named in the
    // message. The JSON case starts with a space, and that leading whitespace must not hide the
    // JSON.
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"empty", QByteArray(), "the file is empty"},
        {"DataSnap XML", packet, "DataSnap XML data packet"},
        {"binary packet", QByteArray("\x96\x19\xE0\xBD\x01\x00", 6), "binary client dataset"},
        {"FireDAC binary", QByteArray("ADBS\x0B\x00", 6), "FireDAC binary"},
        {"FireDAC JSON", R"( {"FDBS":{"Version":15}})", "JSON"},
        {"other XML", "<NewDataSet><Table/></NewDataSet>", "root element is <NewDataSet>"},
        {"no table", R"(<FDBS Version="15"><Manager><TableList/></Manager></FDBS>)",
         "no <Manager>"},
        {"no columns",
         R"(<FDBS Version="15"><Manager><TableList><Table Name="t"><RowList/></Table></TableList></Manager></FDBS>)",
         "rows before the <ColumnList>"},
        {"unsupported type", storage(R"(<Column Name="N" DataType="RowSetRef"/>)", ""),
         "unsupported data type 'RowSetRef'"},
    };
    for (const auto &c : cases) {
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            // Both load modes must refuse, so none of these checks may depend on reading rows.
            const QString message = errorOf([&] { read(c.bytes, mode); });
            // The message starts with the name passed to the reader, followed by ": ".
            EXPECT_TRUE(message.startsWith(u"T.XML: ")) << c.what << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(c.reason)))
                << c.what << ": " << message.toStdString();
        }
    }
}

TEST(DatasetsFireDacXml, BadValuesAreRefusedWithFieldAndLine)
{
    // Each case holds one bad value: 40000 is past the Int16 range, "8,5" uses a comma, and "1" is
    // not taken as a Boolean. The date and time carry separators, and the DateTime lacks seconds.
    // The Blob CDATA has an odd number of hex digits, and the WideMemo one decodes to three bytes.
    const struct
    {
        const char *column;
        const char *value;
    } cases[] = {
        {R"(DataType="Int16")", R"(Fld="40000")"},
        {R"(DataType="Double")", R"(Fld="8,5")"},
        {R"(DataType="Boolean")", R"(Fld="1")"},
        {R"(DataType="Date")", R"(Fld="1976-10-26")"},
        {R"(DataType="Time")", R"(Fld="13:30:00")"},
        {R"(DataType="DateTime")", R"(Fld="20170701T1330")"},
        {R"(DataType="Blob")", "><Fld><![CDATA[ABC]]></Fld></Original><Original"},
        {R"(DataType="WideMemo")", "><Fld><![CDATA[414243]]></Fld></Original><Original"},
    };
    for (const auto &c : cases) {
        const QByteArray bytes =
            storage(QByteArray(R"(<Column Name="Fld" )") + c.column + "/>",
                    QByteArray("\n<Row RowID=\"0\"><Original ") + c.value + "/></Row>");
        // StructureOnly refuses a bad row value too, so rows are still checked in that mode.
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            const QString message = errorOf([&] { read(bytes, mode); });
            EXPECT_TRUE(message.startsWith(u"T.XML: line 3: invalid value"))
                << message.toStdString();
            // The message names the field in single quotes.
            EXPECT_TRUE(message.contains(u"'Fld'")) << message.toStdString();
        }
    }
}
