#pragma once

#include <cstdint>
#include <string_view>

#include "network/tdata.h"

// Conversions between integers, reals and text. They decide what the calculator shows, so
// they are exact to the bit: every step rounds as written below, in the x87 extended format
// (64-bit significand) or to a 64-bit IEEE real, always to nearest with ties to even.
// None of them rejects bad text; overflow and invalid operations raise FloatingPointFailure.

namespace adc {

// Text to integer: an optional sign, then decimal digits up to the first non-digit, in
// 32-bit arithmetic that wraps without a check.
//   "12abc" -> 12, "+12" -> 12, "--5" -> 0, " 5" -> 0, "4294967297" -> 1,
//   "2147483648" -> -2147483648, "" and "abc" -> 0.
std::int32_t parseInt(std::string_view text);

// Integer to text: "-" for negatives, no blanks, no plus: -2147483648 -> "-2147483648".
Text formatInt(std::int32_t n);

// Text to real, scanned once from the left; bytes it does not name are skipped.
// A leading '-' negates. A point or a comma starts the fraction and the second of either
// ends the scan. Integer digits: r = ((r*10 + code) - 48) in extended, then to a real.
// Fraction digits: f = f * 0.1L rounded to a real, r = r + d*f in extended, then to a real.
// 'e'/'E': r = r * 10^parseInt(rest) in extended, then to a real, and the scan ends.
// So the result is not always the nearest real: "0.3" -> 0.30000000000000004,
//   "3.3" -> 3.3, "3,3" -> 3.3, "1,2.3" -> 1.2, "5-3" -> 53, "0x10" -> 10, "3.3V" -> 3.3,
//   "1e5x" -> 100000, "2e" -> 2, "-" -> -0.0, "" -> 0, "1e-400" -> 0.
// Fails: "1e400" (the result overflows), any |exponent| >= 4933 (10^|e| overflows the
// extended format, even for r = 0), and a digit run beyond the real range.
double parseReal(std::string_view text);

// Real to text: at most 15 significant digits, the last one rounded, '.' as the point,
// trailing zeros and a trailing point dropped, never an exponent.
//   512 -> "512", 1.0/3 -> "0.333333333333333", 0.30000000000000004 -> "0.3",
//   999999999999999.9 -> "1000000000000000", 999.999999999996 -> "999.999999999996",
//   123456789012345678 -> "123456789012346000",
//   1e20 -> "100000000000000000000", -2.5 -> "-2.5", -0.0 -> "0".
// Large and tiny magnitudes come out in full (the largest real has 309 digits).
// An infinity or a NaN is an invalid operation: such a value can never be scaled to 15 digits.
Text formatReal(double x);

// Value conversions by kind; any kind not listed (null, nothing, follow-up codes) gives
// 0, 0.0 or the empty text.
//   asReal: integer exactly, text by parseReal, real itself.
//   asInt:  integer itself, text by parseInt, real to the nearest integer with ties to even,
//           as a 64-bit integer whose low 32 bits are the result (3e9 -> -1294967296); a real
//           whose nearest integer is outside the signed 64-bit range is an invalid operation.
//   asText: integer by formatInt, text itself, real by formatReal.
double asReal(const TData& v);
std::int32_t asInt(const TData& v);
Text asText(const TData& v);

// asInt of a real: the nearest integer, ties to even, formed in 64 bits and cut to its low
// 32 (2.5 -> 2, -2.5 -> -2, 3.5 -> 4, 3e9 -> -1294967296); outside int64 it is invalid.
std::int32_t realToInt(double x);

}  // namespace adc
