// parseReal on any bytes.
//   - only FloatingPointFailure escapes, and only as an overflow;
//   - a result is finite, and negative (its sign bit set, -0.0 included) exactly when the
//     text starts with '-';
//   - the scan reads nothing but a leading '-', digits, the first point or comma and an
//     exponent: the text rewritten as just those ('.' for the point, 'e' for the exponent,
//     everything from the second point on dropped, the exponent's rest kept as it is) gives
//     the same bits or the same failure;
//   - the value is the decimal one (digits times 10 to the exponent, the exponent read by the
//     modulo-2^32 integer rule) within parseReal's own rounding, which stays far below
//     kTolerance; exact for a whole number up to 2^53; an overflow exactly where that value
//     or its integer digits pass the largest real, or where |exponent| >= 4933; except for a
//     number whose digits all stand where the fraction's weights are subnormal or zero.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "network/conversions.h"
#include "network/floating_point_failure.h"

namespace {

using adc::FloatingPointFailure;
using adc::fuzz::quoted;

constexpr long double kTolerance = 1e-11L;
// Below this the fraction's weights have turned subnormal and the value is not compared.
constexpr long double kSmallestCompared = 1e-280L;
constexpr std::int64_t kExponentLimit = 4933;
constexpr std::size_t kFirstSubnormalWeight = 308;  // the fraction digit, counted from 1

struct Outcome {
    bool failed = false;
    FloatingPointFailure::Kind kind = FloatingPointFailure::Overflow;
    double value = 0.0;

    bool operator==(const Outcome& other) const {
        return failed == other.failed &&
               (failed ? kind == other.kind : std::memcmp(&value, &other.value, sizeof value) == 0);
    }
};

std::string describe(const Outcome& outcome) {
    if (outcome.failed) {
        return outcome.kind == FloatingPointFailure::Overflow ? "overflow" : "invalid operation";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g (%a)", outcome.value, outcome.value);
    return buffer;
}

std::string describe(long double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.20Lg", x);
    return buffer;
}

Outcome parse(std::string_view text) {
    Outcome outcome;
    try {
        outcome.value = adc::parseReal(text);
    } catch (const FloatingPointFailure& failure) {
        outcome.failed = true;
        outcome.kind = failure.kind();
    } catch (const std::exception& e) {
        adc::fuzz::broken("only FloatingPointFailure escapes parseReal", __FILE__, __LINE__,
                          quoted(text) + ": " + e.what());
    } catch (...) {
        adc::fuzz::broken("only FloatingPointFailure escapes parseReal", __FILE__, __LINE__,
                          quoted(text));
    }
    return outcome;
}

// What the scan takes from a text, by the documented rule.
struct Scanned {
    bool negative = false;
    std::string whole;     // integer digits
    std::string fraction;  // fraction digits
    bool hasPoint = false;
    bool hasExponent = false;
    std::string_view exponentRest;  // everything after 'e' or 'E'

    std::string canonical() const {
        std::string text = negative ? "-" : "";
        text += whole;
        if (hasPoint) {
            text += '.';
            text += fraction;
        }
        if (hasExponent) {
            text += 'e';
            text += exponentRest;
        }
        return text;
    }
};

Scanned scan(std::string_view text) {
    Scanned s;
    s.negative = !text.empty() && text[0] == '-';
    for (std::size_t i = s.negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (s.hasPoint) {
                break;
            }
            s.hasPoint = true;
        } else if (adc::fuzz::isDigit(c)) {
            (s.hasPoint ? s.fraction : s.whole) += c;
        } else if (c == 'e' || c == 'E') {
            s.hasExponent = true;
            s.exponentRest = text.substr(i + 1);
            break;
        }
    }
    return s;
}

long double decimal(const std::string& text) {
    return std::strtold(text.c_str(), nullptr);
}

void checkAgainstDecimal(std::string_view text, const Scanned& s, const Outcome& outcome) {
    const std::string what = quoted(text) + " -> " + describe(outcome);
    const std::string whole = s.whole.empty() ? "0" : s.whole;
    const std::string digits = whole + "." + s.fraction;
    const std::int64_t exponent = s.hasExponent ? adc::fuzz::parseIntModel(s.exponentRest) : 0;

    const long double largest = DBL_MAX;
    const long double wholeValue = decimal(whole);
    const long double digitsValue = decimal(digits);
    const long double value =
        digitsValue == 0.0L ? 0.0L : decimal(digits + "e" + std::to_string(exponent));
    const bool exponentTooLarge = std::llabs(exponent) >= kExponentLimit;

    // The weight of fraction digit k is 0.1 rounded to a real k times over: subnormal from the
    // 308th digit, with fewer bits each step, and zero from the 324th. A number whose digits
    // all stand there reads as little or nothing of them, so an exponent cannot bring back a
    // decimal value to compare with: "0.<350 zeros>1e4000" reads as 0, not as an overflow.
    const std::size_t firstFractionDigit = s.fraction.find_first_not_of('0');
    const bool allInSubnormalWeights = s.whole.find_first_not_of('0') == std::string::npos &&
                                       firstFractionDigit != std::string::npos &&
                                       firstFractionDigit >= kFirstSubnormalWeight - 1;
    if (allInSubnormalWeights && !exponentTooLarge) {
        return;
    }

    if (exponentTooLarge || wholeValue > largest * (1 + kTolerance) ||
        value > largest * (1 + kTolerance)) {
        ADC_FUZZ_REQUIRE(outcome.failed, what);
        return;
    }
    if (wholeValue < largest * (1 - kTolerance) && value < largest * (1 - kTolerance)) {
        ADC_FUZZ_REQUIRE(!outcome.failed, what);
    }
    if (outcome.failed) {
        return;  // within a hair of the largest real: either way is right
    }
    const long double magnitude = std::fabs(static_cast<long double>(outcome.value));
    if (digitsValue == 0.0L) {
        ADC_FUZZ_REQUIRE(magnitude == 0.0L, what);
    } else if (digitsValue >= kSmallestCompared) {
        // A result among the subnormals is rounded to a multiple of the smallest real.
        const long double slack = kTolerance * value + static_cast<long double>(DBL_TRUE_MIN);
        ADC_FUZZ_REQUIRE(std::fabs(magnitude - value) <= slack,
                         what + ", the decimal value is " + describe(value));
    }
    // A whole number within 2^53 is read exactly.
    const bool wholeOnly = s.fraction.find_first_not_of('0') == std::string::npos;
    if (wholeOnly && exponent == 0 && wholeValue <= 0x1p53L) {
        ADC_FUZZ_REQUIRE(magnitude == wholeValue, what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome outcome = parse(text);
    const std::string what = quoted(text) + " -> " + describe(outcome);
    if (outcome.failed) {
        ADC_FUZZ_REQUIRE(outcome.kind == FloatingPointFailure::Overflow, what);
    } else {
        ADC_FUZZ_REQUIRE(std::isfinite(outcome.value), what);
        ADC_FUZZ_REQUIRE(std::signbit(outcome.value) == (!text.empty() && text[0] == '-'), what);
    }

    const Scanned scanned = scan(text);
    const std::string canonical = scanned.canonical();
    const Outcome again = parse(canonical);
    ADC_FUZZ_REQUIRE(again == outcome,
                     what + ", but its reading " + quoted(canonical) + " -> " + describe(again));

    checkAgainstDecimal(text, scanned, outcome);
    return 0;
}
