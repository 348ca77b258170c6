#pragma once

#include <cstddef>

#include "network/hub.h"
#include "network/if_else.h"
#include "network/links.h"
#include "network/math.h"

namespace adc {

// The calculation a click runs: L = 2^N, S = Umax / L, code = U / S, then the range check
// that lights the red lamp when code > L and the green one otherwise.

// L: base 2 from its default, exponent from the selected bit depth (none selected reads 0,
// so L = 1).
inline const MathSettings kLevelsMathSettings{MathOperation::Power, 2.0, 0.0, true};
// S: the selected maximum signal over L; none selected gives S = 0.
inline const MathSettings kStepMathSettings{MathOperation::Division, 0.0, 0.0, true};
// code: the typed voltage over S; fails (keeping the shown code) when S is 0.
inline const MathSettings kCodeMathSettings{MathOperation::Division, 0.0, 0.0, true};
IfElseSettings rangeCheckSettings();  // code > L, with both operands linked

inline constexpr std::size_t kCalcHubOutputs = 4;
inline constexpr std::size_t kLampHubOutputs = 2;

// An operation or getter of some element, before a link index is chosen for it.
struct Endpoint {
    Operation target = nullptr;
    void* receiver = nullptr;
};

template <auto Member, class Element>
Endpoint endpoint(Element& receiver) {
    return {operation<Member>, &receiver};
}

// The network elements of the chain, made by the form in its creation order.
struct ChainElements {
    Hub& calcHub;
    Math& levelsMath;
    Math& stepMath;
    Math& codeMath;
    If_else& rangeCheck;
    Hub& overHub;
    Hub& inRangeHub;
};

// What the chain takes from and gives to the window's controls.
struct ChainControls {
    EventLink& calcButtonClicked;
    Endpoint bitsSelectedText;   // BitsCombo
    Endpoint rangeSelectedText;  // RangeCombo
    Endpoint voltageText;        // VoltageEdit
    Endpoint resultSetText;      // ResultEdit
    Endpoint overLampSwitchOn;
    Endpoint overLampSwitchOff;
    Endpoint okLampSwitchOn;
    Endpoint okLampSwitchOff;
};

// Writes every link of the chain and the range check, each with its own index. Called once,
// after all elements exist; nothing is rewired afterwards.
void wireChain(const ChainElements& elements, const ChainControls& controls);

}  // namespace adc
