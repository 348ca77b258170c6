#pragma once

// The converter the details panel describes (page.html): its fields as typed, where an empty
// Umax or N stands for the window's pick at the last click of «расчёт», so that a panel left
// alone follows the window and a field once typed holds until it is emptied again.

#include <optional>
#include <string_view>
#include <variant>

#include "network/exact_converter.h"
#include "network/tdata.h"

namespace adc::details {

// The panel's range: 0..Umax, -Umax..Umax, or Umin..Umax with Umin typed.
enum class Span : int { FromZero, Symmetric, Typed };

struct PanelFields {
    std::string_view umax;  // empty: the window's pick
    std::string_view umin;  // read only for Span::Typed
    std::string_view bits;  // empty: the window's pick
    Span span = Span::FromZero;
    std::optional<Coding> coding;  // none: by the range, as ExactConverter takes it
    Rounding rounding = Rounding::Floor;
    bool topCodeAtFullScale = false;
};

// The window's lists at the last click; nullopt: no item picked, or no click yet.
struct WindowPicks {
    std::optional<Text> umax;
    std::optional<Text> bits;
};

// Why the panel's description is no converter, a field's own problem before the converter's.
// The numbers are the page's too (details.js words them).
enum class PanelProblem : int {
    UmaxMissing = 1,  // the field empty and no pick in the window
    UmaxNotANumber,
    UmaxTooLarge,
    UminMissing,
    UminNotANumber,
    UminTooLarge,
    BitsMissing,
    BitsNotANumber,
    BitsNotWhole,
    EmptyRange,
    SignedNeedsSymmetry,
    NoSignedFullScale,
};

// The fields read strictly (number_syntax.h), as adc-code reads its options: "abc" is a
// problem here, not the 0 the window would read.
//   {umax "", bits ""} with picks {"3.3", "8"} -> the window's converter, binary
//   {umax "5", bits "16", Symmetric} -> -5..5 V, two's complement
//   {umax "", bits "8"} with no picks -> UmaxMissing; {umax "3.3", bits "8.5"} -> BitsNotWhole
std::variant<ExactConverter, PanelProblem> describeConverter(const PanelFields& fields,
                                                             const WindowPicks& picks);

}  // namespace adc::details
