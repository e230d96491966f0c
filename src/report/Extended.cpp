/*
 * Converts x87 80-bit reals between their ten stored bytes, doubles and decimal text using exact
 * integer arithmetic, so long double is never involved. parse collects up to kMaxDigits
 * significant digits and a decimal exponent, writes the value as the ratio num/den of two
 * BigUInts, long-divides it to a 65- or 66-bit quotient and rounds that to 64 bits, ties to even.
 * toDecimal expands the value exactly and then tries ever longer rounded prefixes of that
 * expansion until one parses back to the same bytes. BigUInt keeps 32-bit limbs with the least
 * significant first, trimmed of high zero limbs, so an empty vector is zero and a longer vector is
 * always larger.
 */
#include "report/Extended.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace report {

namespace {

// A biased exponent of 16383 means 2^0.
constexpr int kBias = 16383;
constexpr int kMaxDigits = 800; // more digits than this cannot change the rounding
// Text whose magnitude lies beyond these bounds is rejected as too large, or read as zero as too
// small, before any big-number work starts.
constexpr int kMaxDecimalExponent = 4935;
constexpr int kMinDecimalExponent = -4960;

// Just enough unsigned big-integer arithmetic for exact decimal conversion.
class BigUInt
{
public:
    BigUInt() = default;
    // Stores the lowest 32 bits first; 0 gives an empty vector, which is zero.
    explicit BigUInt(std::uint64_t v)
    {
        while (v) {
            m_limbs.push_back(std::uint32_t(v));
            v >>= 32;
        }
    }

    bool isZero() const { return m_limbs.empty(); }

    // The position of the highest set bit plus one: limbs {0, 5} give 32 + 3 = 35.
    int bitLength() const
    {
        if (m_limbs.empty())
            return 0;
        std::uint32_t top = m_limbs.back();
        int bits = 0;
        while (top) {
            ++bits;
            top >>= 1;
        }
        return int(m_limbs.size() - 1) * 32 + bits;
    }

    bool bit(int i) const
    {
        const std::size_t limb = std::size_t(i) / 32;
        // Bits above the top limb read as 0.
        return limb < m_limbs.size() && (m_limbs[limb] >> (i % 32)) & 1u;
    }

    void setBit(int i)
    {
        const std::size_t limb = std::size_t(i) / 32;
        if (m_limbs.size() <= limb)
            m_limbs.resize(limb + 1, 0);
        m_limbs[limb] |= 1u << (i % 32);
    }

    // True when any bit below position i is set.
    bool anyBelow(int i) const
    {
        // Stops early at the first limb past the end, since trimmed limbs guarantee there are no
        // set bits beyond it.
        for (int b = 0; b < i; ++b) {
            if (std::size_t(b) / 32 >= m_limbs.size())
                return false;
            // A whole limb that starts at b and lies entirely below i is tested at once; b += 31
            // together with the loop's ++b then moves to the next limb.
            if (b % 32 == 0 && b + 32 <= i) {
                if (m_limbs[std::size_t(b) / 32])
                    return true;
                b += 31;
                continue;
            }
            if (bit(b))
                return true;
        }
        return false;
    }

    std::uint64_t low64() const
    {
        std::uint64_t v = 0;
        if (m_limbs.size() > 0)
            v = m_limbs[0];
        if (m_limbs.size() > 1)
            v |= std::uint64_t(m_limbs[1]) << 32;
        return v;
    }

    void mulSmall(std::uint32_t f)
    {
        std::uint64_t carry = 0;
        for (auto &l : m_limbs) {
            const std::uint64_t p = std::uint64_t(l) * f + carry;
            l = std::uint32_t(p);
            carry = p >> 32;
        }
        if (carry)
            m_limbs.push_back(std::uint32_t(carry));
        // Multiplying by 0 leaves zero limbs, which trim removes.
        trim();
    }

    void addSmall(std::uint32_t a)
    {
        std::uint64_t carry = a;
        for (std::size_t i = 0; carry && i < m_limbs.size(); ++i) {
            const std::uint64_t s = std::uint64_t(m_limbs[i]) + carry;
            m_limbs[i] = std::uint32_t(s);
            carry = s >> 32;
        }
        // Adding to zero, an empty vector, pushes the value itself as the only limb.
        if (carry)
            m_limbs.push_back(std::uint32_t(carry));
    }

    // Divides in place and returns the remainder.
    std::uint32_t divSmall(std::uint32_t d)
    {
        std::uint64_t rem = 0;
        for (std::size_t i = m_limbs.size(); i-- > 0;) {
            // rem is always below d, so rem << 32 | limb fits in 64 bits and the quotient digit
            // fits in 32.
            const std::uint64_t cur = (rem << 32) | m_limbs[i];
            m_limbs[i] = std::uint32_t(cur / d);
            rem = cur % d;
        }
        trim();
        return std::uint32_t(rem);
    }

    // Multiplies by base^exponent in chunks: 10^20 is two multiplications by 10^9 followed by one
    // by 100. Callers pass 10 or 5.
    void mulPow(std::uint32_t base, int exponent)
    {
        // Largest powers that fit 32 bits: 10^9 and 5^13.
        const std::uint32_t chunk = base == 10 ? 1000000000u : 1220703125u;
        const int chunkExp = base == 10 ? 9 : 13;
        for (; exponent >= chunkExp; exponent -= chunkExp)
            mulSmall(chunk);
        std::uint32_t rest = 1;
        // What is left of the exponent is below the chunk exponent, so rest fits in 32 bits.
        while (exponent-- > 0)
            rest *= base;
        mulSmall(rest);
    }

    BigUInt shiftedLeft(int bits) const
    {
        if (isZero() || bits == 0)
            return *this;
        BigUInt r;
        const int limbs = bits / 32, b = bits % 32;
        r.m_limbs.assign(std::size_t(limbs), 0);
        std::uint32_t carry = 0;
        for (std::uint32_t l : m_limbs) {
            // b == 0 copies limbs unchanged, because l >> 32 on a 32-bit value would be undefined.
            r.m_limbs.push_back(b ? (l << b) | carry : l);
            carry = b ? l >> (32 - b) : 0;
        }
        if (carry)
            r.m_limbs.push_back(carry);
        return r;
    }

    BigUInt shiftedRight(int bits) const
    {
        BigUInt r;
        const std::size_t limbs = std::size_t(bits) / 32;
        const int b = bits % 32;
        // Shifting by at least the whole width yields zero.
        if (limbs >= m_limbs.size())
            return r;
        for (std::size_t i = limbs; i < m_limbs.size(); ++i) {
            std::uint32_t v = m_limbs[i] >> b;
            if (b && i + 1 < m_limbs.size())
                v |= m_limbs[i + 1] << (32 - b);
            r.m_limbs.push_back(v);
        }
        r.trim();
        return r;
    }

    static int compare(const BigUInt &a, const BigUInt &b)
    {
        // Relies on trimmed limbs: a longer vector is the larger number.
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        }
        return 0;
    }

    // *this -= b, where b <= *this.
    void subtract(const BigUInt &b)
    {
        // The borrow is 0 or 1; a negative difference wraps by adding 2^32. This assumes b is at
        // most *this, so no borrow is left after the top limb.
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            std::int64_t d =
                std::int64_t(m_limbs[i]) - borrow - (i < b.m_limbs.size() ? b.m_limbs[i] : 0);
            borrow = d < 0;
            if (d < 0)
                d += std::int64_t(1) << 32;
            m_limbs[i] = std::uint32_t(d);
        }
        trim();
    }

    std::string toDecimal() const
    {
        if (isZero())
            return "0";
        BigUInt n = *this;
        std::vector<std::uint32_t> chunks;
        // Splits into base-10^9 chunks, least significant first; every chunk except the top one is
        // padded to 9 digits, so 1000000005 gives {5, 1}, then "1" + "000000005".
        while (!n.isZero())
            chunks.push_back(n.divSmall(1000000000u));
        std::string s = std::to_string(chunks.back());
        for (std::size_t i = chunks.size() - 1; i-- > 0;) {
            const std::string c = std::to_string(chunks[i]);
            s.append(9 - c.size(), '0');
            s += c;
        }
        return s;
    }

private:
    void trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
    }

    std::vector<std::uint32_t> m_limbs;
};

Extended infinity(bool negative)
{
    // Infinity has exponent 0x7FFF with only the integer bit set.
    return Extended::make(negative, 0x7FFF, std::uint64_t(1) << 63);
}

} // namespace

std::uint64_t Extended::significand() const
{
    std::uint64_t m = 0;
    // Bytes 0 to 7 hold the significand, little endian, so byte 7 ends up at the top.
    for (int i = 7; i >= 0; --i)
        m = m << 8 | bytes[std::size_t(i)];
    return m;
}

bool Extended::isCanonicalFinite() const
{
    const int e = biasedExponent();
    const bool integerBit = significand() >> 63;
    if (e == 0x7FFF)
        return false;
    // Exponent 0 (zero or denormal) needs the integer bit clear; every other finite exponent needs
    // it set. 0x7FFF covers infinities and NaNs.
    return e == 0 ? !integerBit : integerBit;
}

Extended Extended::make(bool negative, int biasedExponent, std::uint64_t significand)
{
    Extended x;
    for (int i = 0; i < 8; ++i)
        x.bytes[std::size_t(i)] = std::uint8_t(significand >> (8 * i));
    // The exponent is masked to 15 bits; the sign is the top bit of byte 9.
    const int se = (biasedExponent & 0x7FFF) | (negative ? 0x8000 : 0);
    x.bytes[8] = std::uint8_t(se);
    x.bytes[9] = std::uint8_t(se >> 8);
    return x;
}

Extended Extended::fromDouble(double value)
{
    const bool neg = std::signbit(value);
    if (std::isnan(value))
        return make(neg, 0x7FFF, std::uint64_t(3) << 62);
    if (std::isinf(value))
        return infinity(neg);
    if (value == 0)
        return make(neg, 0, 0);
    int e = 0;
    const double f = std::frexp(std::fabs(value), &e); // f in [0.5, 1)
    const auto m = std::uint64_t(std::ldexp(f, 64));   // exact: f has 53 bits
    // frexp puts the value as f * 2^e; scaling f by 2^64 puts its top bit at bit 63, so the value
    // is m * 2^(e-1-63). For 1.0, f = 0.5 and e = 1, which gives m = 2^63 and biased exponent
    // 16383.
    return make(neg, e - 1 + kBias, m);
}

double Extended::toDouble() const
{
    const int e = biasedExponent();
    std::uint64_t m = significand();
    const double sign = negative() ? -1.0 : 1.0;
    if (e == 0x7FFF)
        return (m << 1) == 0 ? sign * HUGE_VAL : std::nan("");
    if (m == 0)
        return sign * 0.0;
    // Denormals use exponent 1, like the smallest normal. The value is m * 2^exp2.
    int exp2 = (e == 0 ? 1 : e) - kBias - 63;
    // Round the 64-bit significand to 53 bits (ties to even) before scaling.
    int shift = 0;
    for (std::uint64_t t = m; t >> 53; t >>= 1)
        ++shift;
    if (shift) {
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        const std::uint64_t rest = m & ((std::uint64_t(1) << shift) - 1);
        m >>= shift;
        // Rounds up when the dropped bits exceed half, or equal half and the kept value is odd. A
        // carry up to 2^53 is still exact for ldexp.
        if (rest > half || (rest == half && (m & 1)))
            ++m;
        exp2 += shift;
    }
    return sign * std::ldexp(double(m), exp2);
}

std::optional<Extended> Extended::parse(QByteArrayView text)
{
    // Accepts an optional sign, digits with at most one '.', and an optional e or E exponent with
    // its own sign. "5." and ".5" parse; ".", "1e" and "1e+" do not.
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        neg = text[i++] == '-';
    std::string digits;
    int decExp = 0;
    bool anyDigit = false, sticky = false, seenPoint = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        anyDigit = true;
        // Leading zeros are not stored; after the point each one lowers the exponent, so "0.05"
        // gives the digits "5" with decExp -2.
        if (digits.empty() && c == '0') {
            if (seenPoint)
                --decExp;
            continue;
        }
        if (int(digits.size()) < kMaxDigits) {
            digits += c;
            if (seenPoint)
                --decExp;
        } else {
            // Digits beyond kMaxDigits are dropped. sticky notes whether any of them was nonzero,
            // and before the point each one still scales the value by 10.
            sticky = sticky || c != '0';
            if (!seenPoint)
                ++decExp;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNeg = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNeg = text[i++] == '-';
        if (i >= n)
            return std::nullopt;
        int e = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            e = std::min(e * 10 + (text[i] - '0'), 1000000);
        decExp += expNeg ? -e : e;
    }
    if (i != n)
        return std::nullopt;
    // Only zeros were read, so the result is zero with the parsed sign.
    if (digits.empty())
        return make(neg, 0, 0);
    if (sticky) {
        // A trailing 1 in the next place stands for the dropped nonzero digits: the value becomes
        // slightly above the kept digits, so a dropped tail is never mistaken for an exact tie.
        digits += '1';
        --decExp;
    }
    // For "123.4" the digits are 1234 with decExp -1, so magnitude is 3 and the value is below
    // 10^3.
    const int magnitude = int(digits.size()) + decExp; // value < 10^magnitude
    if (magnitude > kMaxDecimalExponent)
        return std::nullopt;
    if (magnitude < kMinDecimalExponent)
        return make(neg, 0, 0);

    // From here on the value is exactly num / den.
    BigUInt num, den(1);
    for (char c : digits) {
        num.mulSmall(10);
        num.addSmall(std::uint32_t(c - '0'));
    }
    if (decExp >= 0)
        num.mulPow(10, decExp);
    else
        den.mulPow(10, -decExp);

    // q = floor(num * 2^s / den) with 65 or 66 bits; value = q * 2^-s.
    const int s = 65 + den.bitLength() - num.bitLength();
    // s is chosen from the bit lengths so that num * 2^s / den has 65 or 66 bits; a negative s
    // shifts the divisor instead of the numerator.
    BigUInt rem = s >= 0 ? num.shiftedLeft(s) : num;
    const BigUInt divisor = s >= 0 ? den : den.shiftedLeft(-s);
    BigUInt q;
    // Shift-and-subtract long division, one quotient bit per step from the highest down; rem ends
    // as the exact remainder.
    for (int b = rem.bitLength() - divisor.bitLength(); b >= 0; --b) {
        const BigUInt t = divisor.shiftedLeft(b);
        if (BigUInt::compare(t, rem) <= 0) {
            rem.subtract(t);
            q.setBit(b);
        }
    }
    const int len = q.bitLength();
    // The top bit of q, at position len-1, has weight 2^(len-1-s).
    const int biased = (len - 1 - s) + kBias;
    int field = biased >= 1 ? biased : 0;
    // Keeps 64 bits. In the denormal range, where the field is 0 and the exponent is fixed at 1 -
    // kBias, a further 1 - biased bits are dropped.
    const int drop = len - 64 + (biased >= 1 ? 0 : 1 - biased);
    std::uint64_t m = q.shiftedRight(drop).low64();
    const bool roundBit = drop >= 1 && q.bit(drop - 1);
    // The value is above the halfway point when anything is left, either in the remainder or in q
    // below the round bit.
    const bool below = !rem.isZero() || (drop >= 2 && q.anyBelow(drop - 1));
    if (roundBit && (below || (m & 1))) {
        ++m;
        // The significand overflowed 64 bits: it becomes 2^63 and the exponent goes up by one.
        if (m == 0) {
            m = std::uint64_t(1) << 63;
            ++field;
        } else if (field == 0 && m >> 63) {
            field = 1;
        }
    }
    // Values that round to the infinity exponent return nullopt instead of infinity.
    if (field >= 0x7FFF)
        return std::nullopt;
    return make(neg, field, m);
}

QByteArray Extended::toDecimal() const
{
    if (!isCanonicalFinite())
        return {};
    const QByteArray sign = negative() ? "-" : "";
    const std::uint64_t m = significand();
    if (m == 0)
        return sign + "0.0";
    const int e = biasedExponent();
    // The value is m * 2^k. For k < 0 it is written as m * 5^-k / 10^-k, so the integer n holds
    // exact decimal digits. For 0.75, m = 3 * 2^62 and k = -64, so n = 75 * 10^62, a number of 64
    // digits.
    const int k = (e == 0 ? 1 : e) - kBias - 63;
    BigUInt n(m);
    if (k >= 0)
        n = n.shiftedLeft(k);
    else
        n.mulPow(5, -k);
    const std::string exact = n.toDecimal();
    // value = 0.<exact> * 10^point
    const int exactPoint = int(exact.size()) + std::min(k, 0);

    // Shortest prefix first. For 0.75, count 1 rounds to "8" and "0.8" does not parse back; count
    // 2 gives "0.75".
    for (std::size_t count = 1; count <= exact.size(); ++count) {
        std::string d = exact.substr(0, count);
        int point = exactPoint;
        // Rounds half up on the next digit and carries through 9s. "996" at count 2 becomes "00",
        // so a 1 is put in front and the last digit dropped, giving "10"; the point moves right by
        // one and the trailing zero is trimmed.
        if (count < exact.size() && exact[count] >= '5') {
            int j = int(count) - 1;
            while (j >= 0 && d[std::size_t(j)] == '9')
                d[std::size_t(j--)] = '0';
            if (j < 0) {
                d.insert(d.begin(), '1');
                d.pop_back();
                ++point;
            } else {
                ++d[std::size_t(j)];
            }
        }
        while (d.size() > 1 && d.back() == '0')
            d.pop_back();
        std::string out;
        // Plain notation for points from -4 to 18, otherwise one digit, a fraction and an E
        // exponent, as in "1.5E-20".
        if (point >= -4 && point <= 18) {
            if (point <= 0)
                out = "0." + std::string(std::size_t(-point), '0') + d;
            else if (point >= int(d.size()))
                out = d + std::string(std::size_t(point) - d.size(), '0') + ".0";
            else
                out = d.substr(0, std::size_t(point)) + "." + d.substr(std::size_t(point));
        } else {
            out = d.substr(0, 1) + "." + (d.size() > 1 ? d.substr(1) : "0") + "E" +
                  std::to_string(point - 1);
        }
        const QByteArray text = sign + QByteArray::fromStdString(out);
        // The round trip compares all ten bytes, so the sign and exponent must match too.
        if (parse(text) == std::optional<Extended>(*this))
            return text;
    }
    return {}; // not reached: the exact expansion always parses back
}

} // namespace report
