/*
 * Parses the name of a binary word layout and assembles words of that layout from raw bytes, with
 * signedWord building on unsignedWord.
 */
#include "cli/word_format.h"

namespace adc::cli {

std::optional<WordFormat> readWordFormat(std::string_view name) {
    if (name.size() < 2 || (name[0] != 's' && name[0] != 'u')) {
        return std::nullopt;
    }
    WordFormat format{.isSigned = name[0] == 's'};
    std::string_view rest = name.substr(1);
    if (rest == "8") {
        format.bytes = 1;
        return format;
    }
    if (rest.size() != 4) {
        return std::nullopt;
    }
    const std::string_view width = rest.substr(0, 2);
    const std::string_view order = rest.substr(2);
    if (width != "16" && width != "24" && width != "32") {
        return std::nullopt;
    }
    // The width is given in bits, the field in bytes: "24" gives 3.
    format.bytes = width == "16" ? 2 : width == "24" ? 3 : 4;
    if (order != "le" && order != "be") {
        return std::nullopt;
    }
    format.bigEndian = order == "be";
    return format;
}

std::uint64_t unsignedWord(const unsigned char* bytes, const WordFormat& format) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < format.bytes; ++i) {
        // Visits the most significant byte first in either order: for 34 12 little-endian `at` is
        // 1, then 0, giving 0x1234.
        const std::size_t at = format.bigEndian ? i : format.bytes - 1 - i;
        value = (value << 8) | bytes[at];
    }
    return value;
}

std::int64_t signedWord(const unsigned char* bytes, const WordFormat& format) {
    const std::uint64_t value = unsignedWord(bytes, format);
    // For FF FF the sign is 0x8000: 0xFFFF ^ 0x8000 = 32767, less 32768 is -1. format.bytes must
    // be at least 1.
    const std::uint64_t sign = std::uint64_t{1} << (format.bytes * 8 - 1);
    // Two's complement of the word's width: subtracting 2^width when the sign bit is set.
    return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

}  // namespace adc::cli
