#include "ui/raster.h"

#include "network/wide_product.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace adc::toolkit {

namespace {

using std::int64_t;
using std::uint64_t;

// --- exact products ----------------------------------------------------------------------
// Doubled int coordinates need 33 bits with the sign, and differences of them 34. The ellipse
// test multiplies squares of 32-bit values (see Ellipse::inside), the sweep test differences
// of up to 34 bits: products of up to 128 and 68 bits. They are formed exactly from 32-bit
// halves, so no compiler's or processor's arithmetic can change a pixel.

int signOf(int64_t v) {
    return (v > 0) - (v < 0);
}

uint64_t magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// The sign of a * b - c * d, exact for any operands.
int compareProducts(int64_t a, int64_t b, int64_t c, int64_t d) {
    const int left = signOf(a) * signOf(b);
    const int right = signOf(c) * signOf(d);
    if (left != right || left == 0) {
        return signOf(left - right);  // products of different signs, or both zero
    }
    const Wide p = multiplyWidePortable(magnitude(a), magnitude(b));
    const Wide q = multiplyWidePortable(magnitude(c), magnitude(d));
    return p < q ? -left : (q < p ? left : 0);
}

// --- directions ------------------------------------------------------------------------------
// A vector from a box's centre in doubled coordinates with y pointing up, so that the
// mathematical counter-clockwise is the one seen on the screen.
struct Vector {
    int64_t x = 0;
    int64_t up = 0;
    bool zero() const { return x == 0 && up == 0; }
};

// > 0 when b lies counter-clockwise of a, less than half a turn on.
int cross(Vector a, Vector b) {
    return compareProducts(a.x, b.up, a.up, b.x);
}

int dot(Vector a, Vector b) {
    return compareProducts(a.x, b.x, -a.up, b.up);
}

// The counter-clockwise sweep from one ray to another, both included.
class Sweep {
  public:
    Sweep(Vector from, Vector to)
        : from_(from),
          to_(to),
          whole_(from.zero() || to.zero() || (cross(from, to) == 0 && dot(from, to) > 0)) {}

    bool contains(Vector p) const {
        if (whole_ || p.zero()) {
            return true;
        }
        // Angles from `from`, counter-clockwise: first which half turn, [0, 180) or
        // [180, 360), then, within one half turn, the cross product orders them.
        const int halfOfP = halfTurn(p);
        const int halfOfTo = halfTurn(to_);
        if (halfOfP != halfOfTo) {
            return halfOfP < halfOfTo;
        }
        return cross(p, to_) >= 0;
    }

  private:
    int halfTurn(Vector v) const {
        const int side = cross(from_, v);
        return side > 0 || (side == 0 && dot(from_, v) > 0) ? 0 : 1;
    }

    Vector from_;
    Vector to_;
    bool whole_;
};

// --- the inscribed ellipse -------------------------------------------------------------------
class Ellipse {
  public:
    explicit Ellipse(const Rect& box)
        : centreX_(int64_t{box.left} + box.right),
          centreY_(int64_t{box.top} + box.bottom),
          axisX_(int64_t{box.right} - box.left),
          axisY_(int64_t{box.bottom} - box.top) {}

    bool empty() const { return axisX_ <= 0 || axisY_ <= 0; }

    // With d = the pixel centre's offset from the box centre and a, b the semi-axes, all
    // doubled: (dx / a)^2 + (dy / b)^2 <= 1, that is dx^2 b^2 <= a^2 (b^2 - dy^2). Past the
    // bounding box (|dx| > a or |dy| > b) nothing is inside; within it |dx| <= a < 2^32 and
    // |dy| <= b < 2^32, so every square and b^2 - dy^2 fit in 64 unsigned bits.
    // No pixel centre lies exactly on the ellipse: dx has the parity of a + 1 and dy that of
    // b + 1, and no Pythagorean triple scales to that. So "or on" never decides a pixel.
    bool inside(int64_t x, int64_t y) const {
        const int64_t dx = 2 * x + 1 - centreX_;
        const int64_t dy = 2 * y + 1 - centreY_;
        if (empty() || dx < -axisX_ || dx > axisX_ || dy < -axisY_ || dy > axisY_) {
            return false;
        }
        const uint64_t a2 = square(axisX_);
        const uint64_t b2 = square(axisY_);
        return multiplyWidePortable(square(dx), b2) <= multiplyWidePortable(a2, b2 - square(dy));
    }

    bool onOutline(int64_t x, int64_t y) const {
        return inside(x, y) &&
               (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
    }

    Vector towardsPixel(int64_t x, int64_t y) const { return towards(2 * x + 1, 2 * y + 1); }
    Vector towardsPoint(Point p) const { return towards(2 * int64_t{p.x}, 2 * int64_t{p.y}); }

  private:
    static uint64_t square(int64_t v) { return magnitude(v) * magnitude(v); }
    Vector towards(int64_t x2, int64_t y2) const { return {x2 - centreX_, centreY_ - y2}; }

    int64_t centreX_;
    int64_t centreY_;
    int64_t axisX_;  // the semi-axes, doubled: the box's sides
    int64_t axisY_;
};

// Only asked while the boxes inset by less were not empty, so no edge passes the other and
// none leaves the int range.
Rect inset(const Rect& box, int by) {
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

// Every shape lies within its box (an inside pixel's centre is within the box's edges), so
// only the box's part of the grid is visited: that is the clipping.
template <class Paint>
void forEachPixelOf(const Rect& box, int width, int height, Paint paint) {
    const int right = std::min(box.right, width);
    const int bottom = std::min(box.bottom, height);
    for (int y = std::max(box.top, 0); y < bottom; ++y) {
        for (int x = std::max(box.left, 0); x < right; ++x) {
            paint(x, y);
        }
    }
}

}  // namespace

Raster::Raster(int width, int height, Color background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

Color Raster::pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw std::out_of_range("pixel off the raster");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Raster::fill(const Rect& area, Color color) {
    forEachPixelOf(area, width_, height_, [&](int x, int y) { set(x, y, color); });
}

bool Raster::fillEllipse(const Rect& box, Brush brush) {
    if (brush == nullptr) {
        return false;
    }
    const Ellipse ellipse(box);
    forEachPixelOf(box, width_, height_, [&](int x, int y) {
        if (ellipse.inside(x, y) && !ellipse.onOutline(x, y)) {
            set(x, y, brush->color);
        }
    });
    return true;
}

void Raster::selectPen(Pen pen) {
    pen_ = pen != nullptr ? *pen : DrawingObject{.color = {}, .width = 1};
}

void Raster::arc(const Rect& box, Point from, Point to) {
    const Ellipse outer(box);
    const Sweep sweep(outer.towardsPoint(from), outer.towardsPoint(to));
    const int width = std::max(pen_.width, 1);
    for (int by = 0; by < width; ++by) {
        const Rect ring = inset(box, by);
        const Ellipse ellipse(ring);
        if (ellipse.empty()) {
            break;  // every further inset box is empty too
        }
        // The inset box has the same centre, so directions from either are the same.
        forEachPixelOf(ring, width_, height_, [&](int x, int y) {
            if (ellipse.onOutline(x, y) && sweep.contains(ellipse.towardsPixel(x, y))) {
                set(x, y, pen_.color);
            }
        });
    }
}

}  // namespace adc::toolkit
