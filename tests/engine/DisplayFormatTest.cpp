// Display formats with Brazilian settings: numbers, dates, edit masks and the
// text a data-aware element shows for each field type.
#include "engine/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A format string, the value, and the text it must give with Brazilian separators.
struct NumberCase
{
    const char *format;
    double value;
    const char *expected;
};

class FormatFloatTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(FormatFloatTest, FormatsLikeTheTemplatesExpect)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
        << "format " << c.format << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatFloatTest,
    ::testing::Values(NumberCase{"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
                      NumberCase{"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
                      NumberCase{"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
                      NumberCase{"#,##0.##;(#,##0.##)", 1234.5, "1.234,5"},
                      NumberCase{"#,##0.##;(#,##0.##)", 12, "12"},
                      NumberCase{"#,#;(#,#);-", 0, "-"},
                      NumberCase{"#,#;(#,#);-", -1500, "(1.500)"},
                      NumberCase{"Hal #,#", 3, "Hal 3"}, NumberCase{"0000", 42, "0042"},
                      NumberCase{"0.00", 0.125, "0,13"}, NumberCase{"0.00", -0.001, "0,00"},
                      NumberCase{"0.00", -2.5, "-2,50"}, NumberCase{"0.00E+00", 12345, "1,23E+04"},
                      NumberCase{"0.0E-0", 0.00012, "1,2E-4"},
                      NumberCase{"\"R$ \"#,##0.00", 5, "R$ 5,00"}, NumberCase{"#.##", 0.5, ",5"},
                      NumberCase{"#,0.000;(#,0.000)", 0.5, "0,500"}, NumberCase{"", 2.5, "2,5"},
                      NumberCase{"", 1e20, "1E20"}, NumberCase{"", -3, "-3"}));

struct DateCase
{
    const char *format;
    const char *expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(FormatDateTimeTest, FormatsInPortuguese)
{
    // A Tuesday afternoon.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Both strings are UTF-8 literals, so Portuguese month and weekday names convert intact.
    const DateCase &c = GetParam();
    EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), when), QString::fromUtf8(c.expected))
        << "format " << c.format;
}

// "mm" is the month except right after an hour, where it is minutes ("hh:mm" gives "14:07"); "nn"
// is always minutes and "MM" the month. "mmm"/"mmmm" and "ddd"/"dddd" give lower-case Portuguese
// names, "c" the full date and time, quoted parts are copied unchanged, and "am/pm" switches to
// 12-hour form with a lower-case marker.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatDateTimeTest,
    ::testing::Values(
        DateCase{"dd/mm/yyyy", "05/03/2024"}, DateCase{"dd/mm/yy", "05/03/24"},
        DateCase{"hh:nn", "14:07"}, DateCase{"hh:mm", "14:07"}, DateCase{"mmmm yyyy", "março 2024"},
        DateCase{"dd mmmm yyyy", "05 março 2024"}, DateCase{"dd/MM/yyyy ddd", "05/03/2024 ter"},
        DateCase{"dddd", "terça-feira"}, DateCase{"yyyy-mm-dd", "2024-03-05"},
        DateCase{"d/m/yyyy h:n:s", "5/3/2024 14:7:9"}, DateCase{"c", "05/03/2024 14:07:09"},
        DateCase{"\"Emitido em\" dd/mm", "Emitido em 05/03"}, DateCase{"hh:nn am/pm", "02:07 pm"},
        DateCase{"mmm", "mar"}));

TEST(FormatMaskText, FillsTheMaskWithTheTextsCharacters)
{
    // The mask has three ";"-separated parts: the pattern, 0 or 1 for whether the text was stored
    // with its literals, and the blank character; with 0, the digits fill the "0" slots in order
    // and the literals are inserted between them.
    EXPECT_EQ(
        formatMaskText(QStringLiteral("00.000.000/0000-00;0;_"), QStringLiteral("12345678000195")),
        QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(formatMaskText(QStringLiteral("(00) 0000-0000;0; "), QStringLiteral("1134567890")),
              QStringLiteral("(11) 3456-7890"));
    // Missing characters show as the blank character.
    EXPECT_EQ(formatMaskText(QStringLiteral("00000-000;0;_"), QStringLiteral("1234")),
              QStringLiteral("1234_-___"));
    // Texts stored with their literals are shown as they are.
    EXPECT_EQ(formatMaskText(QStringLiteral("00000-000;1;_"), QStringLiteral("12345-678")),
              QStringLiteral("12345-678"));
}

TEST(FieldText, UsesTheFieldTypeWhenNoFormatIsSet)
{
    using datasets::FieldDef;
    using datasets::FieldType;
    // A FieldDef named F with only its type set, the rest default.
    auto def = [](FieldType t) {
        FieldDef d;
        d.name = QStringLiteral("F");
        d.type = t;
        return d;
    };
    // Currency with no format puts "R$ " after the sign and keeps two decimals.
    EXPECT_EQ(fieldText(def(FieldType::Currency), QStringLiteral("1234.5"), {}),
              QStringLiteral("R$ 1.234,50"));
    EXPECT_EQ(fieldText(def(FieldType::Currency), QStringLiteral("-3"), {}),
              QStringLiteral("-R$ 3,00"));
    EXPECT_EQ(fieldText(def(FieldType::Float), 2.5, {}), QStringLiteral("2,5"));
    // With a format, BCD rounds 10.25 to "10,3".
    EXPECT_EQ(fieldText(def(FieldType::BCD), QStringLiteral("10.25"), QStringLiteral("#,0.0")),
              QStringLiteral("10,3"));
    EXPECT_EQ(fieldText(def(FieldType::Integer), qint64(1234567), {}), QStringLiteral("1234567"));
    // Integers are grouped only when the format asks; without one they print bare.
    EXPECT_EQ(fieldText(def(FieldType::Integer), qint64(1234567), QStringLiteral("#,0")),
              QStringLiteral("1.234.567"));
    EXPECT_EQ(fieldText(def(FieldType::Date), QDate(2023, 12, 31), {}),
              QStringLiteral("31/12/2023"));
    // A format replaces the default dd/mm/yyyy date form.
    EXPECT_EQ(fieldText(def(FieldType::Date), QDate(2023, 12, 31), QStringLiteral("mmmm/yy")),
              QStringLiteral("dezembro/23"));
    EXPECT_EQ(fieldText(def(FieldType::String), QStringLiteral("01310100"),
                        QStringLiteral("00000-000;0;_")),
              QStringLiteral("01310-100"));
    // A null value gives an empty string.
    EXPECT_EQ(fieldText(def(FieldType::String), QVariant(), {}), QString());
}

} // namespace
