/*
 * Checks a number's syntax without computing its value. strictNumber trims the blanks, then moves
 * one index through sign, digits, point and exponent; the helpers advance that index by reference,
 * and the text passes only if it ends exactly at the end.
 */
#include "network/number_syntax.h"

#include <cstddef>

namespace adc {

namespace {

constexpr std::size_t kMostExponentDigits = 9;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void skipSign(std::string_view text, std::size_t& i) {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
}

std::size_t skipDigits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i - start;
}

// Nine digits reach at most 999999999, which fits a signed 32-bit integer. Leading zeros do not
// count, so "0000000005" passes as one digit.
bool isExponent(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits.size() <= kMostExponentDigits;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string_view> strictNumber(std::string_view text) {
    const std::string_view number = trimBlanks(text);
    std::size_t i = 0;
    skipSign(number, i);
    // Digits on both sides of the point go into one count, so ".5" and "5." pass while "." and "+"
    // fail.
    std::size_t digits = skipDigits(number, i);
    if (i < number.size() && (number[i] == '.' || number[i] == ',')) {
        ++i;
        digits += skipDigits(number, i);
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        skipSign(number, i);
        const std::size_t start = i;
        if (skipDigits(number, i) == 0 || !isExponent(number.substr(start, i - start))) {
            return std::nullopt;
        }
    }
    // Anything left over rejects the whole text: "3.3V" stops at index 3 of 4.
    if (i != number.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace adc
