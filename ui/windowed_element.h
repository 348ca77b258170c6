#pragma once

#include <optional>

#include "network/tdata.h"
#include "ui/toolkit.h"

namespace adc {

// Settings every windowed element has, written once before init().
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

  protected:
    explicit WindowedElement(WindowedElement* parent);

    virtual toolkit::NativeWindow* createNative() = 0;
    virtual void beforeCommonSteps() {}
    virtual void afterCommonSteps() {}
    void applyFont();

  private:
    void applyCommonSteps();

    WindowedElement* parent_;
    toolkit::NativeWindow* native_ = nullptr;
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
