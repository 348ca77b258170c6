#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "network/conversions.h"
#include "network/decimal_steps.h"
#include "network/floating_point_failure.h"
#include "network/x87_mode.h"

namespace adc {

namespace {

constexpr int kSignificantDigits = 15;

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
    const decimal::ScaledDigits scaled =
        decimal::scaleToFifteenDigits(magnitude(Real80(value)), toUint64);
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
