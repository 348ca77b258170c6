#pragma once

#include <cstdint>

namespace adc {

// x^n by square-and-multiply over the bits of n, in whichever extended type T is (long double
// on x87, Extended elsewhere); the power rule uses it, and the differential test runs it on
// both types. Powers of two come out exact.
template <class T>
T integerPower(T x, std::uint32_t n) {
    T product = T(1.0);
    T power = x;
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

}  // namespace adc
