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

// Every fraction digit's weight is a power of kTenth, 0.1 rounded to the extended format (a
// hair above 0.1), which is why "0.3" reads as 0.30000000000000004.
constexpr Real80 kOne = Real80(1.0);
constexpr Real80 kTen = Real80(10.0);

// Integer digits are appended as (r*10 + character code) - 48, each operation rounded to
// extended: below 2^64 that is r*10 + digit rounded once, above it the order shows.
double appendIntegerDigit(double r, unsigned char code) {
    Real80 widened = Real80(r) * kTen;
    widened += Real80(code);
    widened -= Real80(48.0);
    return roundToDouble(widened);
}

// 10^e by square-and-multiply over the bits of |e|, every product rounded to extended;
// 1/10^|e| for negative e. Overflows for |e| >= 4933 whatever the sign.
Real80 powerOfTen(std::int32_t e) {
    std::uint32_t bits = e < 0 ? 0u - static_cast<std::uint32_t>(e) : static_cast<std::uint32_t>(e);
    Real80 product = kOne;
    Real80 power = kTen;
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
    return e < 0 ? checked(kOne / product) : product;
}

ADC_IN_EXTENDED_PRECISION double parseRealInExtended(std::string_view text) {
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
            weight = roundToDouble(Real80(weight) * kTenth);
            const Real80 digit = Real80(c - '0');
            r = roundToDouble(Real80(r) + digit * Real80(weight));
        } else if (c == 'e' || c == 'E') {
            const Real80 scale = powerOfTen(parseInt(text.substr(i + 1)));
            r = roundToDouble(Real80(r) * scale);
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
