/*
 * Carries text between the program's 1251 strings and the UTF-16 that Windows works with. Setting,
 * measuring and showing text widen it on the way in; reading a window's text narrows it on the way
 * out.
 */
#include "win32/backend_win32.h"

namespace adc::toolkit::win32 {

namespace {

// The program's texts are 1251 whatever the system's ANSI code page, so the conversion
// names it instead of using CP_ACP.
constexpr UINT kProgramCodePage = 1251;

}  // namespace

std::wstring widen(const Text& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures. With the size given, no terminator is counted: the byte 0xC0
    // becomes the single character U+0410.
    const int length = MultiByteToWideChar(kProgramCodePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kProgramCodePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring windowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // Room for the terminator, which the final resize cuts off again.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, wide.data(), length + 1);
    wide.resize(static_cast<std::size_t>(copied));
    return wide;
}

// Characters that 1251 lacks are replaced by a similar or default one, and the loss is not
// reported.
Text narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(kProgramCodePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    Text bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kProgramCodePage, 0, text.data(), size, bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

}  // namespace adc::toolkit::win32

namespace adc::toolkit {

void setText(NativeWindow* window, const Text& text) {
    SetWindowTextW(window->hwnd, win32::widen(text).c_str());
}

Text text(NativeWindow* window) {
    return win32::narrow(win32::windowText(window->hwnd));
}

Size measureText(NativeWindow* window, const Text& text) {
    HDC dc = GetDC(window->hwnd);
    HGDIOBJ previous = SelectObject(dc, window->font);
    RECT box{0, 0, 0, 0};
    const std::wstring wide = win32::widen(text);
    // DT_CALCRECT draws nothing and only grows the box. Line breaks add height, tabs are expanded
    // and an ampersand counts as an ordinary character.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(window->hwnd, dc);
    return {box.right - box.left, box.bottom - box.top};
}

// Returns only when the user has closed the box.
void showMessage(NativeWindow* owner, const Text& text, const Text& caption, MessageStyle style) {
    UINT flags = MB_OK;
    if (style == MessageStyle::Warning) {
        flags |= MB_ICONWARNING;
    } else if (style == MessageStyle::Error) {
        // Task modal, so that even without an owner the thread's other top-level windows are
        // disabled.
        flags |= MB_TASKMODAL | MB_ICONERROR;
    }
    const std::wstring wideCaption = win32::widen(caption);
    MessageBoxW(owner != nullptr ? owner->hwnd : nullptr, win32::widen(text).c_str(),
                wideCaption.c_str(), flags);
}

}  // namespace adc::toolkit
