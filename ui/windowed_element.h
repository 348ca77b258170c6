#pragma once

#include <optional>

#include "network/tdata.h"
#include "ui/toolkit.h"

namespace adc {

// Settings every windowed element has, written once before init(). Places and sizes are in
// pixels at 96 per inch; the element scales them to its window's resolution.
struct CommonSettings {
    int left = 0;  // on the screen for the window, in the window's client area for a control
    int top = 0;
    int width = 0;  // outer size; 0 leaves that dimension as it is
    int height = 0;
    toolkit::Color color;  // an element starts with its parent's
    toolkit::FontSpec font;
    bool parentFont = false;
    bool visible = true;
    bool enabled = true;
    std::optional<toolkit::Look3D> look3D;        // none: the kind's own look
    std::optional<toolkit::EdgeStyle> edgeStyle;  // applied only to a sunken element
    int tabOrder = 0;                             // negative: never reached by Tab
};

// Character height in pixels for a size in points: (points x dpi + 36) / 72, truncating.
// At 96 dpi: 8 -> 11, 10 -> 13, 11 -> 15, 16 -> 21.
int fontPixelHeight(int points, int pixelsPerInch);

// A place or size given at 96 pixels per inch, at `pixelsPerInch`: length x pixelsPerInch / 96
// rounded to the nearest integer, halves away from zero, as Win32's MulDiv rounds.
//   scaledLength(507, 96) == 507;  scaledLength(25, 144) == 38 (37.5);
//   scaledLength(507, 120) == 634 (633.75);  scaledLength(5, 120) == 6 (6.25);
//   scaledLength(-3, 144) == -5 (-4.5);  scaledLength(0, 192) == 0
int scaledLength(int length, int pixelsPerInch);

// An element with a native window. init() makes the window and applies the common
// settings in a fixed order; the window lives until the element is destroyed or the
// window system destroys it with its parent, whichever comes first.
class WindowedElement : public toolkit::WindowEvents {
  public:
    CommonSettings settings;

    WindowedElement(const WindowedElement&) = delete;
    WindowedElement& operator=(const WindowedElement&) = delete;
    virtual ~WindowedElement();

    void init();

    toolkit::NativeWindow* native() const { return native_; }
    WindowedElement* parent() const { return parent_; }
    // Combo boxes, edits and buttons can take the focus by Tab; labels and lamps cannot.
    virtual bool isTabStopKind() const { return false; }
    bool takesPartInTab() const;

    void nativeDestroyed() override { native_ = nullptr; }

    // Lays the element out again at a new resolution: its scaled place and size, and its font.
    virtual void rescale(int dpi);

  protected:
    explicit WindowedElement(WindowedElement* parent);

    virtual toolkit::NativeWindow* createNative() = 0;
    virtual void beforeCommonSteps() {}
    virtual void afterCommonSteps() {}
    void setPixelsPerInch(int dpi) { pixelsPerInch_ = dpi; }
    void applyPosition();
    void applySize();
    void applyFont();

  private:
    void applyCommonSteps();

    WindowedElement* parent_;
    toolkit::NativeWindow* native_ = nullptr;
    int pixelsPerInch_ = 96;  // laid out at: its window's, read by init(), or the latest change
};

class MainForm;

// A windowed element inside the main window, known to it from creation to destruction so
// that Tab and focus keeping can find it.
class Control : public WindowedElement {
  public:
    ~Control() override;

  protected:
    explicit Control(MainForm& form);
    toolkit::NativeWindow* createControl(toolkit::ControlKind kind);

  private:
    MainForm& form_;
};

}  // namespace adc
