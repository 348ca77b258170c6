/*
 * Keeps the toolkit's bookkeeping that is the same on every window system, in one State for the
 * process. Backends report windows through attached and gone, and liveResources gives the counts
 * that these calls, the fonts, the icons and the pens and brushes move. runMessageLoop puts
 * loopStarted and loopEnded around the backend's own loop.
 */
#include "ui/backend_core.h"

#include "ui/drawing_object.h"

#include <utility>

namespace adc::toolkit {

namespace core {

State& state() {
    static State s;
    return s;
}

void attached(NativeWindow* window) {
    ++state().live.windows;
    if (recordOf(window).isMain) {
        state().mainWindow = window;
    }
}

void gone(NativeWindow* window) {
    State& s = state();
    WindowRecord& record = recordOf(window);
    --s.live.windows;
    s.live.drawingObjects -= (record.holdsFont ? 1 : 0) + (record.holdsIcon ? 1 : 0);
    if (s.mainWindow == window) {
        s.mainWindow = nullptr;
    }
    // Told last, when the counts and the main window pointer are already up to date.
    record.events->nativeDestroyed();
}

namespace {
// Replacing a font finds the flag set and leaves the count alone, so gone can take off exactly
// one.
void holds(bool& held) {
    if (!held) {
        held = true;
        ++state().live.drawingObjects;
    }
}
}  // namespace

void holdsFont(NativeWindow* window) {
    holds(recordOf(window).holdsFont);
}

void holdsIcon(NativeWindow* window) {
    holds(recordOf(window).holdsIcon);
}

void drawingObjectMade() {
    ++state().live.drawingObjects;
}

void drawingObjectReleased() {
    --state().live.drawingObjects;
}

void quitArrived() {
    state().quitReceived = true;
}

void loopStarted() {
    state().loopRunning = true;
}

void loopEnded() {
    State& s = state();
    s.loopRunning = false;
    s.quitReceived = true;
    // Comes before the rethrow, which would otherwise leave the windows standing.
    if (s.mainWindow != nullptr) {
        destroyWindow(s.mainWindow);  // every control goes with it
    }
    if (s.failures.pending) {
        // Emptied as it is thrown, so a later loop does not throw the same failure again.
        std::rethrow_exception(std::exchange(s.failures.pending, nullptr));
    }
}

}  // namespace core

void setEventFailureHandler(EventFailureHandler handler) {
    core::state().failures.handler = handler;
}

void runMessageLoop() {
    core::loopStarted();
    runUntilQuit();
    core::loopEnded();
}

bool quitReceived() {
    return core::state().quitReceived;
}

ResourceCounts liveResources() {
    return core::state().live;
}

// Pens and brushes are the rasteriser's, the same on every window system; a backend shows
// the pixels a paint makes of them.
Pen makePen(int width, Color color) {
    core::drawingObjectMade();
    return new DrawingObject{color, width};
}

Brush makeBrush(Color color) {
    core::drawingObjectMade();
    return new DrawingObject{color, 0};
}

void release(DrawingObject* object) {
    core::drawingObjectReleased();
    delete object;
}

}  // namespace adc::toolkit
