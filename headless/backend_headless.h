#pragma once

// Shared by the headless backend's files; tests use headless.h.

#include <vector>

#include "headless/headless.h"
#include "ui/backend_core.h"

namespace adc::toolkit {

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
    std::vector<Text> items;
    int selected = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
    int repaintRequests = 0;
    Text accessibleName;
    NativeWindow* labelledBy = nullptr;
    bool indicatorOn = false;
    int indicatorAnnouncements = 0;
};

}  // namespace adc::toolkit
