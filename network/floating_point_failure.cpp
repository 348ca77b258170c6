/*
 * Turns the failure's kind into the text that what() returns.
 */
#include "network/floating_point_failure.h"

namespace adc {

namespace {

const char* describe(FloatingPointFailure::Kind kind) {
    switch (kind) {
        case FloatingPointFailure::Overflow:
            return "floating-point overflow";
        case FloatingPointFailure::InvalidOperation:
            return "invalid floating-point operation";
    }
    // Both enumerators return above, so only a value cast from outside the enum gets here.
    return "floating-point failure";
}

}  // namespace

FloatingPointFailure::FloatingPointFailure(Kind kind)
    : std::runtime_error(describe(kind)), kind_(kind) {}

}  // namespace adc
