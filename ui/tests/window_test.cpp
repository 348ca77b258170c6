// The real window, built by the form class and driven through the window system: what only a
// window system shows (frame, fonts, pixels, colours, icons, memory). What the user does and
// what follows is in behaviour_test.cpp, which runs on the headless control library too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ui/cp1251.h"
#include "ui/raster.h"
#include "ui/tests/lamp_pictures.h"
#include "ui/tests/window_fixture.h"

// GCC names the address sanitizer with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define ADC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADC_ADDRESS_SANITIZER 1
#endif
#endif

namespace adc {

namespace toolkit {
// A colour in failure messages, as #rrggbb.
void PrintTo(const Color& color, std::ostream* out) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    *out << text;
}
}  // namespace toolkit

namespace window_tests {

// Every control at its place scaled to `at`, in its font's height by the rule at `at`; the
// button and the lamps at their scaled sizes, each label its caption plus one pixel.
void Window::expectLaidOutAt(int at) {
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

// The lamp shows the element's own picture drawn by the rasteriser at the lamp's size in screen
// pixels, whatever the resolution and the device pixel ratio.
void Window::expectLampShowsItsPicture(LED& lamp) {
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

namespace {

// --- the window as it first shows ---------------------------------------------------------

TEST_F(Window, StandsAtTheTopLeftWithAFixedFrame) {
    if (const char* expected = std::getenv("ADC_EXPECTED_DPI")) {  // set by a run at a dpi
        ASSERT_EQ(dpi(), std::atoi(expected));
    }
    // The window manager places the window in its own time, later on a loaded machine.
    const toolkit::Rect expected = scaled(toolkit::Rect{0, 0, 507, 653});
    driver::pumpUntil([&] { return toolkit::outerRect(n().mainForm().native()) == expected; });
    EXPECT_EQ(toolkit::outerRect(n().mainForm().native()), expected);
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

}  // namespace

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

namespace {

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
#ifdef ADC_ADDRESS_SANITIZER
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
#ifdef ADC_ADDRESS_SANITIZER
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

}  // namespace
}  // namespace window_tests
}  // namespace adc
