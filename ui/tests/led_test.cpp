// The lamp's rules, on the headless control library.
#include "ui/led.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "headless/headless.h"
#include "network/tests/live_dispatch.h"
#include "network/x87_mode.h"
#include "ui/raster.h"
#include "ui/tests/lamp_pictures.h"

namespace adc {
namespace {

namespace headless = toolkit::headless;
using Call = headless::DrawCall;
using Kind = headless::DrawCall::Kind;
using toolkit::rgb;

constexpr toolkit::Color kGreen = rgb(0, 255, 0);
constexpr toolkit::Color kDarkGreen = rgb(0, 128, 0);
constexpr toolkit::Color kWhite = rgb(255, 255, 255);
constexpr toolkit::Color kShadow = rgb(128, 128, 128);

// One green lamp of 25 x 25 pixels in a window, as the calculator has them.
class Lamp : public testing::LiveDispatch {
  protected:
    MainForm form;
    std::unique_ptr<LED> lamp;
    std::vector<testing::Call> states;
    testing::Recorder stateOut{"stateOut", &states};

    void SetUp() override {
        LiveDispatch::SetUp();
        headless::reset();
        form.settings.color = toolkit::kButtonFace;
        form.init();
        lamp = std::make_unique<LED>(form);
        lamp->settings = {.left = 255,
                          .top = 465,
                          .width = 25,
                          .height = 25,
                          .color = toolkit::kButtonFace,
                          .look3D = toolkit::Look3D::Flat};
        lamp->onColor = kGreen;
        lamp->offColor = kDarkGreen;
        lamp->stateOut = stateOut.link();
        lamp->init();
    }

    // Through links, as the range check switches them, so that stateOut follows up.
    void switchOn() { emitNull(makeLink<&LED::switchOn>(0, *lamp)); }
    void switchOff() { emitNull(makeLink<&LED::switchOff>(0, *lamp)); }
    int repaints() { return headless::repaintRequests(lamp->native()); }
};

// The paint of a 25 x 25 lamp: background, fill, ring, and the glint on the box shrunk to
// (5, 5, 20, 20), whose arcs end 15 x 0.52 -> 8 and 15 x 0.24 -> 4 pixels from its corner.
const std::vector<Call> kDarkPaint = {
    {.kind = Kind::Fill, .box = {0, 0, 25, 25}, .color = toolkit::kButtonFace},
    {.kind = Kind::FillEllipse, .box = {0, 0, 25, 25}, .color = kDarkGreen},
    {.kind = Kind::SelectPen, .color = kShadow, .penWidth = 1},
    {.kind = Kind::Arc, .box = {0, 0, 25, 25}, .from = {25, 0}, .to = {0, 25}},
    {.kind = Kind::SelectPen, .color = kWhite, .penWidth = 1},
    {.kind = Kind::Arc, .box = {0, 0, 25, 25}, .from = {0, 25}, .to = {25, 0}},
    {.kind = Kind::SelectPen, .color = kDarkGreen, .penWidth = 1},
    {.kind = Kind::Arc, .box = {5, 5, 20, 20}, .from = {13, 5}, .to = {5, 13}},
    {.kind = Kind::SelectPen, .color = kGreen, .penWidth = 2},
    {.kind = Kind::Arc, .box = {5, 5, 20, 20}, .from = {9, 5}, .to = {5, 9}},
};

// Lit: the bright fill, a rim in the dark colour inside the white half of the ring, and a
// white glint.
const std::vector<Call> kLitPaint = {
    {.kind = Kind::Fill, .box = {0, 0, 25, 25}, .color = toolkit::kButtonFace},
    {.kind = Kind::FillEllipse, .box = {0, 0, 25, 25}, .color = kGreen},
    {.kind = Kind::SelectPen, .color = kShadow, .penWidth = 1},
    {.kind = Kind::Arc, .box = {0, 0, 25, 25}, .from = {25, 0}, .to = {0, 25}},
    {.kind = Kind::SelectPen, .color = kWhite, .penWidth = 1},
    {.kind = Kind::Arc, .box = {0, 0, 25, 25}, .from = {0, 25}, .to = {25, 0}},
    {.kind = Kind::SelectPen, .color = kDarkGreen, .penWidth = 1},
    {.kind = Kind::Arc, .box = {1, 1, 24, 24}, .from = {2, 24}, .to = {24, 2}},
    {.kind = Kind::SelectPen, .color = kWhite, .penWidth = 1},
    {.kind = Kind::Arc, .box = {5, 5, 20, 20}, .from = {13, 5}, .to = {5, 13}},
    {.kind = Kind::SelectPen, .color = kWhite, .penWidth = 2},
    {.kind = Kind::Arc, .box = {5, 5, 20, 20}, .from = {9, 5}, .to = {5, 9}},
};

TEST_F(Lamp, PaintsItsRingAndGlintDarkAndLit) {
    EXPECT_EQ(headless::paint(lamp->native()), kDarkPaint);
    switchOn();
    EXPECT_EQ(headless::paint(lamp->native()), kLitPaint);
}

// On a screen of device pixel ratio 2 the lamp is drawn at 50 x 50 pixels: the pictures that
// the page shows there.
TEST_F(Lamp, DrawsItsPicturesAtTwiceTheSize) {
    auto pictures = toolkit::testing::readLampPictures();
    LED red(form);
    red.settings = lamp->settings;
    red.init();  // red is the lamp's own colour pair
    for (auto [colour, shown] : {std::pair{"green", lamp.get()}, std::pair{"red", &red}}) {
        for (const bool lit : {false, true}) {
            emitNull(lit ? makeLink<&LED::switchOn>(0, *shown)
                         : makeLink<&LED::switchOff>(0, *shown));
            toolkit::Raster raster(50, 50);
            shown->paint(raster);
            const std::string drawn =
                toolkit::testing::picture(raster.pixels(), 50, toolkit::testing::kLampLegend);
            const std::string name =
                std::string(colour) + (lit ? " lit" : " dark") + ", at twice the size";
            EXPECT_EQ(drawn, pictures[name]) << name << ", as drawn:\n" << drawn;
        }
    }
}

// Repaints, stateOut and the announcement to assistive technology alike.
TEST_F(Lamp, RepaintsAndReportsOnlyWhenItsStateChanges) {
    const auto announced = [&] { return headless::accessibleOf(lamp->native()); };
    EXPECT_FALSE(announced().on);
    switchOn();
    switchOn();
    EXPECT_EQ(repaints(), 1);
    EXPECT_TRUE(announced().on);
    EXPECT_EQ(announced().announcements, 1);
    switchOff();
    switchOff();
    EXPECT_EQ(repaints(), 2);
    EXPECT_FALSE(announced().on);
    EXPECT_EQ(announced().announcements, 2);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].value.kind, KindInt);
    EXPECT_EQ(states[0].value.intVal, 1);
    EXPECT_EQ(states[1].value.intVal, 0);
}

TEST_F(Lamp, PaintsOnlyTheLastOfSeveralChanges) {
    switchOn();
    switchOff();
    EXPECT_EQ(headless::paint(lamp->native()), kDarkPaint);
}

TEST_F(Lamp, AfterTheQuitMessageASwitchOnlyChangesTheFlagAndReports) {
    toolkit::postQuit();
    switchOn();
    EXPECT_TRUE(lamp->lit());
    EXPECT_EQ(repaints(), 0);
    EXPECT_EQ(headless::accessibleOf(lamp->native()).announcements, 0);
    EXPECT_EQ(states.size(), 1u);
    headless::reset();
}

TEST_F(Lamp, AClickFiresNull) {
    std::vector<testing::Call> clicks;
    testing::Recorder clicked{"clicked", &clicks};
    lamp->clickedOut = clicked.link();
    headless::click(lamp->native());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].value.kind, KindNull);
    EXPECT_FALSE(lamp->lit());
}

TEST_F(Lamp, ReleasesItsEightPensAndBrushes) {
    const int withLamp = toolkit::liveResources().drawingObjects;
    lamp.reset();
    EXPECT_EQ(withLamp - toolkit::liveResources().drawingObjects, 1 + 8);  // and its font
}

TEST(GlintSpan, MatchesTheExtendedProductRoundedToNearestEven) {
    for (int size = -1000; size <= 100000; ++size) {
        ASSERT_EQ(glintSpan(size, 13), static_cast<int>(roundHalfEven(size * 0.52L))) << size;
        ASSERT_EQ(glintSpan(size, 6), static_cast<int>(roundHalfEven(size * 0.24L))) << size;
    }
}

}  // namespace
}  // namespace adc
