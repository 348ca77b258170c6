#pragma once

#include <cmath>
#include <limits>

// The arithmetic is defined in the x87 extended format; a compiler whose long double is
// anything else would silently compute other numbers.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 extended format (64-bit significand, 15-bit exponent): "
              "build for x86 or x86-64 with GCC or Clang, not with MSVC");

namespace adc {

// Puts the x87 unit into the mode the arithmetic is defined in (64-bit significand, round to
// nearest with ties to even, every exception masked) for its lifetime, then hands back the
// caller's environment exactly, status flags included. Whatever mode the process inherited,
// the same bits come out. The caller's pending exception flags survive too. Failures are detected
// from results (an infinity or a NaN), not from traps or sticky flags.
class ExtendedPrecisionScope {
  public:
    ExtendedPrecisionScope() noexcept;
    ~ExtendedPrecisionScope();
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

  private:
    unsigned short savedControl_;
    unsigned short savedStatus_;
};

// Runs `fn(args...)` inside an ExtendedPrecisionScope. `fn` must be an out-of-line function
// marked [[gnu::noipa]], so that the compiler cannot move its arithmetic across the mode
// switch.
template <class Fn, class... Args>
auto inExtendedPrecision(Fn fn, Args&&... args) {
    ExtendedPrecisionScope scope;
    return fn(static_cast<Args&&>(args)...);
}

// Throws the FloatingPointFailure that a non-finite result stands for: NaN an invalid
// operation, infinity an overflow.
[[noreturn]] void failNonFinite(long double x);

// An extended result, or a FloatingPointFailure when it overflowed (infinity) or was
// invalid (NaN). Inline: it sits on every digit of a parsed text.
inline long double checked(long double x) {
    if (!__builtin_isfinite(x)) [[unlikely]] {
        failNonFinite(x);
    }
    return x;
}

// Rounds an extended value to a 64-bit real; an overflow of that rounding is a failure.
inline double roundToDouble(long double x) {
    const auto rounded = static_cast<double>(checked(x));
    if (!__builtin_isfinite(rounded)) [[unlikely]] {
        failNonFinite(rounded);
    }
    return rounded;
}

// x rounded to the nearest integer, halves to the even neighbour, exactly and whatever the
// rounding mode: the fraction of an extended value is itself exact, so comparing it with one
// half decides without rounding, and adding one stays exact below 2^64.
//   2.5 -> 2, 3.5 -> 4, -2.5 -> -2, -0.5 -> -0, 7.8 -> 8
inline long double roundHalfEven(long double x) {
    const long double whole = std::floor(x);
    const long double fraction = x - whole;
    const bool wholeIsOdd = std::fmod(whole, 2.0L) != 0.0L;
    return fraction > 0.5L || (fraction == 0.5L && wholeIsOdd) ? whole + 1.0L : whole;
}

// The x87 control word, for tests that start the arithmetic from a hostile mode.
unsigned short x87ControlWord() noexcept;
unsigned short x87StatusWord() noexcept;
void setX87ControlWord(unsigned short word) noexcept;

}  // namespace adc
