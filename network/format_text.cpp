#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "network/conversions.h"
#include "network/extended_precision.h"
#include "network/floating_point_failure.h"

namespace adc {

namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kSmallest15Digits = 100'000'000'000'000;  // 10^14

struct ScaledDigits {
    std::uint64_t digits;  // exactly 15 decimal digits
    int pointPosition;     // digits before the decimal point; <= 0 means leading zeros
};

// Scales |x| in extended, one multiplication or division by 10 at a time, until it has 15
// digits before the point, and rounds it. From below the first loop stops in [5e12, 5e13);
// from above the second in [1e12, 1e13); either way the last loop multiplies at least once.
// The last loop looks at x itself, not at its rounding: a value in [10^14 - 1/2, 10^14) rounds
// to 10^14 but has only 14 digits, and 999.999999999996 would come out as "1000". Only a value
// at 10^15 - 1/2 or above carries into a 16th digit, and that carry is the rounding's own.
ScaledDigits scaleToFifteenDigits(Real80 x) {
    constexpr Real80 kTen = Real80(10.0);
    constexpr Real80 kFiveE12 = Real80(5e12);
    constexpr Real80 kE13 = Real80(1e13);
    constexpr Real80 kE14 = Real80(1e14);
    int n = kSignificantDigits;
    bool scaledUp = false;
    while (x < kFiveE12) {
        x *= kTen;
        --n;
        scaledUp = true;
    }
    if (!scaledUp) {
        while (x >= kE13) {
            x /= kTen;
            ++n;
        }
    }
    while (x < kE14) {
        x *= kTen;
        --n;
    }
    const auto d = toUint64(roundHalfEven(x));  // x < 10^15 here
    if (d == 10 * kSmallest15Digits) {
        return {kSmallest15Digits, n + 1};
    }
    return {d, n};
}

std::string placePoint(const std::string& digits, int n) {
    if (n >= kSignificantDigits) {
        return digits + std::string(static_cast<std::size_t>(n - kSignificantDigits), '0');
    }
    std::string text;
    if (n >= 1) {
        const auto wholeDigits = static_cast<std::size_t>(n);
        text = digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    } else {
        text = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    }
    // There is a point here, so trailing zeros are fraction digits and can go.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

ADC_IN_EXTENDED_PRECISION std::string formatRealInExtended(double value) {
    if (!std::isfinite(value)) {
        throw FloatingPointFailure(FloatingPointFailure::InvalidOperation);
    }
    if (value == 0.0) {
        return "0";
    }
    const ScaledDigits scaled = scaleToFifteenDigits(magnitude(Real80(value)));
    std::string text = std::to_string(scaled.digits);
    text = placePoint(text, scaled.pointPosition);
    return std::signbit(value) ? "-" + text : text;
}

}  // namespace

Text formatInt(std::int32_t n) {
    char buffer[12];  // "-2147483648" is 11 characters
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return Text(buffer, end);
}

Text formatReal(double x) {
    return inExtendedPrecision(formatRealInExtended, x);
}

}  // namespace adc
