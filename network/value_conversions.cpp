#include <cstdint>

#include "network/conversions.h"
#include "network/floating_point_failure.h"
#include "network/x87_mode.h"

namespace adc {

std::int32_t realToInt(double x) {
    // Reals at or beyond ±2^63 are whole numbers already, so this is exactly the range whose
    // nearest integer fits (a NaN fails both comparisons).
    if (!(x >= -0x1p63 && x < 0x1p63)) {
        throw FloatingPointFailure(FloatingPointFailure::InvalidOperation);
    }
    const std::int64_t wide = toInt64(roundHalfEven(Real80(x)));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));  // modular: low 32 bits
}

double asReal(const TData& v) {
    switch (v.kind) {
        case KindInt:
            return v.intVal;
        case KindStr:
            return parseReal(v.strVal);
        case KindReal:
            return v.realVal;
        default:
            return 0.0;
    }
}

std::int32_t asInt(const TData& v) {
    switch (v.kind) {
        case KindInt:
            return v.intVal;
        case KindStr:
            return parseInt(v.strVal);
        case KindReal:
            return realToInt(v.realVal);
        default:
            return 0;
    }
}

Text asText(const TData& v) {
    switch (v.kind) {
        case KindInt:
            return formatInt(v.intVal);
        case KindStr:
            return v.strVal;
        case KindReal:
            return formatReal(v.realVal);
        default:
            return Text();
    }
}

}  // namespace adc
