// The whole click chain: the real form on the headless control library, built once; each input
// fills the three fields and presses «расчёт».
//
// An input is two selector bytes, for the maximum signal's list and the bit depth's list, then
// up to three texts separated by zero bytes: the voltage, and what is typed into each list's
// field. A selector's low three bits pick an item (0 to 4), no item (5), type the list's text
// into its field (6), or leave the list as the previous click left it (7, 5 V and 8 bits); its
// bit 3 types the text into the field first, which takes the pick away until one is made.
//
// After the click:
//   - nothing but the arithmetic's own failure leaves the chain (anything else would have
//     ended the message loop);
//   - a failure (an overflow) shows exactly one warning box over the window, naming it, and
//     leaves the result and the lamps as they were;
//   - otherwise no box, exactly one lamp lit, the red one exactly when the code exceeds 2^N,
//     and the result shows the code as formatReal writes it (or keeps its text when no maximum
//     signal is picked), the code being U / (Umax / 2^N) worked out here on its own;
//   - then "1" at 5 V and 8 bits shows 51.2 with the green lamp: the window goes on working.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "headless/headless.h"
#include "network/conversions.h"
#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "shell/failure_report.h"
#include "shell/network_form.h"
#include "shell/program.h"

namespace {

namespace headless = adc::toolkit::headless;
using adc::FloatingPointFailure;
using adc::Text;
using adc::fuzz::quoted;

constexpr double kRanges[] = {3.3, 5.0, 9.0, 12.0, 24.0};
constexpr int kBits[] = {4, 8, 10, 12, 16};
constexpr int kSaneRange = 1;  // 5 V
constexpr int kSaneBits = 1;   // 8 bits

adc::TClassMainForm_1237DD0* form = nullptr;

struct Input {
    std::uint8_t rangeSelector = 7;
    std::uint8_t bitsSelector = 7;
    Text voltage;
    Text rangeTyped;
    Text bitsTyped;
};

Input split(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (size > 0) {
        input.rangeSelector = data[0];
    }
    if (size > 1) {
        input.bitsSelector = data[1];
    }
    Text* texts[] = {&input.voltage, &input.rangeTyped, &input.bitsTyped};
    std::size_t field = 0;
    for (std::size_t i = 2; i < size && field < std::size(texts); ++i) {
        if (data[i] == 0) {
            ++field;
        } else {
            texts[field]->push_back(static_cast<char>(data[i]));
        }
    }
    return input;
}

std::string describe(const Input& input) {
    char selectors[64];
    std::snprintf(selectors, sizeof selectors, "range selector %u, bits selector %u, voltage ",
                  input.rangeSelector, input.bitsSelector);
    return selectors + quoted(input.voltage) + ", typed " + quoted(input.rangeTyped) + " and " +
           quoted(input.bitsTyped);
}

// Plays a selector on a list; returns the item that should be picked afterwards, -1 for none.
int playList(adc::ComboBox& list, std::uint8_t selector, const Text& typed, int pickedBefore) {
    const int action = selector & 7;
    int picked = pickedBefore;
    if ((selector & 8) != 0 || action == 6) {
        headless::type(list.native(), typed);
        picked = -1;
    }
    if (action <= 4) {
        headless::choose(list.native(), action);
        picked = action;
    } else if (action == 5) {
        headless::choose(list.native(), -1);
        picked = -1;
    }
    return picked;
}

struct Expected {
    bool fails = false;
    FloatingPointFailure::Kind kind = FloatingPointFailure::Overflow;
    bool computes = false;  // false: no maximum signal, the result keeps its text
    double code = 0.0;
    bool red = false;
};

// L = 2^N (1 with no bit depth), S = Umax / L, code = U / S rounded from extended to a real.
Expected expectedClick(const Text& voltage, int range, int bits) {
    Expected e;
    double u = 0.0;
    try {
        u = adc::parseReal(voltage);
    } catch (const FloatingPointFailure& failure) {
        e.fails = true;
        e.kind = failure.kind();
        return e;
    }
    if (range < 0) {
        return e;  // S = 0: the code's division fails on its own link, which is not a code > L
    }
    const double levels = bits < 0 ? 1.0 : std::ldexp(1.0, kBits[bits]);
    const double step = kRanges[range] / levels;  // exact: a power of two
    const auto code = static_cast<double>(static_cast<long double>(u) / step);
    if (!std::isfinite(code)) {
        e.fails = true;
        e.kind = FloatingPointFailure::Overflow;
        return e;
    }
    e.computes = true;
    e.code = code;
    e.red = code > levels;
    return e;
}

Text shownResult() {
    return adc::toolkit::text(form->resultEdit().native());
}

void clickSanely(const std::string& after) {
    const std::size_t messages = headless::messages().size();
    headless::type(form->voltageEdit().native(), "1");
    headless::choose(form->rangeCombo().native(), kSaneRange);
    headless::choose(form->bitsCombo().native(), kSaneBits);
    headless::click(form->calcButton().native());
    const std::string what = "\"1\", 5 V, 8 bits after " + after + ": " + quoted(shownResult());
    ADC_FUZZ_REQUIRE(!adc::toolkit::quitReceived(), what);
    ADC_FUZZ_REQUIRE(headless::messages().size() == messages, what);
    ADC_FUZZ_REQUIRE(shownResult() == "51.2", what);
    ADC_FUZZ_REQUIRE(form->okLamp().lit() && !form->overLamp().lit(), what);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    adc::resetDispatch();
    headless::reset();
    adc::installCalculationFailureReport();
    form = new adc::TClassMainForm_1237DD0;  // lives as long as the process
    form->mainForm().start();
    // Both lamps are dark until the first click; from here on every input starts from this one.
    clickSanely("the start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::reset();  // forget the boxes of earlier inputs
    const Input input = split(data, size);
    const Text shownBefore = shownResult();
    const bool redBefore = form->overLamp().lit();
    const bool greenBefore = form->okLamp().lit();

    const int range =
        playList(form->rangeCombo(), input.rangeSelector, input.rangeTyped, kSaneRange);
    const int bits = playList(form->bitsCombo(), input.bitsSelector, input.bitsTyped, kSaneBits);
    headless::type(form->voltageEdit().native(), input.voltage);
    const std::string what = describe(input);
    ADC_FUZZ_REQUIRE(adc::toolkit::selectedIndex(form->rangeCombo().native()) == range, what);
    ADC_FUZZ_REQUIRE(adc::toolkit::selectedIndex(form->bitsCombo().native()) == bits, what);
    const Expected expected = expectedClick(input.voltage, range, bits);

    headless::click(form->calcButton().native());

    const bool red = form->overLamp().lit();
    const bool green = form->okLamp().lit();
    char outcome[160];
    std::snprintf(outcome, sizeof outcome,
                  "; shows %s, red %d, green %d, %zu boxes; expected %s, code %.17g, red %d",
                  quoted(shownResult()).c_str(), red, green, headless::messages().size(),
                  expected.fails ? "a failure" : (expected.computes ? "a code" : "no code"),
                  expected.code, expected.red);
    const std::string seen = what + outcome;
    ADC_FUZZ_REQUIRE(!adc::toolkit::quitReceived(), seen);
    if (expected.fails) {
        ADC_FUZZ_REQUIRE(headless::messages().size() == 1, seen);
        const headless::Message& box = headless::messages().front();
        ADC_FUZZ_REQUIRE(box.owner == form->mainForm().native(), seen);
        ADC_FUZZ_REQUIRE(box.style == adc::toolkit::MessageStyle::Warning, seen);
        ADC_FUZZ_REQUIRE(box.caption == form->mainForm().caption, seen);
        ADC_FUZZ_REQUIRE(box.text == adc::calculationFailureMessage(std::make_exception_ptr(
                                         FloatingPointFailure(expected.kind))),
                         seen);
        ADC_FUZZ_REQUIRE(shownResult() == shownBefore, seen);
        ADC_FUZZ_REQUIRE(red == redBefore && green == greenBefore, seen);
    } else {
        ADC_FUZZ_REQUIRE(headless::messages().empty(), seen);
        ADC_FUZZ_REQUIRE(red != green, seen);
        ADC_FUZZ_REQUIRE(red == expected.red, seen);
        const Text shouldShow = expected.computes ? adc::formatReal(expected.code) : shownBefore;
        ADC_FUZZ_REQUIRE(shownResult() == shouldShow, seen + ", should show " + quoted(shouldShow));
    }

    clickSanely(what);
    return 0;
}
