#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "network/bit_cast.h"
#include "network/wide_product.h"

// The x87 extended format in plain integer arithmetic, so that every processor computes the
// bits the x87 unit computes with a 64-bit significand, rounding to nearest with ties to even
// and every exception masked.
//
// The format, 80 bits: the sign (bit 79), a 15-bit exponent with bias 16383 (bits 78..64) and
// a 64-bit significand whose integer bit (bit 63) is explicit.
//   exponent 0          zero (significand 0) or subnormal (integer bit 0): significand * 2^-16445
//   exponent 1..0x7FFE  normal (integer bit 1): significand * 2^(exponent - 16383 - 63)
//   exponent 0x7FFF     infinity (significand 2^63), or NaN (integer bit and some fraction bit
//                       set; bit 62 set makes it quiet)
// Only these encodings are produced, and only these may be given to fromBits: the x87 unit
// never produces unnormals, pseudo-denormals or pseudo-NaNs either.
//
// Every operation rounds its exact result once. Overflow gives an infinity, an invalid
// operation (0/0, inf - inf, 0 * inf, inf/inf) the x87's default NaN, a division of a non-zero
// number by zero an infinity: callers detect failures from the result, as with long double.
// NaN operands come through by the x87's rules, payload and sign included.
//
// The wide steps (64x64-bit product, 128/64-bit quotient) use the compiler's 128-bit integers
// where it has them; defining ADC_EXTENDED_NO_INT128 picks the portable ones everywhere, as
// compilers without them (MSVC) do, so that those can be tested on any machine.

#if defined(__SIZEOF_INT128__) && !defined(ADC_EXTENDED_NO_INT128)
#define ADC_EXTENDED_HAS_INT128 1
#else
#define ADC_EXTENDED_HAS_INT128 0
#endif

namespace adc {

class Extended {
  public:
    // +0.
    constexpr Extended() noexcept = default;

    // Exact: every double, subnormals included, is an extended value. A signalling NaN comes
    // out quiet, as the x87 load does it.
    explicit constexpr Extended(double x) noexcept;

    // Exact: the significand holds any 64-bit integer.
    template <std::integral I>
    requires(!std::same_as<I, bool>) explicit constexpr Extended(I n) noexcept {
        const auto wide = static_cast<std::uint64_t>(n);
        const bool negative = n < 0;
        *this = fromMagnitude(negative, negative ? 0u - wide : wide);
    }

    // The value with exactly these bits; see the head of this file for the encodings allowed.
    static constexpr Extended fromBits(std::uint16_t signAndExponent,
                                       std::uint64_t significand) noexcept {
        Extended x;
        x.signAndExponent_ = signAndExponent;
        x.significand_ = significand;
        return x;
    }

    constexpr std::uint16_t signAndExponent() const noexcept { return signAndExponent_; }
    constexpr std::uint64_t significand() const noexcept { return significand_; }

    constexpr bool signBit() const noexcept { return (signAndExponent_ >> 15) != 0; }
    constexpr bool isFinite() const noexcept { return biasedExponent() != kInfinityExponent; }
    constexpr bool isInf() const noexcept {
        return biasedExponent() == kInfinityExponent && significand_ << 1 == 0;
    }
    constexpr bool isNaN() const noexcept {
        return biasedExponent() == kInfinityExponent && significand_ << 1 != 0;
    }
    constexpr bool isZero() const noexcept { return biasedExponent() == 0 && significand_ == 0; }

    // Rounded to nearest, ties to even, as the x87 store of a 64-bit real: subnormal doubles
    // where the value is that small, an infinity where it is beyond the largest double.
    double toDouble() const noexcept;

    // Truncated toward zero. Only for values whose integer part fits (the network converts
    // values it has already bounded); beyond that the result is unspecified, though defined.
    std::int64_t toInt64() const noexcept;
    std::uint64_t toUint64() const noexcept;

    friend Extended operator+(Extended a, Extended b) noexcept;
    friend Extended operator-(Extended a, Extended b) noexcept;
    friend Extended operator*(Extended a, Extended b) noexcept;
    friend Extended operator/(Extended a, Extended b) noexcept;

    Extended& operator+=(Extended b) noexcept { return *this = *this + b; }
    Extended& operator-=(Extended b) noexcept { return *this = *this - b; }
    Extended& operator*=(Extended b) noexcept { return *this = *this * b; }
    Extended& operator/=(Extended b) noexcept { return *this = *this / b; }

    // IEEE comparison: a NaN is unordered with everything, itself included; -0 equals +0.
    friend constexpr bool operator==(Extended a, Extended b) noexcept {
        return a <=> b == std::partial_ordering::equivalent;
    }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) noexcept {
        if (a.isNaN() || b.isNaN()) {
            return std::partial_ordering::unordered;
        }
        if (a.isZero() && b.isZero()) {
            return std::partial_ordering::equivalent;
        }
        if (a.signBit() != b.signBit()) {
            return a.signBit() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Canonical encodings order like their magnitudes: exponent first, then significand
        // (a subnormal's significand is below every normal one's integer bit).
        const auto ordering = a.biasedExponent() != b.biasedExponent()
                                  ? a.biasedExponent() <=> b.biasedExponent()
                                  : a.significand_ <=> b.significand_;
        return a.signBit() ? 0 <=> ordering : ordering;
    }

  private:
    static constexpr std::uint16_t kInfinityExponent = 0x7FFF;
    static constexpr int kBias = 16383;

    constexpr std::uint16_t biasedExponent() const noexcept {
        return static_cast<std::uint16_t>(signAndExponent_ & kInfinityExponent);
    }

    static constexpr Extended fromMagnitude(bool negative, std::uint64_t magnitude) noexcept {
        if (magnitude == 0) {
            return Extended();
        }
        const int leadingZeros = std::countl_zero(magnitude);
        const auto exponent = static_cast<std::uint16_t>(kBias + 63 - leadingZeros);
        return fromBits(static_cast<std::uint16_t>(negative ? exponent | 0x8000u : exponent),
                        magnitude << leadingZeros);
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

constexpr Extended::Extended(double x) noexcept {
    const auto bits = adc::bitCast<std::uint64_t>(x);
    const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000u : 0u;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        // Infinity, or a NaN whose payload moves to the top of the fraction, made quiet.
        const std::uint64_t nanBits = fraction != 0 ? std::uint64_t{1} << 62 : 0;
        *this = fromBits(static_cast<std::uint16_t>(sign | kInfinityExponent),
                         std::uint64_t{1} << 63 | nanBits | fraction << 11);
    } else if (exponent == 0) {
        // Zero or subnormal: fraction * 2^-1074, normal in the extended format.
        *this = fromMagnitude(false, fraction);
        if (fraction != 0) {
            signAndExponent_ = static_cast<std::uint16_t>(signAndExponent_ - 1074);
        }
        signAndExponent_ = static_cast<std::uint16_t>(signAndExponent_ | sign);
    } else {
        *this = fromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)),
                         std::uint64_t{1} << 63 | fraction << 11);
    }
}

inline Extended abs(Extended x) noexcept {
    return Extended::fromBits(static_cast<std::uint16_t>(x.signAndExponent() & 0x7FFF),
                              x.significand());
}

// The largest integer not above x, exactly (as floorl: -0.5 -> -1, 0.5 -> +0, -0 -> -0).
Extended floor(Extended x) noexcept;

// Whether x is an integer and odd. For an integer, what fmod(x, 2) != 0 says.
bool isOddInteger(Extended x) noexcept;

// x rounded to the nearest integer, halves to the even neighbour: the floor, then one more
// when the (exact) fraction is above one half, or is one half and the floor is odd.
Extended roundHalfEven(Extended x) noexcept;

namespace extended_detail {

// The two wide steps of the arithmetic, in 64-bit halves. Extended uses the compiler's 128-bit
// integers where it has them and these otherwise; they are here for the test to compare.
using adc::multiplyWidePortable;  // a * b, exactly
using adc::Wide;
struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor and its remainder. The quotient must fit: high < divisor.
QuotientRemainder divideWidePortable(std::uint64_t high, std::uint64_t low,
                                     std::uint64_t divisor) noexcept;

}  // namespace extended_detail

}  // namespace adc
