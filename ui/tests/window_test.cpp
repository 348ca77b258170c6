// The real window, built by the form class and driven through the window system: what only a
// window system shows (frame, fonts, pixels, native keys and messages). The element rules
// themselves are tested once, on the headless control library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "network/dispatch.h"
#include "network/tests/click_cases.h"
#include "shell/network_form.h"
#include "shell/program.h"
#include "ui/cp1251.h"
#include "ui/raster.h"
#include "ui/tests/driver.h"
#include "ui/tests/lamp_pictures.h"

namespace adc {

namespace toolkit {
// A colour in failure messages, as #rrggbb.
void PrintTo(const Color& color, std::ostream* out) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    *out << text;
}
}  // namespace toolkit

namespace {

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

    // Every control at its place scaled to `at`, in its font's height by the rule at `at`;
    // the button and the lamps at their scaled sizes, each label its caption plus one pixel.
    void expectLaidOutAt(int at) {
        for (WindowedElement* control : controls()) {
            const toolkit::Rect outer = toolkit::outerRect(control->native());
            EXPECT_EQ(outer.left, scaledLength(control->settings.left, at));
            EXPECT_EQ(outer.top, scaledLength(control->settings.top, at));
            EXPECT_EQ(driver::fontCharacterHeight(control->native()),
                      fontPixelHeight(control->settings.font.size, at));
        }
        for (WindowedElement* sized : {static_cast<WindowedElement*>(&n().calcButton()),
                                       static_cast<WindowedElement*>(&n().okLamp()),
                                       static_cast<WindowedElement*>(&n().overLamp())}) {
            const toolkit::Rect outer = toolkit::outerRect(sized->native());
            EXPECT_EQ(outer.width(), scaledLength(sized->settings.width, at));
            EXPECT_EQ(outer.height(), scaledLength(sized->settings.height, at));
        }
        for (Label* label : n().labels()) {
            const toolkit::Size caption = driver::textExtent(label->native(), label->caption);
            const toolkit::Rect outer = toolkit::outerRect(label->native());
            EXPECT_EQ(outer.width(), caption.width + 1) << utf8FromCp1251(label->caption);
            EXPECT_EQ(outer.height(), caption.height + 1) << utf8FromCp1251(label->caption);
        }
    }

    // The lamp shows the element's own picture drawn by the rasteriser at the lamp's size in
    // screen pixels, whatever the resolution and the device pixel ratio.
    void expectLampShowsItsPicture(LED& lamp) {
        const toolkit::Rect client = driver::clientArea(lamp.native());
        const double ratio = driver::devicePixelRatio(lamp.native());
        toolkit::Raster expected(static_cast<int>(std::lround(client.width() * ratio)),
                                 static_cast<int>(std::lround(client.height() * ratio)));
        lamp.paint(expected);
        std::vector<toolkit::Color> drawn;
        for (const toolkit::Color color : expected.pixels()) {
            drawn.push_back(driver::resolve(color));
        }
        const std::vector<toolkit::Color> shown = driver::pixels(lamp.native());
        ASSERT_EQ(shown.size(), drawn.size()) << expected.width() << " x " << expected.height();
        EXPECT_TRUE(shown == drawn) << (lamp.lit() ? "lit" : "dark") << " at " << expected.width()
                                    << " x " << expected.height();
    }

    void expectEveryTextStandsOut();
};

// --- the window as it first shows ---------------------------------------------------------

TEST_F(Window, StandsAtTheTopLeftWithAFixedFrame) {
    if (const char* expected = std::getenv("ADC_EXPECTED_DPI")) {  // set by a run at a dpi
        ASSERT_EQ(dpi(), std::atoi(expected));
    }
    EXPECT_EQ(toolkit::outerRect(n().mainForm().native()), scaled(toolkit::Rect{0, 0, 507, 653}));
    const driver::Frame frame = driver::frameOf(n().mainForm().native());
    EXPECT_TRUE(frame.titleBar);
    EXPECT_TRUE(frame.closeBox);
    EXPECT_FALSE(frame.sizingBorder);
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_TRUE(toolkit::isVisible(n().mainForm().native()));
}

TEST_F(Window, CarriesTheIconAtThreeSizes) {
    EXPECT_TRUE(driver::hasBigIcon(n().mainForm().native()));
    for (int pixels : {16, 32, 48}) {
        EXPECT_TRUE(driver::iconHasSize("KEVA", pixels)) << pixels;
    }
}

TEST_F(Window, FontsFollowThePixelHeightRule) {
    const struct {
        toolkit::NativeWindow* window;
        int points;
        int pixelsAt96;
    } cases[] = {{n().bitsCombo().native(), 8, 11},
                 {n().labels()[0]->native(), 10, 13},
                 {n().labels()[4]->native(), 11, 15},
                 {n().labels()[7]->native(), 16, 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(fontPixelHeight(c.points, 96), c.pixelsAt96);
        EXPECT_EQ(driver::fontCharacterHeight(c.window), fontPixelHeight(c.points, dpi()))
            << c.points << " points at " << dpi() << " dpi";
    }
}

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

TEST_F(Window, EachLabelIsItsCaptionPlusOnePixel) {
    for (Label* label : n().labels()) {
        const toolkit::Size caption = driver::textExtent(label->native(), label->caption);
        const toolkit::Rect outer = toolkit::outerRect(label->native());
        EXPECT_EQ(outer.width(), caption.width + 1) << utf8FromCp1251(label->caption);
        EXPECT_EQ(outer.height(), caption.height + 1) << utf8FromCp1251(label->caption);
        EXPECT_EQ(outer.left, scaled(label->settings.left));
        EXPECT_EQ(outer.top, scaled(label->settings.top));
    }
}

TEST_F(Window, ControlsKeepTheirPlacesAndSizes) {
    EXPECT_EQ(toolkit::outerRect(n().calcButton().native()),
              scaled(toolkit::Rect{240, 355, 330, 385}));
    EXPECT_EQ(toolkit::outerRect(n().okLamp().native()), scaled(toolkit::Rect{255, 465, 280, 490}));
    // No border of its own: the lamp paints all of its 25 x 25 pixels, scaled.
    EXPECT_EQ(driver::clientArea(n().okLamp().native()), scaled(toolkit::Rect{0, 0, 25, 25}));
    expectLaidOutAt(dpi());
}

bool overlap(const toolkit::Rect& a, const toolkit::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(Window, NoLabelOverlapsAnotherControl) {
    for (Label* label : n().labels()) {
        const toolkit::Rect outer = toolkit::outerRect(label->native());
        for (WindowedElement* other : controls()) {
            if (other != label) {
                EXPECT_FALSE(overlap(outer, toolkit::outerRect(other->native())))
                    << utf8FromCp1251(label->caption) << " at " << dpi() << " dpi";
            }
        }
    }
}

// What fits its control at 96 dpi fits it at every resolution: the fonts and the controls grow
// together. Measured in each control's own font against its client area.
TEST_F(Window, TextsFitTheirControlsAtAnyResolution) {
    std::vector<std::pair<toolkit::NativeWindow*, Text>> texts = {
        {n().calcButton().native(), n().calcButton().caption},
        {n().resultEdit().native(), "102.4"},
        {n().voltageEdit().native(), "1e400"},
    };
    for (Label* label : n().labels()) {
        texts.emplace_back(label->native(), label->caption);
    }
    for (ComboBox* combo : {&n().bitsCombo(), &n().rangeCombo()}) {
        for (const std::string& item : driver::listItemsUtf8(combo->native())) {
            texts.emplace_back(combo->native(), cp1251FromUtf8(item));
        }
    }
    for (const auto& [window, text] : texts) {
        const toolkit::Size extent = driver::textExtent(window, text);
        const toolkit::Rect client = driver::clientArea(window);
        EXPECT_LE(extent.width, client.width()) << utf8FromCp1251(text) << " at " << dpi();
        EXPECT_LE(extent.height, client.height()) << utf8FromCp1251(text) << " at " << dpi();
    }
}

// The window system says the window now shows at another resolution (it moved to another
// screen): it stands where suggested, at its own scaled size, and everything in it is laid
// out and lettered at the new resolution, and still computes.
TEST_F(Window, ALayoutFollowsAResolutionChange) {
    const int to = dpi() == 144 ? 96 : 144;
    const toolkit::Rect suggested{40, 30, 40 + 600, 30 + 800};
    if (!driver::sendResolutionChange(n().mainForm().native(), to, suggested)) {
        GTEST_SKIP() << "this window system scales the window itself";
    }
    EXPECT_EQ(toolkit::outerRect(n().mainForm().native()),
              (toolkit::Rect{40, 30, 40 + scaledLength(507, to), 30 + scaledLength(653, to)}));
    expectLaidOutAt(to);
    enter("1", 1, 1);
    pressCalc();
    EXPECT_EQ(result(), "51.2");
    driver::pump();
    expectLampShowsItsPicture(n().okLamp());
    EXPECT_EQ(toolkit::outerRect(n().okLamp().native()).width(), scaledLength(25, to));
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
    driver::switchAwayAndBack(n().mainForm().native());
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

TEST_F(Window, FocusMovedByTabShowsOnTheButton) {
    toolkit::setFocus(n().bitsCombo().native());
    driver::pump();
    const std::vector<toolkit::Color> unfocused = driver::pixels(n().calcButton().native());
    driver::pressKey(Key::Tab);
    ASSERT_EQ(toolkit::focusedWindow(), n().calcButton().native());
    EXPECT_NE(driver::pixels(n().calcButton().native()), unfocused);
}

int brightness(toolkit::Color c) {
    return c.red + c.green + c.blue;
}

TEST_F(Window, EditsHaveTheSunkenEdge) {
    for (Edit* edit : {&n().voltageEdit(), &n().resultEdit()}) {
        const std::vector<toolkit::Color> shown = driver::pixels(edit->native());
        const toolkit::Rect outer = toolkit::outerRect(edit->native());
        const auto at = [&](int x, int y) {
            return shown[static_cast<std::size_t>(y * outer.width() + x)];
        };
        const int w = outer.width();
        const int h = outer.height();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(w * h));
        // Shadow on the upper left, light on the lower right, whatever the colours.
        EXPECT_LT(brightness(at(0, h / 2)), brightness(at(w - 1, h / 2)));
        EXPECT_LT(brightness(at(w / 2, 0)), brightness(at(w / 2, h - 1)));
        EXPECT_LT(brightness(at(1, h / 2)), brightness(at(w - 1, h / 2)));
    }
}

// The lists follow the standard editable drop-down, so that the same keys pick the same item
// on every window system.
TEST_F(Window, TypingIntoAClosedListTakesItsPickAway) {
    driver::chooseItem(n().bitsCombo().native(), 3);
    driver::typeOver(n().bitsCombo().native(), "16");
    EXPECT_LT(driver::pickedItem(n().bitsCombo().native()), 0);
    driver::click(n().calcButton().native());  // the field loses the focus: still no pick
    EXPECT_LT(driver::pickedItem(n().bitsCombo().native()), 0);
    EXPECT_EQ(driver::visibleTextUtf8(n().bitsCombo().native()), "16");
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

TEST_F(Window, AnOverflowIsReportedAndTheWindowGoesOn) {
    for (const char* voltage : {"1e400", "1e308"}) {
        enter(voltage, 0, 1);
        const driver::SeenMessage seen =
            driver::watchMessageBox(n().mainForm().native(), [&] { pressCalc(); });
        EXPECT_TRUE(seen.shown) << voltage;
        EXPECT_TRUE(seen.ownedBy) << voltage;
        EXPECT_NE(seen.textUtf8.find("переполнение"), std::string::npos) << seen.textUtf8;
    }
    enter("5", 0, 1);
    pressCalc();
    EXPECT_EQ(result(), "387.878787878788");
    EXPECT_TRUE(n().overLamp().lit());
}

// --- the lamps as painted ------------------------------------------------------------------

// Both programs show the rasteriser's picture of each state, pixel for pixel, drawn at the
// lamp's size in screen pixels: at 96 dpi and a ratio of 1 the reference pictures.
TEST_F(Window, LampsShowTheirPicturesInEveryState) {
    const auto pictures = toolkit::testing::readLampPictures();
    toolkit::testing::Legend legend = toolkit::testing::kLampLegend;
    legend[0].second = driver::resolve(toolkit::kButtonFace);     // '.', as this system shows it
    if (const char* ratio = std::getenv("ADC_EXPECTED_RATIO")) {  // set by a run that asks for one
        ASSERT_EQ(driver::devicePixelRatio(n().okLamp().native()), std::stod(ratio));
    }
    const bool atReferenceSize = driver::pixels(n().okLamp().native()).size() == 25u * 25u;
    const auto expectShown = [&](LED& lamp, const char* name) {
        expectLampShowsItsPicture(lamp);
        if (atReferenceSize) {
            EXPECT_EQ(toolkit::testing::picture(driver::pixels(lamp.native()), 25, legend),
                      pictures.at(name));
        }
    };
    expectShown(n().okLamp(), "green dark");
    expectShown(n().overLamp(), "red dark");
    enter("1", 1, 1);
    pressCalc();  // green lights
    driver::pump();
    expectShown(n().okLamp(), "green lit");
    expectShown(n().overLamp(), "red dark");
    enter("5", 0, 1);
    pressCalc();  // red lights
    driver::pump();
    expectShown(n().overLamp(), "red lit");
    expectShown(n().okLamp(), "green dark");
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

// --- colours -----------------------------------------------------------------------------------

// One digest a pixel row (64-bit FNV-1a over its red, green and blue bytes), so that a
// difference names its rows.
std::vector<std::string> rowDigests(const driver::Picture& shown) {
    std::vector<std::string> rows;
    for (int y = 0; y < shown.height; ++y) {
        std::uint64_t hash = 14695981039346656037ULL;
        for (int x = 0; x < shown.width; ++x) {
            const toolkit::Color c = shown.pixels[static_cast<std::size_t>(y * shown.width + x)];
            for (const std::uint8_t byte : {c.red, c.green, c.blue}) {
                hash = (hash ^ byte) * 1099511628211ULL;
            }
        }
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        rows.emplace_back(text);
    }
    return rows;
}

// The golden file: "width height" on its first line, then one digest a row.
std::vector<std::string> goldenLines(const driver::Picture& shown) {
    std::vector<std::string> lines = rowDigests(shown);
    lines.insert(lines.begin(), std::to_string(shown.width) + " " + std::to_string(shown.height));
    return lines;
}

// A binary PPM, for a look at what the window showed.
void writePpm(const std::string& path, const driver::Picture& shown) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << shown.width << " " << shown.height << "\n255\n";
    for (const toolkit::Color c : shown.pixels) {
        out.put(static_cast<char>(c.red))
            .put(static_cast<char>(c.green))
            .put(static_cast<char>(c.blue));
    }
}

// With the system's default colours the window shows, pixel for pixel, what it showed when
// every text was plain black: the whole client area, with the focus moved by Tab to the button
// so that no caret blinks. ADC_RECORD_WINDOW_GOLDEN=1 records the file again.
TEST_F(Window, DefaultColoursShowTheRecordedPicture) {
    if (dpi() != 96) {
        GTEST_SKIP() << "the picture is recorded at 96 dpi; this screen has " << dpi();
    }
    ASSERT_TRUE(
        driver::pumpUntil([&] { return toolkit::focusedWindow() == n().bitsCombo().native(); }));
    driver::pressKey(Key::Tab);
    ASSERT_EQ(toolkit::focusedWindow(), n().calcButton().native());
    driver::pump();
    const driver::Picture shown = driver::clientPicture(n().mainForm().native());
    ASSERT_EQ(shown.pixels.size(), static_cast<std::size_t>(shown.width * shown.height));
    const std::vector<std::string> lines = goldenLines(shown);
    if (const char* record = std::getenv("ADC_RECORD_WINDOW_GOLDEN"); record && *record == '1') {
        std::ofstream out(ADC_WINDOW_GOLDEN);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
        writePpm(ADC_WINDOW_SHOWN, shown);
        GTEST_SKIP() << "recorded " << ADC_WINDOW_GOLDEN;
    }
    std::ifstream in(ADC_WINDOW_GOLDEN);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        expected.push_back(line);
    }
    ASSERT_FALSE(expected.empty()) << "no golden file at " << ADC_WINDOW_GOLDEN;
    if (lines != expected) {
        writePpm(ADC_WINDOW_SHOWN, shown);
        int differing = 0;
        std::size_t first = 0;
        for (std::size_t i = std::min(lines.size(), expected.size()); i-- > 0;) {
            if (lines[i] != expected[i]) {
                ++differing;
                first = i;
            }
        }
        ADD_FAILURE() << "the window differs from " << ADC_WINDOW_GOLDEN << " (size " << lines[0]
                      << ", recorded " << expected[0] << ") in " << differing
                      << " lines, the first line " << first + 1 << "; it showed "
                      << ADC_WINDOW_SHOWN;
    }
}

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two colours.
double luminance(toolkit::Color c) {
    const auto linear = [](std::uint8_t channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(toolkit::Color a, toolkit::Color b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A control's text as it stands out: its background is its most frequent colour, its text the
// pixel of greatest contrast to that. A control all of one colour shows no text: 1.
struct TextLook {
    toolkit::Color background;
    double contrast = 0;
};

TextLook textLook(const driver::Picture& shown) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (const toolkit::Color c : shown.pixels) {
        ++counts[{c.red, c.green, c.blue}];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    if (most == counts.end()) {
        return {};
    }
    const auto [r, g, b] = most->first;
    const toolkit::Color background = toolkit::rgb(
        static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    double greatest = 1;
    for (const toolkit::Color c : shown.pixels) {
        greatest = std::max(greatest, contrast(c, background));
    }
    return {background, greatest};
}

// Every text stands out from its background by at least WCAG's 4.5:1: the labels, the title
// and the credit, the voltage and the result with a text in them, both lists' fields with a
// pick, and the button. The backgrounds are the system's colours of the moment, which shows
// that the window follows the scheme (the button's face is the system's own).
void Window::expectEveryTextStandsOut() {
    enter("1", 1, 1);
    pressCalc();
    ASSERT_EQ(result(), "51.2");
    struct Shown {
        std::string name;
        toolkit::NativeWindow* window;
        toolkit::NativeWindow* focus;  // elsewhere, so that no caret, selection or focus mark shows
        std::optional<toolkit::Color> background;
    };
    toolkit::NativeWindow* button = n().calcButton().native();
    std::vector<Shown> texts = {
        {"voltage", n().voltageEdit().native(), button, toolkit::kWindowBackground},
        {"result", n().resultEdit().native(), button, toolkit::kWindowBackground},
        {"range list", n().rangeCombo().native(), button, toolkit::kWindowBackground},
        {"bits list", n().bitsCombo().native(), button, toolkit::kWindowBackground},
        {"button", button, n().bitsCombo().native(), std::nullopt},
    };
    for (Label* label : n().labels()) {
        texts.push_back(
            {utf8FromCp1251(label->caption), label->native(), button, toolkit::kButtonFace});
    }
    double lowest = 22;  // above the greatest ratio, 21
    std::string lowestName;
    for (const Shown& text : texts) {
        toolkit::setFocus(text.focus);
        driver::pump();
        const TextLook look = textLook(driver::textAreaPicture(text.window));
        const double ratio = look.contrast;
        EXPECT_GE(ratio, 4.5) << text.name;
        if (text.background) {
            EXPECT_EQ(look.background, driver::resolve(*text.background)) << text.name;
        }
        if (ratio < lowest) {
            lowest = ratio;
            lowestName = text.name;
        }
    }
    RecordProperty("lowestContrast", std::to_string(lowest));
    std::printf("lowest text contrast %.2f:1 (%s)\n", lowest, lowestName.c_str());
}

// A dark scheme (a high-contrast black one on Windows, a Breeze-Dark-like palette on Linux)
// chosen before the program starts...
class DarkWindow : public Window {
  protected:
    void SetUp() override {
        driver::useDarkColors();
        Window::SetUp();
    }
};

TEST_F(DarkWindow, EveryTextStandsOutFromItsBackground) {
    expectEveryTextStandsOut();
}

// ...or while the window is open. The colours found come back afterwards, for the tests that
// follow in the same session.
TEST_F(Window, EveryTextFollowsADarkSchemeChosenWhileItIsOpen) {
    const toolkit::Color systemColors[] = {toolkit::kButtonFace, toolkit::kWindowBackground,
                                           toolkit::kButtonText, toolkit::kWindowText};
    std::vector<toolkit::Color> found;
    for (const toolkit::Color color : systemColors) {
        found.push_back(driver::resolve(color));
    }
    driver::useDarkColors();
    expectEveryTextStandsOut();
    driver::restoreColors();
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(driver::resolve(systemColors[i]), found[i]);
    }
}

// --- soak -------------------------------------------------------------------------------------

// Ten thousand presses alternating red and green leave the process where it stood after a
// thousand: its memory within 64 KiB (the allocator's own rounding), and the windows and
// drawing objects the backend holds unchanged.
TEST_F(Window, TenThousandPressesKeepTheProcessFlat) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    driver::typeOver(n().voltageEdit().native(), "5");
    driver::chooseItem(n().bitsCombo().native(), 1);
    const auto presses = [&](int count) {
        for (int i = 0; i < count; ++i) {
            driver::chooseItem(n().rangeCombo().native(), i % 2 == 0 ? 0 : 4);  // red, then green
            pressCalc();
        }
        driver::pump();
    };
    presses(1000);  // warm-up: caches, fonts, the first paints
    const long warmKib = driver::processMemoryKib();
    const toolkit::ResourceCounts warm = toolkit::liveResources();
    presses(9000);
    const long afterKib = driver::processMemoryKib();
    RecordProperty("memoryKibAfter1000", std::to_string(warmKib));
    RecordProperty("memoryKibAfter10000", std::to_string(afterKib));
    ASSERT_GT(warmKib, 0);  // the system does count it
    EXPECT_LE(afterKib - warmKib, 64) << warmKib << " KiB after 1,000 presses";
    EXPECT_EQ(toolkit::liveResources(), warm);
    // After so many fast presses the next one still computes right.
    driver::chooseItem(n().rangeCombo().native(), 1);
    pressCalc();
    EXPECT_EQ(result(), "256");
    EXPECT_TRUE(n().okLamp().lit());
}

// A thousand overflow reports, each shown and dismissed, leave the process where it stood
// after the first hundred, and the click after them computes right.
TEST_F(Window, AThousandFailureBoxesKeepTheProcessFlat) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    driver::chooseItem(n().bitsCombo().native(), 1);
    driver::chooseItem(n().rangeCombo().native(), 1);
    driver::typeOver(n().voltageEdit().native(), "1e400");
    int shown = 0;
    const auto boxes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            shown += driver::watchMessageBox(n().mainForm().native(), [&] { pressCalc(); }).shown;
        }
        driver::pump();
    };
    boxes(100);  // warm-up
    const long warmKib = driver::processMemoryKib();
    const toolkit::ResourceCounts warm = toolkit::liveResources();
    boxes(900);
    const long afterKib = driver::processMemoryKib();
    RecordProperty("memoryKibAfter100", std::to_string(warmKib));
    RecordProperty("memoryKibAfter1000", std::to_string(afterKib));
    EXPECT_EQ(shown, 1000);
    // Wine's working set wanders by a few dozen pages; the fault this guards against kept
    // kilobytes a box, well over a megabyte here.
    EXPECT_LE(afterKib - warmKib, 128) << warmKib << " KiB after 100 boxes";
    EXPECT_EQ(toolkit::liveResources(), warm);
    driver::typeOver(n().voltageEdit().native(), "1");
    pressCalc();
    EXPECT_EQ(result(), "51.2");
}

// --- closing ---------------------------------------------------------------------------------

TEST_F(Window, ClosingEndsTheLoopWithoutDestroyingTheWindow) {
    driver::requestClose(n().mainForm().native());
    EXPECT_TRUE(toolkit::quitReceived());
    EXPECT_NE(n().mainForm().native(), nullptr);  // the loop's end tears it down, not the close
    driver::forgetQuit();
}

}  // namespace
}  // namespace adc
