#pragma once

// std::bit_cast where the standard library has it. The web build's libc++ 13 lacks it; both of
// its compilers' builtin, which std::bit_cast itself calls, stands in there, constexpr as well.

#include <bit>

namespace adc {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace adc
