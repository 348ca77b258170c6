#include "network/math.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "network/conversions.h"
#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "network/integer_power.h"
#include "network/reading.h"
#include "network/x87_mode.h"

namespace adc {

namespace {

constexpr double kLargestIntegerExponent = 2147483647.0;

std::optional<double> divide(double a, double b) {
    if (b == 0.0) {
        return std::nullopt;
    }
    return roundToDouble(Real80(a) / Real80(b));
}

#if ADC_REAL80_IS_X87

// e^(y ln x), x > 0, by the x87 unit's own logarithm and exponential.
double exponential(double x, double y) {
    return roundToDouble(std::exp(Real80(y) * std::log(Real80(x))));
}

#else

// e^(y ln x), x > 0: only a close approximation of the x87's result. Its transcendental
// instructions cannot be matched bit for bit, so this computes in the widest long double there
// is (x87 on x86, 113 bits on ARM64 Linux, a double with MSVC) and rounds to a real once,
// failing as the x87 rule does when that overflows. The calculator never comes here: its
// exponents are bit depths, whole numbers, which the rule before this one takes exactly.
double exponential(double x, double y) {
    const long double power =
        std::exp(static_cast<long double>(y) * std::log(static_cast<long double>(x)));
    const auto rounded = static_cast<double>(power);
    if (!std::isfinite(rounded)) {
        throw FloatingPointFailure(FloatingPointFailure::Overflow);
    }
    return rounded;
}

#endif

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
        Real80 base = Real80(x);
        if (n < 0) {
            base = Real80(1.0) / base;
        }
        const auto magnitude = static_cast<std::uint32_t>(n < 0 ? -n : n);
        return roundToDouble(integerPower(base, magnitude));
    }
    if (x < 0.0) {
        return std::nullopt;
    }
    return exponential(x, y);
}

// Each operation forms its result in extended precision and rounds it to a real once.
ADC_IN_EXTENDED_PRECISION std::optional<double> apply(MathOperation operation, double a, double b) {
    switch (operation) {
        case MathOperation::Subtraction:
            return roundToDouble(Real80(a) - Real80(b));
        case MathOperation::Multiplication:
            return roundToDouble(Real80(a) * Real80(b));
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
