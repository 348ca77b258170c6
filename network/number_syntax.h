#pragma once

#include <optional>
#include <string_view>

namespace adc {

// The strict reading of a number, for inputs where "abc" must be an error and not 0: blanks
// (spaces, tabs) around it, an optional sign, digits with at most one point or comma and at
// least one digit, then an optional exponent: 'e' or 'E', an optional sign and digits, at most
// nine of them after leading zeros, so that the window's 32-bit exponent never wraps.
// Gives the number without its blanks, which parseReal then reads to the window's bits.
//   " -1.5e3 " -> "-1.5e3", "3,3" -> "3,3", ".5" -> ".5", "5." -> "5.", "+2" -> "+2"
//   "", " ", "abc", "1.5.3", "1,2.3", "1e", "e5", "--1", "0x10", "3.3V", "1 2",
//   "1e4294967297" -> nullopt
std::optional<std::string_view> strictNumber(std::string_view text);

// The text without the blanks (spaces, tabs) around it.
std::string_view trimBlanks(std::string_view text);

}  // namespace adc
