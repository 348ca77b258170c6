#include "network/x87_mode.h"

#include "network/floating_point_failure.h"

namespace adc {

#if ADC_HAS_X87

namespace {

// Every exception masked, 64-bit significand, round to nearest: the FINIT state.
constexpr unsigned short kExtendedNearestMasked = 0x037F;

// Exception flags, stack fault and error summary: what a caller may have left pending.
constexpr unsigned short kExceptionFlags = 0x00FF;

// FNSTENV image in the 32-bit protected-mode layout: control word, then status word.
struct X87Environment {
    unsigned short control;
    unsigned short unused1;
    unsigned short status;
    unsigned short rest[11];
};

}  // namespace

unsigned short x87StatusWord() noexcept {
    unsigned short word = 0;
    __asm__ __volatile__("fnstsw %0" : "=m"(word) : : "memory");
    return word;
}

// Loading the control word and clearing the flags stall the pipeline, and the scope is entered
// several times for every number a batch converts: each is done only when it changes something.
X87ModeScope::X87ModeScope() noexcept
    : savedControl_(x87ControlWord()), savedStatus_(x87StatusWord()) {
    if (savedControl_ != kExtendedNearestMasked || (savedStatus_ & kExceptionFlags) != 0) {
        setX87ControlWord(kExtendedNearestMasked);
    }
}

X87ModeScope::~X87ModeScope() {
    if ((savedStatus_ & kExceptionFlags) == 0) {
        // The usual case, and cheap: drop the flags our arithmetic raised, then the mode.
        if (savedControl_ == kExtendedNearestMasked) {
            __asm__ __volatile__("fnclex" : : : "memory");
        } else {
            setX87ControlWord(savedControl_);
        }
        return;
    }
    // The caller had sticky flags of its own: put back exactly those, through the environment.
    X87Environment environment;
    __asm__ __volatile__("fnstenv %0" : "=m"(environment) : : "memory");
    environment.control = savedControl_;
    environment.status = static_cast<unsigned short>((environment.status & ~kExceptionFlags) |
                                                     (savedStatus_ & kExceptionFlags));
    __asm__ __volatile__("fldenv %0" : : "m"(environment) : "memory");
}

unsigned short x87ControlWord() noexcept {
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void setX87ControlWord(unsigned short word) noexcept {
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(word) : "memory");
}

#endif

void failNonFinite(Real80 x) {
    throw FloatingPointFailure(isNaN(x) ? FloatingPointFailure::InvalidOperation
                                        : FloatingPointFailure::Overflow);
}

}  // namespace adc
