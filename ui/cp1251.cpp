/*
 * Converts text between UTF-8 and the single-byte code page 1251, going through Unicode code
 * points in both directions. Bytes below 0x80 are the same in both, and the upper half goes
 * through one table, indexed directly for decoding and searched for encoding. Nothing here reports
 * an error: bad or unmappable input turns into a substitute character.
 */
#include "ui/cp1251.h"

#include <array>
#include <cstdint>

namespace adc {

namespace {

// Code points of the bytes 0x80..0xFF; 0x98 has none and reads as U+FFFD.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kUnmappable = '?';

// Writes at most three bytes, which covers code points up to 0xFFFF; the largest in the table is
// 0xFFFD. For example, 0x0410 becomes D0 90 and 0x2116 becomes E2 84 96.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed input gives U+FFFD.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i) {
    // Requires `i` to be inside the text. The lead byte is consumed whatever it is, so a caller's
    // loop advances even on malformed input.
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
        return lead;
    }
    // A continuation byte (0x80 to 0xBF) cannot start a sequence and gives -1.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) {
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it starts the next one: D0 41
        // gives U+FFFD and then 'A'.
        if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    return c;
}

}  // namespace

char32_t cp1251ToUnicode(unsigned char byte) {
    // Byte 0xC0, for instance, reads entry 0x40, which is 0x0410.
    return byte < 0x80 ? byte : kHighHalf[static_cast<std::size_t>(byte - 0x80)];
}

char unicodeToCp1251(char32_t c) {
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        // The entry for 0x98 is only a filler, so U+FFFD must not match it and falls through to
        // '?'.
        if (kHighHalf[i] == c && c != kReplacement) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kUnmappable;
}

Text cp1251FromUtf8(std::string_view utf8) {
    Text out;
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(unicodeToCp1251(nextCodePoint(utf8, i)));
    }
    return out;
}

// Byte 0x98 does not survive a round trip: it leaves as EF BF BD and comes back as '?'.
std::string utf8FromCp1251(const Text& text) {
    std::string out;
    for (const char byte : text) {
        appendUtf8(out, cp1251ToUnicode(static_cast<unsigned char>(byte)));
    }
    return out;
}

}  // namespace adc
