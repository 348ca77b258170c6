#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

// The type the network computes in: the x87 extended format (64-bit significand, 15-bit
// exponent), every operation rounded to nearest with ties to even.
//
// Where the compiler's long double is that format on the x87 unit itself (GCC or Clang for x86
// or x86-64), Real80 is long double, computed inside an X87ModeScope
// (x87_mode.h) so that the mode the process inherited does not matter. Everywhere
// else (ARM64, or MSVC, whose long double is a double) it is adc::Extended, which computes the
// same bits in integer arithmetic. Defining ADC_SOFT_EXTENDED (the CMake option of that name)
// picks Extended on x86 too, so that the two can be compared on one machine.
//
// The network writes its arithmetic once on Real80 with the helpers below, which mean the same
// for both types.

// An x87 unit, reached with GCC's inline assembly, and long double in its format.
#if (defined(__i386__) || defined(__x86_64__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define ADC_HAS_X87 1
#else
#define ADC_HAS_X87 0
#endif

#if ADC_HAS_X87 && !defined(ADC_SOFT_EXTENDED)
#define ADC_REAL80_IS_X87 1
#else
#define ADC_REAL80_IS_X87 0
#include "network/soft_extended.h"
#endif

namespace adc {

#if ADC_REAL80_IS_X87

using Real80 = long double;

// 0.1 rounded to the format: 0xCCCCCCCCCCCCCCCD * 2^-67, a hair above 0.1.
inline constexpr Real80 kTenth = 0.1L;

inline bool isFinite(Real80 x) {
    return __builtin_isfinite(x);
}
inline bool isNaN(Real80 x) {
    return __builtin_isnan(x);
}
inline Real80 magnitude(Real80 x) {
    return std::fabs(x);
}
// Rounded to nearest, ties to even.
inline double toDouble(Real80 x) {
    return static_cast<double>(x);
}
// Truncated toward zero; only for values whose integer part fits.
inline std::int64_t toInt64(Real80 x) {
    return static_cast<std::int64_t>(x);
}
inline std::uint64_t toUint64(Real80 x) {
    return static_cast<std::uint64_t>(x);
}

#else

using Real80 = Extended;

inline constexpr Real80 kTenth = Extended::fromBits(0x3FFB, 0xCCCC'CCCC'CCCC'CCCD);

inline bool isFinite(Real80 x) {
    return x.isFinite();
}
inline bool isNaN(Real80 x) {
    return x.isNaN();
}
inline Real80 magnitude(Real80 x) {
    return abs(x);
}
inline double toDouble(Real80 x) {
    return x.toDouble();
}
inline std::int64_t toInt64(Real80 x) {
    return x.toInt64();
}
inline std::uint64_t toUint64(Real80 x) {
    return x.toUint64();
}

#endif

// x rounded to the nearest integer, halves to the even neighbour, exactly and whatever the
// rounding mode: the fraction of a binary floating-point value is itself exact, so comparing it
// with one half decides without rounding, and adding one stays exact where there is a fraction.
//   2.5 -> 2, 3.5 -> 4, -2.5 -> -2, -0.5 -> 0, 7.8 -> 8
// The parity is asked only at a tie, and from an integer: a value with a half has a unit in the
// last place of at most 1/2, so its magnitude is below 2^63 and its whole part fits int64.
// Extended's, which does the same, is in soft_extended.h.
inline long double roundHalfEven(long double x) {
    const long double whole = std::floor(x);
    const long double fraction = x - whole;
    if (fraction != 0.5L) {
        return fraction > 0.5L ? whole + 1.0L : whole;
    }
    const bool wholeIsOdd = (static_cast<std::int64_t>(whole) & 1) != 0;
    return wholeIsOdd ? whole + 1.0L : whole;
}

}  // namespace adc
