/*
 * Makes the fonts and icons of the window layer and finds the dpi a window is shown at. The
 * creating functions return owning wrappers, which are empty when a step fails. The warning icon
 * is composed in memory: the base icon's colour and mask bitmaps are read as 32-bit pixels, a sign
 * is painted over them, and a new icon is built from the result.
 */
#include "app/win32/OwnedGdi.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/win32/Layout.h"
#include "app/win32/resource.h"

namespace pontix::app {

OwnedFont createUiFont(int dpi) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTA font{};
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        lstrcpynA(font.lfFaceName, "MS Shell Dlg", LF_FACESIZE);
    }
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give -12, at 144 dpi -18.
    font.lfHeight = -::MulDiv(kFontPoints, dpi, 72);
    font.lfWidth = 0;
    return OwnedFont(::CreateFontIndirectA(&font));
}

OwnedIcon loadProgramIcon(HINSTANCE instance, int size) {
    // Loaded without LR_SHARED, so the handle belongs to the caller and must be destroyed.
    return OwnedIcon(static_cast<HICON>(
        ::LoadImageA(instance, MAKEINTRESOURCEA(IDI_PONTIX), IMAGE_ICON, size, size, 0)));
}

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kAmber = kOpaque | 0x00FFB000u;  // 0xAARRGGBB as a 32-bit DIB holds it
constexpr std::uint32_t kEdge = kOpaque | 0x00402000u;

// The pixels of a bitmap as top-down 32-bit ARGB.
std::vector<std::uint32_t> pixelsOf(HBITMAP bitmap, int size) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const platform::win32::OwnedDc dc(::CreateCompatibleDC(nullptr));
    if (!dc || ::GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(size), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return {};
    return pixels;
}

// A triangle standing on the bottom edge of the lower right quarter, with a darker rim.
std::optional<std::uint32_t> signPixel(int x, int y, int size) {
    const int half = size / 2;
    const int row = y - half, column = x - half;
    if (row < 0 || column < 0) return std::nullopt;
    const int height = size - half;
    const double centre = (height - 1) / 2.0;
    // At size 16 the quarter is 8 by 8 with its centre at 3.5: row 0 reaches 0.5 and takes columns
    // 3 and 4, row 7 reaches 4 and takes all eight.
    const double reach = (row + 1) / 2.0;
    const double distance = column - centre < 0 ? centre - column : column - centre;
    if (distance > reach) return std::nullopt;
    const bool rim = distance > reach - 1.0 || row == height - 1;
    // An exclamation mark: at size 16 it fills columns 3 and 4 in rows 3, 4 and 6, and row 5 is
    // the gap above the dot.
    const bool mark = !rim && column >= centre - 0.5 && column <= centre + 0.5 && row > height / 3 && row != height - 3;
    return rim || mark ? kEdge : kAmber;
}

}  // namespace

OwnedIcon createWarningIcon(HICON base, int size) {
    ICONINFO parts{};
    if (base == nullptr || size <= 0 || !::GetIconInfo(base, &parts)) return OwnedIcon();
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete; owning them here
    // covers every return below.
    const OwnedBitmap color(parts.hbmColor), mask(parts.hbmMask);
    if (!color || !mask) return OwnedIcon();
    std::vector<std::uint32_t> pixels = pixelsOf(color.get(), size);
    const std::vector<std::uint32_t> transparent = pixelsOf(mask.get(), size);
    if (pixels.empty() || transparent.empty()) return OwnedIcon();
    // An icon without an alpha channel takes its shape from its mask: given one, it keeps it.
    const bool alpha = std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & kOpaque) != 0; });
    // CreateBitmap expects rows padded to 16 bits: 16 pixels take 2 bytes, 20 take 4.
    const int stride = ((size + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y * size + x)];
            bool clear = (transparent[static_cast<std::size_t>(y * size + x)] & 0x00FFFFFFu) != 0;
            // With no alpha anywhere, shown pixels must be made opaque, or they would vanish
            // beside the sign's opaque ones.
            if (!alpha) pixel = clear ? 0 : (pixel | kOpaque);
            if (const auto sign = signPixel(x, y, size)) {
                pixel = *sign;
                clear = false;
            }
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
            if (clear) maskBits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    const OwnedBitmap newColor(::CreateBitmap(size, size, 1, 32, pixels.data()));
    const OwnedBitmap newMask(::CreateBitmap(size, size, 1, 1, maskBits.data()));
    if (!newColor || !newMask) return OwnedIcon();
    // CreateIconIndirect copies the bitmaps, so both may be freed on return.
    ICONINFO made{TRUE, 0, 0, newMask.get(), newColor.get()};
    return OwnedIcon(::CreateIconIndirect(&made));
}

int dpiOf(HWND window) {
    // Windows 10 and later know the dpi of each window; Windows 7 only the system's.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once at run time, because a direct import would keep the program from starting
    // where user32 lacks the function.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) return static_cast<int>(dpi);
    }
    const platform::win32::ScreenDc screen(::GetDC(nullptr));
    const int dpi = screen.valid() ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace pontix::app
