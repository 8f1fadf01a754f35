/*
 * Turns the bytes of a .bmp file into a BITMAPINFO block and a separate pixel array.
 * parseBitmapFile reads the fixed header fields, rejects formats and sizes outside the limits, has
 * tableOf fetch the colour table or masks, and copies the pixels once their computed length is
 * known to lie within the file. The header is rebuilt rather than copied, so the result has the
 * 40-byte form whichever header the file carried.
 */
#include "platform/win32/BitmapFile.h"

#include <cstdint>
#include <cstring>

namespace pontix::platform::win32 {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);

// Little-endian, built from the highest byte down: 36 00 00 00 gives 0x36, or 54. The caller must
// have checked that the four bytes exist.
std::uint32_t read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
std::uint16_t read16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
bool within(const std::string& bytes, std::uint64_t from, std::uint64_t length) {
    // Subtracts instead of adding, so a huge offset or length cannot wrap round and pass.
    return from <= bytes.size() && length <= bytes.size() - from;
}

bool takenBitDepth(unsigned bits, std::uint32_t compression) {
    if (compression == BI_RGB) return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (compression == BI_BITFIELDS) return bits == 16 || bits == 32;
    return false;
}

// The bytes after the header that BITMAPINFO carries: the colour table or the three masks.
std::optional<std::string> tableOf(const std::string& bytes, std::uint32_t headerSize, unsigned bits,
                                   std::uint32_t compression, std::uint32_t coloursUsed) {
    const std::uint64_t after = kFileHeaderSize + headerSize;
    if (compression == BI_BITFIELDS) {
        // Masks follow a 40-byte header; later headers hold them inside.
        const std::uint64_t at = kFileHeaderSize + kInfoHeaderSize;
        // Offset 54 serves both cases, since the larger headers have their masks right after their
        // first 40 bytes.
        if (!within(bytes, at, 12)) return std::nullopt;
        return bytes.substr(static_cast<std::size_t>(at), 12);
    }
    if (bits > 8) return std::string();
    const std::uint32_t most = 1u << bits;
    // Zero means a full table: at 4 bits that is 16 entries, 64 bytes.
    const std::uint32_t colours = coloursUsed == 0 ? most : coloursUsed;
    if (colours > most || !within(bytes, after, std::uint64_t{colours} * 4)) return std::nullopt;
    return bytes.substr(static_cast<std::size_t>(after), colours * 4);
}

}  // namespace

int BitmapFile::height() const {
    const LONG h = bitmapInfo()->bmiHeader.biHeight;
    // parseBitmapFile keeps the height within 16384 either way, so the negation cannot overflow.
    return h < 0 ? -h : h;
}

std::optional<BitmapFile> parseBitmapFile(const std::string& bytes) {
    if (!within(bytes, 0, kFileHeaderSize + kInfoHeaderSize) || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelsAt = read32(bytes, 10);
    const std::uint32_t headerSize = read32(bytes, 14);
    const auto width = static_cast<std::int32_t>(read32(bytes, 18));
    const auto height = static_cast<std::int32_t>(read32(bytes, 22));
    const unsigned planes = read16(bytes, 26);
    const unsigned bits = read16(bytes, 28);
    const std::uint32_t compression = read32(bytes, 30);
    const std::uint32_t coloursUsed = read32(bytes, 46);

    if (headerSize < kInfoHeaderSize || headerSize > 1024 || planes != 1) return std::nullopt;
    if (!takenBitDepth(bits, compression)) return std::nullopt;
    if (width <= 0 || width > kMostBitmapPixelsASide || height == 0 || height < -kMostBitmapPixelsASide ||
        height > kMostBitmapPixelsASide)
        return std::nullopt;

    const std::optional<std::string> table = tableOf(bytes, headerSize, bits, compression, coloursUsed);
    if (!table) return std::nullopt;

    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 gives 4, so a
    // row takes 16 bytes.
    const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} * bits + 31) / 32 * 4;
    const std::uint64_t rows = height < 0 ? -std::int64_t{height} : height;
    const std::uint64_t size = stride * rows;
    // The side limits alone would admit 16384 by 16384 at 32 bits, which is 1 GiB, so the byte
    // limit is needed as well.
    if (size > kMostBitmapBytes || pixelsAt < kFileHeaderSize + headerSize || !within(bytes, pixelsAt, size))
        return std::nullopt;

    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = width;
    // The sign is kept: negative means the top row comes first, and without it the picture would
    // be drawn upside down.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = compression;
    header.biSizeImage = static_cast<DWORD>(size);
    // States the real number of entries, because zero would promise a full table and a shorter one
    // would be read past its end.
    header.biClrUsed = bits <= 8 ? static_cast<DWORD>(table->size() / 4) : 0;

    BitmapFile bitmap;
    bitmap.info.resize(kInfoHeaderSize + table->size());
    std::memcpy(bitmap.info.data(), &header, kInfoHeaderSize);
    std::memcpy(bitmap.info.data() + kInfoHeaderSize, table->data(), table->size());
    bitmap.pixels.assign(bytes.begin() + pixelsAt, bytes.begin() + static_cast<std::ptrdiff_t>(pixelsAt + size));
    return bitmap;
}

}  // namespace pontix::platform::win32
