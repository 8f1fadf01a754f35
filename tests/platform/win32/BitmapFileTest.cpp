/*
 * Builds small .bmp files in memory and checks what parseBitmapFile makes of them. BitmapHeaders
 * starts out describing a valid picture of 4 by 2 pixels at 24 bits; a test changes the fields it
 * is about and calls bytes(), which lays out both headers and appends the colour table and pixels
 * it is given. The first test reads results back from accepted files, the second expects no result
 * from a table of broken ones.
 */
#include "platform/win32/BitmapFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pontix::platform::win32 {
namespace {

// The fields of a .bmp file's two headers, written out as the file holds them.
struct BitmapHeaders {
    // Counted from the start of the file: 14 bytes of file header plus 40 of bitmap header. It
    // does not follow headerSize, so a test that changes one must set the other.
    std::uint32_t pixelsAt = 54;
    std::uint32_t headerSize = 40;
    std::int32_t width = 4;
    // A positive height means the bottom row is stored first, a negative one the top row.
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = BI_RGB;
    std::uint32_t coloursUsed = 0;

    std::string bytes(const std::string& after) const {
        std::string out = "BM";
        // Writes the lowest byte first, as the format asks: 4000 (0x0FA0) in four bytes becomes A0
        // 0F 00 00.
        const auto put = [&out](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        put(static_cast<std::uint32_t>(14 + headerSize + after.size()), 4);
        put(0, 4);
        put(pixelsAt, 4);
        put(headerSize, 4);
        // The cast keeps the two's complement bits, so a height of -2 is stored as FE FF FF FF.
        put(static_cast<std::uint32_t>(width), 4);
        put(static_cast<std::uint32_t>(height), 4);
        put(planes, 2);
        put(bits, 2);
        put(compression, 4);
        put(0, 4);
        put(2835, 4);
        put(2835, 4);
        put(coloursUsed, 4);
        put(0, 4);
        // A longer header is filled up with zeros: for 124 bytes, 84 follow the 40 written above.
        if (headerSize > 40) out += std::string(headerSize - 40, '\0');
        return out + after;
    }
};

// Rows are padded to a multiple of four bytes; 12 already is one, so no padding is needed.
const std::string kPixels24(2 * 12, '\x11');  // 4 pixels of 3 bytes, two rows

TEST(BitmapFile, ReadsTheDepthsAPrinterTakes) {
    const auto bottomUp = parseBitmapFile(BitmapHeaders{}.bytes(kPixels24));
    ASSERT_TRUE(bottomUp);
    EXPECT_EQ(bottomUp->width(), 4);
    EXPECT_EQ(bottomUp->height(), 2);
    EXPECT_EQ(std::string(bottomUp->pixels.begin(), bottomUp->pixels.end()), kPixels24);

    BitmapHeaders topDown;
    topDown.height = -2;
    const auto flipped = parseBitmapFile(topDown.bytes(kPixels24));
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->height(), 2);

    // Eight bits a pixel: a table of two colours, then rows of four bytes.
    BitmapHeaders palette;
    palette.bits = 8;
    palette.coloursUsed = 2;
    // Two table entries of four bytes each push the pixels from 54 to 62.
    palette.pixelsAt = 54 + 8;
    const auto indexed = parseBitmapFile(palette.bytes(std::string(8, '\x7F') + std::string(8, '\x01')));
    ASSERT_TRUE(indexed);
    EXPECT_EQ(indexed->bitmapInfo()->bmiHeader.biClrUsed, 2u);
    EXPECT_EQ(indexed->info.size(), 40u + 8u);

    // A later header (124 bytes) is read as the 40-byte one the printer takes.
    BitmapHeaders later;
    later.headerSize = 124;
    later.pixelsAt = 14 + 124;
    const auto v5 = parseBitmapFile(later.bytes(kPixels24));
    ASSERT_TRUE(v5);
    EXPECT_EQ(v5->bitmapInfo()->bmiHeader.biSize, 40u);
}

// Damaged, hostile or outsized files are refused, never read past their end.
TEST(BitmapFile, RefusesWhatIsNotABitmapItCanDraw) {
    // "The lowest height" has no positive counterpart in 32 bits, so it cannot simply be negated.
    // "Huge" asks for 2^40 pixels, a size that overflows 32-bit arithmetic. In the last case
    // coloursUsed stays 0, which at 8 bits means 256 entries, or 1024 bytes, while only 16 follow
    // the headers.
    const struct {
        const char* what;
        std::function<std::string()> file;
    } cases[] = {
        {"empty", [] { return std::string(); }},
        {"not BM", [] { std::string f = BitmapHeaders{}.bytes(kPixels24); f[0] = 'X'; return f; }},
        {"headers cut short", [] { return BitmapHeaders{}.bytes(kPixels24).substr(0, 30); }},
        {"pixels cut short", [] { return BitmapHeaders{}.bytes(kPixels24.substr(0, 20)); }},
        {"pixels said to lie past the end", [] { BitmapHeaders h; h.pixelsAt = 4000; return h.bytes(kPixels24); }},
        {"pixels said to lie inside the header", [] { BitmapHeaders h; h.pixelsAt = 20; return h.bytes(kPixels24); }},
        {"header too small", [] { BitmapHeaders h; h.headerSize = 12; return h.bytes(kPixels24); }},
        {"two planes", [] { BitmapHeaders h; h.planes = 2; return h.bytes(kPixels24); }},
        {"seven bits", [] { BitmapHeaders h; h.bits = 7; return h.bytes(kPixels24); }},
        {"run-length coded", [] { BitmapHeaders h; h.bits = 8; h.compression = BI_RLE8; return h.bytes(kPixels24); }},
        {"no width", [] { BitmapHeaders h; h.width = 0; return h.bytes(kPixels24); }},
        {"negative width", [] { BitmapHeaders h; h.width = -4; return h.bytes(kPixels24); }},
        {"no height", [] { BitmapHeaders h; h.height = 0; return h.bytes(kPixels24); }},
        {"the lowest height", [] { BitmapHeaders h; h.height = INT32_MIN; return h.bytes(kPixels24); }},
        {"huge", [] { BitmapHeaders h; h.width = 1 << 20; h.height = 1 << 20; return h.bytes(kPixels24); }},
        {"more colours than the depth has", [] { BitmapHeaders h; h.bits = 1; h.coloursUsed = 300; return h.bytes(std::string(1300, '\0')); }},
        {"colour table past the end", [] { BitmapHeaders h; h.bits = 8; return h.bytes(std::string(16, '\0')); }},
    };
    for (const auto& c : cases) EXPECT_FALSE(parseBitmapFile(c.file())) << c.what;
}

}  // namespace
}  // namespace pontix::platform::win32
