#pragma once

#include "ui/toolkit.h"

namespace adc::toolkit {

// A pen or a brush, the same on every window system: what the portable rasteriser (Raster)
// needs of it. makePen and makeBrush hand these out; a paint reads them and never keeps one.
struct DrawingObject {
    Color color;
    int width = 0;  // in pixels; 0 for a brush
};

}  // namespace adc::toolkit
