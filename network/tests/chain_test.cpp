#include "network/adc_chain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "network/reading.h"
#include "network/tests/live_dispatch.h"

namespace adc {
namespace {

// Stand-ins for the window's controls, with the same getters and inputs.
struct FakeCombo {
    std::optional<std::string> selected;  // nothing selected at start
    void selectedText(TData& v) {
        if (selected) {
            makeText(v, *selected);
        } else {
            makeNull(v);
        }
    }
};

struct FakeEdit {
    std::string text;
    int writes = 0;
    DataLink textLink;  // left unconnected, as in the window
    void getText(TData& v) { makeText(v, text); }
    void setText(TData& v) {
        text = fetchText(v, textLink, "");
        ++writes;
    }
};

struct FakeLamp {
    bool lit = false;
    int repaints = 0;
    EventLink stateOut;
    void switchOn(TData& v) { change(v, true); }
    void switchOff(TData& v) { change(v, false); }
    void change(TData& v, bool on) {
        if (lit == on) {
            return;
        }
        lit = on;
        ++repaints;
        followUpInt(v, stateOut, on ? 1 : 0);
    }
};

// The chain's seven elements and the controls' stand-ins, wired as the window wires them.
class ClickChain : public testing::LiveDispatch {
  protected:
    Hub calcHub{kCalcHubOutputs};
    Math levelsMath{kLevelsMathSettings};
    Math stepMath{kStepMathSettings};
    Math codeMath{kCodeMathSettings};
    If_else rangeCheck{rangeCheckSettings()};
    Hub overHub{kLampHubOutputs};
    Hub inRangeHub{kLampHubOutputs};

    EventLink calcButtonClicked;
    FakeCombo bitsCombo;
    FakeCombo rangeCombo;
    FakeEdit voltageEdit;
    FakeEdit resultEdit;
    FakeLamp overLamp;
    FakeLamp okLamp;

    void SetUp() override {
        LiveDispatch::SetUp();
        wireChain(
            {calcHub, levelsMath, stepMath, codeMath, rangeCheck, overHub, inRangeHub},
            {calcButtonClicked, endpoint<&FakeCombo::selectedText>(bitsCombo),
             endpoint<&FakeCombo::selectedText>(rangeCombo),
             endpoint<&FakeEdit::getText>(voltageEdit), endpoint<&FakeEdit::setText>(resultEdit),
             endpoint<&FakeLamp::switchOn>(overLamp), endpoint<&FakeLamp::switchOff>(overLamp),
             endpoint<&FakeLamp::switchOn>(okLamp), endpoint<&FakeLamp::switchOff>(okLamp)});
    }

    void click() { emitNull(calcButtonClicked); }

    void enter(const char* voltage, std::optional<std::string> range,
               std::optional<std::string> bits) {
        voltageEdit.text = voltage;
        rangeCombo.selected = std::move(range);
        bitsCombo.selected = std::move(bits);
    }
};

struct ClickCase {
    const char* voltage;
    std::optional<std::string> range;
    std::optional<std::string> bits;
    const char* shown;  // nullptr: ResultEdit keeps its text
    bool red;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "U=[" << c.voltage << "] Umax=" << c.range.value_or("none")
        << " N=" << c.bits.value_or("none");
}

class ClickTable : public ClickChain, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, ShowsTheCodeAndLightsOneLamp) {
    const ClickCase& c = GetParam();
    resultEdit.text = "previous";
    enter(c.voltage, c.range, c.bits);
    click();
    EXPECT_EQ(resultEdit.text, c.shown ? c.shown : "previous");
    EXPECT_EQ(overLamp.lit, c.red);
    EXPECT_EQ(okLamp.lit, !c.red);
}

const auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, ClickTable,
    ::testing::Values(
        ClickCase{"1", "3.3", "8", "77.5757575757576", false},
        ClickCase{"3.3", "3.3", "8", "256", false},  // full scale is in range
        ClickCase{"9", "9", "10", "1024", false}, ClickCase{"24", "24", "16", "65536", false},
        ClickCase{"3.31", "3.3", "8", "256.775757575758", true},
        // the code is 256.00000000000006: above L although only 15 digits are shown
        ClickCase{"3.3000000000000003", "3.3", "8", "256", true},
        ClickCase{"5", "3.3", "8", "387.878787878788", true},
        ClickCase{"4.999", "5", "10", "1023.7952", false},
        ClickCase{"24.0001", "24", "16", "65536.2730666667", true},
        ClickCase{"3,3", "3.3", "8", "256", false},  // the decimal comma reads as a point
        ClickCase{"-1", "5", "8", "-51.2", false}, ClickCase{"0", "5", "8", "0", false},
        ClickCase{"", "5", "8", "0", false}, ClickCase{"abc", "5", "8", "0", false},
        ClickCase{"1", "5", none, "0.2", false},  // no bit depth: L = 1
        ClickCase{"6", "5", none, "1.2", true},
        ClickCase{"1", none, "8", nullptr, false},  // no maximum signal: CodeMath fails
        ClickCase{"2.5", "5", "10", "512", false},
        ClickCase{"0.1", "3.3", "8", "7.75757575757576", false},
        ClickCase{"1", "24", "16", "2730.66666666667", false},
        ClickCase{"1.5.3", "5", "4", "4.8", false}, ClickCase{"1e1", "5", "8", "512", true}));

TEST_F(ClickChain, LampsStayDarkUntilTheFirstClickAndChangeOnlyWhenTheOutcomeDoes) {
    EXPECT_FALSE(overLamp.lit);
    EXPECT_FALSE(okLamp.lit);

    enter("5", "3.3", "8");
    click();  // red
    enter("1", "3.3", "8");
    click();  // green: OverLamp off, OkLamp on
    click();  // green again: nothing repaints
    EXPECT_FALSE(overLamp.lit);
    EXPECT_TRUE(okLamp.lit);
    EXPECT_EQ(overLamp.repaints, 2);
    EXPECT_EQ(okLamp.repaints, 1);
}

TEST_F(ClickChain, AClickBeforeAnyInputLeavesTheResultEmpty) {
    click();
    EXPECT_EQ(resultEdit.text, "");
    EXPECT_EQ(resultEdit.writes, 0);
    EXPECT_TRUE(okLamp.lit);
}

TEST_F(ClickChain, AFailedClickKeepsTheEarlierCode) {
    enter("1", "5", "8");
    click();
    EXPECT_EQ(resultEdit.text, "51.2");
    rangeCombo.selected.reset();
    click();
    EXPECT_EQ(resultEdit.text, "51.2");
    EXPECT_EQ(resultEdit.writes, 1);
}

TEST_F(ClickChain, OperandsArePulledAtTheClick) {
    enter("1", "5", "8");
    click();
    bitsCombo.selected = "4";  // nothing recomputes until the next click
    EXPECT_EQ(resultEdit.text, "51.2");
    click();
    EXPECT_EQ(resultEdit.text, "3.2");
}

TEST_F(ClickChain, OverflowStopsTheChainWhereItFailedAndTheNextClickWorks) {
    enter("1", "5", "8");
    click();
    enter("1e308", "3.3", "8");
    EXPECT_THROW(click(), FloatingPointFailure);
    EXPECT_EQ(resultEdit.text, "51.2");  // CodeMath never fired
    enter("1e400", "3.3", "8");
    EXPECT_THROW(click(), FloatingPointFailure);
    enter("5", "3.3", "8");
    click();
    EXPECT_EQ(resultEdit.text, "387.878787878788");
    EXPECT_TRUE(overLamp.lit);
}

TEST(ClickChainInert, NothingRunsBeforeTheDispatchIsEnabled) {
    resetDispatch();
    Hub calcHub{kCalcHubOutputs};
    Math levelsMath{kLevelsMathSettings};
    Math stepMath{kStepMathSettings};
    Math codeMath{kCodeMathSettings};
    If_else rangeCheck{rangeCheckSettings()};
    Hub overHub{kLampHubOutputs};
    Hub inRangeHub{kLampHubOutputs};
    EventLink clicked;
    FakeCombo bits{"8"};
    FakeCombo range{"5"};
    FakeEdit voltage;
    voltage.text = "1";
    FakeEdit result;
    FakeLamp over;
    FakeLamp ok;
    wireChain({calcHub, levelsMath, stepMath, codeMath, rangeCheck, overHub, inRangeHub},
              {clicked, endpoint<&FakeCombo::selectedText>(bits),
               endpoint<&FakeCombo::selectedText>(range), endpoint<&FakeEdit::getText>(voltage),
               endpoint<&FakeEdit::setText>(result), endpoint<&FakeLamp::switchOn>(over),
               endpoint<&FakeLamp::switchOff>(over), endpoint<&FakeLamp::switchOn>(ok),
               endpoint<&FakeLamp::switchOff>(ok)});
    emitNull(clicked);
    EXPECT_EQ(result.writes, 0);
    EXPECT_FALSE(ok.lit);
    EXPECT_FALSE(over.lit);
    EXPECT_EQ(levelsMath.storedResult(), 0.0);
    enableDispatch();
    emitNull(clicked);
    EXPECT_EQ(result.text, "51.2");
    resetDispatch();
}

}  // namespace
}  // namespace adc
