#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

namespace report {

// An x87 80-bit real as stored in a component stream: 8 bytes of significand
// (explicit integer bit) and 2 bytes of sign and biased exponent, little endian.
// The conversions here are exact and independent of the compiler's long double.
struct Extended
{
    std::array<std::uint8_t, 10> bytes{};

    std::uint64_t significand() const;
    int biasedExponent() const { return (bytes[8] | bytes[9] << 8) & 0x7FFF; }
    bool negative() const { return bytes[9] & 0x80; }
    // True for zero, normal and denormal numbers in their canonical encoding;
    // false for infinities, NaNs and the encodings the FPU no longer produces.
    bool isCanonicalFinite() const;

    static Extended make(bool negative, int biasedExponent, std::uint64_t significand);
    static Extended fromDouble(double value);
    // Nearest double (round to nearest even); infinities and NaNs carry over.
    double toDouble() const;

    // Correctly rounded (to nearest, ties to even) from decimal text such as
    // "-0.75", "1.5E-20", "12". nullopt when the text is not a decimal number.
    static std::optional<Extended> parse(QByteArrayView text);
    // Shortest decimal text that parses back to these exact bytes, always with a
    // '.' or an exponent; empty when the value is not canonical and finite.
    QByteArray toDecimal() const;

    bool operator==(const Extended &) const = default;
};

} // namespace report
