#pragma once

// A portable drawing surface: the calls of a paint become a grid of colours, the same on
// every window system, compiler and processor, which a backend then only shows.
//
// The rules use integers only, in doubled coordinates: a pixel (x, y) covers [x, x + 1) x
// [y, y + 1), so its centre (x + 1/2, y + 1/2) is (2x + 1, 2y + 1) doubled, and a box's
// centre ((left + right) / 2, (top + bottom) / 2) is (left + right, top + bottom). Boxes
// exclude their right and bottom edges, as Rect does everywhere.
//
//   fill(area)         every pixel of the area.
//   inside(box)        the pixels whose centre lies inside or on the ellipse inscribed in the
//                      box: centre as above, semi-axes (right - left) / 2 and
//                      (bottom - top) / 2. A box with no width or no height (right <= left
//                      or bottom <= top) has none.
//   outline(box)       the inside pixels with a 4-neighbour that is not inside: the rim.
//   fillEllipse(box)   inside(box) less outline(box).
//   arc(box, a, b)     the pixels of outline(box) whose centre lies in the counter-clockwise
//                      sweep (as seen on the screen, y pointing down) from the ray (box centre
//                      -> a) to the ray (box centre -> b), both rays included. The whole
//                      outline when the rays coincide, when either has no direction (a or b
//                      at the centre), and for a pixel whose centre is the box's centre.
//                      A pen w pixels wide (w >= 2) draws the same sweep on the outlines of the
//                      boxes inset by 0 .. w-1 pixels on each side: same centre, same rays.
//
// What a paint can rely on:
//   - nothing of a fill lies outside its rim. Every 4-neighbour of a fillEllipse pixel is
//     inside, so a 4-connected path from the fill to a pixel outside the ellipse meets an
//     outline pixel first: the outline closes around the fill, and an arc whose rays coincide,
//     or the two arcs a -> b and b -> a (every direction lies in one of the two sweeps), draw
//     all of it.
//   - a thick arc grows inward: an inset box's ellipse lies inside the box's own (its
//     semi-axes are shorter about the same centre), so no pen leaves the box's ellipse.
//   - everything is clipped to the grid, and exact for any int coordinates: the products
//     need up to 128 bits and are formed exactly (see raster.cpp), never in floating point.
//
// Colours are kept as they are given, system colours included (kButtonFace stays
// kButtonFace): the backend resolves them when it shows the pixels.

#include <vector>

#include "ui/drawing_object.h"
#include "ui/toolkit.h"

namespace adc::toolkit {

class Raster final : public Surface {
  public:
    // A grid of width x height pixels (none along a negative side), all `background`.
    Raster(int width, int height, Color background = {});

    int width() const { return width_; }
    int height() const { return height_; }
    // Throws std::out_of_range off the grid.
    Color pixel(int x, int y) const;
    // Row by row, top row first, each from left to right.
    const std::vector<Color>& pixels() const { return pixels_; }

    Rect clientRect() const override { return {0, 0, width_, height_}; }
    void fill(const Rect& area, Color color) override;
    // True; false only for a null brush, which fills nothing.
    bool fillEllipse(const Rect& box, Brush brush) override;
    // The pen is copied, so it may be released while selected. Until one is selected, and
    // after a null pen, arcs are drawn black and one pixel wide, as a fresh device context does.
    void selectPen(Pen pen) override;
    void arc(const Rect& box, Point from, Point to) override;

  private:
    void set(int x, int y, Color color) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = color;
    }

    int width_;
    int height_;
    std::vector<Color> pixels_;
    DrawingObject pen_{.color = {}, .width = 1};
};

}  // namespace adc::toolkit
