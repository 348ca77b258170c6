#include "network/window_code.h"

#include <utility>

#include "network/adc_chain.h"
#include "network/conversions.h"
#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "network/reading.h"

namespace adc {

namespace {

// Stands in for a field or a list: answers its getter with its text, or null when nothing
// is picked.
struct TextSource {
    std::optional<Text> text;

    void read(TData& value) {
        if (text) {
            makeText(value, *text);
        } else {
            makeNull(value);
        }
    }
};

// Stands in for a list: answers with its picked item, or null when none is picked. The item is
// read once, as the Math element reads it at every click (asReal), so that a batch does not
// read the same text a million times; an item that cannot be read stays a text and fails every
// click, as it does in the window.
struct ItemSource {
    TData answer;

    void pick(const std::optional<Text>& item) {
        if (!item) {
            makeNull(answer);
            return;
        }
        try {
            makeReal(answer, parseReal(*item));
        } catch (const FloatingPointFailure&) {
            makeText(answer, *item);
        }
    }

    void read(TData& value) { value = answer; }
};

// Stands in for the result field: keeps what setText is given, read as the field reads it.
struct ResultSink {
    Text text;

    void setText(TData& value) { text = fetchText(value, DataLink{}, Text()); }
};

struct LampState {
    bool lit = false;

    void switchOn(TData&) { lit = true; }
    void switchOff(TData&) { lit = false; }
};

WindowFailure failureOf(const FloatingPointFailure& failure) {
    return failure.kind() == FloatingPointFailure::Overflow ? WindowFailure::Overflow
                                                            : WindowFailure::InvalidOperation;
}

}  // namespace

struct WindowCode::Network {
    // The chain, made and wired as the form makes and wires it.
    Math levelsMath{kLevelsMathSettings};
    Math stepMath{kStepMathSettings};
    Math codeMath{kCodeMathSettings};
    Hub calcHub{kCalcHubOutputs};
    If_else rangeCheck{rangeCheckSettings()};
    Hub overHub{kLampHubOutputs};
    Hub inRangeHub{kLampHubOutputs};
    EventLink calcButtonClicked;

    ItemSource range;
    ItemSource bits;
    TextSource voltage;
    ResultSink result;
    LampState overLamp;
    LampState okLamp;

    Network() {
        wireChain(
            {calcHub, levelsMath, stepMath, codeMath, rangeCheck, overHub, inRangeHub},
            {calcButtonClicked, endpoint<&ItemSource::read>(bits),
             endpoint<&ItemSource::read>(range), endpoint<&TextSource::read>(voltage),
             endpoint<&ResultSink::setText>(result), endpoint<&LampState::switchOn>(overLamp),
             endpoint<&LampState::switchOff>(overLamp), endpoint<&LampState::switchOn>(okLamp),
             endpoint<&LampState::switchOff>(okLamp)});
    }

    void click() { emitNull(calcButtonClicked); }
};

WindowCode::WindowCode() : network_(std::make_unique<Network>()) {
    enableDispatch();
}

WindowCode::~WindowCode() = default;

void WindowCode::setConverter(std::optional<Text> umax, std::optional<Text> bits) {
    network_->range.pick(umax);
    network_->bits.pick(bits);
}

WindowReading WindowCode::code(std::string_view voltage) {
    Network& n = *network_;
    WindowReading reading;
    n.voltage.text = Text(voltage);
    try {
        n.click();
        if (n.codeMath.failed()) {
            reading.failure = WindowFailure::NoStep;
            return reading;
        }
        reading.code = n.result.text;
        reading.overRange = n.overLamp.lit;
    } catch (const FloatingPointFailure& failure) {
        return WindowReading{.failure = failureOf(failure)};
    }
    return reading;
}

}  // namespace adc
