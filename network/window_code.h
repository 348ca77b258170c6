#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "network/tdata.h"

namespace adc {

// Why the window computed no code.
enum class WindowFailure : std::uint8_t {
    None,
    NoStep,    // the maximum signal reads as 0 (or none is given): the window keeps its code
    Overflow,  // a number or a result beyond the range of a real, as 1e400
    InvalidOperation,  // a result that is no number at all
};

// What one click of «расчёт» shows.
struct WindowReading {
    WindowFailure failure = WindowFailure::None;
    Text code;               // as the result field shows it: "77.5757575757576"
    bool overRange = false;  // the red lamp: the stored code is above 2^N
};

// The calculator's chain, wired exactly as the window wires it, with stand-ins for the
// window's fields, so that adc-code and the page's panel show the window's code and lamp bit
// for bit. What an engineer reads beside them is exact_converter.h's.
//
// The texts are read as the window reads its fields and list items (parseReal): the caller
// decides beforehand whether a text is acceptable (number_syntax.h).
//
//   setConverter("3.3", "8"); code("1") -> {"77.5757575757576", in range}
//   setConverter("3.3", "8"); code("3.3000000000000003") -> "256", over range (as the lamp)
//   setConverter("", "8") or ("0", "8"); code("1") -> failure NoStep
//   setConverter("3.3", "8"); code("1e400") -> failure Overflow
// The dispatch is switched on by the constructor, as the window's start step does.
class WindowCode {
  public:
    WindowCode();
    ~WindowCode();
    WindowCode(const WindowCode&) = delete;
    WindowCode& operator=(const WindowCode&) = delete;

    // The maximum signal and the bit depth as the lists' items would hold them; nullopt: none
    // picked.
    void setConverter(std::optional<Text> umax, std::optional<Text> bits);

    WindowReading code(std::string_view voltage);

  private:
    struct Network;
    std::unique_ptr<Network> network_;
};

}  // namespace adc
