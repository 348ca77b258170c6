// formatReal on any 8-byte double (a shorter input is padded with zero bytes).
//   - an infinity or a NaN fails with FloatingPointFailure, an invalid operation; a finite
//     value never fails, and nothing else ever escapes;
//   - the text is "0" or an optional '-' (exactly for negative values), digits and at most one
//     '.', with no exponent, no leading zero before a nonzero integer part, no trailing zero
//     after the point, no trailing point, and at most 15 significant digits;
//   - those digits are the value's own 15 rounded: they equal the correctly rounded ones
//     (printf's), or miss them by one only where the value lies within a hair of a rounding
//     tie, which the extended scaling may tip either way;
//   - the text reads back with parseReal as a finite number close to the value, except in
//     the band next to the largest real, where the 15 digits round above it (see kBandStart).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "fuzz/fuzz_check.h"
#include "network/conversions.h"
#include "network/floating_point_failure.h"

namespace {

using adc::FloatingPointFailure;
using adc::fuzz::quoted;

// The largest real is 1.7976931348623157e308; its 15 digits round up to 179769313486232 and
// the 309-digit text stands above it, so parseReal overflows on it. The same holds for every
// real at or above the decimal 1.797693134862315e308: the four largest, from this one up. The
// literal 1.797693134862315e308 itself becomes the real just below (1.7976931348623149e308),
// which rounds down to 179769313486231 and reads back.
constexpr double kBandStart = 0x1.ffffffffffffcp+1023;  // 1.7976931348623151e308

// Readback is compared only where parseReal's digit-by-digit rounding keeps a relative error
// far below this; under it the fraction's weights turn subnormal and lose their digits.
constexpr double kSmallestCompared = 1e-280;
constexpr double kReadbackTolerance = 1e-11;

// 15 significant digits as an integer in [10^14, 10^15) and the decimal exponent of the first.
struct Digits {
    std::int64_t mantissa;
    int exponent;
};

std::string describe(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", x, x);
    return buffer;
}

// Checks the shape of a nonzero value's text and takes its digits.
Digits digitsOfText(const std::string& text, double x) {
    const std::string what = describe(x) + " -> " + quoted(text);
    const bool negative = !text.empty() && text[0] == '-';
    ADC_FUZZ_REQUIRE(negative == std::signbit(x), what);
    const std::string body = text.substr(negative ? 1 : 0);
    ADC_FUZZ_REQUIRE(!body.empty(), what);
    const std::size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    for (const std::string* part : {&whole, &fraction}) {
        for (const char c : *part) {
            ADC_FUZZ_REQUIRE(adc::fuzz::isDigit(c), what);
        }
    }
    ADC_FUZZ_REQUIRE(!whole.empty(), what);
    ADC_FUZZ_REQUIRE(whole == "0" || whole[0] != '0', what);
    if (point != std::string::npos) {
        ADC_FUZZ_REQUIRE(!fraction.empty() && fraction.back() != '0', what);
    }

    // Significant digits: from the first nonzero one to the last nonzero one.
    std::string all = whole + fraction;
    const std::size_t first = all.find_first_not_of('0');
    ADC_FUZZ_REQUIRE(first != std::string::npos, what);  // a nonzero value shows a nonzero digit
    const std::size_t last = all.find_last_not_of('0');
    const std::string significant = all.substr(first, last - first + 1);
    ADC_FUZZ_REQUIRE(significant.size() <= 15, what);
    const int exponent = static_cast<int>(whole.size()) - 1 - static_cast<int>(first);
    return {std::stoll(significant + std::string(15 - significant.size(), '0')), exponent};
}

// The value's digits rounded correctly to 15, and how far the value sits from a rounding tie
// between two 15-digit neighbours, in units of the 15th digit.
struct Reference {
    Digits rounded;
    double distanceToTie;
};

Reference referenceDigits(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    // "d.dddddddddddddde+XXX"
    std::string mantissa = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);
    // 20 digits: the five past the 15th tell the distance to the tie at ...50000. When the
    // 20-digit rounding carries into a new leading digit they read 00000: far from a tie, as
    // the value is.
    std::snprintf(buffer, sizeof buffer, "%.19e", std::fabs(x));
    const std::string longer = std::string(1, buffer[0]) + std::string(buffer + 2, 19);
    const double distance = std::fabs(std::stod(longer.substr(15, 5)) - 50000.0) / 100000.0;
    return {{std::stoll(mantissa), exponent}, distance};
}

// One unit of the 15th digit apart, the carry into a new leading digit included.
bool adjacent(const Digits& a, const Digits& b) {
    if (a.exponent == b.exponent) {
        return std::llabs(a.mantissa - b.mantissa) <= 1;
    }
    const Digits& low = a.exponent < b.exponent ? a : b;
    const Digits& high = a.exponent < b.exponent ? b : a;
    return high.exponent == low.exponent + 1 && low.mantissa == 999'999'999'999'999 &&
           high.mantissa == 100'000'000'000'000;
}

void checkDigits(const std::string& text, double x) {
    const Digits shown = digitsOfText(text, x);
    const Reference reference = referenceDigits(x);
    const std::string what = describe(x) + " -> " + quoted(text) + ", rounded correctly " +
                             std::to_string(reference.rounded.mantissa) + "e" +
                             std::to_string(reference.rounded.exponent);
    const bool same = shown.mantissa == reference.rounded.mantissa &&
                      shown.exponent == reference.rounded.exponent;
    // The extended scaling errs by far less than 0.03 of the last digit's unit.
    ADC_FUZZ_REQUIRE(same || (reference.distanceToTie < 0.03 && adjacent(shown, reference.rounded)),
                     what);
}

void checkReadback(const std::string& text, double x) {
    const double magnitude = std::fabs(x);
    double back = 0.0;
    try {
        back = adc::parseReal(text);
    } catch (const FloatingPointFailure& failure) {
        ADC_FUZZ_REQUIRE(
            magnitude >= kBandStart && failure.kind() == FloatingPointFailure::Overflow,
            describe(x) + " -> " + quoted(text) + " does not read back: " + failure.what());
        return;
    }
    const std::string what = describe(x) + " -> " + quoted(text) + " -> " + describe(back);
    ADC_FUZZ_REQUIRE(magnitude < kBandStart, what);
    ADC_FUZZ_REQUIRE(std::isfinite(back), what);
    if (magnitude >= kSmallestCompared) {
        ADC_FUZZ_REQUIRE(std::fabs(back - x) <= kReadbackTolerance * magnitude, what);
    } else {
        ADC_FUZZ_REQUIRE(std::fabs(back) <= kSmallestCompared, what);
        ADC_FUZZ_REQUIRE(back == 0.0 || std::signbit(back) == std::signbit(x), what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);

    std::string text;
    try {
        text = adc::formatReal(x);
    } catch (const FloatingPointFailure& failure) {
        ADC_FUZZ_REQUIRE(
            !std::isfinite(x) && failure.kind() == FloatingPointFailure::InvalidOperation,
            describe(x) + ": " + failure.what());
        return 0;
    } catch (const std::exception& e) {
        adc::fuzz::broken("only FloatingPointFailure escapes formatReal", __FILE__, __LINE__,
                          describe(x) + ": " + e.what());
    } catch (...) {
        adc::fuzz::broken("only FloatingPointFailure escapes formatReal", __FILE__, __LINE__,
                          describe(x));
    }
    ADC_FUZZ_REQUIRE(std::isfinite(x), describe(x) + " -> " + quoted(text));

    if (x == 0.0) {
        ADC_FUZZ_REQUIRE(text == "0", describe(x) + " -> " + quoted(text));  // -0.0 too
    } else {
        checkDigits(text, x);
    }
    if (std::fabs(x) >= kBandStart) {
        const std::string top = "179769313486232" + std::string(294, '0');
        ADC_FUZZ_REQUIRE(text == (x < 0 ? "-" : "") + top, describe(x) + " -> " + quoted(text));
    }
    checkReadback(text, x);
    return 0;
}
