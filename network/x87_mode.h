#pragma once

#include <cmath>

#include "network/real80.h"

// Out of line and opaque to the optimiser, so that no arithmetic inside moves across a switch
// of the x87 mode around the call. GCC has an attribute for all of it; clang has only the
// first half, so inExtendedPrecision also calls through a pointer it cannot see through.
#if defined(__clang__)
#define ADC_OPAQUE [[gnu::noinline]]
#else
#define ADC_OPAQUE [[gnu::noipa]]
#endif

namespace adc {

#if ADC_HAS_X87

// Puts the x87 unit into the mode the arithmetic is defined in (64-bit significand, round to
// nearest with ties to even, every exception masked) for its lifetime, then hands back the
// caller's environment exactly, status flags included. Whatever mode the process inherited,
// the same bits come out. The caller's pending exception flags survive too. Failures are detected
// from results (an infinity or a NaN), not from traps or sticky flags.
class X87ModeScope {
  public:
    X87ModeScope() noexcept;
    ~X87ModeScope();
    X87ModeScope(const X87ModeScope&) = delete;
    X87ModeScope& operator=(const X87ModeScope&) = delete;

  private:
    unsigned short savedControl_;
    unsigned short savedStatus_;
};

// The x87 control word, for tests that start the arithmetic from a hostile mode.
unsigned short x87ControlWord() noexcept;
unsigned short x87StatusWord() noexcept;
void setX87ControlWord(unsigned short word) noexcept;

#endif

#if ADC_REAL80_IS_X87

// Marks a function that computes in Real80 and is run by inExtendedPrecision.
#define ADC_IN_EXTENDED_PRECISION ADC_OPAQUE

// Runs `fn(args...)` inside an X87ModeScope. `fn` must be marked
// ADC_IN_EXTENDED_PRECISION. The call goes through a volatile pointer: no compiler can know
// the callee, so none can assume its effects and move it across the mode switch.
template <class Fn, class... Args>
auto inExtendedPrecision(Fn fn, Args&&... args) {
    X87ModeScope scope;
    Fn volatile opaque = fn;
    return opaque(static_cast<Args&&>(args)...);
}

#else

// Extended needs no mode and no barrier.
#define ADC_IN_EXTENDED_PRECISION

template <class Fn, class... Args>
auto inExtendedPrecision(Fn fn, Args&&... args) {
    return fn(static_cast<Args&&>(args)...);
}

#endif

// Throws the FloatingPointFailure that a non-finite result stands for: NaN an invalid
// operation, infinity an overflow.
[[noreturn]] void failNonFinite(Real80 x);

// An extended result, or a FloatingPointFailure when it overflowed (infinity) or was
// invalid (NaN). Inline: it sits on every digit of a parsed text.
inline Real80 checked(Real80 x) {
    if (!isFinite(x)) [[unlikely]] {
        failNonFinite(x);
    }
    return x;
}

// Rounds an extended value to a 64-bit real; an overflow of that rounding is a failure.
inline double roundToDouble(Real80 x) {
    const double rounded = toDouble(checked(x));
    if (!std::isfinite(rounded)) [[unlikely]] {
        failNonFinite(Real80(rounded));
    }
    return rounded;
}

}  // namespace adc
