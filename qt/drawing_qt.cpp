#include <QPainter>
#include <QRegion>
#include <cmath>
#include <numbers>

#include "qt/backend_qt.h"

namespace adc::toolkit {

struct DrawingObject {
    QPen pen;
    QBrush brush;
};

namespace qt {

namespace {

// A paint, as the lamps draw on it; arcs follow the window system convention of the
// program (counter-clockwise, from the ray towards one point to the ray towards another).
class PaintSurface final : public Surface {
  public:
    PaintSurface(QPainter& painter, QRect client) : painter_(painter), client_(client) {}

    Rect clientRect() const override { return {0, 0, client_.width(), client_.height()}; }

    void fill(const Rect& area, Color color) override {
        painter_.fillRect(QRect(area.left, area.top, area.width(), area.height()), toQColor(color));
    }

    bool fillEllipse(const Rect& box, Brush brush) override {
        const QRegion region(QRect(box.left, box.top, box.width(), box.height()), QRegion::Ellipse);
        painter_.save();
        painter_.setClipRegion(region);
        painter_.fillRect(QRect(box.left, box.top, box.width(), box.height()), brush->brush);
        painter_.restore();
        return true;
    }

    void selectPen(Pen pen) override { painter_.setPen(pen->pen); }

    void arc(const Rect& box, Point from, Point to) override {
        const double cx = (box.left + box.right) / 2.0;
        const double cy = (box.top + box.bottom) / 2.0;
        const auto degrees = [&](Point p) {
            return std::atan2(cy - p.y, p.x - cx) * 180.0 / std::numbers::pi;
        };
        const double start = degrees(from);
        double span = degrees(to) - start;
        if (span <= 0) {
            span += 360.0;
        }
        // The pen runs through the outermost pixels, as it does on the ellipse's bounding box.
        const QRectF path(box.left + 0.5, box.top + 0.5, box.width() - 1.0, box.height() - 1.0);
        painter_.drawArc(path, static_cast<int>(std::lround(start * 16)),
                         static_cast<int>(std::lround(span * 16)));
    }

  private:
    QPainter& painter_;
    QRect client_;
};

}  // namespace

}  // namespace qt

void paintLamp(NativeWindow& lamp, QWidget& widget) {
    QPainter painter(&widget);
    qt::PaintSurface surface(painter, widget.rect());
    core::guarded([&] { lamp.events->paint(surface); });
}

Pen makePen(int width, Color color) {
    core::drawingObjectMade();
    QPen pen(qt::toQColor(color));
    pen.setWidth(width);
    return new DrawingObject{pen, QBrush()};
}

Brush makeBrush(Color color) {
    core::drawingObjectMade();
    return new DrawingObject{QPen(), QBrush(qt::toQColor(color))};
}

void release(DrawingObject* object) {
    core::drawingObjectReleased();
    delete object;
}

}  // namespace adc::toolkit
