#include "network/soft_extended.h"

#include <cstdint>
#include <utility>

#include "network/bit_cast.h"

namespace adc {

namespace extended_detail {

// Long division of a 128-bit number by a 64-bit one in two 32-bit quotient digits (Knuth's
// algorithm D with base 2^32). The divisor is shifted until its top bit is set so that each
// estimated digit is at most two too large; the corrections below bring it down.
QuotientRemainder divideWidePortable(std::uint64_t high, std::uint64_t low,
                                     std::uint64_t divisor) noexcept {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    if (shift != 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & (kBase - 1);
    const std::uint64_t n1 = low >> 32, n0 = low & (kBase - 1);

    // One digit: (top * 2^32 + next) / divisor, where top < divisor.
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase) {
                break;
            }
        }
        // top * 2^32 + next - q * divisor, which is below the divisor; mod 2^64 is exact.
        return std::pair{q, ((top << 32) | next) - q * divisor};
    };
    const auto [q1, r1] = digit(high, n1);
    const auto [q0, r0] = digit(r1, n0);
    return {(q1 << 32) | q0, r0 >> shift};
}

}  // namespace extended_detail

namespace {

using extended_detail::QuotientRemainder;
using extended_detail::Wide;

#if ADC_EXTENDED_HAS_INT128
__extension__ typedef unsigned __int128 Native;  // __extension__: -Wpedantic knows no __int128

Wide multiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
    const Native product = static_cast<Native>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

QuotientRemainder divideWide(std::uint64_t high, std::uint64_t low,
                             std::uint64_t divisor) noexcept {
    const Native dividend = static_cast<Native>(high) << 64 | low;
    return {static_cast<std::uint64_t>(dividend / divisor),
            static_cast<std::uint64_t>(dividend % divisor)};
}
#else
Wide multiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
    return extended_detail::multiplyWidePortable(a, b);
}

QuotientRemainder divideWide(std::uint64_t high, std::uint64_t low,
                             std::uint64_t divisor) noexcept {
    return extended_detail::divideWidePortable(high, low, divisor);
}
#endif

constexpr int kBias = 16383;
constexpr int kInfinityExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// What an invalid operation gives on the x87: the negative quiet NaN with no payload.
constexpr Extended kDefaultNaN = Extended::fromBits(0xFFFF, kIntegerBit | kQuietBit);

constexpr std::uint16_t signField(bool negative) {
    return negative ? 0x8000u : 0u;
}

Extended pack(bool negative, int biasedExponent, std::uint64_t significand) {
    return Extended::fromBits(
        static_cast<std::uint16_t>(signField(negative) | static_cast<unsigned>(biasedExponent)),
        significand);
}

Extended zero(bool negative) {
    return pack(negative, 0, 0);
}

Extended infinity(bool negative) {
    return pack(negative, kInfinityExponent, kIntegerBit);
}

Extended withSign(Extended x, bool negative) {
    return pack(negative, x.signAndExponent() & kInfinityExponent, x.significand());
}

// A finite non-zero value as significand * 2^(exponent - 63) with the significand's top bit
// set: subnormals are normalised here, so the arithmetic sees one kind of number and exponents
// below the format's range simply continue downwards.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpack(Extended x, bool negative) {
    const int biased = x.signAndExponent() & kInfinityExponent;
    if (biased == 0) {
        const int leadingZeros = std::countl_zero(x.significand());
        return {negative, 1 - kBias - leadingZeros, x.significand() << leadingZeros};
    }
    return {negative, biased - kBias, x.significand()};
}

// --- 128-bit helpers on (high, low) pairs ----------------------------------------------------

Wide shiftLeft(Wide w, int n) {
    if (n == 0) {
        return w;
    }
    if (n < 64) {
        return {w.high << n | w.low >> (64 - n), w.low << n};
    }
    return {w.low << (n - 64), 0};
}

// Shifts right by n, or-ing every bit shifted out into the lowest bit (the sticky bit), so
// that the result still tells whether anything non-zero lay below it.
Wide shiftRightJamming(Wide w, int n) {
    if (n == 0) {
        return w;
    }
    if (n < 64) {
        const bool lost = (w.low << (64 - n)) != 0;
        return {w.high >> n, w.high << (64 - n) | w.low >> n | static_cast<std::uint64_t>(lost)};
    }
    if (n == 64) {
        return {0, w.high | static_cast<std::uint64_t>(w.low != 0)};
    }
    if (n < 128) {
        const bool lost = (w.high << (128 - n) | w.low) != 0;
        return {0, w.high >> (n - 64) | static_cast<std::uint64_t>(lost)};
    }
    return {0, static_cast<std::uint64_t>((w.high | w.low) != 0)};
}

int countLeadingZeros(Wide w) {
    return w.high != 0 ? std::countl_zero(w.high) : 64 + std::countl_zero(w.low);
}

// --- the one rounding ------------------------------------------------------------------------

// Rounds (high * 2^64 + low) * 2^(exponent - 127) to the format, to nearest with ties to even,
// and packs it. high's top bit is set, so `exponent` is the value's binary exponent.
//
// What the callers keep: high holds the exact result's leading 64 bits, and low stands for the
// exact rest below them well enough to round it. Compared with 2^63, low is above, equal or
// below exactly when the rest is above, equal to or below half a unit of high's last bit, and
// low is zero only when the rest is. Rounding to nearest reads nothing else, so rounding this
// value once is rounding the exact result once. A subnormal result keeps fewer bits: its last
// bit is high's bit `shift`, the bits rounded away are high's lowest `shift` followed by low,
// and low then only has to say whether it is zero.
Extended roundAndPack(bool negative, int exponent, Wide value) {
    int biased = exponent + kBias;
    std::uint64_t significand = value.high;
    if (biased >= 1) {
        constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
        const bool roundUp = value.low > kHalf || (value.low == kHalf && (significand & 1) != 0);
        if (roundUp && ++significand == 0) {
            // All ones rounded up: the next power of two.
            significand = kIntegerBit;
            ++biased;
        }
        if (biased >= kInfinityExponent) {
            return infinity(negative);  // overflow, under round to nearest
        }
        return pack(negative, biased, significand);
    }

    // Subnormal: the last kept bit is worth 2^-16445, `shift` places above high's lowest.
    // Above 64 places even high's top bit lies below half of that: the result is zero.
    const int shift = 1 - biased;
    if (shift > 64) {
        return zero(negative);
    }
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t shiftedOut = shift == 64 ? significand : significand & (2 * half - 1);
    significand = shift == 64 ? 0 : significand >> shift;
    const bool roundUp =
        shiftedOut > half || (shiftedOut == half && (value.low != 0 || (significand & 1) != 0));
    significand += roundUp ? 1 : 0;
    // Rounding up to 2^63 reaches the smallest normal number, whose exponent field is 1.
    return pack(negative, (significand & kIntegerBit) != 0 ? 1 : 0, significand);
}

// --- NaN operands ----------------------------------------------------------------------------

Extended quieted(Extended nan) {
    return Extended::fromBits(nan.signAndExponent(), nan.significand() | kQuietBit);
}

// The x87 rules: a signalling NaN comes out quiet; a quiet NaN wins over a signalling one; of
// two NaNs of the same kind the one with the larger significand wins, and of two that differ
// only in sign, the positive one.
Extended propagateNaN(Extended a, Extended b) {
    if (!b.isNaN()) {
        return quieted(a);
    }
    if (!a.isNaN()) {
        return quieted(b);
    }
    const bool aQuiet = (a.significand() & kQuietBit) != 0;
    const bool bQuiet = (b.significand() & kQuietBit) != 0;
    if (aQuiet != bQuiet) {
        return aQuiet ? a : b;
    }
    if (a.significand() != b.significand()) {
        return quieted(a.significand() > b.significand() ? a : b);
    }
    return quieted(a.signBit() ? b : a);
}

// --- the operations --------------------------------------------------------------------------

// a + b, with b's sign flipped when subtracting.
//
// Both significands are placed at the top of 128 bits, the smaller magnitude shifted right by
// the exponent difference with the bits shifted out jammed into the lowest bit. Up to 64 places
// nothing is lost and the sum or difference is exact. Beyond that the smaller operand is below
// 2^-64 of the larger, so the result needs at most one place of normalisation either way and its
// last kept bit stays at least 62 places above the jammed bit. The computed value then differs
// from the exact one by less than one unit of the lowest bit, and being odd it is never a
// multiple of anything the rounding compares with (half a unit of the last kept bit, or the
// powers of two that set the exponent): it lies between the same such multiples as the exact
// result, so it has the same leading bits, rounds the same way, and is never a tie. Subnormal
// results come only from operands less than 64 places apart, so they are exact.
Extended addSigned(Extended a, Extended b, bool negateB) {
    if (a.isNaN() || b.isNaN()) {
        return propagateNaN(a, b);
    }
    const bool aNegative = a.signBit();
    const bool bNegative = b.signBit() != negateB;
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && aNegative != bNegative) {
            return kDefaultNaN;
        }
        return a.isInf() ? a : infinity(bNegative);
    }
    if (b.isZero()) {
        // x + 0 is x; the sum of two zeros is -0 only when both are negative.
        return a.isZero() ? zero(aNegative && bNegative) : a;
    }
    if (a.isZero()) {
        return withSign(b, bNegative);
    }

    Unpacked larger = unpack(a, aNegative);
    Unpacked smaller = unpack(b, bNegative);
    if (smaller.exponent > larger.exponent ||
        (smaller.exponent == larger.exponent && smaller.significand > larger.significand)) {
        std::swap(larger, smaller);
    }
    int exponent = larger.exponent;
    const Wide big{larger.significand, 0};
    const Wide small =
        shiftRightJamming({smaller.significand, 0}, larger.exponent - smaller.exponent);

    if (larger.negative == smaller.negative) {
        Wide sum{big.high + small.high, small.low};  // big.low is zero: no carry from below
        if (sum.high < big.high) {
            // Carried out of the top bit: one place right, jamming, and the carry comes back in.
            sum = shiftRightJamming(sum, 1);
            sum.high |= kIntegerBit;
            ++exponent;
        }
        return roundAndPack(larger.negative, exponent, sum);
    }

    // The larger minus the smaller magnitude: not negative, zero only for x - x, which is +0
    // under round to nearest.
    Wide difference{big.high - small.high - (small.low != 0 ? 1 : 0), 0 - small.low};
    if (difference.high == 0 && difference.low == 0) {
        return zero(false);
    }
    const int leadingZeros = countLeadingZeros(difference);
    difference = shiftLeft(difference, leadingZeros);
    return roundAndPack(larger.negative, exponent - leadingZeros, difference);
}

}  // namespace

Extended operator+(Extended a, Extended b) noexcept {
    return addSigned(a, b, false);
}

Extended operator-(Extended a, Extended b) noexcept {
    return addSigned(a, b, true);
}

// The product of two 64-bit significands has 127 or 128 bits and is exact; normalised to 128
// bits it goes straight into the one rounding.
Extended operator*(Extended a, Extended b) noexcept {
    if (a.isNaN() || b.isNaN()) {
        return propagateNaN(a, b);
    }
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf() || b.isInf()) {
        return a.isZero() || b.isZero() ? kDefaultNaN : infinity(negative);
    }
    if (a.isZero() || b.isZero()) {
        return zero(negative);
    }
    const Unpacked x = unpack(a, negative);
    const Unpacked y = unpack(b, negative);
    // x.significand * y.significand * 2^(x.exponent + y.exponent - 126)
    Wide product = multiplyWide(x.significand, y.significand);
    int exponent = x.exponent + y.exponent;
    if ((product.high & kIntegerBit) != 0) {
        ++exponent;
    } else {
        product = shiftLeft(product, 1);
    }
    return roundAndPack(negative, exponent, product);
}

// The quotient of the significands to 64 bits, the dividend scaled so that its top bit is set,
// and the remainder r against the divisor d: the rest of the quotient is r/d, above one half
// when 2r > d and zero when r is. It is never exactly one half: with q the quotient and 2^k
// the dividend's scale (k = 63 or 64), 2r = d would make x * 2^(k+1) = (2q + 1) * d, so the odd
// 2q + 1 would leave d a multiple of 2^(k+1), which no 64-bit d is. The low word carries one
// half plus a sticky bit, or the sticky bit alone, which is all the rounding reads. So a quotient
// is never a tie at 64 bits; ties arise only for subnormal results, which keep fewer bits and
// see the quotient's own low bits as the ones rounded away.
Extended operator/(Extended a, Extended b) noexcept {
    if (a.isNaN() || b.isNaN()) {
        return propagateNaN(a, b);
    }
    const bool negative = a.signBit() != b.signBit();
    if (a.isInf()) {
        return b.isInf() ? kDefaultNaN : infinity(negative);
    }
    if (b.isInf()) {
        return zero(negative);
    }
    if (b.isZero()) {
        return a.isZero() ? kDefaultNaN : infinity(negative);  // division by zero, masked
    }
    if (a.isZero()) {
        return zero(negative);
    }
    const Unpacked x = unpack(a, negative);
    const Unpacked y = unpack(b, negative);
    int exponent = x.exponent - y.exponent;
    QuotientRemainder division;
    if (x.significand >= y.significand) {
        // x/y in [1, 2): (x * 2^63) / y has 64 bits; x >> 1 < y keeps the quotient in range.
        division = divideWide(x.significand >> 1, x.significand << 63, y.significand);
    } else {
        // x/y in (1/2, 1): (x * 2^64) / y has 64 bits.
        division = divideWide(x.significand, 0, y.significand);
        --exponent;
    }
    // 2r > d, written so that it cannot overflow.
    const bool aboveHalf = division.remainder > y.significand - division.remainder;
    const Wide quotient{division.quotient, (aboveHalf ? kIntegerBit : 0) |
                                               static_cast<std::uint64_t>(division.remainder != 0)};
    return roundAndPack(negative, exponent, quotient);
}

double Extended::toDouble() const noexcept {
    const std::uint64_t sign = signBit() ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;
    if (isNaN()) {
        // The top of the payload, made quiet.
        return adc::bitCast<double>(sign | kDoubleInfinity | std::uint64_t{1} << 51 |
                                    ((significand_ >> 11) & kFractionMask));
    }
    if (isInf()) {
        return adc::bitCast<double>(sign | kDoubleInfinity);
    }
    if (isZero()) {
        return adc::bitCast<double>(sign);
    }
    // Normal double: 53 of the 64 bits are kept, so 11 are rounded away; a subnormal double
    // keeps fewer, the last kept bit being worth 2^-1074. One rounding either way.
    const Unpacked x = unpack(*this, signBit());
    const int biased = x.exponent + 1023;
    if (biased >= 0x7FF) {
        return adc::bitCast<double>(sign | kDoubleInfinity);  // beyond every double
    }
    const int shift = biased >= 1 ? 11 : 12 - biased;
    if (shift > 64) {
        return adc::bitCast<double>(sign);  // below half the smallest subnormal double
    }
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t shiftedOut = shift == 64 ? x.significand : x.significand & (2 * half - 1);
    std::uint64_t kept = shift == 64 ? 0 : x.significand >> shift;
    if (shiftedOut > half || (shiftedOut == half && (kept & 1) != 0)) {
        ++kept;
    }
    if (biased < 1) {
        // Rounding up to 2^52 reaches the smallest normal double, whose bits these are too.
        return adc::bitCast<double>(sign | kept);
    }
    // kept has 53 bits, or is 2^53 when all ones rounded up; either way the integer bit lands
    // on the exponent field and adds one to it (the next power of two, or infinity at the top).
    const std::uint64_t exponentField = static_cast<std::uint64_t>(biased - 1) << 52;
    if (exponentField + kept >= kDoubleInfinity) {
        return adc::bitCast<double>(sign | kDoubleInfinity);  // overflow to infinity
    }
    return adc::bitCast<double>(sign | (exponentField + kept));
}

std::uint64_t Extended::toUint64() const noexcept {
    if (!isFinite() || isZero()) {
        return 0;
    }
    const Unpacked x = unpack(*this, signBit());
    if (x.exponent < 0 || x.exponent > 63) {
        return 0;
    }
    const std::uint64_t magnitude = x.significand >> (63 - x.exponent);
    return signBit() ? 0 - magnitude : magnitude;
}

std::int64_t Extended::toInt64() const noexcept {
    // Two's complement: the unsigned truncation's bits are the signed one's.
    return static_cast<std::int64_t>(toUint64());
}

Extended floor(Extended x) noexcept {
    if (x.isNaN()) {
        return quieted(x);
    }
    if (x.isInf() || x.isZero()) {
        return x;
    }
    const bool negative = x.signBit();
    const Unpacked u = unpack(x, negative);
    if (u.exponent >= 63) {
        return x;  // no fraction bits
    }
    if (u.exponent < 0) {
        // Below one in magnitude: -1 or +0.
        return negative ? pack(true, kBias, kIntegerBit) : zero(false);
    }
    // u.exponent >= 0 makes x normal, so its exponent field and significand are u's.
    const int biased = u.exponent + kBias;
    const std::uint64_t unit = std::uint64_t{1} << (63 - u.exponent);
    const std::uint64_t fraction = u.significand & (unit - 1);
    if (fraction == 0) {
        return x;
    }
    const std::uint64_t whole = u.significand - fraction;
    if (!negative) {
        return pack(false, biased, whole);
    }
    // Down for a negative number is one more unit of magnitude, exact: a carry out of the top
    // makes the next power of two.
    return whole + unit == 0 ? pack(true, biased + 1, kIntegerBit)
                             : pack(true, biased, whole + unit);
}

bool isOddInteger(Extended x) noexcept {
    if (!x.isFinite() || x.isZero()) {
        return false;
    }
    const Unpacked u = unpack(x, false);
    if (u.exponent < 0 || u.exponent > 63) {
        return false;  // a fraction, or a multiple of 2^64
    }
    const std::uint64_t unit = std::uint64_t{1} << (63 - u.exponent);
    return (u.significand & (2 * unit - 1)) == unit;
}

Extended roundHalfEven(Extended x) noexcept {
    constexpr Extended kHalf = Extended::fromBits(kBias - 1, kIntegerBit);
    const Extended whole = floor(x);
    const Extended fraction = x - whole;
    return fraction > kHalf || (fraction == kHalf && isOddInteger(whole)) ? whole + Extended(1)
                                                                          : whole;
}

}  // namespace adc
