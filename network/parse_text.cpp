/*
 * Reads text leniently into a real or a 32-bit integer, giving zero where there are no digits
 * instead of failing. The real is built digit by digit, with roundToDouble handed to each step,
 * and its exponent is read by parseInt.
 */
#include <cstdint>
#include <string_view>

#include "network/conversions.h"
#include "network/decimal_steps.h"
#include "network/x87_mode.h"

namespace adc {

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isDecimalPoint(unsigned char c) {
    return c == '.' || c == ',';
}

ADC_IN_EXTENDED_PRECISION double parseRealInExtended(std::string_view text) {
    if (text.empty()) {
        return 0.0;
    }
    const bool negative = text.front() == '-';
    double r = 0.0;
    double weight = 1.0;
    bool inFraction = false;
    // Only a leading minus is stepped over here; a plus, like other unrecognised characters,
    // matches no branch and is skipped, so "1 234" reads as 1234.
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isDecimalPoint(c)) {
            if (inFraction) {
                // A second point ends the number: "1.5.3" reads as 1.5.
                break;
            }
            inFraction = true;
        } else if (isDigit(c) && !inFraction) {
            r = decimal::appendIntegerDigit<Real80>(r, c, roundToDouble);
        } else if (isDigit(c)) {
            r = decimal::appendFractionDigit<Real80>(r, weight, c - '0', kTenth, roundToDouble);
        } else if (c == 'e' || c == 'E') {
            // parseInt takes the exponent's own sign and stops at its first non-digit; with
            // nothing after the 'e' it gives 0.
            r = decimal::scaleByPowerOfTen<Real80>(r, parseInt(text.substr(i + 1)), roundToDouble,
                                                   checked);
            break;
        }
    }
    return negative ? -r : r;
}

}  // namespace

std::int32_t parseInt(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    std::uint32_t r = 0;  // unsigned so that the wrap-around is defined
    for (; i < text.size() && isDigit(static_cast<unsigned char>(text[i])); ++i) {
        r = r * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        // Negation modulo 2^32 also covers the lowest value: "-2147483648" gives 2147483648, whose
        // negation has the same bits.
        r = 0u - r;
    }
    return static_cast<std::int32_t>(r);
}

double parseReal(std::string_view text) {
    return inExtendedPrecision(parseRealInExtended, text);
}

}  // namespace adc
