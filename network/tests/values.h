#pragma once

#include <cstdint>
#include <utility>

#include "network/tdata.h"

namespace adc::testing {

// Value records of each kind, made in one expression so that they fit in tables of cases.
inline TData intValue(std::int32_t n) {
    TData v;
    makeInt(v, n);
    return v;
}

inline TData realValue(double x) {
    TData v;
    makeReal(v, x);
    return v;
}

inline TData textValue(Text s) {
    TData v;
    makeText(v, std::move(s));
    return v;
}

// A getter's "I have nothing".
inline TData nothingValue() {
    TData v;
    v.kind = KindNothing;
    return v;
}

}  // namespace adc::testing
