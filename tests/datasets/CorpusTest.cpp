// Files written by the real components: each must load with the definitions
// and record count it states, in both load modes, and be refused by the
// reader of the other format.

#include "TestUtil.h"

#include <QDateTime>
#include <QDir>

using namespace datasets;
using namespace datasets::test;

namespace {

// One corpus entry: which reader loads it, plus the record count and definition string that load
// must produce.
struct CorpusFile
{
    const char *path; // under datasets/
    bool fireDac;
    int records;
    // Entries are name:type:size joined by commas; names may hold spaces and parentheses, so the
    // string is compared whole rather than parsed.
    const char *defs; // name:type:size, in file order
};

// Definitions and row counts as the files state them (FIELD/Column elements,
// ROW/Row elements).
const CorpusFile kFiles[] = {
    {"datasnap/dion-TableCountry.xml", false, 0, "Country:ftString:200,City:ftString:200"},
    {"datasnap/emb-animals.xml", false, 7,
     "NAME:ftString:10,SIZE:ftSmallint:0,WEIGHT:ftSmallint:0,AREA:ftString:20,BMP:ftTypedBinary:1"},
    {"datasnap/emb-biolife.xml", false, 28,
     "Species No:ftFloat:0,Category:ftString:15,Common_Name:ftString:30,Species "
     "Name:ftString:40,Length "
     "(cm):ftFloat:0,Length_In:ftFloat:0,Notes:ftMemo:50,Graphic:ftGraphic:0"},
    {"datasnap/emb-events.xml", false, 23,
     "EventNo:ftAutoInc:0,VenueNo:ftInteger:0,Event_Name:ftString:30,Event_Date:ftDate:0,Event_"
     "Time:ftTime:0,Event_Description:ftMemo:100,Ticket_price:ftCurrency:0,Event_Photo:ftGraphic:"
     "0"},
    {"datasnap/emb-items.xml", false, 945,
     "OrderNo:ftFloat:0,ItemNo:ftFloat:0,PartNo:ftFloat:0,Qty:ftInteger:0,Discount:ftFloat:0"},
    {"datasnap/emb-orders.xml", false, 205,
     "OrderNo:ftFloat:0,CustNo:ftFloat:0,SaleDate:ftDateTime:0,ShipDate:ftDateTime:0,EmpNo:"
     "ftInteger:0,ShipToContact:ftString:20,ShipToAddr1:ftString:30,ShipToAddr2:ftString:30,"
     "ShipToCity:ftString:15,ShipToState:ftString:20,ShipToZip:ftString:10,ShipToCountry:ftString:"
     "20,ShipToPhone:ftString:15,ShipVIA:ftString:7,PO:ftString:15,Terms:ftString:6,PaymentMethod:"
     "ftString:7,ItemsTotal:ftCurrency:0,TaxRate:ftFloat:0,Freight:ftCurrency:0,AmountPaid:"
     "ftCurrency:0"},
    {"datasnap/emb-reservat.xml", false, 100,
     "ResNo:ftAutoInc:0,EventNo:ftInteger:0,CustNo:ftInteger:0,NumTickets:ftInteger:0,Amt_Paid:"
     "ftCurrency:0,Pay_Method:ftString:10,Card_No:ftString:20,Card_Exp:ftDate:0,Pay_Notes:ftMemo:"
     "30,Purge_Date:ftDate:0,Paid:ftBoolean:0"},
    {"datasnap/jp-CDSData.xml", false, 55,
     "CustNo:ftFloat:0,Company:ftString:30,Addr1:ftString:30,Addr2:ftString:30,City:ftString:15,"
     "State:ftString:20,Zip:ftString:10,Country:ftString:20,Phone:ftString:15,FAX:ftString:15,"
     "TaxRate:ftFloat:0,Contact:ftString:20,LastInvoiceDate:ftDateTime:0,OrderQuery:ftDataSet:0"},
    {"datasnap/jp-CDSTestDataPacket.xml", false, 1,
     "TransactionNumber:ftString:30,TransactionDate:ftString:25,TransactionTypeType:ftString:30,"
     "TransactionType:ftString:30,ClientDataSet2:ftDataSet:0"},
    {"datasnap/jp-CitiesCDS.xml", false, 0, "City:ftString:40"},
    {"datasnap/jp-CitiesCDSData.xml", false, 4343, "City:ftString:40"},
    {"datasnap/unigui-DataSet1.xml", false, 205,
     "OrderNo:ftFloat:0,CustNo:ftFloat:0,SaleDate:ftDateTime:0,ShipDate:ftDateTime:0,EmpNo:"
     "ftInteger:0,ShipToContact:ftString:20,ShipToAddr1:ftString:30,ShipToAddr2:ftString:30,"
     "ShipToCity:ftString:15,ShipToState:ftString:20,ShipToZip:ftString:10,ShipToCountry:ftString:"
     "20,ShipToPhone:ftString:15,ShipVIA:ftString:7,PO:ftString:15,Terms:ftString:6,PaymentMethod:"
     "ftString:7,ItemsTotal:ftCurrency:0,TaxRate:ftFloat:0,Freight:ftCurrency:0,AmountPaid:"
     "ftCurrency:0"},
    {"datasnap/unigui-DataSet2.xml", false, 3, "ID:ftString:10,Name:ftString:50"},
    {"firedac/dion-biolife.xml", true, 0,
     "Species No:ftFloat:0,Category:ftWideString:15,Common_Name:ftWideString:30,Species "
     "Name:ftWideString:40,Length (cm):ftFloat:0,Length_In:ftFloat:0,Notes:ftWideMemo:0,Graphic:"
     "ftBlob:0"},
    {"firedac/dion-countryList.xml", true, 194,
     "Code:ftInteger:0,Name:ftWideString:255,Capital:ftWideString:255,Area:ftInteger:0,Population:"
     "ftInteger:0,Continent:ftWideString:255"},
    {"firedac/dion-customer.xml", true, 55,
     "CustNo:ftFloat:0,Company:ftWideString:30,Addr1:ftWideString:30,Addr2:ftWideString:30,City:"
     "ftWideString:15,State:ftWideString:20,Zip:ftWideString:10,Country:ftWideString:20,Phone:"
     "ftWideString:15,FAX:ftWideString:15,TaxRate:ftFloat:0,Contact:ftWideString:20,"
     "LastInvoiceDate:ftDateTime:0"},
    {"firedac/dion-items.xml", true, 945,
     "OrderNo:ftFloat:0,ItemNo:ftFloat:0,PartNo:ftFloat:0,Qty:ftInteger:0,Discount:ftFloat:0"},
    {"firedac/dion-orders.xml", true, 205,
     "OrderNo:ftFloat:0,CustNo:ftFloat:0,SaleDate:ftDateTime:0,ShipDate:ftDateTime:0,EmpNo:"
     "ftInteger:0,ShipToContact:ftWideString:20,ShipToAddr1:ftWideString:30,ShipToAddr2:"
     "ftWideString:30,ShipToCity:ftWideString:15,ShipToState:ftWideString:20,ShipToZip:"
     "ftWideString:10,ShipToCountry:ftWideString:20,ShipToPhone:ftWideString:15,ShipVIA:"
     "ftWideString:7,PO:ftWideString:15,Terms:ftWideString:6,PaymentMethod:ftWideString:7,"
     "ItemsTotal:ftFloat:0,TaxRate:ftFloat:0,Freight:ftFloat:0,AmountPaid:ftFloat:0"},
    {"firedac/dion-parts.xml", true, 59,
     "PartNo:ftFloat:0,VendorNo:ftFloat:0,Description:ftWideString:30,OnHand:ftFloat:0,OnOrder:"
     "ftFloat:0,Cost:ftFloat:0,ListPrice:ftFloat:0"},
    {"firedac/dion-vendors.xml", true, 23,
     "VendorNo:ftFloat:0,VendorName:ftWideString:30,Address1:ftWideString:30,Address2:"
     "ftWideString:30,City:ftWideString:20,State:ftWideString:20,Zip:ftWideString:10,Country:"
     "ftWideString:15,Phone:ftWideString:15,FAX:ftWideString:15,Preferred:ftBoolean:0"},
    {"firedac/unigui-Customers.xml", true, 4, "ID:ftInteger:0,Name:ftString:64"},
    {"firedac/unigui-Items.xml", true, 5,
     "OrderID:ftInteger:0,ProductID:ftInteger:0,Quantity:ftInteger:0"},
};

// Resolves corpus paths. SetUp skips every test in the fixture when the corpus folder is absent,
// so a checkout without it reports skips rather than failures.
class DatasetsCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash lets path() append a relative name directly.
        m_dir = testfiles::corpusRoot() + QStringLiteral("/datasets/");
        if (!QDir(m_dir).exists())
            GTEST_SKIP() << "corpus folder not found: " << m_dir.toStdString();
    }
    QString path(const char *relative) const { return m_dir + QLatin1String(relative); }

    QString m_dir;
};

// Picks the reader by the table's flag; callers pass the negated flag to get the other reader for
// refusal checks.
DataSet load(bool fireDac, const QString &file, LoadMode mode = LoadMode::Full)
{
    return fireDac ? readFireDacXml(file, mode) : readClientDataSetXml(file, mode);
}

} // namespace

TEST_F(DatasetsCorpus, EveryFileLoadsWithTheStatedDefinitionsAndRecords)
{
    for (const CorpusFile &f : kFiles) {
        SCOPED_TRACE(f.path);
        const QString file = path(f.path);
        // The try covers only loading, so a file that fails to load still gets the cross-reader
        // refusal checks below.
        try {
            const DataSet full = load(f.fireDac, file);
            EXPECT_EQ(describeDefs(full.fieldDefs()), QLatin1String(f.defs));
            EXPECT_EQ(full.recordCount(), f.records);
            // A second load in StructureOnly mode must give identical definitions and no records.
            const DataSet structure = load(f.fireDac, file, LoadMode::StructureOnly);
            EXPECT_EQ(describeDefs(structure.fieldDefs()), QLatin1String(f.defs));
            EXPECT_EQ(structure.recordCount(), 0);
        } catch (const Error &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // The other format's reader refuses it, naming the file.
        for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
            // The file is read from disk, so the message starts with its full path.
            const QString message = errorOf([&] { load(!f.fireDac, file, mode); });
            EXPECT_TRUE(message.startsWith(file)) << message.toStdString();
            EXPECT_TRUE(message.contains(f.fireDac ? u"not a DataSnap XML data packet"
                                                   : u"not FireDAC XML storage"))
                << message.toStdString();
        }
    }
}

// Lists the files actually present and requires each one to appear in kFiles, so a new file cannot
// sit in the corpus unchecked.
TEST_F(DatasetsCorpus, EveryCorpusFileHasARowInTheTable)
{
    // A corpus file of either format without a row in the table is untested.
    QStringList listed;
    for (const CorpusFile &f : kFiles)
        listed << QLatin1String(f.path);
    for (const char *folder : {"datasnap", "firedac"}) {
        const QStringList files =
            QDir(path(folder)).entryList({QStringLiteral("*.xml")}, QDir::Files);
        for (const QString &name : files)
            EXPECT_TRUE(listed.contains(QLatin1String(folder) + u'/' + name)) << name.toStdString();
    }
}

TEST_F(DatasetsCorpus, DataSnapValuesKeepTheirEncodings)
{
    // Memo text with escaped CR LF, and the picture behind its graphic header.
    DataSet bio = readClientDataSetXml(path("datasnap/emb-biolife.xml"));
    // open moves to the first record, which every check below reads.
    bio.open();
    // Lookup ignores case, and a float holding a whole number shows no decimal part.
    EXPECT_EQ(bio.fieldAsString(QStringLiteral("species no")), u"90020");
    // The display text is compared exactly, so any change in float formatting shows up here.
    EXPECT_EQ(bio.fieldAsString(QStringLiteral("Length_In")), u"19.6850393700787");
    EXPECT_TRUE(bio.fieldAsString(QStringLiteral("Notes")).contains(u"\r\n"));
    const QByteArray graphic = bio.fieldValue(QStringLiteral("Graphic")).toByteArray();
    // Graphic values keep an 8-byte header in front of the picture; pictureBytes drops it, leaving
    // bytes that start with the bitmap signature.
    ASSERT_GT(graphic.size(), 8);
    EXPECT_EQ(graphic.left(4), QByteArray("\x01\x00\x00\x01", 4));
    EXPECT_TRUE(pictureBytes(graphic).startsWith("BM"));
    EXPECT_EQ(pictureBytes(graphic).size(), graphic.size() - 8);

    // Date, time with milliseconds glued on, Money.
    DataSet events = readClientDataSetXml(path("datasnap/emb-events.xml"));
    events.open();
    // Dates display as day/month/year.
    EXPECT_EQ(events.fieldAsString(QStringLiteral("Event_Date")), u"15/06/1996");
    EXPECT_EQ(events.fieldAsString(QStringLiteral("Event_Time")), u"10:00:00");
    // An AutoInc value displays as a plain integer.
    EXPECT_EQ(events.fieldAsString(QStringLiteral("EventNo")), u"1");

    // dateTime with and without its time part; omitted attributes are NULL.
    DataSet orders = readClientDataSetXml(path("datasnap/emb-orders.xml"));
    orders.open();
    // A dateTime without a time part reads as midnight in UTC.
    EXPECT_EQ(orders.fieldValue(QStringLiteral("SaleDate")).toDateTime(),
              QDateTime(QDate(1988, 4, 12), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(orders.fieldAsString(QStringLiteral("ShipDate")), u"03/05/1988 12:00:00");
    EXPECT_FALSE(orders.fieldValue(QStringLiteral("ShipToContact")).isValid());
    // Index 1 is CustNo, which the file marks required.
    EXPECT_TRUE(orders.fieldDefs()[1].required);

    // Decimal comma, nested rows, raw Windows-1252 text without a declaration.
    DataSet cds = readClientDataSetXml(path("datasnap/jp-CDSData.xml"));
    cds.open();
    // The file writes this value with a decimal comma; it displays with a point.
    EXPECT_EQ(cds.fieldAsString(QStringLiteral("TaxRate")), u"8.5");
    int nestedRows = 0;
    // Column 13 is OrderQuery; each customer's orders are a nested DataSet, and summed over all
    // customers they come to 205 rows with 21 nested definitions.
    for (int i = 0; i < cds.recordCount(); ++i)
        nestedRows += cds.record(i)[13].value<DataSet>().recordCount();
    EXPECT_EQ(nestedRows, 205);
    EXPECT_EQ(cds.fieldDefs()[13].children.size(), 21);

    const DataSet cities = readClientDataSetXml(path("datasnap/jp-CitiesCDSData.xml"));
    QStringList names;
    for (int i = 0; i < cities.recordCount(); ++i)
        names << cities.record(i)[0].toString();
    // This name holds a character outside ASCII; finding it, with no replacement character
    // anywhere, shows that every undeclared byte was decoded through the fallback.
    EXPECT_TRUE(names.contains(QStringLiteral("\u00B4s-Hertogenbosch")));
    EXPECT_FALSE(names.join(u'|').contains(QChar::ReplacementCharacter));

    DataSet reservat = readClientDataSetXml(path("datasnap/emb-reservat.xml"));
    reservat.open();
    EXPECT_EQ(reservat.fieldAsString(QStringLiteral("Paid")), u"True");
    // The packet's PARAMS attributes are kept, three in this file.
    EXPECT_EQ(reservat.params.size(), 3);
}

TEST_F(DatasetsCorpus, FireDacValuesKeepTheirEncodings)
{
    DataSet customer = readFireDacXml(path("firedac/dion-customer.xml"));
    customer.open();
    // The other reader gives the same display conventions: a point for decimals, and a date alone
    // when the time part is zero.
    EXPECT_EQ(customer.fieldAsString(QStringLiteral("TaxRate")), u"8.5");
    EXPECT_EQ(customer.fieldAsString(QStringLiteral("LastInvoiceDate")), u"02/02/1995");
    EXPECT_EQ(customer.fieldAsString(QStringLiteral("State")), u"HI");
    // next moves to the second record.
    customer.next(); // Unisco has no State attribute: NULL
    EXPECT_FALSE(customer.fieldValue(QStringLiteral("State")).isValid());

    DataSet vendors = readFireDacXml(path("firedac/dion-vendors.xml"));
    vendors.open();
    EXPECT_EQ(vendors.fieldAsString(QStringLiteral("Preferred")), u"True");

    DataSet countries = readFireDacXml(path("firedac/dion-countryList.xml"));
    countries.open();
    // Field lookup ignores case in this reader too.
    EXPECT_EQ(countries.fieldAsString(QStringLiteral("name")), u"Afghanistan");
    EXPECT_EQ(countries.fieldAsString(QStringLiteral("Population")), u"29928987");
}
