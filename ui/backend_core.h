#pragma once

// For backends only: what every window system needs the same way, written once. A backend's
// NativeWindow derives from WindowRecord and is reported here when its native window comes
// and goes; every call into an element goes through guarded(). The backend implements the
// two hooks at the bottom, and the core implements setEventFailureHandler, runMessageLoop,
// quitReceived, liveResources and the pens and brushes for it. A backend paints a lamp by
// running its paint on a Raster (ui/raster.h) and showing the pixels.

#include <exception>

#include "ui/event_guard.h"
#include "ui/toolkit.h"

namespace adc::toolkit {

// The part of a native window's record that every backend keeps.
struct WindowRecord {
    WindowEvents* events = nullptr;
    ControlKind kind = ControlKind::Label;
    bool isMain = false;
    // A font and an icon are counted once each while the window holds them, however often
    // they are replaced.
    bool holdsFont = false;
    bool holdsIcon = false;
};

namespace core {

struct State {
    bool loopRunning = false;
    bool quitReceived = false;
    NativeWindow* mainWindow = nullptr;
    EventFailures failures;
    ResourceCounts live;
};
State& state();

// A native window now exists for `window`'s element.
void attached(NativeWindow* window);
// Its native window is gone: releases what the record counted and tells the element. The
// backend frees the record afterwards.
void gone(NativeWindow* window);
void holdsFont(NativeWindow* window);
void holdsIcon(NativeWindow* window);
void drawingObjectMade();
void drawingObjectReleased();
// The quit message has reached the loop.
void quitArrived();
// The two ends of runMessageLoop, for a window system whose loop the program cannot wait in
// (a page's is the browser's). The end destroys the main window and its controls, and rethrows
// a failure an event left for the loop.
void loopStarted();
void loopEnded();

template <class Fn>
void guarded(Fn&& fn) {
    toolkit::guarded(state().failures, fn);
}

// The element's window nearest to a native window, going up its parents: the focus may sit in
// a part of a control, such as the field of a combo box.
template <class Handle, class ParentOf, class RecordOf>
NativeWindow* nearestRecord(Handle start, ParentOf parentOf, RecordOf recordOf) {
    for (Handle handle = start; handle != nullptr; handle = parentOf(handle)) {
        if (NativeWindow* record = recordOf(handle)) {
            return record;
        }
    }
    return nullptr;
}

}  // namespace core

// Implemented by each backend for the core.
WindowRecord& recordOf(NativeWindow* window);
// Runs the window system's own loop until the quit message has arrived.
void runUntilQuit();

}  // namespace adc::toolkit
