// Paints of the Win32 backend: a lamp paints on the portable rasteriser, and the pixels are
// put on the screen as they are, so that both programs show the same picture.
#include <vector>

#include "ui/raster.h"
#include "win32/backend_win32.h"

namespace adc::toolkit::win32 {

namespace {

void showPixels(HDC dc, const Raster& raster) {
    std::vector<DWORD> bits;  // 0x00RRGGBB, rows top first
    bits.reserve(raster.pixels().size());
    for (const Color color : raster.pixels()) {
        const COLORREF shown = colorRef(color);
        bits.push_back(static_cast<DWORD>(GetRValue(shown)) << 16 |
                       static_cast<DWORD>(GetGValue(shown)) << 8 | GetBValue(shown));
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = raster.width();
    info.bmiHeader.biHeight = -raster.height();  // negative: top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(raster.width()),
                      static_cast<DWORD>(raster.height()), 0, 0, 0,
                      static_cast<UINT>(raster.height()), bits.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

void paintLamp(NativeWindow& lamp) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(lamp.hwnd, &paint);
    RECT client;
    GetClientRect(lamp.hwnd, &client);
    Raster raster(client.right, client.bottom);
    core::guarded([&] { lamp.events->paint(raster); });
    showPixels(dc, raster);
    EndPaint(lamp.hwnd, &paint);
}

}  // namespace adc::toolkit::win32
