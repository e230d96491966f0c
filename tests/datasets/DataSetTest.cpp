/*
 * Exercises DataSet directly: its cursor (open, first, next, eof, recNo), case-insensitive field
 * lookup, record storage and field definitions, the static displayText formatting of each field
 * type, and pictureBytes. threeRecords builds the shared dataset of two fields and three records,
 * the last with a NULL Count. Each test opens it itself, because a closed dataset has no current
 * record.
 */
#include "datasets/DataSet.h"
#include "platform/Error.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <limits>

using namespace datasets;

namespace {

// Builds a FieldDef with only name and type set; every other member keeps its default.
FieldDef field(const QString &name, FieldType type)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    return def;
}

// Two fields, NAMEFORM as String and Count as Integer; the third record's invalid QVariant is a
// NULL Count.
DataSet threeRecords()
{
    DataSet ds;
    ds.setFieldDefs({field(QStringLiteral("NAMEFORM"), FieldType::String),
                     field(QStringLiteral("Count"), FieldType::Integer)});
    ds.appendRecord({QStringLiteral("a"), qint64(1)});
    ds.appendRecord({QStringLiteral("b"), qint64(2)});
    ds.appendRecord({QStringLiteral("c"), QVariant()});
    return ds;
}

} // namespace

TEST(DatasetsDataSet, CursorWalksRecordsAndStaysOnTheLastAtEof)
{
    DataSet ds = threeRecords();
    // Before open() eof is already true even though three records are stored, and first() throws
    // instead of moving.
    EXPECT_TRUE(ds.eof()) << "a closed dataset has no data";
    EXPECT_THROW(ds.first(), Error);

    ds.open();
    QStringList seen;
    // The loop reads before advancing, so each of the three records is seen once, and next() on
    // the last one sets eof.
    for (; !ds.eof(); ds.next())
        seen << ds.fieldAsString(QStringLiteral("NAMEFORM"));
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
    // Past the end the last record stays current, as in the dataset layer.
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("nameform")), u"c");
    ds.first();
    EXPECT_FALSE(ds.eof());
    // recNo is zero-based: the first record is 0.
    EXPECT_EQ(ds.recNo(), 0);
    // Integer values come back as decimal text, so 1 gives "1".
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("COUNT")), u"1");
}

TEST(DatasetsDataSet, FieldLookupIgnoresCaseAndNamesTheMissingField)
{
    DataSet ds = threeRecords();
    ds.open();
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("count")), 1);
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("nAmEfOrM")), 0);
    // There is no prefix matching: "NAME" does not find NAMEFORM and gives -1 rather than
    // throwing.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("NAME")), -1);
    try {
        ds.fieldAsString(QStringLiteral("reportName"));
        FAIL() << "no error for a missing field";
    } catch (const Error &e) {
        // The message quotes the name as the caller spelled it.
        EXPECT_EQ(e.message(), u"Field 'reportName' not found");
    }
    EXPECT_THROW(ds.fieldValue(QStringLiteral("x")), Error);
}

TEST(DatasetsDataSet, EmptyingKeepsDefinitionsAndSettingDefinitionsDropsRecords)
{
    DataSet ds = threeRecords();
    ds.open();
    ds.next();
    // This runs with the cursor on the second record; afterwards eof must be true with no record
    // left.
    ds.emptyDataSet();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.fieldDefs().size(), 2);
    EXPECT_TRUE(ds.eof());
    // With no record, a known field reads as "", while an unknown one on the next line still
    // throws, so the name is checked before the record.
    EXPECT_EQ(ds.fieldAsString(QStringLiteral("Count")), u"") << "no record reads as NULL";
    EXPECT_THROW(ds.fieldAsString(QStringLiteral("Other")), Error);

    DataSet other = threeRecords();
    DataSet copy;
    // This empty record is appended before any definitions exist; the setFieldDefs call that
    // follows must discard it.
    copy.appendRecord({});
    copy.setFieldDefs(other.fieldDefs());
    EXPECT_EQ(copy.recordCount(), 0);
    ASSERT_EQ(copy.fieldDefs().size(), 2);
    EXPECT_EQ(copy.fieldDefs()[1].name, u"Count");
    copy.open();
    EXPECT_TRUE(copy.eof());
    // One value is given for two fields, so the record is padded to size 2 with an invalid
    // QVariant.
    copy.appendRecord({QStringLiteral("z")}); // short records are padded with NULLs
    EXPECT_FALSE(copy.eof());
    EXPECT_EQ(copy.record(0).size(), 2);
    EXPECT_FALSE(copy.record(0)[1].isValid());
}

struct TextCase
{
    FieldType type;
    QVariant value;
    // This is a UTF-8 literal; the loop converts it with QString::fromUtf8 before comparing.
    const char *expected;
};

TEST(DatasetsDataSet, DisplayTextFollowsTheDocumentedRules)
{
    const QDate date(2024, 3, 5);
    // Float keeps 15 significant digits, so -1/3 shows fifteen threes. The 15-digit
    // 123456789012345 stays plain, but 1234567890123456 becomes 1.23456789012346E15. 1.5e-6
    // switches to E notation while 0.00001 does not. Currency rounds to four decimals: 12.34565
    // becomes 12.3457 and -0.00004 becomes a plain 0. Dates show day/month/year, times drop
    // milliseconds, and a DateTime at midnight shows only the date.
    const TextCase cases[] = {
        {FieldType::String, QVariant(), ""},
        {FieldType::String, QStringLiteral("Olá  "), "Olá  "},
        {FieldType::Integer, qint64(-42), "-42"},
        {FieldType::LargeInt, QVariant(std::numeric_limits<quint64>::max()),
         "18446744073709551615"},
        {FieldType::Boolean, true, "True"},
        {FieldType::Boolean, false, "False"},
        {FieldType::Float, 2.5, "2.5"},
        {FieldType::Float, 100.0, "100"},
        {FieldType::Float, 0.1, "0.1"},
        {FieldType::Float, -1.0 / 3.0, "-0.333333333333333"},
        {FieldType::Float, 19.6850393700787, "19.6850393700787"},
        {FieldType::Float, 123456789012345.0, "123456789012345"},
        {FieldType::Float, 1234567890123456.0, "1.23456789012346E15"},
        {FieldType::Float, 1e20, "1E20"},
        {FieldType::Float, 0.00001, "0.00001"},
        {FieldType::Float, 1.5e-6, "1.5E-6"},
        {FieldType::Float, std::numeric_limits<double>::infinity(), "INF"},
        {FieldType::Single, double(0.1f), "0.1"},
        {FieldType::Currency, QStringLiteral("1234.5000"), "1234.5"},
        {FieldType::Currency, QStringLiteral("12.34565"), "12.3457"},
        {FieldType::Currency, QStringLiteral("-99.99996"), "-100"},
        {FieldType::Currency, QStringLiteral("-0.00004"), "0"},
        {FieldType::BCD, QStringLiteral("007"), "7"},
        {FieldType::BCD, QStringLiteral("1E3"), "1000"},
        {FieldType::FMTBcd, QStringLiteral("3.14159265358979323846"), "3.14159265358979323846"},
        {FieldType::FMTBcd, QStringLiteral("10.500"), "10.5"},
        {FieldType::Date, date, "05/03/2024"},
        {FieldType::Time, QTime(7, 5, 9, 500), "07:05:09"},
        {FieldType::DateTime, QDateTime(date, QTime(0, 0), Qt::UTC), "05/03/2024"},
        {FieldType::DateTime, QDateTime(date, QTime(13, 0, 1), Qt::UTC), "05/03/2024 13:00:01"},
        {FieldType::TimeStampOffset, QDateTime(date, QTime(1, 2, 3), Qt::OffsetFromUTC, -5 * 3600),
         "05/03/2024 01:02:03 -05:00"},
        {FieldType::Memo, QStringLiteral("a\r\nb"), "a\r\nb"},
        {FieldType::Blob, QByteArray("A\x80\xE9", 3), "A€é"},
        {FieldType::DataSet, QVariant::fromValue(DataSet()), "(DataSet)"},
    };
    for (const TextCase &c : cases) {
        FieldDef def = field(QStringLiteral("F"), c.type);
        // On failure the type name and the value are printed, so the failing case can be found
        // among the many.
        EXPECT_EQ(DataSet::displayText(def, c.value), QString::fromUtf8(c.expected))
            << fieldTypeName(c.type).toStdString() << " " << c.value.toString().toStdString();
    }
}

TEST(DatasetsDataSet, PictureBytesStripsOnlyAMatchingGraphicHeader)
{
    const QByteArray bmp("BM\x10\x00rest", 8);
    // count 1, type 0x0100, size 8 (little-endian), then the picture
    const QByteArray withHeader = QByteArray("\x01\x00\x00\x01\x08\x00\x00\x00", 8) + bmp;
    // The header matches here: count 1, and a size of 8 equal to the eight picture bytes that
    // follow. So only the eight header bytes are removed.
    EXPECT_EQ(pictureBytes(withHeader), bmp);

    QByteArray wrongSize = withHeader;
    // The size byte becomes 9 while only 8 bytes follow, so the header no longer matches and
    // pictureBytes returns the whole input unchanged.
    wrongSize[4] = char(bmp.size() + 1);
    EXPECT_EQ(pictureBytes(wrongSize), wrongSize);
    const QByteArray png("\x89PNG\r\n\x1a\n....", 12);
    // Data without the header, here PNG bytes, also comes back as it is.
    EXPECT_EQ(pictureBytes(png), png);
}
