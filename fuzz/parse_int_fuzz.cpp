// parseInt on any bytes, and formatInt on the integers met on the way.
//   - parseInt and formatInt throw nothing: they are integer arithmetic that wraps unchecked;
//   - parseInt agrees with the modulo-2^32 model of its rule;
//   - formatInt writes exactly what std::to_string writes, and parseInt reads it back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "network/conversions.h"

namespace {

using adc::fuzz::quoted;

void checkFormatted(std::int32_t n) {
    adc::Text text;
    try {
        text = adc::formatInt(n);
    } catch (...) {
        adc::fuzz::broken("formatInt throws nothing", __FILE__, __LINE__, std::to_string(n));
    }
    ADC_FUZZ_REQUIRE(text == std::to_string(n), std::to_string(n) + " -> " + quoted(text));
    ADC_FUZZ_REQUIRE(adc::parseInt(text) == n, std::to_string(n) + " -> " + quoted(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::int32_t n = 0;
    try {
        n = adc::parseInt(text);
    } catch (...) {
        adc::fuzz::broken("parseInt throws nothing", __FILE__, __LINE__, quoted(text));
    }
    const std::int32_t expected = adc::fuzz::parseIntModel(text);
    ADC_FUZZ_REQUIRE(n == expected, quoted(text) + " -> " + std::to_string(n) +
                                        ", the rule gives " + std::to_string(expected));
    checkFormatted(n);
    // The raw bytes as an integer too, so that every value gets formatted, not only the
    // ones a digit string reaches.
    if (size >= sizeof(std::int32_t)) {
        std::int32_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkFormatted(raw);
    }
    return 0;
}
