// The portable rasteriser: the lamp's four pictures, and its ellipse, arc and clipping rules
// against a plain formula.
#include "ui/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/tests/lamp_pictures.h"

namespace adc::toolkit {
namespace {

using testing::kLampLegend;
using testing::Legend;
using testing::readLampPictures;

std::string picture(const Raster& raster, const Legend& legend) {
    return testing::picture(raster.pixels(), raster.width(), legend);
}

// --- the lamp ----------------------------------------------------------------------------------

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kShadow = rgb(128, 128, 128);

struct LampState {
    const char* name;
    Color on;
    Color off;
    bool lit;
};

const LampState kLampStates[] = {
    {"green dark", rgb(0, 255, 0), rgb(0, 128, 0), false},
    {"green lit", rgb(0, 255, 0), rgb(0, 128, 0), true},
    {"red dark", rgb(255, 0, 0), rgb(128, 0, 0), false},
    {"red lit", rgb(255, 0, 0), rgb(128, 0, 0), true},
};

// The paint of a 25 x 25 lamp, call for call as led_test.cpp requires it of LED::paint.
Raster paintLamp(const LampState& state) {
    DrawingObject shadowPen{kShadow, 1};
    DrawingObject lightPen{kWhite, 1};
    DrawingObject litBrush{state.on, 0};
    DrawingObject darkBrush{state.off, 0};
    DrawingObject darkPen{state.off, 1};
    DrawingObject highlightPen{kWhite, 1};
    DrawingObject whiteGlintPen{kWhite, 2};
    DrawingObject litGlintPen{state.on, 2};

    Raster raster(25, 25);
    raster.fill({0, 0, 25, 25}, kButtonFace);
    raster.fillEllipse({0, 0, 25, 25}, state.lit ? &litBrush : &darkBrush);
    raster.selectPen(&shadowPen);
    raster.arc({0, 0, 25, 25}, {25, 0}, {0, 25});
    raster.selectPen(&lightPen);
    raster.arc({0, 0, 25, 25}, {0, 25}, {25, 0});
    if (state.lit) {
        raster.selectPen(&darkPen);
        raster.arc({1, 1, 24, 24}, {2, 24}, {24, 2});
    }
    raster.selectPen(state.lit ? &highlightPen : &darkPen);
    raster.arc({5, 5, 20, 20}, {13, 5}, {5, 13});
    raster.selectPen(state.lit ? &whiteGlintPen : &litGlintPen);
    raster.arc({5, 5, 20, 20}, {9, 5}, {5, 9});
    return raster;
}

TEST(LampPictures, EachStateDrawsItsReferencePicture) {
    const auto pictures = readLampPictures();
    // Each state at the reference size and at twice it (led_test.cpp draws those).
    ASSERT_EQ(pictures.size(), 2 * std::size(kLampStates)) << "in " << ADC_LAMP_PICTURES;
    for (const LampState& state : kLampStates) {
        const auto expected = pictures.find(state.name);
        ASSERT_NE(expected, pictures.end()) << state.name;
        const std::string drawn = picture(paintLamp(state), kLampLegend);
        EXPECT_EQ(drawn, expected->second) << state.name << ", as drawn:\n" << drawn;
    }
}

// --- the rules, against the formula --------------------------------------------------------------

constexpr Color kPaper = rgb(255, 255, 254);
constexpr Color kInk = rgb(0, 0, 255);
constexpr Color kPaint = rgb(0, 200, 0);
const Legend kRuleLegend = {{'.', kPaper}, {'#', kInk}, {'o', kPaint}};

// The ellipse rule in plain 64-bit arithmetic, written as the sum it starts from; enough for
// boxes of a few hundred pixels.
bool insideByFormula(const Rect& box, int x, int y) {
    const long long a = box.right - box.left;
    const long long b = box.bottom - box.top;
    const long long dx = 2LL * x + 1 - box.left - box.right;
    const long long dy = 2LL * y + 1 - box.top - box.bottom;
    return a > 0 && b > 0 && dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

bool outlineByFormula(const Rect& box, int x, int y) {
    return insideByFormula(box, x, y) &&
           !(insideByFormula(box, x - 1, y) && insideByFormula(box, x + 1, y) &&
             insideByFormula(box, x, y - 1) && insideByFormula(box, x, y + 1));
}

// '#' where `is` holds, in picture()'s layout.
template <class Predicate>
std::string shapeOf(int width, int height, Predicate is) {
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += is(x, y) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string shapeOf(const Raster& raster, Color color) {
    return shapeOf(raster.width(), raster.height(),
                   [&](int x, int y) { return raster.pixel(x, y) == color; });
}

// Whether a 4-connected walk from the corner pixel (0, 0), stepping on no pixel of `rim`,
// reaches a pixel of `fill`.
bool fillReachableFromCorner(const Raster& fill, const Raster& rim) {
    std::vector<bool> seen(fill.pixels().size(), false);
    std::vector<std::pair<int, int>> todo = {{0, 0}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= fill.width() || y >= fill.height()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(y * fill.width() + x);
        if (seen[index] || rim.pixel(x, y) == kInk) {
            continue;
        }
        seen[index] = true;
        if (fill.pixel(x, y) == kPaint) {
            return true;
        }
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    return false;
}

DrawingObject gInkPen{kInk, 1};
DrawingObject gPaintBrush{kPaint, 0};

// Every box of 1..40 x 1..40 pixels, away from the raster's edges.
TEST(EllipseRules, FillIsTheInsideLessTheOutlineAndTheRimClosesAroundIt) {
    for (int w = 1; w <= 40; ++w) {
        for (int h = 1; h <= 40; ++h) {
            const Rect box{3, 2, 3 + w, 2 + h};
            Raster fill(w + 6, h + 5, kPaper);
            EXPECT_TRUE(fill.fillEllipse(box, &gPaintBrush));
            Raster rim(w + 6, h + 5, kPaper);
            rim.selectPen(&gInkPen);
            rim.arc(box, {box.left, box.top}, {box.left, box.top});  // rays coincide

            EXPECT_EQ(shapeOf(fill, kPaint), shapeOf(w + 6, h + 5,
                                                     [&](int x, int y) {
                                                         return insideByFormula(box, x, y) &&
                                                                !outlineByFormula(box, x, y);
                                                     }))
                << w << " x " << h;
            EXPECT_EQ(
                shapeOf(rim, kInk),
                shapeOf(w + 6, h + 5, [&](int x, int y) { return outlineByFormula(box, x, y); }))
                << w << " x " << h;
            EXPECT_FALSE(fillReachableFromCorner(fill, rim)) << w << " x " << h;
            if (HasFailure()) {
                return;
            }
        }
    }
}

// The two halves of the lamp's ring, upper right corner to lower left and back, on every box
// of 1..40 x 1..40: together the whole outline, both only on the diagonal that bounds them.
TEST(EllipseRules, TheRingsTwoHalvesMeetOnlyOnTheirRaysAndCoverTheOutline) {
    for (int w = 1; w <= 40; ++w) {
        for (int h = 1; h <= 40; ++h) {
            const Rect box{2, 3, 2 + w, 3 + h};
            const Point upperRight{box.right, box.top};
            const Point lowerLeft{box.left, box.bottom};
            Raster shadow(w + 5, h + 6, kPaper);
            shadow.selectPen(&gInkPen);
            shadow.arc(box, upperRight, lowerLeft);
            Raster light(w + 5, h + 6, kPaper);
            light.selectPen(&gInkPen);
            light.arc(box, lowerLeft, upperRight);

            const auto onDiagonal = [&](int x, int y) {
                const long long px = 2LL * x + 1 - box.left - box.right;
                const long long py = 2LL * y + 1 - box.top - box.bottom;
                return px * (box.top - box.bottom) - py * (box.right - box.left) == 0;
            };
            const auto shadowAt = [&](int x, int y) { return shadow.pixel(x, y) == kInk; };
            const auto lightAt = [&](int x, int y) { return light.pixel(x, y) == kInk; };
            EXPECT_EQ(
                shapeOf(w + 5, h + 6,
                        [&](int x, int y) { return shadowAt(x, y) || lightAt(x, y); }),
                shapeOf(w + 5, h + 6, [&](int x, int y) { return outlineByFormula(box, x, y); }))
                << w << " x " << h;
            EXPECT_EQ(shapeOf(w + 5, h + 6,
                              [&](int x, int y) { return shadowAt(x, y) && lightAt(x, y); }),
                      shapeOf(w + 5, h + 6,
                              [&](int x, int y) {
                                  return outlineByFormula(box, x, y) && onDiagonal(x, y);
                              }))
                << w << " x " << h;
            if (HasFailure()) {
                return;
            }
        }
    }
}

struct SweepCase {
    const char* what;
    Rect box;
    Point from;
    Point to;
    bool (*drawn)(int x, int y);  // of the outline's pixels
};

// On {0, 0, 20, 14} (centre (10, 7); no pixel centre on the axes) and on the lamp's box, where
// the diagonal rays pass through pixel centres (x + y == 24).
const SweepCase kSweeps[] = {
    {"right to top: the upper right quarter",
     {0, 0, 20, 14},
     {20, 7},
     {10, 0},
     [](int x, int y) { return x >= 10 && y <= 6; }},
    {"top to right: all but the upper right quarter",
     {0, 0, 20, 14},
     {10, 0},
     {20, 7},
     [](int x, int y) { return !(x >= 10 && y <= 6); }},
    {"top to left: the upper left quarter",
     {0, 0, 20, 14},
     {10, 0},
     {0, 7},
     [](int x, int y) { return x <= 9 && y <= 6; }},
    {"right to left: the upper half",
     {0, 0, 20, 14},
     {20, 7},
     {0, 7},
     [](int, int y) { return y <= 6; }},
    {"left to right: the lower half",
     {0, 0, 20, 14},
     {0, 7},
     {20, 7},
     [](int, int y) { return y >= 7; }},
    {"bottom to top: the right half",
     {0, 0, 20, 14},
     {10, 14},
     {10, 0},
     [](int x, int) { return x >= 10; }},
    {"points far outside the box: only their directions count",
     {0, 0, 20, 14},
     {110, 7},
     {10, -93},
     [](int x, int y) { return x >= 10 && y <= 6; }},
    {"one ray through two points: the whole outline",
     {0, 0, 20, 14},
     {20, 7},
     {30, 7},
     [](int, int) { return true; }},
    {"one point twice: the whole outline",
     {0, 0, 20, 14},
     {3, 3},
     {3, 3},
     [](int, int) { return true; }},
    {"a ray with no direction: the whole outline",
     {0, 0, 20, 14},
     {10, 7},
     {0, 7},
     [](int, int) { return true; }},
    {"the ring's shadow half, both rays included",
     {0, 0, 25, 25},
     {25, 0},
     {0, 25},
     [](int x, int y) { return x + y <= 24; }},
    {"the ring's light half, both rays included",
     {0, 0, 25, 25},
     {0, 25},
     {25, 0},
     [](int x, int y) { return x + y >= 24; }},
};

TEST(ArcRules, SweepsCounterClockwiseOnTheScreenFromRayToRay) {
    for (const SweepCase& c : kSweeps) {
        Raster raster(c.box.right, c.box.bottom, kPaper);
        raster.selectPen(&gInkPen);
        raster.arc(c.box, c.from, c.to);
        EXPECT_EQ(
            shapeOf(raster, kInk),
            shapeOf(c.box.right, c.box.bottom,
                    [&](int x, int y) { return outlineByFormula(c.box, x, y) && c.drawn(x, y); }))
            << c.what;
    }
}

// A wide pen draws the outlines of the boxes inset by 0 .. width - 1: inward, never outside
// the box's own ellipse.
TEST(ArcRules, AWidePenGrowsInward) {
    struct Case {
        Rect box;
        int width;
    };
    const Case cases[] = {
        {{2, 2, 27, 27}, 0},  // as thin as 1
        {{2, 2, 27, 27}, 1}, {{2, 2, 27, 27}, 2},
        {{2, 2, 27, 27}, 3}, {{1, 3, 30, 12}, 2},  // flat: the inset boxes empty sooner
        {{2, 2, 5, 5}, 4},                         // wider than the box: stops at the empty inset
    };
    for (const Case& c : cases) {
        DrawingObject pen{kInk, c.width};
        Raster raster(32, 32, kPaper);
        raster.selectPen(&pen);
        raster.arc(c.box, {0, 0}, {0, 0});
        EXPECT_EQ(shapeOf(raster, kInk),
                  shapeOf(32, 32,
                          [&](int x, int y) {
                              for (int by = 0; by < std::max(c.width, 1); ++by) {
                                  const Rect inset{c.box.left + by, c.box.top + by,
                                                   c.box.right - by, c.box.bottom - by};
                                  if (outlineByFormula(inset, x, y)) {
                                      return true;
                                  }
                              }
                              return false;
                          }))
            << "width " << c.width << " on " << c.box.width() << " x " << c.box.height();
    }
    // A part of the ring keeps its rays, from the common centre, on every inset box: the
    // lamp's short glint.
    DrawingObject wide{kInk, 2};
    Raster thick(25, 25, kPaper);
    thick.selectPen(&wide);
    thick.arc({5, 5, 20, 20}, {9, 5}, {5, 9});
    Raster thin(25, 25, kPaper);
    thin.selectPen(&gInkPen);
    thin.arc({5, 5, 20, 20}, {9, 5}, {5, 9});
    thin.arc({6, 6, 19, 19}, {9, 5}, {5, 9});
    EXPECT_EQ(shapeOf(thick, kInk), shapeOf(thin, kInk));
}

// Boxes with no area draw nothing; one or two pixels across they are all rim and no fill.
TEST(EllipseRules, ThinAndEmptyBoxesDrawSanely) {
    struct Case {
        const char* what;
        Rect box;
        int rimPixels;
    };
    const Case cases[] = {
        {"no width", {5, 5, 5, 9}, 0},       {"no height", {5, 5, 9, 5}, 0},
        {"inverted", {7, 7, 3, 3}, 0},       {"inverted off the raster", {-2, -2, -5, -5}, 0},
        {"one pixel", {4, 4, 5, 5}, 1},      {"one pixel wide", {4, 2, 5, 8}, 6},
        {"one pixel high", {2, 4, 8, 5}, 6}, {"two by two", {4, 4, 6, 6}, 4},
        {"two by three", {4, 4, 6, 7}, 6},
    };
    for (const Case& c : cases) {
        Raster raster(10, 10, kPaper);
        EXPECT_TRUE(raster.fillEllipse(c.box, &gPaintBrush)) << c.what;
        EXPECT_EQ(picture(raster, kRuleLegend), shapeOf(10, 10, [](int, int) { return false; }))
            << c.what << ": no fill";
        raster.selectPen(&gInkPen);
        raster.arc(c.box, {0, 0}, {0, 0});
        const std::string rim = shapeOf(raster, kInk);
        EXPECT_EQ(rim, shapeOf(10, 10, [&](int x, int y) { return insideByFormula(c.box, x, y); }))
            << c.what;
        EXPECT_EQ(std::count(rim.begin(), rim.end(), '#'), c.rimPixels) << c.what;
    }
    // The one pixel of a 1 x 1 box is its centre, in every sweep.
    Raster raster(3, 3, kPaper);
    raster.selectPen(&gInkPen);
    raster.arc({1, 1, 2, 2}, {2, 1}, {1, 0});  // a quarter turn
    EXPECT_EQ(picture(raster, kRuleLegend), "...\n.#.\n...\n");
}

TEST(RasterState, PensAreCopiedAndAbsentOnesDrawThinBlack) {
    Raster raster(7, 7, kPaper);
    raster.arc({0, 0, 7, 7}, {0, 0}, {0, 0});  // nothing selected yet
    EXPECT_EQ(shapeOf(raster, rgb(0, 0, 0)), shapeOf(7, 7, [](int x, int y) {
                  return outlineByFormula({0, 0, 7, 7}, x, y);
              }));

    auto pen = std::make_unique<DrawingObject>(DrawingObject{kInk, 1});
    raster.selectPen(pen.get());
    pen.reset();  // released while selected: the paint keeps its copy
    raster.arc({0, 0, 7, 7}, {0, 0}, {0, 0});
    EXPECT_EQ(shapeOf(raster, kInk), shapeOf(raster.width(), raster.height(), [](int x, int y) {
                  return outlineByFormula({0, 0, 7, 7}, x, y);
              }));

    raster.selectPen(nullptr);
    raster.arc({1, 1, 6, 6}, {0, 0}, {0, 0});
    EXPECT_EQ(raster.pixel(3, 1), rgb(0, 0, 0));

    Raster untouched(4, 4, kPaper);
    EXPECT_FALSE(untouched.fillEllipse({0, 0, 4, 4}, nullptr));
    EXPECT_EQ(shapeOf(untouched, kPaper), shapeOf(4, 4, [](int, int) { return true; }));
    EXPECT_THROW(untouched.pixel(4, 0), std::out_of_range);
    EXPECT_THROW(untouched.pixel(0, -1), std::out_of_range);
    EXPECT_EQ(Raster(-3, 5).pixels().size(), 0u);
}

// --- clipping and range ----------------------------------------------------------------------

// A paint that reaches past every edge of a 16 x 12 raster, shifted by `by` pixels.
void paintAcrossTheEdges(Raster& raster, int by) {
    const auto at = [by](Rect r) {
        return Rect{r.left + by, r.top + by, r.right + by, r.bottom + by};
    };
    const auto point = [by](int x, int y) { return Point{x + by, y + by}; };
    DrawingObject widePen{kInk, 3};
    DrawingObject otherInk{rgb(9, 9, 9), 1};
    raster.fill(at({-5, -4, 6, 5}), rgb(1, 2, 3));
    raster.fill(at({12, 3, 60, 20}), rgb(4, 5, 6));
    raster.fill(at({-30, -30, -10, -10}), rgb(7, 8, 9));  // off the raster altogether
    raster.fillEllipse(at({-7, -5, 12, 9}), &gPaintBrush);
    raster.fillEllipse(at({12, -9, 20, 3}), &gPaintBrush);
    raster.selectPen(&widePen);
    raster.arc(at({10, 6, 30, 26}), point(40, 6), point(10, -10));
    raster.selectPen(&otherInk);
    raster.arc(at({-3, 4, 25, 9}), point(0, 0), point(0, 0));
    raster.arc(at({-40, -30, -10, -5}), point(0, 0), point(0, 0));
}

TEST(RasterClipping, DrawsExactlyTheRastersPartOfALargerPicture) {
    constexpr int kMargin = 40;
    Raster small(16, 12, kPaper);
    paintAcrossTheEdges(small, 0);
    Raster large(16 + 2 * kMargin, 12 + 2 * kMargin, kPaper);
    paintAcrossTheEdges(large, kMargin);

    int drawnOutside = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            const int sx = x - kMargin;
            const int sy = y - kMargin;
            if (sx >= 0 && sx < 16 && sy >= 0 && sy < 12) {
                EXPECT_EQ(small.pixel(sx, sy), large.pixel(x, y)) << sx << ", " << sy;
            } else if (large.pixel(x, y) != kPaper) {
                ++drawnOutside;
            }
        }
    }
    EXPECT_GT(drawnOutside, 100);  // the paint did reach past the small raster's edges
}

// Boxes as wide as int allows: the products need more than 64 bits, and are exact.
TEST(RasterRange, HugeBoxesAreExact) {
    // Centred just off the raster's corner: everything here is far inside.
    const Rect everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    Raster whole(6, 3, kPaper);
    whole.fill(everything, kInk);
    EXPECT_EQ(picture(whole, kRuleLegend), "######\n######\n######\n");
    whole.fillEllipse(everything, &gPaintBrush);
    whole.selectPen(&gInkPen);
    whole.arc(everything, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX});
    whole.arc(everything, {0, 0}, {0, 0});
    EXPECT_EQ(picture(whole, kRuleLegend), "oooooo\noooooo\noooooo\n");

    // Two thousand million pixels wide and ten high: near its centre the full ten rows.
    Raster flat(8, 12, kPaper);
    const Rect flatBox{-1'000'000'000, 0, 1'000'000'000, 10};
    flat.fillEllipse(flatBox, &gPaintBrush);
    flat.selectPen(&gInkPen);
    flat.arc(flatBox, {5, 5}, {5, 5});
    EXPECT_EQ(picture(flat, kRuleLegend),
              "########\n"
              "oooooooo\noooooooo\noooooooo\noooooooo\noooooooo\noooooooo\noooooooo\noooooooo\n"
              "########\n"
              "........\n........\n");

    // A circle of radius 2^30 whose right edge is x = 8: the rim is column 7 here, due right of
    // a centre 2^30 pixels away. The rays point towards the far ends of the int range, so
    // comparing their directions takes products beyond 2^64.
    const Rect circle{8 - (1 << 30) - (1 << 30), -(1 << 30), 8, 1 << 30};
    Raster edge(10, 4, kPaper);
    edge.fillEllipse(circle, &gPaintBrush);
    edge.selectPen(&gInkPen);
    edge.arc(circle, {0, 0}, {0, 0});
    EXPECT_EQ(picture(edge, kRuleLegend), "ooooooo#..\nooooooo#..\nooooooo#..\nooooooo#..\n");
    const Point up34{INT_MAX, INT_MIN};     // about 34 degrees above due right
    const Point up18{INT_MAX, -(1 << 30)};  // about 18 degrees above
    const Point down34{INT_MAX, INT_MAX};   // about 34 degrees below
    const std::string rim = ".......#..\n.......#..\n.......#..\n.......#..\n";
    const std::string none = "..........\n..........\n..........\n..........\n";
    const struct {
        const char* what;
        Point from;
        Point to;
        const std::string& drawn;
    } sweeps[] = {
        {"from 34 up round by the left to 34 down", up34, down34, none},
        {"from 34 down through due right to 34 up", down34, up34, rim},
        {"from 34 up round by the left to 18 up", up34, up18, rim},
        {"from 18 up to 34 up", up18, up34, none},
    };
    for (const auto& c : sweeps) {
        Raster raster(10, 4, kPaper);
        raster.selectPen(&gInkPen);
        raster.arc(circle, c.from, c.to);
        EXPECT_EQ(shapeOf(raster, kInk), c.drawn) << c.what;
    }
}

}  // namespace
}  // namespace adc::toolkit
