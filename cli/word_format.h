#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace adc::cli {

// The words of a binary capture: 1 to 4 bytes, signed (the code itself) or unsigned (the
// register's bits, right-justified), least or most significant byte first.
struct WordFormat {
    std::size_t bytes = 2;
    bool isSigned = true;
    bool bigEndian = false;
};

// "s8", "u8", and s16, u16, s24 (packed, 3 bytes), u24, s32, u32, each with "le" or "be":
//   "s16le" -> {2, signed, little}, "u24be" -> {3, unsigned, big}, "s16", "s8le", "f32" -> nullopt
std::optional<WordFormat> readWordFormat(std::string_view name);

// The word's value, sign-extended from its width when signed. `bytes` holds format.bytes.
//   s16le "\xFF\xFF" -> -1;  u16le "\xFF\xFF" -> 65535;  s24be "\x80\x00\x00" -> -8388608
std::int64_t signedWord(const unsigned char* bytes, const WordFormat& format);
std::uint64_t unsignedWord(const unsigned char* bytes, const WordFormat& format);

// Cuts a capture, handed over in chunks of any size, into words of `bytes` bytes (1 to 4); a
// word that spans two chunks is put together. What is held at the end is a part-word.
class WordSplitter {
  public:
    explicit WordSplitter(std::size_t bytes) : bytes_(bytes) {}

    // Calls onWord(bytes) for every word that `chunk` completes.
    template <class OnWord>
    void feed(std::span<const unsigned char> chunk, OnWord&& onWord) {
        while (!chunk.empty()) {
            if (held_ == 0 && chunk.size() >= bytes_) {
                onWord(chunk.data());
                chunk = chunk.subspan(bytes_);
                continue;
            }
            const std::size_t take = std::min(bytes_ - held_, chunk.size());
            std::copy_n(chunk.begin(), take, pending_.begin() + static_cast<std::ptrdiff_t>(held_));
            held_ += take;
            chunk = chunk.subspan(take);
            if (held_ == bytes_) {
                onWord(pending_.data());
                held_ = 0;
            }
        }
    }

    // The bytes of a word not yet complete.
    std::size_t held() const { return held_; }

  private:
    std::size_t bytes_;
    std::array<unsigned char, 4> pending_{};
    std::size_t held_ = 0;
};

}  // namespace adc::cli
