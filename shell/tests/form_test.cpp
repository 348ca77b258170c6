// The form class and the window's element rules, on the headless control library.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless/headless.h"
#include "network/dispatch.h"
#include "network/floating_point_failure.h"
#include "shell/network_form.h"
#include "shell/program.h"
#include "ui/cp1251.h"

namespace adc {
namespace {

namespace headless = toolkit::headless;

void freshProcess() {
    resetDispatch();
    headless::reset();
}

class Form : public ::testing::Test {
  protected:
    std::optional<TClassMainForm_1237DD0> network;

    void SetUp() override {
        freshProcess();
        installCalculationFailureReport();
        network.emplace();
        network->mainForm().start();
    }
    void TearDown() override {
        network.reset();
        freshProcess();
    }

    TClassMainForm_1237DD0& n() { return *network; }
    toolkit::NativeWindow* focused() { return toolkit::focusedWindow(); }

    // Items: ranges 3.3, 5, 9, 12, 24; bits 4, 8, 10, 12, 16.
    void enter(const char* voltage, int rangeItem, int bitsItem) {
        headless::type(n().voltageEdit().native(), voltage);
        headless::choose(n().rangeCombo().native(), rangeItem);
        headless::choose(n().bitsCombo().native(), bitsItem);
    }
    void pressCalc() { headless::click(n().calcButton().native()); }
    Text result() { return toolkit::text(n().resultEdit().native()); }
};

// --- text colours ------------------------------------------------------------------------------

// Every text of the window is in the default black, which stands for the system's text colour
// of its background: the labels and the button on the button face, the fields on the window
// background.
TEST_F(Form, TextsTakeTheSystemTextColourOfTheirBackground) {
    for (Label* label : n().labels()) {
        EXPECT_EQ(headless::textColor(label->native()), toolkit::kButtonText)
            << utf8FromCp1251(label->caption);
    }
    EXPECT_EQ(headless::textColor(n().calcButton().native()), toolkit::kButtonText);
    for (WindowedElement* field : std::initializer_list<WindowedElement*>{
             &n().voltageEdit(), &n().resultEdit(), &n().rangeCombo(), &n().bitsCombo()}) {
        EXPECT_EQ(headless::textColor(field->native()), toolkit::kWindowText);
    }
}

// A font's own colour, and black on a plain background, stay as they are; a font taken from
// the window follows the element's own background.
TEST(TextColour, FollowsTheSystemOnlyForDefaultBlackOnASystemBackground) {
    using toolkit::Color;
    using toolkit::rgb;
    const struct {
        Color background;
        Color font;
        bool parentFont;
        Color shown;
    } cases[] = {
        {toolkit::kButtonFace, rgb(0, 0, 0), false, toolkit::kButtonText},
        {toolkit::kWindowBackground, rgb(0, 0, 0), false, toolkit::kWindowText},
        {toolkit::kWindowBackground, rgb(0, 0, 0), true, toolkit::kWindowText},
        {toolkit::kButtonFace, rgb(128, 0, 0), false, rgb(128, 0, 0)},
        {rgb(255, 255, 255), rgb(0, 0, 0), false, rgb(0, 0, 0)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        freshProcess();
        MainForm form;
        form.settings.color = toolkit::kButtonFace;
        form.init();
        Label label(form);
        label.settings.color = c.background;
        label.settings.font.color = c.font;
        label.settings.parentFont = c.parentFont;
        label.caption = "x";
        label.init();
        EXPECT_EQ(headless::textColor(label.native()), c.shown) << "case " << i;
    }
    freshProcess();
}

// --- focus and Tab -----------------------------------------------------------------------------

TEST_F(Form, FocusStartsInBitsComboAndTabFollowsCreationOrder) {
    EXPECT_EQ(focused(), n().bitsCombo().native());
    const std::vector<toolkit::NativeWindow*> cycle = {
        n().calcButton().native(), n().rangeCombo().native(), n().voltageEdit().native(),
        n().resultEdit().native(), n().bitsCombo().native()};
    for (toolkit::NativeWindow* next : cycle) {
        headless::pressTab();
        EXPECT_EQ(focused(), next);
    }
    for (auto it = cycle.rbegin() + 1; it != cycle.rend(); ++it) {
        headless::pressTab(/*shift=*/true);
        EXPECT_EQ(focused(), *it);
    }
    headless::pressTab(true);
    EXPECT_EQ(focused(), n().bitsCombo().native());  // wraps backwards too
}

TEST_F(Form, TabPassesOverAControlThatIsDisabledOrHidden) {
    toolkit::setEnabled(n().rangeCombo().native(), false);
    toolkit::setVisible(n().resultEdit().native(), false);
    headless::pressTab();
    headless::pressTab();
    EXPECT_EQ(focused(), n().voltageEdit().native());
    headless::pressTab();
    EXPECT_EQ(focused(), n().bitsCombo().native());
}

TEST_F(Form, GivesTheFocusBackToTheCurrentControlWhenActivated) {
    headless::type(n().voltageEdit().native(), "1");
    headless::deactivate(n().mainForm().native());
    EXPECT_EQ(focused(), nullptr);
    headless::activate(n().mainForm().native());
    EXPECT_EQ(focused(), n().voltageEdit().native());
}

TEST_F(Form, SpaceOnTheButtonComputes) {
    enter("1", 1, 1);  // 5 V, 8 bits
    toolkit::setFocus(n().calcButton().native());
    headless::pressSpace();
    EXPECT_EQ(result(), "51.2");
}

// --- the controls as built ------------------------------------------------------------------

TEST_F(Form, ListsHaveTheirFiveItemsAndNothingSelected) {
    const std::vector<Text> bits = {"4", "8", "10", "12", "16"};
    const std::vector<Text> ranges = {"3.3", "5", "9", "12", "24"};
    for (auto [combo, expected] :
         {std::pair{&n().bitsCombo(), bits}, std::pair{&n().rangeCombo(), ranges}}) {
        ASSERT_EQ(toolkit::itemCount(combo->native()), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(toolkit::itemText(combo->native(), i), expected[static_cast<std::size_t>(i)]);
        }
        EXPECT_LT(toolkit::selectedIndex(combo->native()), 0);
        EXPECT_EQ(toolkit::text(combo->native()), "");
    }
}

// With the headless metric a character is (h + 1) / 2 wide and a line h + 2 high, h being
// 13 pixels at 10 points, 15 at 11 and 21 at 16; the label adds a pixel each way.
TEST_F(Form, EachLabelIsItsCaptionPlusOnePixel) {
    struct Expected {
        int left, top, width, height;
    };
    const Expected expected[] = {
        {70, 240, 19 * 7 + 1, 16},   // "Максимальный сигнал"
        {90, 305, 15 * 7 + 1, 16},   // "Разрядность АЦП"
        {90, 175, 10 * 7 + 1, 16},   // "Напряжение"
        {95, 430, 13 * 7 + 1, 16},   // "Результат АЦП"
        {360, 240, 8 + 1, 18},       // "В", whatever its width setting (14)
        {360, 180, 8 + 1, 18},       // "В"
        {360, 300, 3 * 8 + 1, 18},   // "Бит"
        {165, 70, 15 * 11 + 1, 24},  // "Калькулятор АЦП"
    };
    const std::vector<Label*> labels = n().labels();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const toolkit::Rect outer = toolkit::outerRect(labels[i]->native());
        const Expected& e = expected[i];
        EXPECT_EQ(outer, (toolkit::Rect{e.left, e.top, e.left + e.width, e.top + e.height}))
            << utf8FromCp1251(labels[i]->caption);
    }
}

// Every control's outer rectangle and line height, bottom of the stacking order first.
std::vector<std::pair<toolkit::Rect, int>> controlLayout(TClassMainForm_1237DD0& form) {
    std::vector<std::pair<toolkit::Rect, int>> layout;
    for (toolkit::NativeWindow* control : headless::children(form.mainForm().native())) {
        layout.emplace_back(toolkit::outerRect(control), toolkit::measureText(control, "x").height);
    }
    return layout;
}

// A move to a screen of another resolution lays the whole window out as a start on that screen
// does, at the place the window system suggests; and a move back restores every pixel.
TEST(FormResolution, AChangeLaysEveryControlOutAsAStartAtTheNewResolution) {
    std::vector<std::pair<toolkit::Rect, int>> startedAt144;
    freshProcess();
    headless::setPixelsPerInch(144);
    {
        TClassMainForm_1237DD0 network;
        network.mainForm().start();
        startedAt144 = controlLayout(network);
        EXPECT_EQ(toolkit::outerRect(network.mainForm().native()),
                  (toolkit::Rect{0, 0, 761, 980}));  // 507 x 653 x 1.5
    }
    freshProcess();
    TClassMainForm_1237DD0 network;
    network.mainForm().start();
    const std::vector<std::pair<toolkit::Rect, int>> startedAt96 = controlLayout(network);
    ASSERT_NE(startedAt96, startedAt144);
    headless::changeResolution(network.mainForm().native(), 144, {10, 20, 700, 900});
    EXPECT_EQ(controlLayout(network), startedAt144);
    EXPECT_EQ(toolkit::outerRect(network.mainForm().native()),
              (toolkit::Rect{10, 20, 10 + 761, 20 + 980}));
    headless::changeResolution(network.mainForm().native(), 96, {0, 0, 507, 653});
    EXPECT_EQ(controlLayout(network), startedAt96);
    EXPECT_EQ(toolkit::outerRect(network.mainForm().native()), (toolkit::Rect{0, 0, 507, 653}));
}

TEST_F(Form, ControlsAreStackedInCreationOrder) {
    const std::vector<toolkit::NativeWindow*> stacked = headless::children(n().mainForm().native());
    ASSERT_EQ(stacked.size(), 16u);
    EXPECT_EQ(stacked.front(), n().bitsCombo().native());
    EXPECT_EQ(stacked[13], n().overLamp().native());
    EXPECT_EQ(stacked.back(), n().okLamp().native());
}

// --- clicks ------------------------------------------------------------------------------------

TEST_F(Form, ALampRepaintsOnlyWhenTheOutcomeChanges) {
    enter("5", 0, 1);
    pressCalc();  // red
    enter("1", 0, 1);
    pressCalc();  // green: OverLamp off, OkLamp on
    pressCalc();  // green again: nothing repaints
    EXPECT_EQ(headless::repaintRequests(n().overLamp().native()), 2);
    EXPECT_EQ(headless::repaintRequests(n().okLamp().native()), 1);
}

TEST_F(Form, AResultWritePutsTheCaretBackWhereItWas) {
    enter("1", 1, 1);
    pressCalc();
    toolkit::setCaret(n().resultEdit().native(), 2);
    enter("2", 1, 1);
    pressCalc();
    EXPECT_EQ(result(), "102.4");
    EXPECT_EQ(toolkit::selectionStart(n().resultEdit().native()), 2);
}

TEST_F(Form, TypingIntoAListsFieldTakesItsPickAway) {
    enter("1", 1, 3);  // 5 V, 12 bits
    pressCalc();
    EXPECT_EQ(result(), "819.2");
    headless::type(n().bitsCombo().native(), "16");
    pressCalc();
    EXPECT_EQ(result(), "0.2");  // as with no bit depth picked
}

TEST_F(Form, AnOverflowIsReportedOverTheWindowAndTheWindowGoesOn) {
    for (const char* voltage : {"1e400", "1e308"}) {
        enter(voltage, 0, 1);
        pressCalc();
    }
    ASSERT_EQ(headless::messages().size(), 2u);
    for (const headless::Message& message : headless::messages()) {
        EXPECT_EQ(message.owner, n().mainForm().native());
        EXPECT_NE(message.text.find(cp1251FromUtf8("переполнение")), Text::npos);
        EXPECT_EQ(message.style, toolkit::MessageStyle::Warning);
    }
    EXPECT_FALSE(toolkit::quitReceived());
    enter("5", 0, 1);
    pressCalc();
    EXPECT_EQ(result(), "387.878787878788");
    EXPECT_TRUE(n().overLamp().lit());
}

// --- resources ---------------------------------------------------------------------------------

TEST_F(Form, TenThousandClicksHoldNoMoreWindowsOrDrawingObjects) {
    headless::type(n().voltageEdit().native(), "5");
    headless::choose(n().bitsCombo().native(), 1);
    const toolkit::ResourceCounts before = toolkit::liveResources();
    for (int i = 0; i < 10000; ++i) {
        headless::choose(n().rangeCombo().native(), i % 2 == 0 ? 0 : 4);  // red, then green
        pressCalc();
    }
    EXPECT_TRUE(n().okLamp().lit());
    EXPECT_EQ(toolkit::liveResources(), before);
}

TEST(FormResources, TheNetworkReleasesEverythingItMade) {
    freshProcess();
    const toolkit::ResourceCounts empty = toolkit::liveResources();
    {
        TClassMainForm_1237DD0 network;
        network.mainForm().start();
        // The window and its 16 controls; a font each, the icon, eight pens and brushes a lamp.
        EXPECT_EQ(toolkit::liveResources().windows - empty.windows, 17);
        EXPECT_EQ(toolkit::liveResources().drawingObjects - empty.drawingObjects, 17 + 1 + 16);
    }
    EXPECT_EQ(toolkit::liveResources(), empty);
    freshProcess();
}

// --- lifetime ----------------------------------------------------------------------------------

std::vector<std::string>* lifecycleLog = nullptr;

void note(const char* element, bool created) {
    lifecycleLog->push_back(std::string(created ? "+" : "-") + element);
}

const std::vector<std::string> kCreationOrder = {
    "MainForm",         "BitsCombo",     "LevelsMath",   "CalcButton",  "RangeCombo",
    "StepMath",         "VoltageEdit",   "CodeMath",     "CalcHub",     "ResultEdit",
    "RangeLabel",       "BitsLabel",     "VoltageLabel", "ResultLabel", "RangeUnitLabel",
    "VoltageUnitLabel", "BitsUnitLabel", "TitleLabel",   "RangeCheck",  "OverLamp",
    "CreditLabel",      "OkLamp",        "OverHub",      "InRangeHub"};

TEST(FormLifetime, CreatedInTableOrderAndDestroyedInReverse) {
    freshProcess();
    std::vector<std::string> log;
    lifecycleLog = &log;
    TClassMainForm_1237DD0::lifecycleObserver = &note;
    { TClassMainForm_1237DD0 network; }
    TClassMainForm_1237DD0::lifecycleObserver = nullptr;
    std::vector<std::string> expected;
    for (const std::string& name : kCreationOrder) {
        expected.push_back("+" + name);
    }
    for (auto it = kCreationOrder.rbegin(); it != kCreationOrder.rend(); ++it) {
        expected.push_back("-" + *it);
    }
    EXPECT_EQ(log, expected);
    freshProcess();
}

TEST(FormLifetime, NothingFiresBeforeTheStartStep) {
    freshProcess();
    TClassMainForm_1237DD0 network;
    EXPECT_FALSE(toolkit::isVisible(network.mainForm().native()));  // hidden until started
    headless::type(network.voltageEdit().native(), "1");
    headless::choose(network.rangeCombo().native(), 1);
    headless::choose(network.bitsCombo().native(), 1);
    headless::click(network.calcButton().native());
    EXPECT_EQ(toolkit::text(network.resultEdit().native()), "");
    EXPECT_FALSE(network.okLamp().lit());
    EXPECT_FALSE(network.overLamp().lit());

    network.mainForm().start();
    EXPECT_TRUE(toolkit::isVisible(network.mainForm().native()));
    headless::click(network.calcButton().native());
    EXPECT_EQ(toolkit::text(network.resultEdit().native()), "51.2");
    freshProcess();
}

TEST_F(Form, ClosingEndsTheLoopWhichTearsTheWindowsDownLastCreatedFirst) {
    headless::post([this] { headless::requestClose(n().mainForm().native()); });
    toolkit::runMessageLoop();
    EXPECT_TRUE(toolkit::quitReceived());
    EXPECT_EQ(n().mainForm().native(), nullptr);
    const std::vector<toolkit::WindowEvents*> expected = {
        &n().okLamp(),      n().labels()[8],   &n().overLamp(),   n().labels()[7],
        n().labels()[6],    n().labels()[5],   n().labels()[4],   n().labels()[3],
        n().labels()[2],    n().labels()[1],   n().labels()[0],   &n().resultEdit(),
        &n().voltageEdit(), &n().rangeCombo(), &n().calcButton(), &n().bitsCombo(),
        &n().mainForm()};
    EXPECT_EQ(headless::destroyed(), expected);
}

TEST_F(Form, AFailureNoHandlerTakesEndsTheLoopAndLeavesItAfterTheWindowsAreGone) {
    toolkit::setEventFailureHandler(nullptr);
    enter("1e400", 0, 1);
    headless::post([this] { pressCalc(); });
    headless::post([this] { headless::click(n().calcButton().native()); });  // not reached
    EXPECT_THROW(toolkit::runMessageLoop(), FloatingPointFailure);
    EXPECT_EQ(n().mainForm().native(), nullptr);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(Form, LetsTheSessionEnd) {
    EXPECT_TRUE(headless::askEndSession(n().mainForm().native()));
}

TEST(Program, RunsTheWindowUntilItClosesAndEndsWithZero) {
    freshProcess();
    const toolkit::ResourceCounts before = toolkit::liveResources();
    headless::post([] {
        TClassMainForm_1237DD0& network = *TClassMainForm_1237DD0::instance;
        EXPECT_TRUE(toolkit::isVisible(network.mainForm().native()));
        headless::requestClose(network.mainForm().native());
    });
    EXPECT_EQ(runProgram("calc.exe"), 0);
    EXPECT_EQ(toolkit::liveResources(), before);
    freshProcess();
}

TEST(Program, TheInformationSwitchShowsItsBoxAndNoWindow) {
    freshProcess();
    const toolkit::ResourceCounts before = toolkit::liveResources();
    EXPECT_EQ(runProgram("calc.exe \"/ik\" more"), 0);
    ASSERT_EQ(headless::messages().size(), 1u);
    const headless::Message& box = headless::messages()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(utf8FromCp1251(box.text), "Сделано в Tavrel.");
    EXPECT_EQ(box.caption, "Tavrel Info");
    EXPECT_EQ(box.style, toolkit::MessageStyle::Plain);
    EXPECT_EQ(toolkit::liveResources(), before);
    EXPECT_FALSE(dispatchEnabled());  // no network was built or started
    freshProcess();
}

}  // namespace
}  // namespace adc
