#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "network/tdata.h"

namespace adc {

// Why a row computed nothing.
enum class ExtrasFailure : std::uint8_t {
    None,
    NoStep,    // the maximum signal reads as 0 (or none is given): the window keeps its code
    Overflow,  // a number or a result beyond the range of a real, as 1e400
    InvalidOperation,  // a result that is no number at all
};

// What one click of «расчёт» shows, and what an engineer reads beside it. Every number is
// the calculator's own text (15 significant digits, no exponent).
struct CodeReading {
    ExtrasFailure failure = ExtrasFailure::None;
    Text code;               // as the result field shows it: "77.5757575757576"
    bool overRange = false;  // the red lamp: the stored code is above 2^N
    // The extras, filled only when asked for and computed.
    Text lsb;                // S = Umax / 2^N
    Text integerCode;        // the largest integer not above the code: "77"
    Text hex;                // the same exactly, padded: "0x4D"; empty when the code is negative
    Text bin;                // "01001101"; empty when the code is negative
    Text quantisedVoltage;   // integer code x S
    Text quantisationError;  // U - quantised voltage
};

struct VoltageReading {
    ExtrasFailure failure = ExtrasFailure::None;
    Text voltage;  // code x S
};

// The calculator's chain, wired exactly as the window wires it, with stand-ins for the
// window's fields, plus the extras' own elements behind it. Every number therefore comes out
// of the same elements and arithmetic as the window's, bit for bit.
//
// The texts are read as the window reads its fields and list items (parseReal): the caller
// decides beforehand whether a text is acceptable (number_syntax.h).
//
//   setConverter("3.3", "8"); code("1", true) ->
//     {code "77.5757575757576", in range, lsb "0.012890625", integer "77", hex "0x4D",
//      bin "01001101", quantised "0.992578125", error "0.00742187500000002"}
//   setConverter("3.3", "8"); code("3.3000000000000003") -> "256", over range (as the lamp)
//   setConverter("", "8") or ("0", "8"); code("1") -> failure NoStep
//   setConverter("3.3", "8"); code("1e400") -> failure Overflow
//   setConverter("3.3", "8"); voltageOfCode("77") -> "0.992578125"
//
// Hexadecimal and binary are padded to N digits (N + 1 where the code reaches 2^N) when the
// bit depth reads as a whole number from 1 to 1023, and are exact at any size: a code past
// 2^64 shows every digit. A negative code has no register value: both are empty.
// The dispatch is switched on by the constructor, as the window's start step does.
class CodeExtras {
  public:
    CodeExtras();
    ~CodeExtras();
    CodeExtras(const CodeExtras&) = delete;
    CodeExtras& operator=(const CodeExtras&) = delete;

    // The maximum signal and the bit depth as the lists' items would hold them; nullopt: none
    // picked.
    void setConverter(std::optional<Text> umax, std::optional<Text> bits);

    CodeReading code(std::string_view voltage, bool withDetails = false);
    VoltageReading voltageOfCode(std::string_view code);

  private:
    struct Network;
    std::unique_ptr<Network> network_;
};

// The integer in binary and in hexadecimal ("0x..."), exactly, padded with zeros to at least
// `bits` binary digits. `integer` must be a whole non-negative real.
//   (77, 8) -> "01001101", "0x4D";  (256, 8) -> "100000000", "0x100";  (0, 4) -> "0000", "0x0"
Text binaryDigits(double integer, int bits);
Text hexDigits(double integer, int bits);

}  // namespace adc
