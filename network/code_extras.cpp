#include "network/code_extras.h"

#include <cmath>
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

// Stands in for a getter of a real the extras feed in themselves.
struct RealSource {
    double value = 0.0;

    void read(TData& v) { makeReal(v, value); }
};

inline const MathSettings kProductSettings{MathOperation::Multiplication, 0.0, 0.0, true};
inline const MathSettings kDifferenceSettings{MathOperation::Subtraction, 0.0, 0.0, true};

constexpr int kWidestPaddedBits = 1023;

// The bit depth as the chain reads it, when it is a whole number that padding can use.
int paddingBits(const std::optional<Text>& bits) {
    if (!bits) {
        return 0;
    }
    const double n = parseReal(*bits);
    const bool whole = std::trunc(n) == n && n >= 1 && n <= kWidestPaddedBits;
    return whole ? static_cast<int>(n) : 0;
}

ExtrasFailure failureOf(const FloatingPointFailure& failure) {
    return failure.kind() == FloatingPointFailure::Overflow ? ExtrasFailure::Overflow
                                                            : ExtrasFailure::InvalidOperation;
}

}  // namespace

struct CodeExtras::Network {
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

    // Behind the chain: the quantised voltage and its error, and a code's voltage.
    RealSource integerCode;
    Math quantisedMath{kProductSettings};
    Math errorMath{kDifferenceSettings};
    Hub detailsHub{2};
    TextSource codeText;
    Math voltageMath{kProductSettings};
    Hub fromCodeHub{3};
    int paddedBits = 0;

    Network() {
        wireChain(
            {calcHub, levelsMath, stepMath, codeMath, rangeCheck, overHub, inRangeHub},
            {calcButtonClicked, endpoint<&ItemSource::read>(bits),
             endpoint<&ItemSource::read>(range), endpoint<&TextSource::read>(voltage),
             endpoint<&ResultSink::setText>(result), endpoint<&LampState::switchOn>(overLamp),
             endpoint<&LampState::switchOff>(overLamp), endpoint<&LampState::switchOn>(okLamp),
             endpoint<&LampState::switchOff>(okLamp)});
        wireDetails();
        wireFromCode();
    }

    void wireDetails() {
        detailsHub.output(0) = makeLink<&Math::compute>(0, quantisedMath);
        detailsHub.output(1) = makeLink<&Math::compute>(0, errorMath);
        quantisedMath.operandA = makeLink<&RealSource::read>(0, integerCode);
        quantisedMath.operandB = makeLink<&Math::result>(0, stepMath);
        errorMath.operandA = makeLink<&TextSource::read>(0, voltage);
        errorMath.operandB = makeLink<&Math::result>(0, quantisedMath);
    }

    void wireFromCode() {
        fromCodeHub.output(0) = makeLink<&Math::compute>(0, levelsMath);
        fromCodeHub.output(1) = makeLink<&Math::compute>(0, stepMath);
        fromCodeHub.output(2) = makeLink<&Math::compute>(0, voltageMath);
        voltageMath.operandA = makeLink<&TextSource::read>(0, codeText);
        voltageMath.operandB = makeLink<&Math::result>(0, stepMath);
    }

    void click() { emitNull(calcButtonClicked); }

    void addDetails(CodeReading& reading) {
        const double code = codeMath.storedResult();
        const double integer = std::floor(code);
        reading.lsb = formatReal(stepMath.storedResult());
        reading.integerCode = formatReal(integer);
        if (integer >= 0) {
            reading.hex = hexDigits(integer, paddedBits);
            reading.bin = binaryDigits(integer, paddedBits);
        }
        integerCode.value = integer;
        emitNull(makeLink<&Hub::fire>(0, detailsHub));
        reading.quantisedVoltage = formatReal(quantisedMath.storedResult());
        reading.quantisationError = formatReal(errorMath.storedResult());
    }
};

CodeExtras::CodeExtras() : network_(std::make_unique<Network>()) {
    enableDispatch();
}

CodeExtras::~CodeExtras() = default;

void CodeExtras::setConverter(std::optional<Text> umax, std::optional<Text> bits) {
    network_->paddedBits = paddingBits(bits);
    network_->range.pick(umax);
    network_->bits.pick(bits);
}

CodeReading CodeExtras::code(std::string_view voltage, bool withDetails) {
    Network& n = *network_;
    CodeReading reading;
    n.voltage.text = Text(voltage);
    try {
        n.click();
        if (n.codeMath.failed()) {
            reading.failure = ExtrasFailure::NoStep;
            return reading;
        }
        reading.code = n.result.text;
        reading.overRange = n.overLamp.lit;
        if (withDetails) {
            n.addDetails(reading);
        }
    } catch (const FloatingPointFailure& failure) {
        return CodeReading{.failure = failureOf(failure)};
    }
    return reading;
}

VoltageReading CodeExtras::voltageOfCode(std::string_view code) {
    Network& n = *network_;
    n.codeText.text = Text(code);
    try {
        emitNull(makeLink<&Hub::fire>(0, n.fromCodeHub));
        if (n.stepMath.storedResult() == 0.0) {
            return {.failure = ExtrasFailure::NoStep};
        }
        return {.voltage = formatReal(n.voltageMath.storedResult())};
    } catch (const FloatingPointFailure& failure) {
        return {.failure = failureOf(failure)};
    }
}

namespace {

// The integer's binary digits, most significant first, without leading zeros ("" for 0).
Text exactBinary(double integer) {
    if (integer == 0) {
        return {};
    }
    int exponent = 0;
    const double fraction = std::frexp(integer, &exponent);  // integer = fraction * 2^exponent
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    Text digits;
    for (int bit = 52; bit >= 0 && static_cast<int>(digits.size()) < exponent; --bit) {
        digits += ((significand >> bit) & 1u) != 0 ? '1' : '0';
    }
    digits.append(static_cast<std::size_t>(exponent) - digits.size(), '0');
    return digits;
}

Text padded(Text digits, std::size_t width) {
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

}  // namespace

Text binaryDigits(double integer, int bits) {
    return padded(exactBinary(integer), static_cast<std::size_t>(bits < 1 ? 1 : bits));
}

Text hexDigits(double integer, int bits) {
    const Text binary = binaryDigits(integer, 1);
    const Text aligned = padded(binary, (binary.size() + 3) / 4 * 4);
    Text hex;
    for (std::size_t i = 0; i < aligned.size(); i += 4) {
        int nibble = 0;
        for (std::size_t bit = i; bit < i + 4; ++bit) {
            nibble = nibble * 2 + (aligned[bit] - '0');
        }
        hex += "0123456789ABCDEF"[nibble];
    }
    return "0x" + padded(hex, static_cast<std::size_t>((bits < 1 ? 1 : bits) + 3) / 4);
}

}  // namespace adc
