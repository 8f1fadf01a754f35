// Thousands of print jobs must leave the process holding the GDI objects it held before: a
// font, DC or bitmap lost per job would end a resident program after some days of pre-bills.
#include <gtest/gtest.h>

#include "SpoolerTestBed.h"
#include "platform/win32/Win32Printing.h"
#include "support/TestFolder.h"

namespace pontix::testing {
namespace {

using namespace platform::win32;

// The GDI objects the process holds: the system's count where it keeps one (Windows), and
// always the count of the owners they are held by (Wine reports no count).
struct GdiObjects {
    DWORD system = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    long owned = OwnedFont::held() + OwnedDc::held() + OwnedBitmap::held() + OwnedBrush::held() +
                 ScreenDc::held() + OwnedMetafile::held();
};

std::string smallBitmap() {
    // 8 x 2 pixels, 24 bits a pixel, rows of 24 bytes.
    std::string bytes("BM", 2);
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    for (const auto& [value, size] : {std::pair{54u + 48u, 4}, {0u, 4}, {54u, 4}, {40u, 4}, {8u, 4}, {2u, 4},
                                      {1u, 2}, {24u, 2}, {0u, 4}, {48u, 4}, {0u, 4}, {0u, 4}, {0u, 4}, {0u, 4}})
        put(value, size);
    return bytes + std::string(48, '\x7F');
}

TEST(PrintingGdiObjects, ThousandsOfJobsLeaveTheProcessHoldingWhatItHeldBefore) {
    REQUIRE_SPOOLER();
    // Jobs that go nowhere, so that the spooler is not the one counted.
    const InstalledTestPrinter sink("Pontix GDI", "/dev/null");
    ASSERT_TRUE(sink.added()) << ::GetLastError();
    TestFolder folder;
    folder.write("Logo.bmp", smallBitmap());
    platform::Ean13Symbol symbol{std::vector<bool>(95, true), "8001234567895"};

    Win32Printing printer("PontixGdi");
    ASSERT_TRUE(printer.select("Pontix GDI"));
    // One job first: whatever the system sets up once for printing is not a leak.
    ASSERT_TRUE(printer.printLine("Prima"));
    ASSERT_TRUE(printer.endJob());

    const GdiObjects before;
    for (int job = 0; job < 2000; ++job) {
        printer.setFontName(job % 2 ? "Liberation Mono" : "Liberation Sans");
        printer.setFontName("FontA1x1");
        printer.setFontSize(8 + (job % 5) * 0.5);
        printer.setBold(job % 3 == 0);
        printer.setPosition(0, 0);
        ASSERT_TRUE(printer.drawBitmap(folder / "Logo.bmp"));
        ASSERT_TRUE(printer.printLine("Riga\r\nriga"));
        if (job % 50 == 0) {
            ASSERT_TRUE(printer.drawEan13(symbol));
        }
        ASSERT_TRUE(printer.endJob()) << job;
        if (job % 500 == 0) {
            ASSERT_TRUE(printer.select("Pontix GDI"));
        }
    }
    const GdiObjects after;

    EXPECT_EQ(after.owned, before.owned);
    if (before.system != 0) {
        EXPECT_EQ(after.system, before.system);
    }
}

}  // namespace
}  // namespace pontix::testing
