// Exact conversions between decimal text and 80-bit reals.
#include "report/Extended.h"

#include <QRandomGenerator>

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>

using report::Extended;

namespace {

Extended fromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    Extended x;
    // The hex must decode to at least 10 bytes; they are copied in order, so the hex is the
    // value's storage order.
    std::memcpy(x.bytes.data(), b.constData(), 10);
    return x;
}

std::string hexOf(const Extended &x)
{
    // The reverse of fromHex: the ten bytes as lowercase hex, so expectations compare as strings.
    return QByteArray(reinterpret_cast<const char *>(x.bytes.data()), 10).toHex().toStdString();
}

} // namespace

TEST(Extended, ParsesDecimalTextToTheNearestValue)
{
    const struct
    {
        const char *text;
        const char *hex; // nullptr: out of range
    } cases[] = {
        {"0.75", "00000000000000c0fe3f"},
        {"0.750000000000000000", "00000000000000c0fe3f"},
        {"-2", "000000000000008000c0"},
        {"1.5E3", "00000000000080bb0940"},
        {"0", "00000000000000000000"},
        {"-0.0", "00000000000000000080"},
        // A weight of single-precision origin: 21 digits give its bytes back.
        {"0.75312000513076782227", "000000000079ccc0fe3f"},
        // 1 + 2^-64 lies half way between 1 and its successor: ties go to even.
        {"1.0000000000000000000542101086242752217003726400434970855712890625",
         "0000000000000080ff3f"},
        {"1.00000000000000000005421010862427522170037264004349708557128906251",
         "0100000000000080ff3f"},
        // The smallest denormal, and half of it (a tie that rounds to zero).
        {"3.6451995318824746025e-4951", "01000000000000000000"},
        {"1.8225997659412373012e-4951", "00000000000000000000"},
        {"1.1897314953572317650e+4932", "ffffffffffffffff fe7f"},
        {"1e5000", nullptr},
        {"1e-5000", "00000000000000000000"},
        {"abc", nullptr},
        {"1.5.2", nullptr},
        {"1e", nullptr},
    };
    // A null hex means parse must fail; otherwise the bytes must match exactly, not approximately.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto x = Extended::parse(c.text);
        if (!c.hex) {
            EXPECT_FALSE(x.has_value());
            continue;
        }
        ASSERT_TRUE(x.has_value());
        QByteArray want(c.hex);
        // Spaces are removed so a case may split its hex for reading.
        want.replace(' ', "");
        EXPECT_EQ(hexOf(*x), want.toStdString());
    }
    // The 16 significant digits of the product's text form miss those bytes.
    EXPECT_NE(hexOf(*Extended::parse("0.753120005130767900")), "000000000079ccc0fe3f");
}

TEST(Extended, AgreesWithTheHostsLongDoubleParser)
{
    // Bit-exact agreement with strtold only holds where long double has a 64-bit significand;
    // elsewhere the test is skipped.
    if (LDBL_MANT_DIG != 64)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    // A fixed seed makes every run test the same strings.
    QRandomGenerator rng(42);
    for (int i = 0; i < 4000; ++i) {
        // Random digit strings of 1..25 digits with exponents across the range.
        QByteArray text = QByteArray::number(rng.bounded(1, 10));
        // A first digit of 1 to 9 plus 0 to 24 more gives 1 to 25 significant digits.
        const int digits = rng.bounded(0, 25);
        text += '.';
        for (int d = 0; d < digits; ++d)
            text += char('0' + rng.bounded(10));
        // Exponents from -4950 to 4930 keep values in range: 1e-4950 lies above the smallest
        // denormal, near 3.6e-4951, and 9.99e4930 below the largest value, near 1.19e4932.
        text += 'e' + QByteArray::number(rng.bounded(-4950, 4931));
        const long double expected = std::strtold(text.constData(), nullptr);
        Extended want;
        // Only the first ten bytes of the long double hold the 80-bit value.
        std::memcpy(want.bytes.data(), &expected, 10);
        const auto got = Extended::parse(text);
        ASSERT_TRUE(got.has_value()) << text.constData();
        ASSERT_EQ(hexOf(*got), hexOf(want)) << text.constData();
    }
}

TEST(Extended, ShortestDecimalReadsBackToTheSameBytes)
{
    EXPECT_EQ(fromHex("00000000000000c0fe3f").toDecimal(), "0.75");
    EXPECT_EQ(fromHex("0000000000000080ff3f").toDecimal(), "1.0");
    EXPECT_EQ(fromHex("000000000079ccc0fe3f").toDecimal(), "0.75312000513076782227");
    EXPECT_EQ(fromHex("00000000000000000080").toDecimal(), "-0.0");
    // Infinity, NaN and an unnormal have no decimal form.
    EXPECT_TRUE(fromHex("0000000000000080ff7f").toDecimal().isEmpty());
    EXPECT_TRUE(fromHex("000000000000c0ffff7f").toDecimal().isEmpty());
    EXPECT_TRUE(fromHex("0000000000000040ff3f").toDecimal().isEmpty());

    QRandomGenerator rng(7);
    for (int i = 0; i < 2000; ++i) {
        quint64 m = rng.generate64();
        // Mostly the exponents templates use, some from the whole range.
        int e = i % 10 ? 16383 + rng.bounded(-40, 40) : int(rng.bounded(0, 0x7FFF));
        // An exponent of 0 means zero or denormal, so the explicit integer bit 63 is cleared; any
        // other exponent sets it, so no unnormal is made. Most exponents lie within 40 of 16383,
        // the exponent of 1.0; the rest span 0 to 0x7FFE, as bounded excludes 0x7FFF.
        if (e == 0)
            m &= ~(quint64(1) << 63);
        else
            m |= quint64(1) << 63;
        const Extended x = Extended::make(rng.bounded(2), e, m);
        const QByteArray text = x.toDecimal();
        ASSERT_FALSE(text.isEmpty());
        // Whatever text toDecimal picks, parsing it must give the identical ten bytes.
        const auto back = Extended::parse(text);
        ASSERT_TRUE(back.has_value()) << text.constData();
        ASSERT_EQ(hexOf(*back), hexOf(x)) << text.constData();
    }
}

TEST(Extended, ConvertsToAndFromDouble)
{
    // 5e-324 is the smallest positive double denormal; 17 significant digits identify any double,
    // so the text route must also return d exactly.
    for (double d : {0.75, -1.0 / 3.0, 1e300, 5e-324, 123456.789}) {
        EXPECT_EQ(Extended::fromDouble(d).toDouble(), d);
        EXPECT_EQ(Extended::parse(QByteArray::number(d, 'g', 17))->toDouble(), d);
    }
    // Narrowing to double rounds this value, so only closeness is checked.
    EXPECT_NEAR(fromHex("000000000079ccc0fe3f").toDouble(), 0.75312, 1e-6);
}
