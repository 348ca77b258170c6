#pragma once

// What the harnesses share: the stop on a broken rule, and the plain models they compare with.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace adc::fuzz {

// Aborting is what libFuzzer notices: it saves the input that broke the rule as a reproducer.
[[noreturn]] inline void broken(const char* rule, const char* file, int line,
                                const std::string& detail) {
    std::fprintf(stderr, "%s:%d: broken: %s\n  %s\n", file, line, rule, detail.c_str());
    std::abort();
}

// The input as a C string literal, so that a report can be pasted into a test.
inline std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The integer reading rule on its own terms: an optional sign, then as many digits as follow,
// the value kept modulo 2^32 and read as two's complement.
inline std::int32_t parseIntModel(std::string_view text) {
    constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    std::uint64_t r = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        r = (r * 10 + static_cast<std::uint64_t>(text[i] - '0')) % kModulus;
    }
    if (negative) {
        r = (kModulus - r) % kModulus;
    }
    const auto wide = static_cast<std::int64_t>(r);
    return static_cast<std::int32_t>(
        wide >= (std::int64_t{1} << 31) ? wide - static_cast<std::int64_t>(kModulus) : wide);
}

}  // namespace adc::fuzz

#define ADC_FUZZ_REQUIRE(rule, detail)                                \
    do {                                                              \
        if (!(rule)) {                                                \
            ::adc::fuzz::broken(#rule, __FILE__, __LINE__, (detail)); \
        }                                                             \
    } while (false)
