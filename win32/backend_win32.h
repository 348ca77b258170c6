#pragma once

// Shared by the Win32 backend's files; nothing outside win32/ includes it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <exception>
#include <string>

#include "ui/event_guard.h"
#include "ui/toolkit.h"

namespace adc::toolkit {

struct NativeWindow {
    HWND hwnd = nullptr;
    WindowEvents* events = nullptr;
    ControlKind kind = ControlKind::Label;
    bool isMain = false;
    WNDPROC originalProc = nullptr;  // the standard control's own procedure
    Color background = 0;
    HBRUSH backgroundBrush = nullptr;  // owned only when ownsBackgroundBrush
    bool ownsBackgroundBrush = false;
    COLORREF textColor = 0;
    HFONT font = nullptr;  // owned
    HICON icon = nullptr;  // owned
    int dropDownCount = 8;
};

namespace win32 {

// The backend's whole state: what startUp made and what the loop knows.
struct Backend {
    bool started = false;
    HINSTANCE instance = nullptr;
    ATOM mainClass = 0;
    int commonControlsMajorVersion = 0;
    bool loopRunning = false;
    bool quitReceived = false;
    NativeWindow* mainWindow = nullptr;
    EventFailures failures;
    ResourceCounts live;
};
Backend& backend();

NativeWindow* recordOf(HWND hwnd);
std::wstring widen(const Text& text);
Text narrow(const std::wstring& text);
COLORREF colorRef(Color color);

// Runs an element's event handler with no exception escaping into the window system.
template <class Fn>
void guarded(Fn&& fn) {
    toolkit::guarded(backend().failures, fn);
}

// Takes every waiting message without blocking: the loop's inner step, and the tests' pump.
void drainMessages();

void countObject(int delta);
void paintLamp(NativeWindow& lamp);

}  // namespace win32
}  // namespace adc::toolkit
