#include <cstdint>
#include <string_view>

#include "network/conversions.h"
#include "network/extended_precision.h"

namespace adc {

namespace {

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isDecimalPoint(unsigned char c) {
    return c == '.' || c == ',';
}

// 0.1 rounded to the extended format: 0xCCCCCCCCCCCCCCCD * 2^-67, a hair above 0.1. Every
// fraction digit's weight is a power of it, which is why "0.3" reads as 0.30000000000000004.
constexpr long double kTenth = 0.1L;

// Integer digits are appended as (r*10 + character code) - 48, each operation rounded to
// extended: below 2^64 that is r*10 + digit rounded once, above it the order shows.
double appendIntegerDigit(double r, unsigned char code) {
    long double widened = static_cast<long double>(r) * 10.0L;
    widened += static_cast<long double>(code);
    widened -= 48.0L;
    return roundToDouble(widened);
}

// 10^e by square-and-multiply over the bits of |e|, every product rounded to extended;
// 1/10^|e| for negative e. Overflows for |e| >= 4933 whatever the sign.
long double powerOfTen(std::int32_t e) {
    std::uint32_t bits = e < 0 ? 0u - static_cast<std::uint32_t>(e) : static_cast<std::uint32_t>(e);
    long double product = 1.0L;
    long double power = 10.0L;
    for (;;) {
        if ((bits & 1u) != 0) {
            product = checked(product * power);
        }
        bits >>= 1;
        if (bits == 0) {
            break;
        }
        power = checked(power * power);
    }
    return e < 0 ? checked(1.0L / product) : product;
}

[[gnu::noipa]] double parseRealInExtended(std::string_view text) {
    if (text.empty()) {
        return 0.0;
    }
    const bool negative = text.front() == '-';
    double r = 0.0;
    double weight = 1.0;
    bool inFraction = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isDecimalPoint(c)) {
            if (inFraction) {
                break;
            }
            inFraction = true;
        } else if (isDigit(c) && !inFraction) {
            r = appendIntegerDigit(r, c);
        } else if (isDigit(c)) {
            weight = roundToDouble(static_cast<long double>(weight) * kTenth);
            const long double digit = c - '0';
            r = roundToDouble(static_cast<long double>(r) + digit * weight);
        } else if (c == 'e' || c == 'E') {
            const long double scale = powerOfTen(parseInt(text.substr(i + 1)));
            r = roundToDouble(static_cast<long double>(r) * scale);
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
        r = 0u - r;
    }
    return static_cast<std::int32_t>(r);
}

double parseReal(std::string_view text) {
    return inExtendedPrecision(parseRealInExtended, text);
}

}  // namespace adc
