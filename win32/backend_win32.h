#pragma once

// Shared by the Win32 backend's files; nothing outside win32/ includes it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "ui/backend_core.h"

namespace adc::toolkit {

struct NativeWindow : WindowRecord {
    HWND hwnd = nullptr;
    WNDPROC originalProc = nullptr;  // the standard control's own procedure
    Color background;
    HBRUSH backgroundBrush = nullptr;  // a plain colour's, owned; none for a system colour
    bool ownsBackgroundBrush = false;
    Color textColor;       // resolved each time a text is drawn
    HFONT font = nullptr;  // owned
    HICON icon = nullptr;  // owned
    int dropDownCount = 8;
    std::wstring accessibleName;  // answered for the standard object when `named`
    bool named = false;
    bool indicatorOn = false;
};

namespace win32 {

// What startUp found out about the system, the common-controls library once loaded, and the
// program's windows.
struct Backend {
    bool started = false;
    HINSTANCE instance = nullptr;
    bool commonControlsStarted = false;
    int commonControlsMajorVersion = 0;
    // Windows 10 1607 and later: a window's own resolution. Looked up, not imported, so that
    // the program still starts on Windows 7 and 8.1, which read the system's instead.
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    int systemDpi = 96;
    std::vector<NativeWindow*> windows;  // every live record, from attach to detach
};
Backend& backend();

NativeWindow* recordOf(HWND hwnd);
std::wstring widen(const Text& text);
Text narrow(const std::wstring& text);
std::wstring windowText(HWND hwnd);
COLORREF colorRef(Color color);
int systemColorIndex(SystemColor color);

// Takes every waiting message without blocking: the loop's inner step, and the tests' pump.
void drainMessages();

void paintLamp(NativeWindow& lamp);

// The answer to WM_GETOBJECT: 0 leaves the question to the standard control.
LRESULT answerAccessibilityQuery(NativeWindow& control, WPARAM wParam, LPARAM lParam);

}  // namespace win32
}  // namespace adc::toolkit
