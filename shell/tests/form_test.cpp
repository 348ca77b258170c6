// The form class itself on the headless control library: text colours, layout at a resolution,
// stacking, repaints, resources, lifetime and the program run. What the user does with the
// window is in ui/tests/behaviour_test.cpp, which runs here and on the real window systems.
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

// Dispatch and the headless library keep their state across tests in one process, so a test clears
// both before it builds a form.
void freshProcess() {
    resetDispatch();
    headless::reset();
}

// Gives each test a started network with the failure handler set, the state startProgram leaves
// behind just before the loop runs.
class Form : public ::testing::Test {
  protected:
    // Optional, so that it is built only after SetUp has cleared the shared state and can be
    // destroyed before TearDown clears it again.
    std::optional<TClassMainForm_1237DD0> network;

    void SetUp() override {
        freshProcess();
        // Without a handler an overflow would be kept to end the loop instead of being shown in a
        // box.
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
    // Goes through the native button, so the click takes the same path through the event handling
    // as a user's.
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
    // Each row gives the label's background, its font colour, whether it takes the form's font,
    // and the colour expected on screen. Dark red on the button face stays dark red, and black on
    // plain white stays black, since neither pairs default black with a system background.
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
        // The form is button face in every row, so the rows with a window background show that the
        // label's own background decides, not its parent's.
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

TEST_F(Form, TabPassesOverAControlThatIsDisabledOrHidden) {
    toolkit::setEnabled(n().rangeCombo().native(), false);
    toolkit::setVisible(n().resultEdit().native(), false);
    // Two Tabs must reach the voltage field and a third the bits list. A stop at the disabled
    // range list or the hidden result field would shift where the presses land.
    headless::pressKey(headless::Key::Tab);
    headless::pressKey(headless::Key::Tab);
    EXPECT_EQ(focused(), n().voltageEdit().native());
    headless::pressKey(headless::Key::Tab);
    EXPECT_EQ(focused(), n().bitsCombo().native());
}

// --- the controls as built ------------------------------------------------------------------

// Every control's outer rectangle and line height, bottom of the stacking order first.
std::vector<std::pair<toolkit::Rect, int>> controlLayout(TClassMainForm_1237DD0& form) {
    std::vector<std::pair<toolkit::Rect, int>> layout;
    for (toolkit::NativeWindow* control : headless::children(form.mainForm().native())) {
        // The height of a measured "x" shows a font that was not rescaled, which the rectangle
        // alone would miss.
        layout.emplace_back(toolkit::outerRect(control), toolkit::measureText(control, "x").height);
    }
    return layout;
}

// A move to a screen of another resolution lays the whole window out as a start on that screen
// does, at the place the window system suggests; and a move back restores every pixel.
TEST(FormResolution, AChangeLaysEveryControlOutAsAStartAtTheNewResolution) {
    std::vector<std::pair<toolkit::Rect, int>> startedAt144;
    freshProcess();
    // Set before the network is built, because this part of the test is about a window that starts
    // at 144.
    headless::setPixelsPerInch(144);
    {
        TClassMainForm_1237DD0 network;
        network.mainForm().start();
        startedAt144 = controlLayout(network);
        // The exact products are 760.5 and 979.5, so both halves are expected to round up.
        EXPECT_EQ(toolkit::outerRect(network.mainForm().native()),
                  (toolkit::Rect{0, 0, 761, 980}));  // 507 x 653 x 1.5
    }
    freshProcess();
    TClassMainForm_1237DD0 network;
    network.mainForm().start();
    const std::vector<std::pair<toolkit::Rect, int>> startedAt96 = controlLayout(network);
    // If the two layouts were equal, the comparisons below would pass even when a change of
    // resolution did nothing.
    ASSERT_NE(startedAt96, startedAt144);
    // The suggested rectangle is 690 x 880, yet the window is expected to be 761 x 980 at (10,
    // 20): only the position is taken from the suggestion, and the size is the one a start at 144
    // gives.
    headless::changeResolution(network.mainForm().native(), 144, {10, 20, 700, 900});
    EXPECT_EQ(controlLayout(network), startedAt144);
    EXPECT_EQ(toolkit::outerRect(network.mainForm().native()),
              (toolkit::Rect{10, 20, 10 + 761, 20 + 980}));
    // The way back must give the starting layout exactly, so rounding at 144 may not leave a trace
    // in any control.
    headless::changeResolution(network.mainForm().native(), 96, {0, 0, 507, 653});
    EXPECT_EQ(controlLayout(network), startedAt96);
    EXPECT_EQ(toolkit::outerRect(network.mainForm().native()), (toolkit::Rect{0, 0, 507, 653}));
}

TEST_F(Form, ControlsAreStackedInCreationOrder) {
    const std::vector<toolkit::NativeWindow*> stacked = headless::children(n().mainForm().native());
    // Nine labels, two edit fields, two combo boxes, the button and two lamps.
    ASSERT_EQ(stacked.size(), 16u);
    EXPECT_EQ(stacked.front(), n().bitsCombo().native());
    // Places 0 to 4 are the bits list, the button, the range list and the two fields, and 5 to 12
    // are the first eight labels. The ninth label lies between the lamps, at 14.
    EXPECT_EQ(stacked[13], n().overLamp().native());
    EXPECT_EQ(stacked.back(), n().okLamp().native());
}

// --- resources ---------------------------------------------------------------------------------

TEST_F(Form, TenThousandClicksHoldNoMoreWindowsOrDrawingObjects) {
    headless::type(n().voltageEdit().native(), "5");
    headless::choose(n().bitsCombo().native(), 1);
    // Counted after the inputs are set, so that only what the clicks themselves leave behind could
    // make a difference.
    const toolkit::ResourceCounts before = toolkit::liveResources();
    for (int i = 0; i < 10000; ++i) {
        // 5 V is over the 3.3 V range and within the 24 V one, so the lamps change at every click
        // and both paint paths are used. The last i is 9999, which is odd, so the run ends on 24 V
        // with the OK lamp lit.
        headless::choose(n().rangeCombo().native(), i % 2 == 0 ? 0 : 4);  // red, then green
        pressCalc();
    }
    EXPECT_TRUE(n().okLamp().lit());
    EXPECT_EQ(toolkit::liveResources(), before);
}

TEST(FormResources, TheNetworkReleasesEverythingItMade) {
    freshProcess();
    // The counts are taken as differences from this point, so the test does not depend on their
    // starting at zero.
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

// The observer is a plain function pointer and can hold no state, so it writes through
// lifecycleLog, which must point at a log before any network is built or destroyed.
void note(const char* element, bool created) {
    lifecycleLog->push_back(std::string(created ? "+" : "-") + element);
}

// All 24 elements, including the eight that are not controls: the form, the calculation steps, the
// range check and the hubs. The order is part of what is tested, so a new element has to be
// entered at its own place.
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
    // The observer is static while the log is local to this test, so it is unhooked before another
    // test builds a network.
    TClassMainForm_1237DD0::lifecycleObserver = nullptr;
    std::vector<std::string> expected;
    for (const std::string& name : kCreationOrder) {
        expected.push_back("+" + name);
    }
    // Destruction is the mirror image: the last one made, InRangeHub, goes first and MainForm
    // last.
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
    // The inputs are complete and the button was clicked, so an empty result and dark lamps can
    // only mean that the click was not passed on.
    EXPECT_EQ(toolkit::text(network.resultEdit().native()), "");
    EXPECT_FALSE(network.okLamp().lit());
    EXPECT_FALSE(network.overLamp().lit());

    network.mainForm().start();
    EXPECT_TRUE(toolkit::isVisible(network.mainForm().native()));
    // The inputs entered before the start are still there, so the click alone is repeated: 1 V in
    // a 5 V range at 8 bits is 1 / 5 x 256 = 51.2.
    headless::click(network.calcButton().native());
    EXPECT_EQ(toolkit::text(network.resultEdit().native()), "51.2");
    freshProcess();
}

TEST_F(Form, ClosingEndsTheLoopWhichTearsTheWindowsDownLastCreatedFirst) {
    // Posted before the loop starts, because runMessageLoop does not return until the window has
    // closed.
    headless::post([this] { headless::requestClose(n().mainForm().native()); });
    toolkit::runMessageLoop();
    EXPECT_TRUE(toolkit::quitReceived());
    // The network object outlives its windows here: the elements are still there to be compared
    // below, but the form no longer has a native window.
    EXPECT_EQ(n().mainForm().native(), nullptr);
    // The 16 controls in reverse creation order, then the form. The ninth label, index 8, was
    // created between the two lamps and so goes between them.
    const std::vector<toolkit::WindowEvents*> expected = {
        &n().okLamp(),      n().labels()[8],   &n().overLamp(),   n().labels()[7],
        n().labels()[6],    n().labels()[5],   n().labels()[4],   n().labels()[3],
        n().labels()[2],    n().labels()[1],   n().labels()[0],   &n().resultEdit(),
        &n().voltageEdit(), &n().rangeCombo(), &n().calcButton(), &n().bitsCombo(),
        &n().mainForm()};
    EXPECT_EQ(headless::destroyed(), expected);
}

TEST_F(Form, AFailureNoHandlerTakesEndsTheLoopAndLeavesItAfterTheWindowsAreGone) {
    // Takes away the handler the fixture set, so the failure has nobody to report it and is kept
    // for the end of the loop.
    toolkit::setEventFailureHandler(nullptr);
    // 1e400 is beyond the largest double, about 1.8e308, so the calculation overflows.
    enter("1e400", 0, 1);
    headless::post([this] { pressCalc(); });
    headless::post([this] { headless::click(n().calcButton().native()); });  // not reached
    // The exception comes out only after loopEnded has destroyed the main window, which is why the
    // form's native window is already null on the next line.
    EXPECT_THROW(toolkit::runMessageLoop(), FloatingPointFailure);
    EXPECT_EQ(n().mainForm().native(), nullptr);
    EXPECT_TRUE(headless::messages().empty());
}

TEST(Program, RunsTheWindowUntilItClosesAndEndsWithZero) {
    freshProcess();
    const toolkit::ResourceCounts before = toolkit::liveResources();
    // runProgram owns the network and blocks until the loop ends, so the check is queued
    // beforehand and finds the network through its static instance.
    headless::post([] {
        TClassMainForm_1237DD0& network = *TClassMainForm_1237DD0::instance;
        EXPECT_TRUE(toolkit::isVisible(network.mainForm().native()));
        headless::requestClose(network.mainForm().native());
    });
    EXPECT_EQ(runProgram("calc.exe"), 0);
    // Equal counts show that the network was destroyed inside runProgram, not merely closed.
    EXPECT_EQ(toolkit::liveResources(), before);
    freshProcess();
}

TEST(Program, TheInformationSwitchShowsItsBoxAndNoWindow) {
    freshProcess();
    const toolkit::ResourceCounts before = toolkit::liveResources();
    // The quotes are removed before the switch is compared, and the argument after it plays no
    // part.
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
