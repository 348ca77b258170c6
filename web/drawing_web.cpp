// Paints of the web backend: a lamp paints on the portable rasteriser at the screen's own
// pixels, its CSS size times the device pixel ratio, and the pixels go onto its canvas as they
// are, so that the page shows the desktop programs' picture and stays crisp at any ratio.
#include <cmath>
#include <map>
#include <vector>

#include "ui/raster.h"
#include "web/backend_web.h"
#include "web/dom.h"

namespace adc::toolkit::web {

namespace {

// A system colour as the page shows it at this paint.
Color resolved(Color color, std::map<SystemColor, Color>& known) {
    if (color.system == SystemColor::None) {
        return color;
    }
    auto found = known.find(color.system);
    if (found == known.end()) {
        const int rgbValue = adc_dom_resolve_colour(cssColor(color).c_str());
        found = known
                    .emplace(color.system, rgb(static_cast<std::uint8_t>(rgbValue >> 16),
                                               static_cast<std::uint8_t>(rgbValue >> 8),
                                               static_cast<std::uint8_t>(rgbValue)))
                    .first;
    }
    return found->second;
}

}  // namespace

void paintLamp(NativeWindow* lamp) {
    if (!isVisible(lamp)) {
        return;
    }
    const double ratio = adc_dom_pixel_ratio();
    Raster raster(static_cast<int>(std::lround(lamp->outer.width() * ratio)),
                  static_cast<int>(std::lround(lamp->outer.height() * ratio)));
    core::guarded([&] { lamp->events->paint(raster); });
    std::map<SystemColor, Color> known;
    std::vector<unsigned char> rgba;
    rgba.reserve(raster.pixels().size() * 4);
    for (const Color pixel : raster.pixels()) {
        const Color shown = resolved(pixel, known);
        rgba.insert(rgba.end(), {shown.red, shown.green, shown.blue, 255});
    }
    adc_dom_paint(lamp->node, rgba.data(), raster.width(), raster.height());
}

void repaintLampsForRatio() {
    const double ratio = adc_dom_pixel_ratio();
    for (NativeWindow* window : allWindows()) {
        if (window->kind == ControlKind::Lamp && !window->isMain &&
            adc_dom_painted_at(window->node) != ratio) {
            paintLamp(window);
        }
    }
}

}  // namespace adc::toolkit::web
