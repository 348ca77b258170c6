#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "network/conversions.h"
#include "network/decimal_steps.h"
#include "network/floating_point_failure.h"
#include "network/x87_mode.h"

namespace adc {

namespace {

constexpr int kSignificantDigits = 15;

// The fifteen digits with the point placed n digits in, built in one buffer: the formatter runs
// for every number a batch writes.
std::string placePoint(const char (&digits)[kSignificantDigits], int n, bool negative) {
    std::string text;
    text.reserve(static_cast<std::size_t>(std::abs(n)) + kSignificantDigits + 3);
    if (negative) {
        text += '-';
    }
    if (n >= kSignificantDigits) {
        text.append(digits, kSignificantDigits);
        text.append(static_cast<std::size_t>(n - kSignificantDigits), '0');
        return text;
    }
    if (n >= 1) {
        text.append(digits, static_cast<std::size_t>(n));
        text += '.';
        text.append(digits + n, static_cast<std::size_t>(kSignificantDigits - n));
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-n), '0');
        text.append(digits, kSignificantDigits);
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
    const decimal::ScaledDigits scaled =
        decimal::scaleToFifteenDigits(magnitude(Real80(value)), toUint64);
    char digits[kSignificantDigits];
    std::to_chars(digits, digits + kSignificantDigits, scaled.digits);  // exactly fifteen
    return placePoint(digits, scaled.pointPosition, std::signbit(value));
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
