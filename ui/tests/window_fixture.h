#pragma once

// The real window of the form class, opened afresh for each test and driven through the test
// driver of whichever window system the test program is built with. Shared by the behaviour
// tests, which run on every backend, and the window tests, which need a real window system.
// It lives in a named namespace: GoogleTest requires one fixture class for the tests of a
// suite, whichever file they are in.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "shell/network_form.h"
#include "shell/program.h"
#include "ui/tests/driver.h"

namespace adc::window_tests {

namespace driver = toolkit::testing;
using driver::Key;

class Window : public ::testing::Test {
  protected:
    std::optional<TClassMainForm_1237DD0> network;

    void SetUp() override {
        resetDispatch();
        driver::forgetQuit();
        installCalculationFailureReport();
        network.emplace();
        network->mainForm().start();
        // The window manager activates the window in its own time, later on a loaded machine.
        ASSERT_TRUE(driver::pumpUntil([] { return toolkit::focusedWindow() != nullptr; }));
    }
    void TearDown() override {
        network.reset();
        driver::pump();
        resetDispatch();
        driver::restoreColors();  // after a test that chose a dark scheme
    }

    TClassMainForm_1237DD0& n() { return *network; }

    void enter(const char* voltage, int rangeItem, int bitsItem) {
        driver::typeOver(n().voltageEdit().native(), voltage);
        chooseOrClear(n().rangeCombo(), rangeItem);
        chooseOrClear(n().bitsCombo(), bitsItem);
    }
    static void chooseOrClear(ComboBox& combo, int item) {
        driver::chooseItem(combo.native(), item);  // -1 takes the selection away
    }
    void pressCalc() { driver::click(n().calcButton().native()); }
    std::string result() { return driver::visibleTextUtf8(n().resultEdit().native()); }

    // The resolution the window reports; what the table gives at 96 pixels per inch shows
    // scaled to it.
    int dpi() { return toolkit::pixelsPerInch(n().mainForm().native()); }
    int scaled(int length) { return scaledLength(length, dpi()); }
    // A box from the table: its place and its size scaled, each by the rule.
    toolkit::Rect scaled(toolkit::Rect r) {
        const int left = scaled(r.left);
        const int top = scaled(r.top);
        return {left, top, left + scaled(r.width()), top + scaled(r.height())};
    }

    std::vector<WindowedElement*> controls() {
        std::vector<WindowedElement*> all = {
            &n().bitsCombo(),  &n().calcButton(), &n().rangeCombo(), &n().voltageEdit(),
            &n().resultEdit(), &n().overLamp(),   &n().okLamp()};
        for (Label* label : n().labels()) {
            all.push_back(label);
        }
        return all;
    }

    // What only a real window system shows, in window_test.cpp.
    void expectLaidOutAt(int at);
    void expectLampShowsItsPicture(LED& lamp);
    void expectEveryTextStandsOut();
};

}  // namespace adc::window_tests
