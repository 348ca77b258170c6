#pragma once

// Exact rational numbers for the extras beside the window: read from the decimal texts as typed
// and written back without a digit lost. The window's own arithmetic is elsewhere
// (conversions.h) and never comes here.

// Boost's cpp_int.hpp includes <iostream>, though nothing here streams. With libstdc++ that
// gives each file a static initialiser of the standard streams, and a static link then carries
// the streams with every locale facet: most of adc-code.exe. Its include guard keeps it out.
#include <version>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
#define ADC_KEPT_OUT_IOSTREAM
#endif
#include <boost/multiprecision/cpp_int.hpp>
#ifdef ADC_KEPT_OUT_IOSTREAM
#undef _GLIBCXX_IOSTREAM
#undef ADC_KEPT_OUT_IOSTREAM
#endif

#include <optional>
#include <string>
#include <string_view>

namespace adc::exact {

using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

// The bound on what is read: a number written out in full, without an exponent, has at most
// this many digits before the point and after it. Every real the window holds lies inside
// (the largest has 309 integer digits, the smallest subnormal 2^-1074 ends 1074 places after
// the point), and so does every number a converter's user types. The bound keeps each row's
// integers below about 5,000 bits, so a row takes bounded time and memory whatever it reads.
inline constexpr long kMostIntegerDigits = 400;
inline constexpr long kMostFractionDigits = 1100;

// The exact value of a text read by the window's rule (parseReal in conversions.h): a leading
// '-' negates, a point or a comma starts the fraction and a second one ends the scan, 'e' or
// 'E' takes the exponent as parseInt reads it and ends the scan, any other byte is skipped.
// A text that passed strictNumber (number_syntax.h) therefore reads as the number it shows.
//   "1.2375" -> 99/80, "3,3" -> 33/10, "-0.5e-3" -> -1/2000, "3.3V" -> 33/10, "abc" -> 0,
//   "1e400" -> 10^400: beyond the bound, nullopt;  "1e-1101" -> nullopt;  "0e99999" -> 0
std::optional<Rational> readDecimal(std::string_view text);

// The same value as significand / 10^scale, scale >= 0, for arithmetic that keeps to integers.
//   "1.2375" -> {12375, 4}, "-5e2" -> {-500, 0}
struct Decimal {
    Integer significand;
    long scale = 0;
};
std::optional<Decimal> readDecimalParts(std::string_view text);

// A value whose decimal expansion ends, in full: no exponent, no trailing zeros, '.' as the
// point, "-" before a negative, never "-0". Any other value: writeSignificant.
//   99/80 -> "1.2375", 1/2^10 -> "0.0009765625", -7 -> "-7", 0 -> "0",
//   1/3 -> "0.333333333333333" (it does not end)
std::string writeExact(const Rational& value);

// For d = 2^a 5^b (d > 0), the multiplier and the scale that make n / d = n x multiplier /
// 10^scale; nullopt for any other d, whose fractions may not end.
//   8 -> {125, 3};  1 -> {1, 0};  3 -> nullopt
struct DecimalScale {
    Integer multiplier;
    long scale = 0;
};
std::optional<DecimalScale> decimalScale(Integer d);

// value / 10^scale in full, as writeExact writes it: (-12500, 3) -> "-12.5".
std::string writeScaled(const Integer& value, long scale);

// Rounded correctly to `digits` significant digits, ties to even, then written as above.
//   (2/3, 15) -> "0.666666666666667", (10^20 + 1, 15) -> "100000000000000000000",
//   (0.0000125, 2) -> "0.000012" (a tie: to even), (0, 15) -> "0"
std::string writeSignificant(const Rational& value, int digits = 15);
// The same of n / d for any d > 0, reduced or not.
std::string writeSignificant(const Integer& n, const Integer& d, int digits = 15);

// The decimal digits of an integer, "-" before a negative. Integer::str() would do, but for one
// limb it goes through lexical_cast, whose locale would triple the size of adc-code.exe.
std::string decimalText(const Integer& value);

// floor(n / d) for d > 0.
Integer floorDivide(const Integer& n, const Integer& d);

// 10^exponent, exponent >= 0; the small ones are made once.
Integer powerOfTen(long exponent);

// The largest integer not above the value: -51.2 -> -52.
Integer floorOf(const Rational& value);

}  // namespace adc::exact
