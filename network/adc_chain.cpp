/*
 * Links the elements of the calculation to each other and to the window's controls; no value is
 * computed here. A click fires calcHub, whose outputs lead to the levels, step and code
 * calculations and then to the range check. Each stage reads the result of earlier ones, so the
 * outputs are numbered in that order.
 */
#include "network/adc_chain.h"

#include <cstdint>

namespace adc {

namespace {

EventLink linkTo(const Endpoint& to, std::uint16_t index) {
    return makeLink(index, to.target, to.receiver);
}

void wireCalculation(const ChainElements& e, const ChainControls& c) {
    c.calcButtonClicked = makeLink<&Hub::fire>(0, e.calcHub);
    e.calcHub.output(0) = makeLink<&Math::compute>(0, e.levelsMath);
    e.calcHub.output(1) = makeLink<&Math::compute>(0, e.stepMath);
    e.calcHub.output(2) = makeLink<&Math::compute>(0, e.codeMath);
    e.calcHub.output(3) = makeLink<&If_else::compare>(0, e.rangeCheck);
    e.levelsMath.operandB = linkTo(c.bitsSelectedText, 1);
    e.stepMath.operandA = linkTo(c.rangeSelectedText, 1);
    e.stepMath.operandB = makeLink<&Math::result>(0, e.levelsMath);
    e.codeMath.operandA = linkTo(c.voltageText, 0);
    // The step result feeds the code, as the levels result feeds the step.
    e.codeMath.operandB = makeLink<&Math::result>(0, e.stepMath);
    e.codeMath.resultOut = linkTo(c.resultSetText, 0);
}

void wireRangeCheck(const ChainElements& e, const ChainControls& c) {
    e.rangeCheck.operandA = makeLink<&Math::result>(0, e.codeMath);
    e.rangeCheck.operandB = makeLink<&Math::result>(0, e.levelsMath);
    e.rangeCheck.whenTrue = makeLink<&Hub::fire>(0, e.overHub);
    e.rangeCheck.whenFalse = makeLink<&Hub::fire>(0, e.inRangeHub);
    // Each hub switches one lamp on and the other off, so the lamp of an earlier calculation does
    // not stay lit.
    e.overHub.output(0) = linkTo(c.overLampSwitchOn, 2);
    e.overHub.output(1) = linkTo(c.okLampSwitchOff, 1);
    e.inRangeHub.output(0) = linkTo(c.overLampSwitchOff, 1);
    e.inRangeHub.output(1) = linkTo(c.okLampSwitchOn, 2);
}

}  // namespace

IfElseSettings rangeCheckSettings() {
    IfElseSettings settings;
    settings.comparison = Comparison::Greater;
    makeInt(settings.defaultB, 0);
    return settings;
}

void wireChain(const ChainElements& elements, const ChainControls& controls) {
    wireCalculation(elements, controls);
    wireRangeCheck(elements, controls);
}

}  // namespace adc
