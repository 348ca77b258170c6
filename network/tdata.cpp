/*
 * Rewrites a caller's record in place as one kind of value, through one shared helper.
 */
#include "network/tdata.h"

#include <cmath>
#include <utility>

#include "network/floating_point_failure.h"

namespace adc {

namespace {

void setKind(TData& v, std::uint8_t kind) {
    // Replaces the whole byte, so a FollowUpFlag added earlier goes too.
    v.kind = kind;
    v.chainLink = nullptr;
    v.nextValue = nullptr;
}

}  // namespace

void makeNull(TData& v) {
    setKind(v, KindNull);
}

void makeInt(TData& v, std::int32_t n) {
    setKind(v, KindInt);
    v.intVal = n;
}

void makeReal(TData& v, double x) {
    // Both checks run before v is touched, so a throw leaves the record unchanged.
    if (std::isnan(x)) {
        throw FloatingPointFailure(FloatingPointFailure::InvalidOperation);
    }
    if (std::isinf(x)) {
        throw FloatingPointFailure(FloatingPointFailure::Overflow);
    }
    setKind(v, KindReal);
    v.realVal = x;
}

void makeText(TData& v, Text s) {
    setKind(v, KindStr);
    v.strVal = std::move(s);
}

}  // namespace adc
