// What the user does with the window and what follows: focus and Tab, keys, typing, picks,
// pastes, clicks and their results and lamps, failure boxes, what a screen reader is told, and
// closing. Built with every backend's test driver, the headless control library's included,
// so the same behaviour holds on each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "network/tests/click_cases.h"
#include "ui/cp1251.h"
#include "ui/tests/user_actions.h"
#include "ui/tests/window_fixture.h"

namespace adc::window_tests {
namespace {

// --- the window as it first shows ---------------------------------------------------------

TEST_F(Window, LetsTheSessionEnd) {
    EXPECT_TRUE(driver::askEndSession(n().mainForm().native()));
}

TEST_F(Window, ShowsItsCyrillicTextsWhateverTheSystemCodePage) {
    EXPECT_EQ(driver::visibleTextUtf8(n().mainForm().native()), "Калькулятор АЦП");
    EXPECT_EQ(driver::visibleTextUtf8(n().calcButton().native()), "расчёт");
    std::vector<std::string> captions;
    for (Label* label : n().labels()) {
        captions.push_back(driver::visibleTextUtf8(label->native()));
    }
    EXPECT_EQ(captions[0], "Максимальный сигнал");
    EXPECT_EQ(captions[6], "Бит");
    EXPECT_EQ(captions[7], "Калькулятор АЦП");
}

TEST_F(Window, ListsShowTheirFiveItemsAndNothingPickedUntilAPick) {
    const std::vector<std::string> bits = {"4", "8", "10", "12", "16"};
    const std::vector<std::string> ranges = {"3.3", "5", "9", "12", "24"};
    for (auto [combo, expected] :
         {std::pair{&n().bitsCombo(), bits}, std::pair{&n().rangeCombo(), ranges}}) {
        EXPECT_EQ(driver::listItemsUtf8(combo->native()), expected);
        EXPECT_LT(driver::pickedItem(combo->native()), 0);
        EXPECT_EQ(driver::visibleTextUtf8(combo->native()), "");
    }
    driver::chooseItem(n().rangeCombo().native(), 0);
    EXPECT_EQ(driver::visibleTextUtf8(n().rangeCombo().native()), "3.3");
}

// Each label is its caption, in its font, plus one pixel each way, wherever it stands; "В" is
// sized to its caption whatever width the table gives it (14).
TEST_F(Window, EachLabelIsItsCaptionPlusOnePixel) {
    const struct {
        const char* caption;
        int left;
        int top;
        int points;
    } expected[] = {
        {"Максимальный сигнал", 70, 240, 10},
        {"Разрядность АЦП", 90, 305, 10},
        {"Напряжение", 90, 175, 10},
        {"Результат АЦП", 95, 430, 10},
        {"В", 360, 240, 11},
        {"В", 360, 180, 11},
        {"Бит", 360, 300, 11},
        {"Калькулятор АЦП", 165, 70, 16},
        {"Автор: разработчик калькулятора АЦП, 2026", 75, 540, 10},
    };
    const std::vector<Label*> labels = n().labels();
    ASSERT_EQ(labels.size(), std::size(expected));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label* label = labels[i];
        const auto& e = expected[i];
        EXPECT_EQ(driver::visibleTextUtf8(label->native()), e.caption);
        EXPECT_EQ(driver::fontCharacterHeight(label->native()), fontPixelHeight(e.points, dpi()))
            << e.caption;
        const toolkit::Size caption = driver::textExtent(label->native(), label->caption);
        const toolkit::Rect outer = toolkit::outerRect(label->native());
        EXPECT_EQ(outer.width(), caption.width + 1) << e.caption;
        EXPECT_EQ(outer.height(), caption.height + 1) << e.caption;
        EXPECT_EQ(outer.left, scaled(label->settings.left));
        EXPECT_EQ(outer.top, scaled(label->settings.top));
        EXPECT_EQ(outer.left, scaled(e.left)) << e.caption;
        EXPECT_EQ(outer.top, scaled(e.top)) << e.caption;
    }
}

// --- focus and keyboard ----------------------------------------------------------------------

TEST_F(Window, FocusStartsInBitsComboAndTabFollowsCreationOrder) {
    ASSERT_TRUE(
        driver::pumpUntil([&] { return toolkit::focusedWindow() == n().bitsCombo().native(); }));
    const std::vector<toolkit::NativeWindow*> cycle = {
        n().calcButton().native(), n().rangeCombo().native(), n().voltageEdit().native(),
        n().resultEdit().native(), n().bitsCombo().native()};
    for (toolkit::NativeWindow* next : cycle) {
        driver::pressKey(Key::Tab);
        EXPECT_EQ(toolkit::focusedWindow(), next);
    }
    for (auto it = cycle.rbegin() + 1; it != cycle.rend(); ++it) {
        driver::pressKey(Key::Tab, /*shift=*/true);
        EXPECT_EQ(toolkit::focusedWindow(), *it);
    }
    driver::pressKey(Key::Tab, true);
    EXPECT_EQ(toolkit::focusedWindow(), n().bitsCombo().native());  // wraps backwards too
}

TEST_F(Window, GivesTheFocusBackToTheCurrentControlWhenActivated) {
    toolkit::setFocus(n().voltageEdit().native());
    driver::switchAwayAndBack(n().mainForm().native(),
                              [] { EXPECT_EQ(toolkit::focusedWindow(), nullptr); });
    EXPECT_TRUE(
        driver::pumpUntil([&] { return toolkit::focusedWindow() == n().voltageEdit().native(); }));
}

TEST_F(Window, ArrowKeysLeaveTheFocusOnTheButton) {
    toolkit::setFocus(n().bitsCombo().native());
    driver::pressKey(Key::Tab);
    ASSERT_EQ(toolkit::focusedWindow(), n().calcButton().native());
    for (Key arrow : {Key::Down, Key::Right, Key::Up, Key::Left}) {
        driver::pressKey(arrow);
        EXPECT_EQ(toolkit::focusedWindow(), n().calcButton().native());
    }
}

// The lists follow the standard editable drop-down, so that the same keys pick the same item
// on every window system.
TEST_F(Window, TypingIntoAClosedListTakesItsPickAway) {
    enter("1", 1, 3);  // 5 V, 12 bits
    pressCalc();
    EXPECT_EQ(result(), "819.2");
    driver::typeOver(n().bitsCombo().native(), "16");
    EXPECT_LT(driver::pickedItem(n().bitsCombo().native()), 0);
    driver::click(n().calcButton().native());  // the field loses the focus: still no pick
    EXPECT_LT(driver::pickedItem(n().bitsCombo().native()), 0);
    EXPECT_EQ(driver::visibleTextUtf8(n().bitsCombo().native()), "16");
    EXPECT_EQ(result(), "0.2");  // as with no bit depth picked
}

TEST_F(Window, TypingIntoAnOpenListPicksTheFirstItemThatBeginsSo) {
    toolkit::setFocus(n().bitsCombo().native());
    driver::pressKey(Key::OpenList);
    driver::typeKeys("1");
    EXPECT_EQ(driver::pickedItem(n().bitsCombo().native()), 2);  // "10"
    driver::pressKey(Key::Enter);
    EXPECT_EQ(driver::pickedItem(n().bitsCombo().native()), 2);
    EXPECT_EQ(driver::visibleTextUtf8(n().bitsCombo().native()), "1");  // the field keeps it
}

// The standard drop-down leaves the list alone on the first change of its field after the user
// picked with the keys: one keystroke keeps the pick, the next takes it away. A pick made by
// the program, or by typing into the open list, goes with the first keystroke, and an opened
// list follows the typing again.
TEST_F(Window, OneKeystrokeAfterAPickByTheKeysKeepsThePick) {
    toolkit::NativeWindow* range = n().rangeCombo().native();  // 3.3, 5, 9, 12, 24
    const auto pickWithKeys = [&](std::vector<Key> keys, const Text& typed) {
        driver::chooseItem(range, -1);
        toolkit::setFocus(range);
        for (Key key : keys) {
            driver::pressKey(key);
        }
        driver::typeKeys(typed);
        if (!keys.empty() && keys.front() == Key::OpenList) {
            driver::pressKey(Key::Enter);
        }
    };
    const struct {
        const char* how;
        std::function<void()> pick;
        int picked;
        int afterOneKey;
    } cases[] = {
        {"by the program", [&] { driver::chooseItem(range, 2); }, 2, -1},
        {"open list, Down, Enter",
         [&] {
             pickWithKeys({Key::OpenList, Key::Down}, "");
         },
         0, 0},
        {"closed list, Down, Down",
         [&] {
             pickWithKeys({Key::Down, Key::Down}, "");
         },
         1, 1},
        {"open list, typed 1, Enter", [&] { pickWithKeys({Key::OpenList}, "1"); }, 3, -1},
    };
    for (const auto& c : cases) {
        c.pick();
        ASSERT_EQ(driver::pickedItem(range), c.picked) << c.how;
        toolkit::setFocus(range);
        driver::pressKey(Key::End);
        driver::typeKeys("x");
        EXPECT_EQ(driver::pickedItem(range), c.afterOneKey) << c.how;
        driver::typeKeys("y");
        EXPECT_EQ(driver::pickedItem(range), -1) << c.how;
    }
    pickWithKeys({Key::OpenList, Key::Down}, "");  // 3.3
    driver::pressKey(Key::OpenList);
    driver::typeKeys("2");
    EXPECT_EQ(driver::pickedItem(range), 4);  // "24"
    driver::pressKey(Key::Enter);
}

TEST_F(Window, AnOpenedListHighlightsNothingSoTwoDownsPickTheSecondItem) {
    toolkit::setFocus(n().bitsCombo().native());
    driver::pressKey(Key::OpenList);
    driver::pressKey(Key::Down);
    driver::pressKey(Key::Down);
    driver::pressKey(Key::Enter);
    EXPECT_EQ(driver::pickedItem(n().bitsCombo().native()), 1);
    EXPECT_EQ(driver::visibleTextUtf8(n().bitsCombo().native()), "8");
}

TEST_F(Window, SpaceOnTheButtonComputesAndEnterInTheVoltageDoesNot) {
    enter("1", 1, 1);  // 5 V, 8 bits
    toolkit::setFocus(n().voltageEdit().native());
    driver::pressKey(Key::Enter);
    EXPECT_EQ(result(), "");
    EXPECT_FALSE(n().okLamp().lit());

    toolkit::setFocus(n().calcButton().native());
    driver::pressKey(Key::Space);
    EXPECT_EQ(result(), "51.2");
}

// --- clicks ------------------------------------------------------------------------------------

class Clicks : public Window, public ::testing::WithParamInterface<testing::ClickCase> {
  protected:
    // Picks the list item with this text, or takes the pick away.
    static void pick(ComboBox& combo, const std::optional<std::string>& item) {
        int index = -1;
        if (item) {
            const std::vector<std::string> items = driver::listItemsUtf8(combo.native());
            const auto found = std::find(items.begin(), items.end(), *item);
            ASSERT_NE(found, items.end()) << *item;
            index = static_cast<int>(found - items.begin());
        }
        driver::chooseItem(combo.native(), index);
    }
};

TEST_P(Clicks, ShowTheCodeAndLightOneLamp) {
    const testing::ClickCase& c = GetParam();
    driver::typeOver(n().resultEdit().native(), "previous");
    driver::typeOver(n().voltageEdit().native(), cp1251FromUtf8(c.voltage));
    pick(n().rangeCombo(), c.range);
    pick(n().bitsCombo(), c.bits);
    pressCalc();
    EXPECT_EQ(result(), c.shown.value_or("previous"));
    EXPECT_EQ(n().overLamp().lit(), c.red);
    EXPECT_EQ(n().okLamp().lit(), !c.red);
}

INSTANTIATE_TEST_SUITE_P(Table, Clicks, ::testing::ValuesIn(testing::loadClickCases()),
                         [](const auto& row) { return "line" + std::to_string(row.param.line); });

// --- sequences of user actions ------------------------------------------------------------

class ActionSequences : public Window, public ::testing::WithParamInterface<testing::ActionCase> {};

TEST_P(ActionSequences, ShowWhatTheStandardControlsShow) {
    testing::ActionPlayer player(n());
    for (const std::string& action : testing::splitActions(GetParam().actions)) {
        EXPECT_EQ(player.play(action), std::nullopt) << "a failure box after " << action;
    }
    EXPECT_EQ(player.shown(), GetParam().shows) << GetParam().actions;
}

INSTANTIATE_TEST_SUITE_P(Table, ActionSequences,
                         ::testing::ValuesIn(testing::loadActionCases(ADC_ACTION_CASES)),
                         [](const auto& row) { return "line" + std::to_string(row.param.line); });

TEST_F(Window, TheVoltageKeepsAPastedTextWhole) {
    const Text longFive = Text(99999, '0') + "5";  // 5 V after 100,000 characters
    driver::pasteOver(n().voltageEdit().native(), longFive);
    EXPECT_EQ(driver::visibleTextUtf8(n().voltageEdit().native()).size(), longFive.size());
    driver::chooseItem(n().rangeCombo().native(), 1);  // 5 V
    driver::chooseItem(n().bitsCombo().native(), 1);   // 8 bits
    pressCalc();
    EXPECT_EQ(result(), "256");
}

// A pasted text ends at its first line break; a tab stays, and the reading skips it.
TEST_F(Window, APasteIntoTheVoltageStopsAtTheFirstLineBreak) {
    driver::chooseItem(n().rangeCombo().native(), 1);  // 5 V
    driver::chooseItem(n().bitsCombo().native(), 1);   // 8 bits
    const struct {
        const char* pasted;
        const char* kept;
        const char* shown;
    } cases[] = {{"1\n2", "1", "51.2"},
                 {"3\r\n4", "3", "153.6"},
                 {"\n7", "", "0"},
                 {"2\t5", "2\t5", "1280"}};
    for (const auto& c : cases) {
        driver::pasteOver(n().voltageEdit().native(), c.pasted);
        EXPECT_EQ(driver::visibleTextUtf8(n().voltageEdit().native()), c.kept) << c.pasted;
        pressCalc();
        EXPECT_EQ(result(), c.shown) << c.pasted;
    }
}

TEST_F(Window, AFailedClickKeepsTheEarlierCodeAndTheCaretStays) {
    enter("1", 1, 1);
    pressCalc();
    ASSERT_EQ(result(), "51.2");
    toolkit::setCaret(n().resultEdit().native(), 2);
    enter("2", 1, 1);
    pressCalc();
    EXPECT_EQ(result(), "102.4");
    EXPECT_EQ(driver::caretPosition(n().resultEdit().native()), 2);
    EXPECT_EQ(toolkit::selectionStart(n().resultEdit().native()), 2);  // as the program reads it
    EXPECT_TRUE(driver::selectionIsEmpty(n().resultEdit().native()));
    enter("2", -1, 1);
    pressCalc();
    EXPECT_EQ(result(), "102.4");
}

// An edit keeps its selection while another control has the focus, so that the result written
// by a click puts the caret where the selection began.
TEST_F(Window, AClickPutsTheCaretWhereTheResultsSelectionBegan) {
    enter("1", 1, 1);
    pressCalc();
    ASSERT_EQ(result(), "51.2");
    toolkit::setFocus(n().resultEdit().native());
    driver::pressKey(Key::Home);
    driver::pressKey(Key::Right);
    driver::pressKey(Key::End, /*shift=*/true);  // "1.2" selected
    pressCalc();                                 // by mouse: the button takes the focus
    driver::pressKey(Key::Tab, /*shift=*/true);  // the bit depth
    driver::pressKey(Key::Tab, /*shift=*/true);  // the result again
    ASSERT_EQ(toolkit::focusedWindow(), n().resultEdit().native());
    driver::typeKeys("Y");
    EXPECT_EQ(result(), "5Y1.2");
}

// A box over the window, modal to it, with the warning icon; the window goes on afterwards.
TEST_F(Window, AnOverflowIsReportedAndTheWindowGoesOn) {
    for (const char* voltage : {"1e400", "1e308"}) {
        enter(voltage, 0, 1);
        const driver::SeenMessage seen =
            driver::watchMessageBox(n().mainForm().native(), [&] { pressCalc(); });
        EXPECT_TRUE(seen.shown) << voltage;
        EXPECT_TRUE(seen.ownedBy) << voltage;
        EXPECT_TRUE(seen.warning) << voltage;
        EXPECT_NE(seen.textUtf8.find("переполнение"), std::string::npos) << seen.textUtf8;
    }
    EXPECT_FALSE(toolkit::quitReceived());
    enter("5", 0, 1);
    pressCalc();
    EXPECT_EQ(result(), "387.878787878788");
    EXPECT_TRUE(n().overLamp().lit());
}

// --- assistive technology ------------------------------------------------------------------

TEST_F(Window, AScreenReaderFindsEveryControlByItsName) {
    const std::vector<Label*> labels = n().labels();
    const struct {
        toolkit::NativeWindow* window;
        driver::Role role;
        std::string name;
        Label* label;  // whose caption names it
    } rows[] = {
        {n().mainForm().native(), driver::Role::Frame, "Калькулятор АЦП", nullptr},
        {n().voltageEdit().native(), driver::Role::EditableText, "Напряжение", labels[2]},
        {n().rangeCombo().native(), driver::Role::ComboBox, "Максимальный сигнал", labels[0]},
        {n().bitsCombo().native(), driver::Role::ComboBox, "Разрядность АЦП", labels[1]},
        {n().calcButton().native(), driver::Role::PushButton, "расчёт", nullptr},
        {n().resultEdit().native(), driver::Role::EditableText, "Результат АЦП", labels[3]},
        {n().okLamp().native(), driver::Role::Indicator, "Код в диапазоне", nullptr},
        {n().overLamp().native(), driver::Role::Indicator, "Код вне диапазона", nullptr},
    };
    for (const auto& row : rows) {
        const driver::Accessible read = driver::accessibleOf(row.window);
        EXPECT_EQ(read.role, row.role) << row.name;
        EXPECT_EQ(read.nameUtf8, row.name);
        if (row.label != nullptr) {
            const driver::LabelledBy relation = driver::labelledBy(row.window);
            EXPECT_TRUE(!relation.supported || relation.label == row.label->native()) << row.name;
        }
    }
    // A list keeps its name whatever is picked; the pick is its value.
    driver::chooseItem(n().rangeCombo().native(), 0);
    const driver::Accessible range = driver::accessibleOf(n().rangeCombo().native());
    EXPECT_EQ(range.nameUtf8, "Максимальный сигнал");
    EXPECT_EQ(range.valueUtf8, "3.3");
}

TEST_F(Window, EachLampTellsAScreenReaderItsStateAndEveryChange) {
    const auto checked = [](LED& lamp) { return driver::accessibleOf(lamp.native()).checked; };
    const std::vector<toolkit::NativeWindow*> lamps = {n().okLamp().native(),
                                                       n().overLamp().native()};
    EXPECT_FALSE(checked(n().okLamp()));
    EXPECT_FALSE(checked(n().overLamp()));

    enter("1", 1, 1);  // green
    EXPECT_EQ(driver::accessibleStateChanges(lamps, [&] { pressCalc(); }),
              (std::vector<int>{1, 0}));
    EXPECT_TRUE(checked(n().okLamp()));
    EXPECT_FALSE(checked(n().overLamp()));

    enter("5", 0, 1);  // red
    EXPECT_EQ(driver::accessibleStateChanges(lamps, [&] { pressCalc(); }),
              (std::vector<int>{1, 1}));
    EXPECT_FALSE(checked(n().okLamp()));
    EXPECT_TRUE(checked(n().overLamp()));

    // The same outcome again changes nothing and tells nothing.
    EXPECT_EQ(driver::accessibleStateChanges(lamps, [&] { pressCalc(); }),
              (std::vector<int>{0, 0}));
}

// --- closing ---------------------------------------------------------------------------------

TEST_F(Window, ClosingEndsTheLoopWithoutDestroyingTheWindow) {
    driver::requestClose(n().mainForm().native());
    EXPECT_TRUE(toolkit::quitReceived());
    EXPECT_NE(n().mainForm().native(), nullptr);  // the loop's end tears it down, not the close
    toolkit::runMessageLoop();                    // ends at once: the quit has come
    EXPECT_TRUE(toolkit::quitReceived());
    EXPECT_EQ(n().mainForm().native(), nullptr);
    for (WindowedElement* control : controls()) {
        EXPECT_EQ(control->native(), nullptr);
    }
    driver::forgetQuit();
}

}  // namespace
}  // namespace adc::window_tests
