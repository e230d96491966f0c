/*
 * Tests readClientDataSetXml on small in-memory packets. The cases cover how each type token and
 * subtype maps to a field type, size and display text, and keep field details and packet params in
 * both load modes. They also check that nested datasets keep their rows per record, that a
 * change-logged packet yields current records, and which text encoding is chosen. Any input that
 * is not a packet, or holds a bad value, must fail with an Error whose message starts with the
 * file name. The packet helper wraps the field and row XML in a fixed envelope, so each case
 * states only what it varies.
 */
#include "TestUtil.h"

#include <QDateTime>

#include <string_view>

using namespace datasets;
using namespace datasets::test;
using namespace std::literals;

namespace {

QByteArray packet(const QByteArray &fields, const QByteArray &rows,
                  const QByteArray &declaration = R"(<?xml version="1.0" standalone="yes"?>)")
{
    return declaration + "  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// Reads from memory under the name T.XML, which every error check expects as the message prefix.
DataSet read(const QByteArray &bytes, LoadMode mode = LoadMode::Full)
{
    return readClientDataSetXml(bytes, QStringLiteral("T.XML"), mode);
}

// One row of the type table: field attributes in; expected type token, size and display text out.
struct TypeCase
{
    const char *field; // FIELD attributes after attrname="F"
    const char *value; // ROW attribute value
    const char *type;
    int size;
    // A string_view, so the expected text can hold embedded NUL bytes that a plain char pointer
    // would cut short.
    std::string_view text; // displayText of the value, UTF-8
};

} // namespace

TEST(DatasetsClientDataSetXml, EveryFieldTypeMapsAndItsValueReads)
{
    // Several rows show conversions. WIDTH of Unicode strings is halved (40 gives size 20, 4 gives
    // 2), and fixed types report DECIMALS as size. A decimal comma reads as a point ("8,5" shows
    // 8.5), and Money rounds to four places (1234.56789 to 1234.5679). Trailing milliseconds are
    // dropped from time display, and a dateTime without a time part shows only the date.
    const TypeCase cases[] = {
        {R"(fieldtype="string" WIDTH="20")", "a &amp; b&#013;&#010;", "ftString", 20, "a & b\r\n"},
        {R"(fieldtype="string" SUBTYPE="FixedChar" WIDTH="3")", "ab ", "ftFixedChar", 3, "ab "},
        {R"(fieldtype="string" SUBTYPE="Guid" WIDTH="38")",
         "{00000000-0000-0000-0000-000000000001}", "ftGuid", 38,
         "{00000000-0000-0000-0000-000000000001}"},
        {R"(fieldtype="string.uni" WIDTH="40")", "Ação", "ftWideString", 20, "Ação"},
        {R"(fieldtype="string.uni" SUBTYPE="FixedChar" WIDTH="4")", "é", "ftFixedWideChar", 2, "é"},
        {R"(fieldtype="i1")", "-128", "ftShortint", 0, "-128"},
        {R"(fieldtype="i2")", "-32768", "ftSmallint", 0, "-32768"},
        {R"(fieldtype="i4")", "2147483647", "ftInteger", 0, "2147483647"},
        {R"(fieldtype="i4" SUBTYPE="Autoinc" readonly="true")", "7", "ftAutoInc", 0, "7"},
        {R"(fieldtype="i8")", "-9223372036854775808", "ftLargeint", 0, "-9223372036854775808"},
        {R"(fieldtype="ui1")", "255", "ftByte", 0, "255"},
        {R"(fieldtype="ui2")", "65535", "ftWord", 0, "65535"},
        {R"(fieldtype="ui4")", "4294967295", "ftLongWord", 0, "4294967295"},
        {R"(fieldtype="ui8")", "18446744073709551615", "ftLargeint", 0, "18446744073709551615"},
        {R"(fieldtype="r4")", "0.1", "ftSingle", 0, "0.1"},
        {R"(fieldtype="r8")", "8,5", "ftFloat", 0, "8.5"},
        {R"(fieldtype="r8")", "-1.5E-7", "ftFloat", 0, "-1.5E-7"},
        {R"(fieldtype="r10")", "3.25", "ftExtended", 0, "3.25"},
        {R"(fieldtype="r8" SUBTYPE="Money")", "1234.56789", "ftCurrency", 0, "1234.5679"},
        {R"(fieldtype="fixed" WIDTH="18" DECIMALS="2")", "-12.50", "ftBCD", 2, "-12.5"},
        {R"(fieldtype="fixedFMT" WIDTH="32" DECIMALS="8")", "1,23456789", "ftFMTBcd", 8,
         "1.23456789"},
        {R"(fieldtype="boolean")", "FALSE", "ftBoolean", 0, "False"},
        {R"(fieldtype="date")", "19881228", "ftDate", 0, "28/12/1988"},
        {R"(fieldtype="time")", "23:59:58999", "ftTime", 0, "23:59:58"},
        {R"(fieldtype="dateTime")", "19950202T01:05:03000", "ftDateTime", 0, "02/02/1995 01:05:03"},
        {R"(fieldtype="dateTime")", "19880412", "ftDateTime", 0, "12/04/1988"},
        {R"(fieldtype="SQLdateTime")", "20000229T12:00:00", "ftTimeStamp", 0,
         "29/02/2000 12:00:00"},
        {R"(fieldtype="SQLdateTimeOffset")", "20000229T12:00:00000+03:00", "ftTimeStampOffset", 0,
         "29/02/2000 12:00:00 +03:00"},
        {R"(fieldtype="bin.hex" SUBTYPE="Text" WIDTH="50")", "line1&#013;&#010;line2", "ftMemo", 50,
         "line1\r\nline2"},
        {R"(fieldtype="bin.hex" SUBTYPE="WideText")", "Olá", "ftWideMemo", 0, "Olá"},
        {R"(fieldtype="bin.hex" SUBTYPE="Formatted")", "{\\rtf1}", "ftFmtMemo", 0, "{\\rtf1}"},
        {R"(fieldtype="bin.hex" SUBTYPE="Binary")", "QUJD", "ftBlob", 0, "ABC"},
        {R"(fieldtype="bin.hex" SUBTYPE="Graphics")", "AQAAAQEAAABa", "ftGraphic", 0,
         "\x01\x00\x00\x01\x01\x00\x00\x00Z"sv},
        {R"(fieldtype="bin.hex" SUBTYPE="TypedBinary" WIDTH="1")", "gA==", "ftTypedBinary", 1, "€"},
        {R"(fieldtype="bin.hex" SUBTYPE="Ole")", "", "ftParadoxOle", 0, ""},
        {R"(fieldtype="bin.hex" WIDTH="4")", "AAECAw==", "ftBytes", 4, "\x00\x01\x02\x03"sv},
    };
    for (const TypeCase &c : cases) {
        // The trace names the field attributes, so a failure points at its table row.
        SCOPED_TRACE(c.field);
        const QByteArray bytes = packet(QByteArray("<FIELD attrname=\"F\" ") + c.field + "/>",
                                        QByteArray("<ROW F=\"") + c.value + "\"/>");
        try {
            DataSet ds = read(bytes);
            ASSERT_EQ(ds.fieldDefs().size(), 1);
            // fieldTypeName turns the enum back into its ft token, so the table can be compared as
            // text.
            EXPECT_EQ(fieldTypeName(ds.fieldDefs()[0].type), QLatin1String(c.type));
            EXPECT_EQ(ds.fieldDefs()[0].size, c.size);
            ASSERT_EQ(ds.recordCount(), 1);
            // open moves to the first record; fieldAsString finds F by the name "f", since lookup
            // ignores case.
            ds.open();
            const QString expected = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
            EXPECT_EQ(ds.fieldAsString(QStringLiteral("f")), expected);
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(DatasetsClientDataSetXml, DefinitionDetailsAndParamsAreKept)
{
    const QByteArray bytes =
        R"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>)"
        R"(<FIELD fieldname="Species No" attrname="Species_No" fieldtype="r8" required="true">)"
        R"(<PARAM Name="ORIGIN" Value="T.&quot;Species No&quot;" Roundtrip="True"/></FIELD>)"
        R"(<FIELD attrname="Price" fieldtype="fixed" WIDTH="18" DECIMALS="4"/>)"
        R"(<FIELD attrname="Pic" fieldtype="bin.hex" SUBTYPE="Graphics"/>)"
        R"(</FIELDS><PARAMS DEFAULT_ORDER="1" PRIMARY_KEY="1"  LCID="1046"/></METADATA>)"
        R"(<ROWDATA><ROW Species_No="90020" Unknown="x"/></ROWDATA></DATAPACKET>)";
    // fieldname takes priority over attrname as the field name. required becomes a flag, and WIDTH
    // and DECIMALS of a fixed field become precision and scale. The PARAM child of a field and the
    // unknown row attribute are tolerated, and the PARAMS attributes are kept in file order.
    for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
        const DataSet ds = read(bytes, mode);
        ASSERT_EQ(ds.fieldDefs().size(), 3);
        const FieldDef &species = ds.fieldDefs()[0];
        EXPECT_EQ(species.name, u"Species No");
        EXPECT_TRUE(species.required);
        const FieldDef &price = ds.fieldDefs()[1];
        EXPECT_EQ(price.precision, 18);
        EXPECT_EQ(price.scale, 4);
        EXPECT_FALSE(price.required);
        EXPECT_EQ(ds.fieldDefs()[2].subType, u"Graphics");
        const QList<QPair<QString, QString>> params = {
            {"DEFAULT_ORDER", "1"}, {"PRIMARY_KEY", "1"}, {"LCID", "1046"}};
        EXPECT_EQ(ds.params, params);
        // StructureOnly keeps every definition and param but reads no rows.
        EXPECT_EQ(ds.recordCount(), mode == LoadMode::Full ? 1 : 0);
    }
}

TEST(DatasetsClientDataSetXml, NestedDatasetRowsBelongToTheirRecord)
{
    const QByteArray bytes =
        packet(R"(<FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="Lines" fieldtype="nested">)"
               R"(<FIELDS><FIELD attrname="Qty" fieldtype="i2"/></FIELDS><PARAMS/></FIELD>)",
               R"(<ROW ID="1"><Lines><ROWLines Qty="3"/><ROWLines Qty="4"/></Lines></ROW>)"
               R"(<ROW ID="2"><Lines/></ROW><ROW ID="3"/>)");
    // Nested rows are child elements named ROW plus the field's attrname. An empty element gives
    // an empty dataset, and a missing one leaves the value invalid.
    DataSet ds = read(bytes);
    ASSERT_EQ(ds.recordCount(), 3);
    ASSERT_EQ(ds.fieldDefs()[1].children.size(), 1);
    EXPECT_EQ(ds.fieldDefs()[1].children[0].name, u"Qty");
    // The nested value is a DataSet held in the record's QVariant, with its own record list.
    const DataSet lines = ds.record(0)[1].value<DataSet>();
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.record(1)[0].toLongLong(), 4);
    EXPECT_EQ(ds.record(1)[1].value<DataSet>().recordCount(), 0);
    EXPECT_FALSE(ds.record(2)[1].isValid());
    ds.open();
    // A nested field displays as a fixed placeholder rather than its rows.
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Lines")), u"(DataSet)");

    // A nested row element of another name is refused.
    const QByteArray wrong = packet(
        R"(<FIELD attrname="Lines" fieldtype="nested"><FIELDS><FIELD attrname="Q" fieldtype="i2"/></FIELDS></FIELD>)",
        R"(<ROW><Lines><ROW Q="1"/></Lines></ROW>)");
    // The message names the element the reader expected, derived from the field's attrname.
    EXPECT_TRUE(errorOf([&] { read(wrong); }).contains(u"expected <ROWLines>"));
}

TEST(DatasetsClientDataSetXml, ChangeLoggedPacketYieldsTheCurrentRecords)
{
    // The file holds change-log entries, yet it reads as three plain records, record 1 carrying
    // its last edit.
    DataSet ds = readClientDataSetXml(testData(QStringLiteral("cds-changelog.xml")));
    ds.open();
    QStringList names;
    for (; !ds.eof(); ds.next())
        names << ds.fieldAsString(QStringLiteral("ID")) + u'=' +
                     ds.fieldAsString(QStringLiteral("NAME"));
    EXPECT_EQ(names, QStringList({"1=Second edit", "2=Two", "3=Three"}));
}

TEST(DatasetsClientDataSetXml, TextWithoutDeclaredEncodingFallsBackToWindows1252)
{
    const QByteArray fields = R"(<FIELD attrname="C" fieldtype="string" WIDTH="20"/>)";
    // Raw ANSI bytes, no encoding declared: read as Windows-1252.
    const DataSet ansi = read(packet(fields, "<ROW C=\"S\xE3o \x80\"/>"));
    // These bytes are not valid UTF-8, so with no declared encoding the reader decodes them as
    // Windows-1252.
    EXPECT_EQ(ansi.record(0)[0].toString(), u"São €");
    // UTF-8 bytes without a declaration stay UTF-8.
    const DataSet utf8 = read(packet(fields, "<ROW C=\"S\xC3\xA3o\"/>"));
    // Valid UTF-8 is kept as such, so the fallback is not applied to every undeclared file.
    EXPECT_EQ(utf8.record(0)[0].toString(), u"São");
    // A declared UTF-8 file with ANSI bytes is damaged: no second guess.
    const QString message = errorOf([&] {
        read(packet(fields, "<ROW C=\"S\xE3o\"/>",
                    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
    });
    EXPECT_TRUE(message.startsWith(u"T.XML: line 1: ")) << message.toStdString();
    EXPECT_TRUE(message.contains(u"encoded")) << message.toStdString();
}

TEST(DatasetsClientDataSetXml, AnythingButAPacketIsRefusedNamingTheFile)
{
    // A real file of the other XML format, so its refusal is tested against genuine content.
    const QByteArray fireDac = readBytes(testData(QStringLiteral("layout-fd/CABREL.XML")));
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"empty", QByteArray(), "the file is empty"},
        {"binary packet", QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8),
         "binary client dataset"},
        {"FireDAC binary", QByteArray("ADBS\x0B\x00", 6), "FireDAC binary"},
        {"FireDAC XML", fireDac, "FireDAC XML storage"},
        {"FireDAC JSON", R"({"FDBS":{"Version":15}})", "JSON"},
        {"garbage", "hello world", "not XML"},
        {"ADO XML", R"(<xml xmlns:s="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"><s:Schema/></xml>)",
         "root element is <xml>"},
        {"no metadata", R"(<DATAPACKET Version="2.0"><ROWDATA/></DATAPACKET>)",
         "before <METADATA>"},
        {"no fields", R"(<DATAPACKET Version="2.0"><METADATA/></DATAPACKET>)", "no <FIELDS>"},
        {"lower-case root", R"(<datapacket><METADATA><FIELDS/></METADATA></datapacket>)",
         "root element"},
        {"unknown type token", packet(R"(<FIELD attrname="A" fieldtype="int"/>)", ""),
         "unknown field type 'int'"},
    };
    // Each input is tried in both modes, so StructureOnly must also inspect the root and metadata
    // before refusing.
    for (const auto &c : cases) {
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            const QString message = errorOf([&] { read(c.bytes, mode); });
            EXPECT_TRUE(message.startsWith(u"T.XML: ")) << c.what << ": " << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(c.reason)))
                << c.what << ": " << message.toStdString();
        }
    }
    // A file read from disk is reported under its own path rather than T.XML.
    const QString missing =
        errorOf([] { readClientDataSetXml(QStringLiteral("/no/such/CABREL.XML")); });
    EXPECT_TRUE(missing.startsWith(u"/no/such/CABREL.XML: the file does not exist"))
        << missing.toStdString();
}

TEST(DatasetsClientDataSetXml, BadValuesAreRefusedWithFieldAndLine)
{
    const struct
    {
        const char *field;
        const char *value;
    } cases[] = {
        {R"(fieldtype="i2")", "32768"},
        {R"(fieldtype="i4")", "12a"},
        {R"(fieldtype="ui1")", "-1"},
        {R"(fieldtype="r8")", "1.2.3"},
        {R"(fieldtype="r8" SUBTYPE="Money")", "12,5,0"},
        {R"(fieldtype="fixed" WIDTH="5")", "1e"},
        {R"(fieldtype="boolean")", "yes"},
        {R"(fieldtype="date")", "19880230"},
        {R"(fieldtype="time")", "25:00:00000"},
        {R"(fieldtype="dateTime")", "19880412 10:00:00"},
        {R"(fieldtype="bin.hex" SUBTYPE="Graphics")", "AB$="},
        {R"(fieldtype="bin.hex" SUBTYPE="Binary")", "A"},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = packet(QByteArray("<FIELD attrname=\"Fld\" ") + c.field + "/>",
                                        QByteArray("\n<ROW Fld=\"") + c.value + "\"/>");
        // StructureOnly refuses these as well, so values are checked even when rows are not kept.
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            const QString message = errorOf([&] { read(bytes, mode); });
            EXPECT_TRUE(message.startsWith(u"T.XML: line 2: invalid value"))
                << message.toStdString();
            EXPECT_TRUE(message.contains(u"'Fld'")) << message.toStdString();
        }
    }
    // Hand-made packets write "" for a NULL number.
    const DataSet ds = read(packet(R"(<FIELD attrname="N" fieldtype="i4"/>)", R"(<ROW N=""/>)"));
    // An empty number attribute gives an invalid QVariant, not a conversion error.
    EXPECT_FALSE(ds.record(0)[0].isValid());
}
