#pragma once

// Shared by the headless backend's files; tests use headless.h.

#include <vector>

#include "headless/headless.h"
#include "ui/backend_core.h"
#include "ui/drop_down.h"

namespace adc::toolkit {

namespace headless {
// The focus as a click gives it, without what setFocus does for the program and Tab.
void focusByTheMouse(NativeWindow* window);
}  // namespace headless

// Every window keeps a text; an edit and a combo box also the selection in it, as a field.
struct NativeWindow : WindowRecord, Field {
    NativeWindow* parent = nullptr;
    std::vector<NativeWindow*> children;  // bottom of the stacking order first
    Rect outer;  // on the screen for the main window, in the parent's client area else
    bool visible = false;
    bool enabled = true;
    bool shownOnce = false;
    int fontPixelHeight = 0;
    Color textColor;
    int textLimit = kNewEditLimit;
    DropDown dropDown;         // a combo box's
    bool beenFocused = false;  // other than by the mouse
    int repaintRequests = 0;
    Text accessibleName;
    NativeWindow* labelledBy = nullptr;
    bool indicatorOn = false;
    int indicatorAnnouncements = 0;
};

}  // namespace adc::toolkit
