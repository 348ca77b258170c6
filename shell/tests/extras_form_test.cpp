// The window's code that adc-code and the page's panel show, against the window itself: random
// voltage texts typed into the real form on the headless control library, with random picks,
// and the code and the lamp of each click compared with what WindowCode computes for the same
// inputs.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>

#include "headless/headless.h"
#include "network/dispatch.h"
#include "network/window_code.h"
#include "shell/network_form.h"
#include "shell/program.h"

namespace adc {
namespace {

namespace headless = toolkit::headless;

const std::array<const char*, 5> kRanges{"3.3", "5", "9", "12", "24"};
const std::array<const char*, 5> kBits{"4", "8", "10", "12", "16"};

// A voltage as a user types it or a log holds it: digits with a point or a comma, an exponent,
// a sign, and now and then a byte the window's reading skips.
std::string randomVoltage(std::mt19937_64& random) {
    const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    const auto digits = [&](int most) {
        std::string d;
        for (int i = pick(most) + 1; i > 0; --i) {
            d += static_cast<char>('0' + pick(10));
        }
        return d;
    };
    std::string text = pick(4) == 0 ? "-" : "";
    text += digits(pick(3) == 0 ? 18 : 4);
    if (pick(3) != 0) {
        text += pick(4) == 0 ? "," : ".";
        text += digits(pick(3) == 0 ? 20 : 6);
    }
    if (pick(5) == 0) {
        text += "e" + std::string(pick(2) == 0 ? "-" : "") + std::to_string(pick(40));
    }
    if (pick(8) == 0) {
        text.insert(static_cast<std::size_t>(pick(int(text.size()) + 1)), 1, "x ,.V-"[pick(6)]);
    }
    return text;
}

std::optional<Text> item(const std::array<const char*, 5>& items, int index) {
    return index < 0 ? std::nullopt : std::optional<Text>(items[std::size_t(index)]);
}

TEST(ExtrasAgainstTheWindow, RandomClicksShowTheSameCodeAndLamp) {
    resetDispatch();
    headless::reset();
    installCalculationFailureReport();
    {
        TClassMainForm_1237DD0 network;
        network.mainForm().start();
        WindowCode windowCode;
        std::mt19937_64 random(20261217);
        Text shown;  // the result field, which a failed click leaves as it was
        for (int click = 0; click < 3000; ++click) {
            const std::string voltage = randomVoltage(random);
            const int range = static_cast<int>(random() % 6) - 1;  // -1: nothing picked
            const int bits = static_cast<int>(random() % 6) - 1;
            headless::type(network.voltageEdit().native(), voltage);
            headless::choose(network.rangeCombo().native(), range);
            headless::choose(network.bitsCombo().native(), bits);
            headless::click(network.calcButton().native());

            windowCode.setConverter(item(kRanges, range), item(kBits, bits));
            const WindowReading r = windowCode.code(voltage);
            SCOPED_TRACE("click " + std::to_string(click) + ": [" + voltage + "]");
            ASSERT_NE(r.failure, WindowFailure::Overflow);  // no text here is that large
            if (r.failure == WindowFailure::None) {
                shown = r.code;
            }
            ASSERT_EQ(toolkit::text(network.resultEdit().native()), shown);
            ASSERT_EQ(network.overLamp().lit(), r.failure == WindowFailure::None && r.overRange);
        }
    }
    resetDispatch();
    headless::reset();
}

}  // namespace
}  // namespace adc
