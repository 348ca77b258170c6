#pragma once

#include <cstdint>

#include "network/real80.h"

namespace adc::decimal {

// The steps of reading and writing decimal text, written once for whichever extended type T
// is: Real80 in the network, and both long double on the x87 and Extended in the differential
// test, which so checks the network's own sequences of operations. Every operation on T rounds
// to the extended format; `narrow` rounds a T to a 64-bit real and `check` vets a T result (the
// network passes roundToDouble and checked, which fail on an overflow; the test passes plain
// conversions, to compare infinities too).

template <class T>
T unchecked(T x) {
    return x;
}

// 10^e by square-and-multiply over the bits of |e|, every product rounded to extended;
// 1/10^|e| for negative e. Overflows for |e| >= 4933 whatever the sign.
//   powerOfTen(3) == 1000;  powerOfTen(-1) == 1/10, which is not tenth (a hair above 0.1)
template <class T, class Check>
T powerOfTen(std::int32_t e, Check check) {
    std::uint32_t bits = e < 0 ? 0u - static_cast<std::uint32_t>(e) : static_cast<std::uint32_t>(e);
    T product = T(1.0);
    T power = T(10.0);
    for (;;) {
        if ((bits & 1u) != 0) {
            product = check(product * power);
        }
        bits >>= 1;
        if (bits == 0) {
            break;
        }
        power = check(power * power);
    }
    return e < 0 ? check(T(1.0) / product) : product;
}

// An integer digit appended as (r*10 + character code) - 48, each operation rounded to
// extended: below 2^64 that is r*10 + digit rounded once, above it the order shows.
template <class T, class Narrow>
double appendIntegerDigit(double r, unsigned char code, Narrow narrow) {
    T widened = T(r) * T(10.0);
    widened += T(code);
    widened -= T(48.0);
    return narrow(widened);
}

// A fraction digit: its weight is the last one times `tenth` (0.1 rounded to extended), rounded
// to a real, and r + digit*weight is rounded to a real, which is why "0.3" reads as
// 0.30000000000000004.
template <class T, class Narrow>
double appendFractionDigit(double r, double& weight, int digit, T tenth, Narrow narrow) {
    weight = narrow(T(weight) * tenth);
    return narrow(T(r) + T(digit) * T(weight));
}

// r * 10^e, rounded to a real.
template <class T, class Narrow, class Check>
double scaleByPowerOfTen(double r, std::int32_t e, Narrow narrow, Check check) {
    return narrow(T(r) * powerOfTen<T>(e, check));
}

struct ScaledDigits {
    std::uint64_t digits;  // exactly 15 decimal digits
    int pointPosition;     // digits before the decimal point; <= 0 means leading zeros
    bool operator==(const ScaledDigits&) const = default;
};

// Scales x > 0 in extended, one multiplication or division by 10 at a time, until it has 15
// digits before the point, and rounds it half to even. From below the first loop stops in
// [5e12, 5e13); from above the second in [1e12, 1e13); either way the last loop multiplies at
// least once. The last loop looks at x itself, not at its rounding: a value in
// [10^14 - 1/2, 10^14) rounds to 10^14 but has only 14 digits, and 999.999999999996 would come
// out as 1000. Only a value at 10^15 - 1/2 or above carries into a 16th digit, and that carry
// is the rounding's own. `toUint64` truncates a T whose integer part fits.
//   1      -> 100000000000000 e1
//   51.2   -> 512000000000000 e2
//   999.999999999996 -> 999999999999996 e3
//   999999999999999.9 -> 100000000000000 e16
template <class T, class ToUint64>
ScaledDigits scaleToFifteenDigits(T x, ToUint64 toUint64) {
    constexpr std::uint64_t kSmallest15Digits = 100'000'000'000'000;  // 10^14
    int n = 15;
    bool scaledUp = false;
    while (x < T(5e12)) {
        x *= T(10.0);
        --n;
        scaledUp = true;
    }
    if (!scaledUp) {
        while (x >= T(1e13)) {
            x /= T(10.0);
            ++n;
        }
    }
    while (x < T(1e14)) {
        x *= T(10.0);
        --n;
    }
    const std::uint64_t d = toUint64(roundHalfEven(x));  // x < 10^15 here
    if (d == 10 * kSmallest15Digits) {
        return {kSmallest15Digits, n + 1};
    }
    return {d, n};
}

}  // namespace adc::decimal
