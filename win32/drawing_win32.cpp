#include "win32/backend_win32.h"

namespace adc::toolkit {

struct DrawingObject {
    HGDIOBJ handle;
};

namespace win32 {

namespace {

// A paint's device context, as the lamps draw on it.
class PaintSurface final : public Surface {
  public:
    PaintSurface(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}

    Rect clientRect() const override {
        RECT client;
        GetClientRect(hwnd_, &client);
        return {client.left, client.top, client.right, client.bottom};
    }

    void fill(const Rect& area, Color color) override {
        HBRUSH brush = CreateSolidBrush(colorRef(color));
        const RECT box{area.left, area.top, area.right, area.bottom};
        FillRect(dc_, &box, brush);
        DeleteObject(brush);
    }

    bool fillEllipse(const Rect& box, Brush brush) override {
        HRGN region = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
        if (region == nullptr) {
            return false;
        }
        FillRgn(dc_, region, static_cast<HBRUSH>(brush->handle));
        DeleteObject(region);
        return true;
    }

    void selectPen(Pen pen) override { SelectObject(dc_, pen->handle); }

    void arc(const Rect& box, Point from, Point to) override {
        Arc(dc_, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
    }

  private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace

void paintLamp(NativeWindow& lamp) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(lamp.hwnd, &paint);
    // The pens are the lamp's own; the paint leaves its last pen selected, so the device
    // context's original pen is put back before the window system takes the context back.
    HGDIOBJ originalPen = GetCurrentObject(dc, OBJ_PEN);
    PaintSurface surface(lamp.hwnd, dc);
    core::guarded([&] { lamp.events->paint(surface); });
    SelectObject(dc, originalPen);
    EndPaint(lamp.hwnd, &paint);
}

}  // namespace win32

Pen makePen(int width, Color color) {
    core::drawingObjectMade();
    return new DrawingObject{CreatePen(PS_SOLID, width, win32::colorRef(color))};
}

Brush makeBrush(Color color) {
    core::drawingObjectMade();
    return new DrawingObject{CreateSolidBrush(win32::colorRef(color))};
}

void release(DrawingObject* object) {
    DeleteObject(object->handle);
    core::drawingObjectReleased();
    delete object;
}

}  // namespace adc::toolkit
