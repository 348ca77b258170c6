/*
 * Acts on the toolkit's native windows as a user would and reads back what they then show. Input
 * goes in as posted or sent window messages, as clipboard pastes, or as real mouse input through
 * the system's queue. Most actions end in a pump, so the posted messages have been handled by the
 * time the caller looks. Reading goes through control messages, copied pixels and MSAA, with text
 * handed out as UTF-8. Some state outlives a call: the last click's place and time, the saved
 * system colours and the list of state changes seen. The calls belong on the thread that owns the
 * windows, since focus, keyboard state and message queue are per thread.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "ui/cp1251.h"
#include "ui/tests/driver.h"
#include "win32/backend_win32.h"

#include <oleacc.h>  // after windows.h, which they need
#include <psapi.h>

namespace adc::toolkit::testing {

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";  // message boxes are dialogs of this class
constexpr int kMessageTextId = 0xFFFF;         // the box's static text

// The first conversion has no buffer and only measures, the second fills a string of exactly that
// length. The size is passed explicitly, so no terminator is counted in the result.
std::string utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// Measures and then converts, as utf8 does. Empty input needs no branch: a size of 0 makes the
// measuring call return 0, and the result is an empty string.
std::wstring wideFromUtf8(const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::wstring windowTextW(HWND hwnd) {
    // One place more than the reported length, for the terminator GetWindowTextW writes. The
    // reported length may exceed the real one, so the string is then cut to the number of
    // characters copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The modifiers as the keyboard state holds them, which TranslateMessage reads.
void setModifier(int virtualKey, bool down) {
    // The whole table is read and written back, so the other 255 keys keep their state. The high
    // bit, 0x80, marks a key as held down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[virtualKey] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// OpenList and SelectAll are chords, and this gives only their main key: pressKey adds Alt to the
// one and Ctrl to the other.
UINT virtualKey(Key key) {
    switch (key) {
        case Key::Tab:
            return VK_TAB;
        case Key::Space:
            return VK_SPACE;
        case Key::Enter:
            return VK_RETURN;
        case Key::Up:
            return VK_UP;
        case Key::Down:
        case Key::OpenList:
            return VK_DOWN;
        case Key::Left:
            return VK_LEFT;
        case Key::Right:
            return VK_RIGHT;
        case Key::Home:
            return VK_HOME;
        case Key::End:
            return VK_END;
        case Key::Escape:
            return VK_ESCAPE;
        case Key::Backspace:
            return VK_BACK;
        case Key::SelectAll:
            return 'A';
    }
    return 0;
}

// A real mouse click at a point of `window`'s client area: the input goes through the system's
// queue to whatever window stands there, with the capture and the focus it takes.
void clickAtScreen(HWND window, POINT client) {
    // The conversion is made in place: from here on `client` holds screen coordinates, which is
    // what the comparison with the last click and the scaling below need.
    ClientToScreen(window, &client);
    // Two clicks on one spot count as a double click within the system's time: a person's
    // separate clicks come further apart.
    static POINT lastPoint{-1, -1};
    static DWORD lastTime = 0;
    // Unsigned subtraction stays right when the tick count wraps round to zero.
    const DWORD since = GetTickCount() - lastTime;
    const auto interval = static_cast<DWORD>(GetDoubleClickTime());
    if (client.x == lastPoint.x && client.y == lastPoint.y && since <= 2 * interval) {
        // With an interval of 500 ms and 300 ms gone since the last click, this sleeps 701 ms, so
        // the clicks end up 1001 ms apart.
        Sleep(2 * interval - since + 1);  // twice, for a click the system takes in late
    }
    lastPoint = client;
    lastTime = GetTickCount();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen, whatever its
        // resolution. On a screen 1920 wide, x = 1919 gives 65535 and x = 960 gives 32785.
        input.mi.dx = MulDiv(client.x, 65535, width - 1);
        input.mi.dy = MulDiv(client.y, 65535, height - 1);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    // Move, press and release go in one call, so no other input can come between them.
    SendInput(3, inputs, sizeof(INPUT));
    // Then the pointer rests in the screen's far corner: where it stood, a list opened later
    // would follow it, which Qt's synthetic clicks never see.
    INPUT away{};
    away.type = INPUT_MOUSE;
    away.mi.dx = 65535;
    away.mi.dy = 65535;
    away.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    // Handles what has arrived of the click before the pointer is sent away.
    pump();
    SendInput(1, &away, sizeof(INPUT));
}

COMBOBOXINFO comboInfo(HWND combo) {
    COMBOBOXINFO info{};
    // The call fails unless the size is set first. On failure the zeroed structure comes back,
    // with null window handles.
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    return info;
}

bool droppedDown(HWND combo) {
    return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

}  // namespace

void pump() {
    win32::drainMessages();
}

// The condition is tested after each pump and before the deadline, so it gets at least one try
// even with a timeout of 0. It runs repeatedly and should therefore only look, not act.
bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        pump();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Wakes as soon as a message comes, or after 10 ms at the latest, so a condition that
        // changes without any message is still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Posts the button messages straight to the window, at its centre: (40, 12) for a client area of
// 80 by 24. The real pointer does not move and the system's hit testing is bypassed, unlike in
// clickAtScreen.
void click(NativeWindow* window) {
    RECT client;
    GetClientRect(window->hwnd, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(window->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(window->hwnd, WM_LBUTTONUP, 0, centre);
    pump();
}

void pressKey(Key key, bool shift) {
    // The keys go to whatever window of this thread has the focus, so the caller has to set it
    // first.
    HWND target = GetFocus();
    const UINT vk = virtualKey(key);
    // The modifiers must be set before the pump and stay set through it, because the key is
    // translated only when the loop takes it out of the queue. They are released at the end so
    // that they do not leak into later input.
    setModifier(VK_SHIFT, shift);
    setModifier(VK_CONTROL, key == Key::SelectAll);
    // Posted, so that they pass through the loop as real key presses do; Alt comes as a
    // system key with the context bit set.
    const bool alt = key == Key::OpenList;
    constexpr LPARAM kAltContext = 1 << 29;
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | (alt ? kAltContext : 0));
    // The top two bits say that the key was down before and is now being released; the low 1 is
    // the repeat count.
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk,
                 static_cast<LPARAM>(0xC0000001u) | (alt ? kAltContext : 0));
    pump();
    setModifier(VK_SHIFT, false);
    setModifier(VK_CONTROL, false);
}

namespace {

// The owner must be a window: with none, the system refuses the data.
void putOnClipboard(HWND owner, const Text& text) {
    // The program's 1251 text reaches UTF-16 by way of UTF-8.
    const std::wstring wide = wideFromUtf8(utf8FromCp1251(text));
    // The clipboard takes only movable memory, and CF_UNICODETEXT ends at a null character, hence
    // the one extra place that the copy below fills from c_str().
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1,
              static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);  // the clipboard owns it now
    CloseClipboard();
}

}  // namespace

void pasteOver(NativeWindow* window, const Text& text) {
    putOnClipboard(window->hwnd, text);
    SetFocus(window->hwnd);
    // From 0 to -1 selects everything, so the paste replaces the old text instead of adding to it.
    SendMessageW(window->hwnd, EM_SETSEL, 0, -1);
    SendMessageW(window->hwnd, WM_PASTE, 0, 0);
    pump();
}

// Sends finished characters without key-down messages, so code that listens for keys does not see
// them. The target is fixed at the start: all the characters go to the same window even if
// handling one of them moves the focus.
void typeKeys(const Text& text) {
    HWND target = GetFocus();
    for (const wchar_t c : wideFromUtf8(utf8FromCp1251(text))) {
        PostMessageW(target, WM_CHAR, c, 1);
    }
    pump();
}

void typeOver(NativeWindow* window, const Text& text) {
    SetFocus(window->hwnd);
    HWND field = GetFocus();  // a combo box's field is a window of its own
    // With the whole text selected, the first character typed replaces it and the rest follow.
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const wchar_t c : win32::widen(text)) {
        PostMessageW(field, WM_CHAR, c, 1);
    }
    // Empty text has no character to replace the selection with, so the Delete key clears it
    // instead.
    if (text.empty()) {
        PostMessageW(field, WM_KEYDOWN, VK_DELETE, 1);
    }
    pump();
}

// CB_SETCURSEL changes the selection without sending CBN_SELCHANGE to the parent. To exercise the
// code behind that notification, use pickWithMouse. The index counts from 0, and -1 clears the
// selection.
void chooseItem(NativeWindow* combo, int index) {
    SendMessageW(combo->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    pump();
}

void clickText(NativeWindow* control) {
    HWND target = control->hwnd;
    if (control->kind == ControlKind::ComboBox) {
        // The focus goes to the combo box's inner field, not to the combo itself, so both the
        // click and the wait below must use that window.
        target = comboInfo(target).hwndItem;
    }
    RECT client;
    GetClientRect(target, &client);
    clickAtScreen(target, {client.right / 2, client.bottom / 2});
    // Real input arrives some time after SendInput returns, so the focus is awaited for up to half
    // a second. Running out of time is not reported.
    pumpUntil([target] { return GetFocus() == target; }, 500);
}

// Opens the list with a real click on the arrow and clicks the item in it, so the control reports
// the choice as it does for a user. The list is not scrolled, so the item has to be in view once
// the list opens.
void pickWithMouse(NativeWindow* combo, int index) {
    const COMBOBOXINFO info = comboInfo(combo->hwnd);
    const RECT& button = info.rcButton;
    clickAtScreen(combo->hwnd,
                  {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    // Both conditions matter: the item can be hit only when the list window is really on the
    // screen. If it does not open within a second, the selection is left as it was.
    if (!pumpUntil([&] { return droppedDown(combo->hwnd) && IsWindowVisible(info.hwndList); },
                   1000)) {
        return;
    }
    RECT item;
    // The rectangle is relative to the list's own client area, so the second click is given the
    // list window and not the combo.
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    clickAtScreen(info.hwndList, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    // Waits for the list to close, which shows that the click has been handled.
    pumpUntil([&] { return !droppedDown(combo->hwnd); }, 1000);
}

// Leaves the selection alone: the text goes in at the caret, or replaces whatever is selected. The
// focused window also serves as clipboard owner, so one must have the focus.
void pasteAtCaret(const Text& text) {
    HWND target = GetFocus();
    putOnClipboard(target, text);
    SendMessageW(target, WM_PASTE, 0, 0);
    pump();
}

std::vector<std::string> listItemsUtf8(NativeWindow* combo) {
    std::vector<std::string> items;
    const auto count = static_cast<int>(SendMessageW(combo->hwnd, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<WPARAM>(i);
        const LRESULT length = SendMessageW(combo->hwnd, CB_GETLBTEXTLEN, at, 0);
        // The reported length leaves out the terminator that CB_GETLBTEXT writes, hence the one
        // extra place.
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
        SendMessageW(combo->hwnd, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(buffer.data()));
        items.push_back(utf8(buffer.data()));
    }
    return items;
}

bool listIsOpen(NativeWindow* combo) {
    return droppedDown(combo->hwnd);
}

// Gives -1, the value of CB_ERR, when no item is selected.
int pickedItem(NativeWindow* combo) {
    return static_cast<int>(SendMessageW(combo->hwnd, CB_GETCURSEL, 0, 0));
}

// Takes the way of the title bar's close button: by default SC_CLOSE turns into WM_CLOSE, which
// the window may still refuse.
void requestClose(NativeWindow* window) {
    PostMessageW(window->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
}

void forgetQuit() {
    core::state().quitReceived = false;
}

std::string visibleTextUtf8(NativeWindow* window) {
    return utf8(windowTextW(window->hwnd));
}

// Measures in the control's own font. The width is that of the text, while the height is the
// font's full line height, so it does not depend on the characters and holds for empty text too.
Size textExtent(NativeWindow* window, const Text& text) {
    HDC dc = GetDC(window->hwnd);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window->hwnd, WM_GETFONT, 0, 0)));
    const std::wstring wide = wideFromUtf8(utf8FromCp1251(text));
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window->hwnd, dc);
    return {extent.cx, metrics.tmHeight};
}

Color pixel(NativeWindow* window, Point client) {
    // Paints what is still pending, so that the pixel read is the current one. A point outside the
    // visible area yields CLR_INVALID, whose three bytes come out as white.
    UpdateWindow(window->hwnd);
    HDC dc = GetDC(window->hwnd);
    const COLORREF value = GetPixel(dc, client.x, client.y);
    ReleaseDC(window->hwnd, dc);
    return rgb(GetRValue(value), GetGValue(value), GetBValue(value));
}

// Reads the whole window, frame included, row by row from the top left: in a window 100 wide, the
// pixel at (5, 2) is element 205.
std::vector<Color> pixels(NativeWindow* window) {
    UpdateWindow(window->hwnd);
    RECT outer;
    GetWindowRect(window->hwnd, &outer);
    HDC dc = GetWindowDC(window->hwnd);  // the frame is no part of the client area
    std::vector<Color> shown;
    for (int y = 0; y < outer.bottom - outer.top; ++y) {
        for (int x = 0; x < outer.right - outer.left; ++x) {
            const COLORREF value = GetPixel(dc, x, y);
            shown.push_back(rgb(GetRValue(value), GetGValue(value), GetBValue(value)));
        }
    }
    ReleaseDC(window->hwnd, dc);
    return shown;
}

namespace {

// Copies `area` of the window's client area as shown, children included, into a bitmap of
// our own and reads it back: one copy instead of a call a pixel.
Picture capture(HWND hwnd, RECT area) {
    Picture picture{area.right - area.left, area.bottom - area.top, {}};
    HDC shown = GetDCEx(hwnd, nullptr, DCX_CACHE);  // children not clipped away
    HDC memory = CreateCompatibleDC(shown);
    BITMAPINFO info{};
    // The negative height puts the top row first, so the pixels come out in reading order. At 32
    // bits a pixel the rows have no padding, and one running index covers the bitmap.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, shown, area.left, area.top, SRCCOPY);
    // GDI may hold the copy back in a batch. The bits are read directly below, so it must be
    // finished first.
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.pixels.push_back(rgb(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first. `bits`
    // belongs to the bitmap and is gone after DeleteObject.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, shown);
    return picture;
}

}  // namespace

Picture clientPicture(NativeWindow* window) {
    // Paints only what is already marked as invalid, children included, so a repaint the program
    // failed to ask for still shows in the picture.
    RedrawWindow(window->hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client;
    GetClientRect(window->hwnd, &client);
    return capture(window->hwnd, client);
}

Picture textAreaPicture(NativeWindow* control) {
    HWND hwnd = control->hwnd;
    wchar_t kind[16] = {};
    GetClassNameW(hwnd, kind, 16);
    // Window class names ignore case, so the comparison does too. `kind` keeps the class of the
    // control itself even after `hwnd` moves on to the inner field.
    if (lstrcmpiW(kind, L"ComboBox") == 0) {
        hwnd = FindWindowExW(hwnd, nullptr, L"Edit", nullptr);  // the list's field
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT area;
    GetClientRect(hwnd, &area);
    if (lstrcmpiW(kind, L"Button") == 0) {
        // Takes the edge off all four sides: with edges 2 pixels wide, a button of 80 by 24 leaves
        // an area of 76 by 20.
        InflateRect(&area, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    }
    return capture(hwnd, area);
}

namespace {

// The system colours of a high-contrast black scheme: white text on black, and the edges,
// selection and grey text of such a scheme.
constexpr int kDarkIndices[] = {COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_BTNFACE,
                                COLOR_BTNTEXT,   COLOR_3DHILIGHT,     COLOR_3DLIGHT,
                                COLOR_3DSHADOW,  COLOR_3DDKSHADOW,    COLOR_WINDOWFRAME,
                                COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
// Paired with kDarkIndices by position: the tenth value, RGB(26, 235, 255), is that of
// COLOR_HIGHLIGHT.
constexpr COLORREF kDarkValues[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),
                                    RGB(255, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192),
                                    RGB(128, 128, 128), RGB(255, 255, 255), RGB(255, 255, 255),
                                    RGB(26, 235, 255),  RGB(0, 0, 0),       RGB(63, 242, 63)};
constexpr int kDarkCount = static_cast<int>(std::size(kDarkIndices));
// SetSysColors reads kDarkCount entries from both arrays, so a shorter list of values would be
// read past its end.
static_assert(std::size(kDarkValues) == std::size(kDarkIndices));

// Holds the found colours, in the order of kDarkIndices. They mean something only while
// colorsSaved is true.
COLORREF savedColors[kDarkCount];
bool colorsSaved = false;

}  // namespace

// SetSysColors changes the colours of the running session only, never the user's saved
// scheme; restoreColors puts the found values back for the tests that follow in this session.
void useDarkColors() {
    // The colours must be read before they are changed. A second call without restoreColors in
    // between would save the dark values as the found ones.
    for (int i = 0; i < kDarkCount; ++i) {
        savedColors[i] = GetSysColor(kDarkIndices[i]);
    }
    colorsSaved = SetSysColors(kDarkCount, kDarkIndices, kDarkValues) != FALSE;
    pump();
}

void restoreColors() {
    // The flag is cleared as it is read, so a repeated call, or one after a failed change, does
    // nothing.
    if (std::exchange(colorsSaved, false)) {
        SetSysColors(kDarkCount, kDarkIndices, savedColors);
        pump();
    }
}

// Reports the working set, the memory now resident, with pages shared with other processes counted
// in: 10485760 bytes give 10240.
long processMemoryKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return static_cast<long>(memory.WorkingSetSize / 1024);
}

// A fixed colour passes through unchanged. A system colour is looked up at the time of the call,
// so after useDarkColors the answer is the dark one. System colours without a case of their own
// come out as the window background.
Color resolve(Color color) {
    if (color.system == SystemColor::None) {
        return color;
    }
    int index = COLOR_WINDOW;
    switch (color.system) {
        case SystemColor::ButtonFace:
            index = COLOR_BTNFACE;
            break;
        case SystemColor::ButtonText:
            index = COLOR_BTNTEXT;
            break;
        case SystemColor::WindowText:
            index = COLOR_WINDOWTEXT;
            break;
        default:
            break;
    }
    const COLORREF value = GetSysColor(index);
    return rgb(GetRValue(value), GetGValue(value), GetBValue(value));
}

Rect clientArea(NativeWindow* window) {
    RECT client;
    GetClientRect(window->hwnd, &client);
    return {client.left, client.top, client.right, client.bottom};
}

// Gives the start of the selection, which is the caret's place when nothing is selected. With the
// selection running from 2 to 5 it gives 2.
int caretPosition(NativeWindow* edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

bool selectionIsEmpty(NativeWindow* edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return start == end;
}

namespace {

Role roleOf(const VARIANT& role) {
    // MSAA may also describe a role by a string, in which case lVal holds no role number.
    if (role.vt != VT_I4) {
        return Role::Other;
    }
    switch (role.lVal) {
        case ROLE_SYSTEM_WINDOW:
            return Role::Frame;
        case ROLE_SYSTEM_COMBOBOX:
            return Role::ComboBox;
        case ROLE_SYSTEM_TEXT:
            return Role::EditableText;
        case ROLE_SYSTEM_PUSHBUTTON:
            return Role::PushButton;
        case ROLE_SYSTEM_STATICTEXT:
            return Role::Label;
        case ROLE_SYSTEM_INDICATOR:
            return Role::Indicator;
        default:
            return Role::Other;
    }
}

// Takes over the string and frees it, so the caller must not use it afterwards. Null is accepted
// and gives empty text, as when an object answers successfully but has no name.
std::string taken(BSTR text) {
    const std::string bytes = text != nullptr ? utf8(text) : std::string();
    SysFreeString(text);
    return bytes;
}

// The state changes told to assistive technology, by the window they concern.
std::vector<HWND>& stateChangesSeen() {
    static std::vector<HWND> seen;
    return seen;
}

// Only changes to a control as a whole are kept; those of its parts, such as a single list item,
// are left out.
void CALLBACK noteStateChange(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                              DWORD) {
    if (event == EVENT_OBJECT_STATECHANGE && object == OBJID_CLIENT && child == CHILDID_SELF) {
        stateChangesSeen().push_back(hwnd);
    }
}

}  // namespace

// The main window is read as a screen reader meets it, as a window; a control by its client
// object, the control itself.
Accessible accessibleOf(NativeWindow* window) {
    // COM is initialised once, by the first call and for the thread that makes it.
    static const HRESULT com = CoInitialize(nullptr);
    (void)com;
    IAccessible* read = nullptr;
    const LONG object = window->isMain ? OBJID_WINDOW : OBJID_CLIENT;
    if (FAILED(AccessibleObjectFromWindow(window->hwnd, static_cast<DWORD>(object),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&read)))) {
        return {};
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    Accessible answer;
    VARIANT role{};
    if (SUCCEEDED(read->get_accRole(self, &role))) {
        answer.role = roleOf(role);
    }
    BSTR text = nullptr;
    answer.nameUtf8 = SUCCEEDED(read->get_accName(self, &text)) ? taken(text) : std::string();
    // The first string has been freed by now, and the pointer is cleared so that it cannot be
    // freed a second time.
    text = nullptr;
    answer.valueUtf8 = SUCCEEDED(read->get_accValue(self, &text)) ? taken(text) : std::string();
    VARIANT state{};
    if (SUCCEEDED(read->get_accState(self, &state)) && state.vt == VT_I4) {
        answer.checked = (state.lVal & STATE_SYSTEM_CHECKED) != 0;
    }
    read->Release();
    return answer;
}

LabelledBy labelledBy(NativeWindow*) {
    return {};  // MSAA has no relations; the name is all a screen reader gets
}

std::vector<int> accessibleStateChanges(const std::vector<NativeWindow*>& windows,
                                        const std::function<void()>& action) {
    // Drops what an earlier call recorded, so the counts cover this action alone.
    stateChangesSeen().clear();
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
                        noteStateChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    action();
    // Out-of-context events are delivered through this thread's message loop, so they must be
    // pumped before the hook goes. Without this the changes made by `action` could be missed.
    pump();
    UnhookWinEvent(hook);
    std::vector<int> counts;
    // The counts follow the order of `windows`, with 0 for a window that reported nothing.
    for (NativeWindow* window : windows) {
        counts.push_back(static_cast<int>(
            std::count(stateChangesSeen().begin(), stateChangesSeen().end(), window->hwnd)));
    }
    return counts;
}

// Only asks the question and returns the window's answer. No WM_ENDSESSION follows, so the session
// and the window go on.
bool askEndSession(NativeWindow* window) {
    return SendMessageW(window->hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE;
}

int fontCharacterHeight(NativeWindow* window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window->hwnd, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    // A negative lfHeight gives the character height without internal leading: -13 comes back as
    // 13.
    return -font.lfHeight;
}

bool iconHasSize(const char* resourceName, int pixels) {
    const std::wstring name = win32::widen(resourceName);
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, pixels, pixels, 0));
    if (icon == nullptr) {
        return false;
    }
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    // GetIconInfo makes copies of both bitmaps, which the caller has to delete besides the icon
    // itself.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return colour.bmWidth == pixels && colour.bmBitsPixel == 32;
}

bool hasBigIcon(NativeWindow* window) {
    return SendMessageW(window->hwnd, WM_GETICON, ICON_BIG, 0) != 0;
}

double devicePixelRatio(NativeWindow*) {
    return 1.0;
}

bool sendResolutionChange(NativeWindow* window, int dpi, Rect suggested) {
    RECT place{suggested.left, suggested.top, suggested.right, suggested.bottom};
    const auto perInch = static_cast<WORD>(dpi);
    // Sent and not posted, because `place` lives on this stack and must outlast the handling. Both
    // words carry the same resolution: 144 gives 0x00900090.
    SendMessageW(window->hwnd, WM_DPICHANGED, MAKEWPARAM(perInch, perInch),
                 reinterpret_cast<LPARAM>(&place));
    pump();
    return true;
}

void switchAwayAndBack(NativeWindow* window, const std::function<void()>& whileAway) {
    // A second top-level window of this program takes the activation, so the tested window really
    // loses it and gets it back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 0,
                                 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    SetFocus(other);
    pump();
    if (whileAway) {
        whileAway();
    }
    // Activated before the other window is destroyed, so the return does not depend on which
    // window the system would choose next.
    SetActiveWindow(window->hwnd);
    pump();
    DestroyWindow(other);
    pump();
}

Frame frameOf(NativeWindow* window) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window->hwnd, GWL_STYLE));
    // WS_CAPTION consists of two bits, one of which is WS_BORDER, so both must be present: a
    // window with a mere border has no caption.
    return {(style & WS_THICKFRAME) != 0, (style & WS_MINIMIZEBOX) != 0,
            (style & WS_MAXIMIZEBOX) != 0, (style & WS_CAPTION) == WS_CAPTION,
            (style & WS_SYSMENU) != 0};
}

namespace {

// The box's icon is a static control showing the system's shared warning icon.
bool showsWarningIcon(HWND box) {
    HICON warning = LoadIconA(nullptr, IDI_WARNING);
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child != nullptr;
         child = FindWindowExW(box, child, L"Static", nullptr)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        // The static types are numbers and not separate flags: SS_ICON is 3 and shares its bits
        // with SS_CENTER, 1, and SS_RIGHT, 2. Hence the mask and the comparison.
        if ((style & SS_TYPEMASK) == SS_ICON &&
            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == warning) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Runs `action` on the calling thread while a second thread looks for a message box of this
// process, notes what it shows and closes it. The watcher ends after the first box, so a second
// one would stay open and block `action`. If no box comes, `shown` keeps its initial value.
SeenMessage watchMessageBox(NativeWindow* expectedOwner, const std::function<void()>& action) {
    SeenMessage seen;
    std::atomic<bool> stop{false};
    const DWORD process = GetCurrentProcessId();
    HWND owner = expectedOwner != nullptr ? expectedOwner->hwnd : nullptr;
    // The box is modal inside `action`, so another thread finds it and presses OK.
    std::thread watcher([&] {
        while (!stop) {
            HWND box = FindWindowW(kDialogClass, nullptr);
            DWORD boxProcess = 0;
            // Read it once it is up: the box is found before its text is filled in.
            if (box != nullptr && GetWindowThreadProcessId(box, &boxProcess) != 0 &&
                boxProcess == process && IsWindowVisible(box) &&
                GetWindowTextLengthW(GetDlgItem(box, kMessageTextId)) > 0) {
                seen.shown = true;
                seen.textUtf8 = utf8(windowTextW(GetDlgItem(box, kMessageTextId)));
                seen.ownedBy = GetWindow(box, GW_OWNER) == owner;
                seen.warning = showsWarningIcon(box);
                // Comes last, since the box and its texts are gone once OK is handled.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    action();
    stop = true;
    // The watcher writes to `seen` without a lock, so the result may be read only after the join.
    watcher.join();
    return seen;
}

}  // namespace adc::toolkit::testing
