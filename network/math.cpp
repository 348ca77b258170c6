#include "network/math.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "network/conversions.h"
#include "network/dispatch.h"
#include "network/extended_precision.h"
#include "network/reading.h"

namespace adc {

namespace {

constexpr double kLargestIntegerExponent = 2147483647.0;

std::optional<double> divide(double a, double b) {
    if (b == 0.0) {
        return std::nullopt;
    }
    return roundToDouble(static_cast<long double>(a) / static_cast<long double>(b));
}

// Square-and-multiply over the bits of n in extended: powers of two come out exact.
long double integerPower(long double x, std::uint32_t n) {
    long double product = 1.0L;
    long double power = x;
    while (n != 0) {
        if ((n & 1u) != 0) {
            product *= power;
        }
        n >>= 1;
        if (n != 0) {
            power *= power;
        }
    }
    return product;
}

// The first rule that applies decides.
std::optional<double> raise(double x, double y) {
    if (y == 0.0) {
        return 1.0;  // 0^0 included
    }
    if (x == 0.0) {
        return y > 0.0 ? std::optional<double>(0.0) : std::nullopt;
    }
    if (std::trunc(y) == y && std::fabs(y) <= kLargestIntegerExponent) {
        const auto n = static_cast<std::int32_t>(y);
        long double base = x;
        if (n < 0) {
            base = 1.0L / base;
        }
        const auto magnitude = static_cast<std::uint32_t>(n < 0 ? -n : n);
        return roundToDouble(integerPower(base, magnitude));
    }
    if (x < 0.0) {
        return std::nullopt;
    }
    return roundToDouble(
        std::exp(static_cast<long double>(y) * std::log(static_cast<long double>(x))));
}

[[gnu::noipa]] std::optional<double> apply(MathOperation operation, double a, double b) {
    switch (operation) {
        case MathOperation::Division:
            return divide(a, b);
        case MathOperation::Power:
            return raise(a, b);
    }
    return std::nullopt;
}

}  // namespace

void Math::compute(TData& value) {
    const double a = fetchReal(value, operandA, settings_.defaultA);
    const double b = fetchReal(value, operandB, settings_.defaultB);
    const std::optional<double> outcome = inExtendedPrecision(apply, settings_.operation, a, b);
    if (!outcome) {
        failed_ = true;
        stored_ = 0.0;
        emitNull(errorOut);
        return;
    }
    stored_ = *outcome;
    failed_ = false;
    if (settings_.resultIsReal) {
        emitReal(resultOut, stored_);
    } else {
        emitInt(resultOut, realToInt(stored_));
    }
}

void Math::result(TData& value) {
    if (failed_) {
        makeNull(value);
    } else if (settings_.resultIsReal) {
        makeReal(value, stored_);
    } else {
        makeInt(value, realToInt(stored_));
    }
}

}  // namespace adc
