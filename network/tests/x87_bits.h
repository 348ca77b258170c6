#pragma once

// The same 80 bits as an x87 long double and as an Extended, for the tests and benchmarks that
// set the two side by side. Only where long double is the x87 format.

#include <cstdint>
#include <cstring>

#include "network/soft_extended.h"

namespace adc::testing {

inline long double toLongDouble(Extended x) {
    long double result = 0.0L;
    const std::uint64_t significand = x.significand();
    const std::uint16_t signAndExponent = x.signAndExponent();
    std::memcpy(&result, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&result) + 8, &signAndExponent, 2);
    return result;
}

inline Extended fromLongDouble(long double x) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return Extended::fromBits(signAndExponent, significand);
}

}  // namespace adc::testing
