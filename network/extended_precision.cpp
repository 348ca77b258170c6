/*
 * Switches the x87 unit into a fixed mode for a scope's lifetime and turns NaN or infinite results
 * into FloatingPointFailure exceptions.
 */
#include "network/extended_precision.h"

#include <cmath>

#include "network/floating_point_failure.h"

namespace adc {

namespace {

// Every exception masked, 64-bit significand, round to nearest: the FINIT state.
constexpr unsigned short kExtendedNearestMasked = 0x037F;

}  // namespace

ExtendedPrecisionScope::ExtendedPrecisionScope() noexcept {
    // Saving comes first, because fnstenv itself masks the exceptions after storing and the next
    // call clears the flags.
    __asm__ __volatile__("fnstenv %0" : "=m"(savedEnvironment_) : : "memory");
    setX87ControlWord(kExtendedNearestMasked);
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
    __asm__ __volatile__("fldenv %0" : : "m"(savedEnvironment_) : "memory");
}

unsigned short x87ControlWord() noexcept {
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void setX87ControlWord(unsigned short word) noexcept {
    // Flags are cleared first: a control word that unmasks an exception still pending would make a
    // later x87 instruction trap.
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
}

long double checked(long double x) {
    if (std::isnan(x)) {
        throw FloatingPointFailure(FloatingPointFailure::InvalidOperation);
    }
    if (std::isinf(x)) {
        throw FloatingPointFailure(FloatingPointFailure::Overflow);
    }
    return x;
}

double roundToDouble(long double x) {
    const auto rounded = static_cast<double>(checked(x));
    // 1e400 is finite in extended format, so it passes checked and overflows only here.
    if (std::isinf(rounded)) {
        throw FloatingPointFailure(FloatingPointFailure::Overflow);
    }
    return rounded;
}

}  // namespace adc
