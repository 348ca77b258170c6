#include "network/adc_chain.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "network/reading.h"
#include "network/tests/click_cases.h"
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

// Only what the chain asks of a lamp; the lamp's own rules are tested with the lamp.
struct FakeLamp {
    bool lit = false;
    void switchOn(TData&) { lit = true; }
    void switchOff(TData&) { lit = false; }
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
        wireChain({.calcHub = calcHub,
                   .levelsMath = levelsMath,
                   .stepMath = stepMath,
                   .codeMath = codeMath,
                   .rangeCheck = rangeCheck,
                   .overHub = overHub,
                   .inRangeHub = inRangeHub},
                  {.calcButtonClicked = calcButtonClicked,
                   .bitsSelectedText = endpoint<&FakeCombo::selectedText>(bitsCombo),
                   .rangeSelectedText = endpoint<&FakeCombo::selectedText>(rangeCombo),
                   .voltageText = endpoint<&FakeEdit::getText>(voltageEdit),
                   .resultSetText = endpoint<&FakeEdit::setText>(resultEdit),
                   .overLampSwitchOn = endpoint<&FakeLamp::switchOn>(overLamp),
                   .overLampSwitchOff = endpoint<&FakeLamp::switchOff>(overLamp),
                   .okLampSwitchOn = endpoint<&FakeLamp::switchOn>(okLamp),
                   .okLampSwitchOff = endpoint<&FakeLamp::switchOff>(okLamp)});
    }

    void click() { emitNull(calcButtonClicked); }

    void enter(std::string voltage, std::optional<std::string> range,
               std::optional<std::string> bits) {
        voltageEdit.text = std::move(voltage);
        rangeCombo.selected = std::move(range);
        bitsCombo.selected = std::move(bits);
    }
};

using testing::ClickCase;

// The cases are read while the tests are being registered, where a throw would end the whole
// program unexplained: a broken table leaves no cases and fails ClickTableFile.Loads instead.
std::string clickTableFailure;

std::vector<ClickCase> clickTable() {
    try {
        return testing::loadClickCases();
    } catch (const std::exception& e) {
        clickTableFailure = e.what();
        return {};
    }
}

TEST(ClickTableFile, Loads) {
    EXPECT_EQ(clickTableFailure, "");
}

class ClickTable : public ClickChain, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, ShowsTheCodeAndLightsOneLamp) {
    const ClickCase& c = GetParam();
    resultEdit.text = "previous";
    enter(c.voltage, c.range, c.bits);
    click();
    EXPECT_EQ(resultEdit.text, c.shown.value_or("previous"));
    EXPECT_EQ(overLamp.lit, c.red);
    EXPECT_EQ(okLamp.lit, !c.red);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ClickTable, ::testing::ValuesIn(clickTable()),
                         [](const ::testing::TestParamInfo<ClickCase>& row) {
                             return "line" + std::to_string(row.param.line);
                         });

// What the table's own markers mean, and that a damaged row stops the reading.
TEST(ClickTableFile, ReadsQuotesAndMarkers) {
    std::istringstream in(
        "# remark\n"
        "\n"
        "\"\"\t5\tnone\tkeeps\tred\r\n"
        "\"none\"\t\"none\"\t8\t\"keeps\"\tgreen\n");
    const std::vector<ClickCase> cases = testing::parseClickCases(in, "table");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].voltage, "");
    EXPECT_EQ(cases[0].range, "5");
    EXPECT_EQ(cases[0].bits, std::nullopt);
    EXPECT_EQ(cases[0].shown, std::nullopt);
    EXPECT_TRUE(cases[0].red);
    EXPECT_EQ(cases[0].line, 3);
    EXPECT_EQ(cases[1].voltage, "none");
    EXPECT_EQ(cases[1].range, "none");
    EXPECT_EQ(cases[1].shown, "keeps");
    EXPECT_FALSE(cases[1].red);
    EXPECT_EQ(cases[1].line, 4);
}

TEST(ClickTableFile, RejectsADamagedTable) {
    for (const char* table : {
             "",                                       // no rows at all
             "# only a remark\n",                      // remarks are no rows
             "1\t5\t8\t0.2\n",                         // a column short
             "1\t5\t8\t0.2\tgreen\tred\n",             // a column over
             "1\t5\t8\t0.2\tGREEN\n",                  // not a lamp
             "\t5\t8\t0\tgreen\n",                     // an empty voltage must be quoted
             "1 5 8 0.2 green\n",                      // spaces are no separators
             "\"1\t5\t8\t0.2\tgreen\n",                // unterminated quote
             "1\t5\t8\t0.2\tgreen\n1\t5\t8\tgreen\n",  // one good row does not save a bad one
         }) {
        std::istringstream in(table);
        EXPECT_THROW(testing::parseClickCases(in, "table"), std::runtime_error)
            << "[" << table << "]";
    }
}

TEST_F(ClickChain, LampsStayDarkUntilTheFirstClickAndFollowEachOutcome) {
    EXPECT_FALSE(overLamp.lit);
    EXPECT_FALSE(okLamp.lit);

    enter("5", "3.3", "8");
    click();
    EXPECT_TRUE(overLamp.lit);
    EXPECT_FALSE(okLamp.lit);
    enter("1", "3.3", "8");
    click();
    EXPECT_FALSE(overLamp.lit);
    EXPECT_TRUE(okLamp.lit);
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

// The same chain with the dispatch inert, as it is while the form is being built.
class ClickChainBeforeStart : public ClickChain {
  protected:
    void SetUp() override {
        ClickChain::SetUp();
        resetDispatch();
    }
};

TEST_F(ClickChainBeforeStart, NothingRunsBeforeTheDispatchIsEnabled) {
    enter("1", "5", "8");
    click();
    EXPECT_EQ(resultEdit.writes, 0);
    EXPECT_FALSE(okLamp.lit);
    EXPECT_FALSE(overLamp.lit);
    EXPECT_EQ(levelsMath.storedResult(), 0.0);
    enableDispatch();
    click();
    EXPECT_EQ(resultEdit.text, "51.2");
}

}  // namespace
}  // namespace adc
