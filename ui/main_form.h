#pragma once

#include <cstdint>
#include <vector>

#include "network/links.h"
#include "ui/windowed_element.h"

namespace adc {

// The program's one window. It stays hidden while it is built; its start step switches the
// network on and shows it. It keeps the focus on a current control across activations and
// moves it with Tab and Shift+Tab through the controls in creation order.
class MainForm : public WindowedElement {
  public:
    // Where a window would restore its place (when it is initialised and first shown) and
    // save it (when it closes). May be null.
    enum class PlaceAction : std::uint8_t { Restore, Save };
    using PlaceRoutine = void (*)(MainForm& form, PlaceAction action);

    Text caption;
    const char* icon = nullptr;  // icon resource name
    PlaceRoutine placeRoutine = nullptr;

    EventLink createdOut;
    EventLink closeOut;
    EventLink endQueryOut;
    DataLink closeRefusal;  // non-zero refuses a close
    DataLink endRefusal;    // non-zero refuses the end of the user's session

    MainForm();
    ~MainForm() override;

    // Controls register themselves here when they are created, in creation order.
    void adopt(WindowedElement& control);
    void forget(WindowedElement& control);
    void enableKeyboardNavigation() { keyboardNavigation_ = true; }
    // Makes the network live and shows the window.
    void start();

    WindowedElement* currentControl() const { return current_; }

    void closeRequested() override;
    bool endSessionAllowed() override;
    void sessionEnding() override;
    bool tabPressed(bool shift) override;
    void activated() override;
    void deactivated(toolkit::NativeWindow* focused) override;
    // Stands where the window system suggests and lays itself and every control out again.
    void resolutionChanged(int dpi, toolkit::Rect suggested) override;

  protected:
    toolkit::NativeWindow* createNative() override;
    void beforeCommonSteps() override;
    void afterCommonSteps() override;

  private:
    static void showOnStart(void* form);
    void callPlaceRoutine(PlaceAction action);
    WindowedElement* controlOf(toolkit::NativeWindow* window) const;
    void focusControl(WindowedElement* control);

    std::vector<WindowedElement*> controls_;
    WindowedElement* current_ = nullptr;
    bool keyboardNavigation_ = false;
    bool visibleSetting_ = true;
};

}  // namespace adc
