#pragma once
// A .bmp file read into the form StretchDIBits takes: its header, colour table and pixels,
// checked against the file's own length so that a damaged or outsized file is refused.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace pontix::platform::win32 {

struct BitmapFile {
    // BITMAPINFOHEADER followed by the colour table or bit masks, as BITMAPINFO expects.
    std::vector<unsigned char> info;
    std::vector<unsigned char> pixels;

    const BITMAPINFO* bitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    int width() const { return bitmapInfo()->bmiHeader.biWidth; }
    int height() const;  // always positive: bottom-up and top-down files alike
};

// The largest picture accepted, in pixels a side and in bytes of pixel data.
inline constexpr int kMostBitmapPixelsASide = 16384;
inline constexpr std::size_t kMostBitmapBytes = 64u * 1024u * 1024u;

// The bitmap held in the bytes of a .bmp file; nothing when they are not a bitmap this reader
// takes (uncompressed or bit-field DIBs of 1, 4, 8, 16, 24 or 32 bits a pixel).
std::optional<BitmapFile> parseBitmapFile(const std::string& bytes);

}  // namespace pontix::platform::win32
