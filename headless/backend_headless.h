#pragma once

// Shared by the headless backend's files; tests use headless.h.

#include <vector>

#include "headless/headless.h"
#include "ui/backend_core.h"

namespace adc::toolkit {

namespace headless {
// The focus as a click gives it, without what setFocus does for the program and Tab.
void focusByTheMouse(NativeWindow* window);
}  // namespace headless

struct NativeWindow : WindowRecord {
    NativeWindow* parent = nullptr;
    std::vector<NativeWindow*> children;  // bottom of the stacking order first
    Rect outer;  // on the screen for the main window, in the parent's client area else
    bool visible = false;
    bool enabled = true;
    bool shownOnce = false;
    int fontPixelHeight = 0;
    Color textColor;
    Text text;
    // The selection runs from the anchor to the caret; nothing is selected when they meet.
    int anchor = 0;
    int caret = 0;
    int textLimit = 32767;  // an edit's, until the program sets one
    std::vector<Text> items;
    int selected = -1;
    bool listOpen = false;
    bool movedInList = false;   // since it opened, by Up or Down rather than by typing
    bool pickedByKeys = false;  // the next change of the field keeps the selection
    int selectedWhenOpened = -1;
    bool beenFocused = false;  // other than by the mouse
    int repaintRequests = 0;
    Text accessibleName;
    NativeWindow* labelledBy = nullptr;
    bool indicatorOn = false;
    int indicatorAnnouncements = 0;
};

}  // namespace adc::toolkit
