// Paints of the headless control library: each drawing call is noted, nothing is drawn.
#include "headless/backend_headless.h"
#include "ui/drawing_object.h"

namespace adc::toolkit {

namespace headless {

namespace {

// Holds the caller's vector by reference and appends to it, so the vector must outlive the
// surface; paint() declares it first for that reason.
class RecordingSurface final : public Surface {
  public:
    RecordingSurface(Rect client, std::vector<DrawCall>& calls) : client_(client), calls_(calls) {}

    Rect clientRect() const override { return client_; }
    void fill(const Rect& area, Color color) override {
        calls_.push_back({.kind = DrawCall::Kind::Fill, .box = area, .color = color});
    }
    bool fillEllipse(const Rect& box, Brush brush) override {
        // The colour is copied out of the brush here, so the noted call stays readable after the
        // element has let the brush go.
        calls_.push_back({.kind = DrawCall::Kind::FillEllipse, .box = box, .color = brush->color});
        return true;
    }
    void selectPen(Pen pen) override {
        calls_.push_back(
            {.kind = DrawCall::Kind::SelectPen, .color = pen->color, .penWidth = pen->width});
    }
    void arc(const Rect& box, Point from, Point to) override {
        calls_.push_back({.kind = DrawCall::Kind::Arc, .box = box, .from = from, .to = to});
    }

  private:
    Rect client_;
    std::vector<DrawCall>& calls_;
};

}  // namespace

std::vector<DrawCall> paint(NativeWindow* window) {
    std::vector<DrawCall> calls;
    // The area starts at 0, 0 whatever the window's position: an outer rectangle from 100 to 180
    // across gives a client area 80 wide. The headless windows have no frame to subtract.
    RecordingSurface surface({0, 0, window->outer.width(), window->outer.height()}, calls);
    core::guarded([&] { window->events->paint(surface); });
    return calls;
}

}  // namespace headless

}  // namespace adc::toolkit
