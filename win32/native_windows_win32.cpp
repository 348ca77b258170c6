// The control library on Win32: the main window is a window class of our own, and every
// control a standard one ("COMBOBOX", "EDIT", "BUTTON", "STATIC") subclassed to report its
// clicks and paints.
//
// Implements the whole interface. Only this program's kinds are offered: no layered
// (translucent) windows, no tooltips, no owner-drawn lists. The program is aware of each
// monitor's resolution (its manifest says so): it reads its window's own and hands a change
// (WM_DPICHANGED) to the main window's element, which lays the window out again. Texts go through
// the Unicode interface, converted from code page 1251 at the edge (text_win32.cpp).
#include "win32/backend_win32.h"
#include "win32/late_entry.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

namespace adc::toolkit {

namespace win32 {

namespace {

constexpr wchar_t kMainClassName[] = L"AdcCalculatorWindow";
constexpr DWORD kEveryControlClass = 0xFF;
// From this major version on a combo box keeps its own minimum count of visible items.
constexpr int kMinVisibleVersion = 6;

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void applyMinVisible(NativeWindow* combo) {
    if (backend().commonControlsMajorVersion >= kMinVisibleVersion) {
        SendMessageW(combo->hwnd, CB_SETMINVISIBLE, static_cast<WPARAM>(combo->dropDownCount), 0);
    }
}

// The common-controls library is loaded late, not imported: under Wine loading it takes about
// as long as building the whole window, and its one use here, the drop-down sizing, which
// differs by its major version, only matters once a list can open. The message loop loads it
// once the window has painted; a list opened before that loads it itself.
void startCommonControls() {
    Backend& b = backend();
    if (b.commonControlsStarted) {
        return;
    }
    b.commonControlsStarted = true;
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    if (auto init = entryPoint<void(WINAPI*)()>(library, "InitCommonControls")) {
        init();
    }
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (auto initEx = entryPoint<InitEx>(library, "InitCommonControlsEx")) {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), kEveryControlClass};
        initEx(&controls);
    }
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    auto getVersion = entryPoint<DLLGETVERSIONPROC>(library, "DllGetVersion");
    b.commonControlsMajorVersion = getVersion != nullptr && SUCCEEDED(getVersion(&info))
                                       ? static_cast<int>(info.dwMajorVersion)
                                       : 0;
    for (NativeWindow* window : b.windows) {
        if (window->kind == ControlKind::ComboBox) {
            applyMinVisible(window);
        }
    }
}

NativeWindow* attach(HWND hwnd, NativeWindow* record) {
    record->hwnd = hwnd;
    backend().windows.push_back(record);
    core::attached(record);
    return record;
}

// Undoes attach() and everything the record owns, once the window is gone for good.
void detach(NativeWindow* record) {
    std::erase(backend().windows, record);
    if (record->font != nullptr) {
        DeleteObject(record->font);
    }
    if (record->ownsBackgroundBrush) {
        DeleteObject(record->backgroundBrush);
        core::drawingObjectReleased();
    }
    if (record->icon != nullptr) {
        DestroyIcon(record->icon);
    }
    core::gone(record);
    delete record;
}

NativeWindow* childRecord(LPARAM lParam) {
    return recordOf(reinterpret_cast<HWND>(lParam));
}

// A system colour's brush is asked for at each use, as its colour is read: a brush kept from
// before a change of scheme paints the old colour under Wine.
HBRUSH backgroundBrush(const NativeWindow* window) {
    return window->ownsBackgroundBrush
               ? window->backgroundBrush
               : GetSysColorBrush(systemColorIndex(window->background.system));
}

// Colours read at the moment of drawing, so that a scheme the user picks shows at once.
LRESULT colorControl(HDC dc, NativeWindow* control) {
    SetTextColor(dc, colorRef(control->textColor));
    SetBkColor(dc, colorRef(control->background));
    return reinterpret_cast<LRESULT>(backgroundBrush(control));
}

// Without the version 6 library a combo box has no minimum visible count: it is made tall
// enough for its items each time the list opens.
void sizeDropDown(NativeWindow* combo) {
    startCommonControls();  // a list opened before the loop has loaded it
    if (backend().commonControlsMajorVersion >= kMinVisibleVersion) {
        return;
    }
    const int items = static_cast<int>(SendMessageW(combo->hwnd, CB_GETCOUNT, 0, 0));
    const int shown = std::max(1, std::min(items, combo->dropDownCount));
    const int itemHeight = static_cast<int>(SendMessageW(combo->hwnd, CB_GETITEMHEIGHT, 0, 0));
    RECT outer;
    GetWindowRect(combo->hwnd, &outer);
    SetWindowPos(combo->hwnd, nullptr, 0, 0, outer.right - outer.left, (shown + 2) * itemHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void command(WPARAM wParam, LPARAM lParam) {
    NativeWindow* control = childRecord(lParam);
    if (control == nullptr) {
        return;
    }
    const UINT code = HIWORD(wParam);
    const bool click = (control->kind == ControlKind::Button && code == BN_CLICKED) ||
                       (control->kind == ControlKind::Lamp && code == STN_CLICKED);
    if (click) {
        core::guarded([control] { control->events->clicked(); });
    } else if (control->kind == ControlKind::ComboBox && code == CBN_DROPDOWN) {
        sizeDropDown(control);
    }
}

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    NativeWindow* self = recordOf(hwnd);  // none yet while the window is being made
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case WM_CLOSE:  // close box, Alt+F4, system menu and the taskbar button's menu
            core::guarded([self] { self->events->closeRequested(); });
            return 0;
        case WM_QUERYENDSESSION: {
            bool allowed = true;
            core::guarded([&] { allowed = self->events->endSessionAllowed(); });
            return allowed ? TRUE : FALSE;
        }
        case WM_ENDSESSION:
            if (wParam != 0) {
                core::guarded([self] { self->events->sessionEnding(); });
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                NativeWindow* focused = focusedWindow();
                core::guarded([&] { self->events->deactivated(focused); });
            } else {
                core::guarded([self] { self->events->activated(); });
            }
            return 0;
        case WM_SETFOCUS:
            core::guarded([self] { self->events->activated(); });
            return 0;
        case WM_COMMAND:
            command(wParam, lParam);
            return 0;
        case WM_GETOBJECT:
            if (const LRESULT answer = answerAccessibilityQuery(*self, wParam, lParam)) {
                return answer;
            }
            break;
        case WM_DPICHANGED: {
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            const int dpi = HIWORD(wParam);  // the vertical one; the horizontal is the same
            const Rect place{suggested.left, suggested.top, suggested.right, suggested.bottom};
            core::guarded([&] { self->events->resolutionChanged(dpi, place); });
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            if (NativeWindow* control = childRecord(lParam)) {
                return colorControl(reinterpret_cast<HDC>(wParam), control);
            }
            break;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush(self));
            return 1;
        }
        case WM_NCDESTROY:
            detach(self);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    NativeWindow* self = recordOf(hwnd);  // subclassed only once attached
    const WNDPROC original = self->originalProc;
    if (self->kind == ControlKind::Lamp) {
        if (message == WM_PAINT) {
            paintLamp(*self);
            return 0;
        }
        if (message == WM_ERASEBKGND) {
            return 1;  // the paint covers every pixel
        }
    }
    if (message == WM_GETOBJECT) {
        if (const LRESULT answer = answerAccessibilityQuery(*self, wParam, lParam)) {
            return answer;
        }
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        detach(self);
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

struct ControlClass {
    const wchar_t* className;
    DWORD style;
};

// The standard control and style behind each kind; every control starts hidden.
ControlClass controlClass(ControlKind kind) {
    constexpr DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (kind) {
        case ControlKind::ComboBox:
            return {L"COMBOBOX", child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL};
        case ControlKind::Edit:
            return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT};
        case ControlKind::Button:
            return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE};
        case ControlKind::Label:
            return {L"STATIC", child | SS_LEFT | SS_NOPREFIX};
        case ControlKind::Lamp:
            return {L"STATIC", child | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP};
    }
    return {L"STATIC", child};
}

}  // namespace

Backend& backend() {
    static Backend state;
    return state;
}

// Every message a control gets looks its record up, so the lookup stays in the process: under
// Wine a window property is a round trip to the server on each read, and a window's user data
// one to set and one to clear. The list of the program's live windows also answers nothing for
// any other window of the thread (a combo box's field or list, a message box, someone else's),
// whatever that window carries.
NativeWindow* recordOf(HWND hwnd) {
    const std::vector<NativeWindow*>& ours = backend().windows;
    const auto found = std::find_if(ours.begin(), ours.end(),
                                    [hwnd](NativeWindow* window) { return window->hwnd == hwnd; });
    return hwnd == nullptr || found == ours.end() ? nullptr : *found;
}

int systemColorIndex(SystemColor color) {
    switch (color) {
        case SystemColor::ButtonFace:
            return COLOR_BTNFACE;
        case SystemColor::ButtonText:
            return COLOR_BTNTEXT;
        case SystemColor::WindowText:
            return COLOR_WINDOWTEXT;
        default:
            return COLOR_WINDOW;
    }
}

COLORREF colorRef(Color color) {
    if (color.system != SystemColor::None) {
        return GetSysColor(systemColorIndex(color.system));
    }
    return RGB(color.red, color.green, color.blue);
}

constexpr WPARAM kCtrlA = 0x01;

// An edit, or a combo box's field, which is an edit of its own.
bool isEdit(HWND hwnd) {
    wchar_t name[8] = {};
    return GetClassNameW(hwnd, name, 8) > 0 && lstrcmpiW(name, L"Edit") == 0;
}

void drainMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            core::quitArrived();  // and go on draining
            continue;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
            NativeWindow* top = recordOf(GetAncestor(message.hwnd, GA_ROOT));
            bool taken = false;
            if (top != nullptr) {
                const bool shift = GetKeyState(VK_SHIFT) < 0;
                core::guarded([&] { taken = top->events->tabPressed(shift); });
            }
            if (taken) {
                continue;
            }
        }
        if (message.message == WM_CHAR && message.wParam == kCtrlA && isEdit(message.hwnd)) {
            // Ctrl+A selects a field's whole text, as newer edits and the Linux program do;
            // the classic edit would only beep.
            SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace win32

using win32::backend;

void startUp() {
    win32::Backend& b = backend();
    if (b.started) {
        return;
    }
    b.instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = win32::mainWindowProc;
    windowClass.hInstance = b.instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = win32::kMainClassName;
    RegisterClassExW(&windowClass);
    using DpiForWindow = UINT(WINAPI*)(HWND);
    b.dpiForWindow =
        win32::entryPoint<DpiForWindow>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    if (b.dpiForWindow == nullptr) {
        // Windows 7 and 8.1: the system's resolution, the one a window starts at there (8.1
        // tells of a move to another monitor's with WM_DPICHANGED). Read once, as each
        // reading is a round trip to the Wine server.
        HDC screen = GetDC(nullptr);
        b.systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    b.started = true;
}

WindowRecord& recordOf(NativeWindow* window) {
    return *window;
}

NativeWindow* createMainWindow(WindowEvents& events) {
    startUp();
    // A title bar with the system menu and close box; no sizing border, no minimise or
    // maximise box.
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    auto* record = new NativeWindow{};
    record->events = &events;
    record->isMain = true;
    HWND hwnd = CreateWindowExW(WS_EX_WINDOWEDGE | WS_EX_APPWINDOW, win32::kMainClassName, L"",
                                style, 0, 0, 0, 0, nullptr, nullptr, backend().instance, nullptr);
    return win32::attach(hwnd, record);
}

NativeWindow* createControl(NativeWindow* parent, ControlKind kind, WindowEvents& events) {
    const win32::ControlClass type = win32::controlClass(kind);
    auto* record = new NativeWindow{};
    record->events = &events;
    record->kind = kind;
    HWND hwnd = CreateWindowExW(0, type.className, L"", type.style, 0, 0, 0, 0, parent->hwnd,
                                nullptr, backend().instance, nullptr);
    win32::attach(hwnd, record);
    record->originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(win32::controlProc)));
    return record;
}

void destroyWindow(NativeWindow* window) {
    DestroyWindow(window->hwnd);
}

void setBackground(NativeWindow* window, Color color) {
    if (window->ownsBackgroundBrush) {
        DeleteObject(window->backgroundBrush);
        core::drawingObjectReleased();
    }
    window->background = color;
    window->ownsBackgroundBrush = color.system == SystemColor::None;
    window->backgroundBrush = nullptr;  // a system colour's brush is the system's, asked at use
    if (window->ownsBackgroundBrush) {
        window->backgroundBrush = CreateSolidBrush(win32::colorRef(color));
        core::drawingObjectMade();
    }
}

void setPosition(NativeWindow* window, Point topLeft) {
    const Rect outer = outerRect(window);
    if (outer.left == topLeft.x && outer.top == topLeft.y) {
        return;  // a move to where it stands would still cost Wine round trips
    }
    SetWindowPos(window->hwnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void setOuterSize(NativeWindow* window, Size size) {
    RECT outer;
    GetWindowRect(window->hwnd, &outer);
    const int width = size.width != 0 ? size.width : outer.right - outer.left;
    const int height = size.height != 0 ? size.height : outer.bottom - outer.top;
    SetWindowPos(window->hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void setLook3D(NativeWindow* window, Look3D look) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window->hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window->hwnd, GWL_EXSTYLE));
    DWORD newStyle = style;
    DWORD newExStyle = exStyle;
    if (look == Look3D::Sunken) {
        newExStyle |= WS_EX_CLIENTEDGE;
        newStyle &= ~static_cast<DWORD>(WS_BORDER);
    } else if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        newExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        newStyle |= WS_BORDER;
    }
    if (newStyle == style && newExStyle == exStyle) {
        return;
    }
    SetWindowLongPtrW(window->hwnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    SetWindowLongPtrW(window->hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newExStyle));
    SetWindowPos(window->hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

namespace {
DWORD extendedStyle(EdgeStyle edge) {
    switch (edge) {
        case EdgeStyle::None:
            return 0;
        case EdgeStyle::Static:
            return WS_EX_STATICEDGE;
        case EdgeStyle::DialogFrame:
            return WS_EX_DLGMODALFRAME;
        case EdgeStyle::DialogFrameSunken:
            return WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE;
    }
    return 0;
}
}  // namespace

void setEdgeStyle(NativeWindow* window, EdgeStyle edge) {
    SetWindowLongPtrW(window->hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(extendedStyle(edge)));
    SetWindowPos(window->hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void setEnabled(NativeWindow* window, bool enabled) {
    EnableWindow(window->hwnd, enabled ? TRUE : FALSE);
}

void setFont(NativeWindow* window, const FontSpec& font, int pixelHeight) {
    const BYTE charset = font.charset == Charset::Cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
    HFONT created = CreateFontW(-pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                                font.underline, font.strikeOut, charset, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                win32::widen(font.face).c_str());
    SendMessageW(window->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(created), FALSE);
    if (window->font != nullptr) {
        DeleteObject(window->font);
    }
    window->font = created;
    core::holdsFont(window);
    window->textColor = font.color;
}

void raiseHidden(NativeWindow* window) {
    SetWindowPos(window->hwnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void setVisible(NativeWindow* window, bool visible) {
    ShowWindow(window->hwnd, visible ? (window->isMain ? SW_SHOWNORMAL : SW_SHOW) : SW_HIDE);
}

bool isVisible(NativeWindow* window) {
    return IsWindowVisible(window->hwnd) != FALSE;
}

bool isEnabled(NativeWindow* window) {
    return IsWindowEnabled(window->hwnd) != FALSE;
}

Rect outerRect(NativeWindow* window) {
    RECT outer;
    GetWindowRect(window->hwnd, &outer);
    if (!window->isMain) {
        MapWindowPoints(HWND_DESKTOP, GetParent(window->hwnd), reinterpret_cast<POINT*>(&outer), 2);
    }
    return {outer.left, outer.top, outer.right, outer.bottom};
}

void setIcon(NativeWindow* window, const char* resourceName) {
    const std::wstring name = win32::widen(resourceName);
    HICON icon =
        static_cast<HICON>(LoadImageW(backend().instance, name.c_str(), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    if (icon == nullptr) {
        return;
    }
    SendMessageW(window->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (window->icon != nullptr) {
        DestroyIcon(window->icon);
    }
    window->icon = icon;
    core::holdsIcon(window);
}

void setFocus(NativeWindow* window) {
    SetFocus(window->hwnd);
}

NativeWindow* focusedWindow() {
    return core::nearestRecord(GetFocus(), GetParent, win32::recordOf);
}

void clearItems(NativeWindow* combo) {
    SendMessageW(combo->hwnd, CB_RESETCONTENT, 0, 0);
}

void addItem(NativeWindow* combo, const Text& item) {
    const std::wstring wide = win32::widen(item);
    SendMessageW(combo->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

int itemCount(NativeWindow* combo) {
    return static_cast<int>(SendMessageW(combo->hwnd, CB_GETCOUNT, 0, 0));
}

int selectedIndex(NativeWindow* combo) {
    return static_cast<int>(SendMessageW(combo->hwnd, CB_GETCURSEL, 0, 0));
}

Text itemText(NativeWindow* combo, int index) {
    const auto at = static_cast<WPARAM>(index);
    const LRESULT length = SendMessageW(combo->hwnd, CB_GETLBTEXTLEN, at, 0);
    if (length == CB_ERR) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo->hwnd, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(length));
    return win32::narrow(wide);
}

void setDropDownCount(NativeWindow* combo, int count) {
    combo->dropDownCount = count;
    if (backend().commonControlsStarted) {
        win32::applyMinVisible(combo);
    }
}

void setTextLimit(NativeWindow* edit, int limit) {
    SendMessageW(edit->hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
}

int selectionStart(NativeWindow* edit) {
    DWORD start = 0;
    SendMessageW(edit->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void setCaret(NativeWindow* edit, int position) {
    SendMessageW(edit->hwnd, EM_SETSEL, static_cast<WPARAM>(position), position);
}

void invalidate(NativeWindow* window) {
    InvalidateRect(window->hwnd, nullptr, TRUE);
}

void runUntilQuit() {
    win32::drainMessages();  // the first paints
    win32::startCommonControls();
    while (!quitReceived()) {
        WaitMessage();
        win32::drainMessages();
    }
}

void postQuit() {
    PostQuitMessage(0);
}

void exitProcess(int code) {
    ExitProcess(static_cast<UINT>(code));
}

int pixelsPerInch(NativeWindow* window) {
    const win32::Backend& b = backend();
    return b.dpiForWindow != nullptr ? static_cast<int>(b.dpiForWindow(window->hwnd)) : b.systemDpi;
}

}  // namespace adc::toolkit
