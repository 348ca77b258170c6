// Places, sizes and fonts at a screen's resolution, on the headless control library.
#include <gtest/gtest.h>

#include <memory>

#include "headless/headless.h"
#include "network/dispatch.h"
#include "ui/controls.h"
#include "ui/led.h"
#include "ui/main_form.h"
#include "ui/windowed_element.h"

namespace adc {
namespace {

namespace headless = toolkit::headless;

TEST(ScaledLength, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    const struct {
        int length, dpi, scaled;
    } cases[] = {
        {507, 96, 507},   {653, 96, 653},   {1, 96, 1},     // 96 changes nothing
        {507, 120, 634},  {653, 120, 816},  {5, 120, 6},    // 633.75, 816.25, 6.25
        {25, 144, 38},    {255, 144, 383},  {1, 144, 2},    // halves: 37.5, 382.5, 1.5
        {-3, 144, -5},    {-1, 144, -2},    {-5, 120, -6},  // away from zero below it too
        {507, 192, 1014}, {653, 192, 1306}, {0, 192, 0},
        {3, 72, 2},       {1, 48, 1},  // smaller screens: 2.25, 0.5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaledLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    }
}

TEST(FontPixelHeight, IsPointsTimesDpiOver72Truncated) {
    const struct {
        int points, dpi, pixels;
    } cases[] = {
        {8, 96, 11},  {10, 96, 13},  {11, 96, 15},  {16, 96, 21},   // 11.17, 13.83, 15.17, 21.83
        {8, 120, 13}, {10, 120, 17}, {11, 144, 22}, {16, 192, 43},  // 13.83 -> 13 after the +36
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fontPixelHeight(c.points, c.dpi), c.pixels) << c.points << " at " << c.dpi;
    }
}

// A window with a label and a lamp, as the calculator has them, made at a given resolution.
class Layout : public ::testing::Test {
  protected:
    std::unique_ptr<MainForm> form;
    std::unique_ptr<Label> label;
    std::unique_ptr<LED> lamp;

    void build(int dpi) {
        lamp.reset();
        label.reset();
        form.reset();
        resetDispatch();
        headless::reset();
        headless::setPixelsPerInch(dpi);
        form = std::make_unique<MainForm>();
        form->settings = {.width = 507, .height = 653, .font = {.size = 8}};
        form->init();
        label = std::make_unique<Label>(*form);
        label->settings = {.left = 90, .top = 175, .font = {.size = 10}};
        label->caption = "Voltage";  // 7 characters
        label->init();
        lamp = std::make_unique<LED>(*form);
        lamp->settings = {.left = 255, .top = 465, .width = 25, .height = 25};
        lamp->init();
    }
    void TearDown() override {
        lamp.reset();
        label.reset();
        form.reset();
        resetDispatch();
        headless::reset();
    }
};

// At 144 dpi: places and sizes x 1.5, halves away from zero; the label measured in its
// 20-pixel font (10 points), 10 pixels a character and 22 a line, plus one pixel each way.
TEST_F(Layout, ABuildAt144DpiScalesEveryPlaceAndSize) {
    build(144);
    EXPECT_EQ(toolkit::outerRect(form->native()), (toolkit::Rect{0, 0, 761, 980}));
    EXPECT_EQ(toolkit::outerRect(lamp->native()), (toolkit::Rect{383, 698, 383 + 38, 698 + 38}));
    EXPECT_EQ(toolkit::outerRect(label->native()), (toolkit::Rect{135, 263, 135 + 71, 263 + 23}));
    EXPECT_EQ(toolkit::measureText(label->native(), "x").height, 20 + 2);
    // The lamp paints the whole of its scaled box.
    EXPECT_EQ(headless::paint(lamp->native()).front().box, (toolkit::Rect{0, 0, 38, 38}));
}

TEST_F(Layout, AResolutionChangeLaysOutAsABuildAtTheNewResolution) {
    const auto shown = [&] {
        return std::vector<toolkit::Rect>{
            toolkit::outerRect(form->native()),
            toolkit::outerRect(label->native()),
            toolkit::outerRect(lamp->native()),
            {0, 0, 0, toolkit::measureText(label->native(), "x").height}};
    };
    for (const int to : {120, 144, 192}) {
        build(to);
        const std::vector<toolkit::Rect> built = shown();
        build(96);
        const std::vector<toolkit::Rect> at96 = shown();
        headless::changeResolution(form->native(), to, {0, 0, 1, 1});
        EXPECT_EQ(shown(), built) << to;
        headless::changeResolution(form->native(), 96, {0, 0, 1, 1});
        EXPECT_EQ(shown(), at96) << "back from " << to;  // nothing drifts
    }
}

}  // namespace
}  // namespace adc
