#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "network/tdata.h"

namespace adc {

// How a converter writes its codes into the register.
//   Binary, OffsetBinary: one rule, codes count from the bottom of the range (0 .. 2^N - 1);
//   TwosComplement:       codes count from 0 V, -2^(N-1) .. 2^(N-1) - 1, -1 is all ones;
//   SignMagnitude:        codes count from 0 V, -(2^(N-1) - 1) .. 2^(N-1) - 1, the top bit the
//                         sign; -0 reads as 0 and is never written.
enum class Coding : std::uint8_t { Binary, OffsetBinary, TwosComplement, SignMagnitude };

// Which code a voltage gets. Floor: code k from k LSB up. Nearest (mid-tread): code k from
// (k - 1/2) LSB up, so 1/2 LSB is code 1 and -1/2 LSB is code 0.
enum class Rounding : std::uint8_t { Floor, Nearest };

// A converter as its user describes it, the numbers as typed (read by readDecimal in
// exact_number.h, so the window's reading of a field applies too).
struct ConverterTexts {
    std::string_view umax;
    std::string_view umin = "0";
    std::string_view bits;
    std::optional<Coding> coding;  // none: two's complement for a range symmetric about 0,
                                   // binary for any other
    Rounding rounding = Rounding::Floor;
    // LSB = span / (2^N - 1), or Umax / (2^(N-1) - 1) in the signed codings, where the top code
    // sits at full scale; otherwise span / 2^N, the top code one LSB below full scale.
    bool topCodeAtFullScale = false;
};

// Why a description is no converter.
enum class ConverterProblem : std::uint8_t {
    UmaxTooLarge,  // beyond the bound of exact_number.h
    UminTooLarge,
    BitsNotWhole,         // N is not a whole number from 1 to 64
    EmptyRange,           // Umax <= Umin
    SignedNeedsSymmetry,  // a signed coding with Umin != -Umax
    NoSignedFullScale,    // a signed coding at 1 bit with the top code at full scale: no step
};

// Why a row computed nothing.
enum class ExactFailure : std::uint8_t {
    None,
    TooLarge,      // the number is beyond the bound of exact_number.h
    NotARegister,  // "0x" or "0b" without digits of that base after it
    TooManyBits,   // a register or an unsigned word wider than N bits
    OutsideCodes,  // a signed word that is no code of the converter
};

// What the converter does with one voltage, every number exact (exact_number.h writes them).
struct ExactCode {
    ExactFailure failure = ExactFailure::None;
    Text code;  // the exact code, (U - origin) / LSB, to 15 significant digits
    Text lsb;
    Text integerCode;        // the code the converter outputs, clamped to its codes
    Text hex;                // its register bits: "0x" and ceil(N/4) digits
    Text bin;                // N binary digits
    Text quantisedVoltage;   // the voltage of the integer code
    Text quantisationError;  // U minus it
    bool clipped = false;    // U lay outside the codes: the register holds an end code
};

struct ExactVoltage {
    ExactFailure failure = ExactFailure::None;
    Text voltage;
};

// The converter's transfer function in exact rational arithmetic. The origin is Umin in the
// binary codings and 0 V in the signed ones.
//   {umax "4.096", bits "16"}: code("2.048") -> integer 32768, hex "0x8000";
//     code("4.0959375") -> 65535 "0xFFFF", not clipped; code("4.096") -> 65535, clipped
//   {umax "0.256", umin "-0.256", bits "10"}: two's complement; code("-0.2") -> -400, "0x270"
//   {umax "3.3", bits "12", Nearest, topCodeAtFullScale}: code("1") -> 1241, "0x4D9"
//   voltageOfCode("0xFFFF") at 16 bits two's complement -> code -1; "0x1FFFF" -> TooManyBits
class ExactConverter {
  public:
    static std::variant<ExactConverter, ConverterProblem> make(const ConverterTexts& texts);
    ExactConverter(ExactConverter&&) noexcept;
    ExactConverter& operator=(ExactConverter&&) noexcept;
    ~ExactConverter();

    Coding coding() const;
    int bits() const;
    // The LSB, written exactly.
    const Text& lsb() const;

    // `voltage` as readDecimal reads it.
    ExactCode code(std::string_view voltage) const;
    // A decimal code as readDecimal reads it (any number: the window's code goes back to its
    // voltage), or a register: "0x" hexadecimal or "0b" binary digits, blanks around, read in
    // the coding.
    ExactVoltage voltageOfCode(std::string_view code) const;
    // A word of a binary capture: a signed word is the code itself; an unsigned one holds the
    // register's bits, right-justified.
    ExactVoltage voltageOfSignedWord(std::int64_t word) const;
    ExactVoltage voltageOfUnsignedWord(std::uint64_t word) const;

  private:
    struct Model;
    explicit ExactConverter(std::unique_ptr<Model> model);
    std::unique_ptr<Model> model_;
};

// Whether a code text is a register ("0x..." or "0b...", blanks around), which voltageOfCode
// reads by its own rule, rather than a number.
bool isRegisterText(std::string_view text);

}  // namespace adc
