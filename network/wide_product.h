#pragma once

#include <compare>
#include <cstdint>

namespace adc {

// A 128-bit unsigned number in two 64-bit halves; compares numerically, high half first.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    auto operator<=>(const Wide&) const = default;
};

// a * b, exactly, for any compiler and processor: schoolbook multiplication in 32-bit digits.
// The middle column adds three numbers below 2^32, far from overflowing; the high word cannot
// overflow since the whole product is below 2^128.
//   multiplyWidePortable(2^32, 2^32) == {1, 0};  (2^64 - 1)^2 == {2^64 - 2, 1}
constexpr Wide multiplyWidePortable(std::uint64_t a, std::uint64_t b) noexcept {
    constexpr std::uint64_t kDigit = 0xFFFF'FFFF;
    const std::uint64_t a0 = a & kDigit;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & kDigit;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kDigit) + (p10 & kDigit);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kDigit)};
}

static_assert(multiplyWidePortable(std::uint64_t{1} << 32, std::uint64_t{1} << 32) == Wide{1, 0});
static_assert(multiplyWidePortable(~std::uint64_t{0}, ~std::uint64_t{0}) ==
              Wide{~std::uint64_t{1}, 1});

}  // namespace adc
