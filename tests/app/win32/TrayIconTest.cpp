/*
 * Checks the tray icon's warning state from pixels up to balloon data. The first test compares the
 * warning icon with its base pixel by pixel, at several sizes. The fixture then gives a tray
 * object two icons and a window, and walks it through add, trouble, taskbar restart and clear,
 * reading back icon and tooltip. The balloon record is examined as plain data, with no window at
 * all. The tray object gets raw icon handles while the fixture keeps ownership, so the icons last
 * for the whole test.
 */
#include "app/win32/TrayIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/win32/OwnedGdi.h"
#include "app/win32/resource.h"

namespace pontix::app {
namespace {

// The tests have no icon resource of their own: the system's application icon stands in.
OwnedIcon standInIcon(int size) {
    // LoadIcon returns a shared icon that must not be destroyed; the copy is a separate one of the
    // wanted size that its owner may destroy.
    return OwnedIcon(static_cast<HICON>(
        ::CopyImage(::LoadIconA(nullptr, IDI_APPLICATION), IMAGE_ICON, size, size, 0)));
}

std::vector<std::uint32_t> colourPixels(HICON icon, int size) {
    ICONINFO parts{};
    if (!::GetIconInfo(icon, &parts)) return {};
    // GetIconInfo creates both bitmaps for the caller, so they are owned here or each call would
    // leak two.
    const OwnedBitmap colour(parts.hbmColor), mask(parts.hbmMask);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
    BITMAPINFO info{};
    // The negative height asks for top-down rows, so pixel (x, y) is at y * size + x; at 32 bits a
    // row has no padding.
    info.bmiHeader = {sizeof info.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const platform::win32::OwnedDc dc(::CreateCompatibleDC(nullptr));
    ::GetDIBits(dc.get(), colour.get(), 0, static_cast<UINT>(size), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// The warning variant is the icon it is made from with a sign over its lower right quarter.
TEST(WarningIcon, IsTheIconWithASignInItsLowerRightQuarter) {
    for (const int size : {16, 20, 24, 32, 48}) {
        const OwnedIcon base = standInIcon(size);
        ASSERT_TRUE(base) << size;
        const OwnedIcon warning = createWarningIcon(base.get(), size);
        ASSERT_TRUE(warning) << size;
        const auto before = colourPixels(base.get(), size);
        const auto after = colourPixels(warning.get(), size);
        ASSERT_EQ(after.size(), before.size());
        int changedAbove = 0, changedBelow = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * size + x);
                // The top byte is masked off: only a change of colour counts, not one of alpha.
                const bool changed = (before[i] & 0xFFFFFFu) != (after[i] & 0xFFFFFFu);
                (y < size / 2 || x < size / 2 ? changedAbove : changedBelow) += changed ? 1 : 0;
            }
        EXPECT_EQ(changedAbove, 0) << size;
        // At size 16 the quarter holds 8 * 8 = 64 pixels and more than 16 must differ, so a few
        // stray pixels do not pass for a sign.
        EXPECT_GT(changedBelow, size * size / 16) << size;
    }
    EXPECT_FALSE(createWarningIcon(nullptr, 16));
}

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest() {
        window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        normal = standInIcon(16);
        warning = createWarningIcon(normal.get(), 16);
    }
    // The tray object is local to the test body and goes first, then this window, then the icons.
    ~TrayIconTest() override { ::DestroyWindow(window); }

    HWND window = nullptr;
    OwnedIcon normal, warning;
};

TEST_F(TrayIconTest, TroubleShowsTheWarningVariantWithItsTooltipUntilCleared) {
    TrayIcon tray(window, normal.get(), warning.get());
    tray.add("Pontix - Versione 1");
    EXPECT_EQ(tray.currentIcon(), normal.get());
    tray.showTrouble("Misuratore fiscale: scontrino non confermato dal driver");
    EXPECT_TRUE(tray.inTrouble());
    EXPECT_EQ(tray.currentIcon(), warning.get());
    EXPECT_EQ(tray.currentTooltip(), "Misuratore fiscale: scontrino non confermato dal driver");
    // The taskbar restarted: the icon comes back as it was, warning and all.
    tray.taskbarCreated();
    EXPECT_EQ(tray.currentIcon(), warning.get());
    tray.clearTrouble();
    EXPECT_EQ(tray.currentIcon(), normal.get());
    EXPECT_EQ(tray.currentTooltip(), "Pontix - Versione 1");
}

TEST(TrayRecord, BalloonIsAWarningWithTitleAndTextCutToTheirFields) {
    struct Case {
        std::size_t title, text, keptTitle, keptText;
    };
    // 63 and 255 are the longest texts that fit with their terminating null; one character more,
    // 64 and 256, must already be cut.
    for (const Case& c : {Case{6, 40, 6, 40}, Case{63, 255, 63, 255}, Case{64, 256, 63, 255}, Case{300, 900, 63, 255}}) {
        const NOTIFYICONDATAA data = trayRecordForBalloon(nullptr, std::string(c.title, 'T'), std::string(c.text, 'x'));
        EXPECT_EQ(data.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V2_SIZE));
        EXPECT_EQ(data.uID, kTrayIconId);
        // Only the balloon fields are flagged as valid, so showing a balloon leaves the icon and
        // tooltip as they are.
        EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_INFO));
        EXPECT_EQ(data.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));
        EXPECT_EQ(std::string(data.szInfoTitle), std::string(c.keptTitle, 'T'));
        EXPECT_EQ(std::string(data.szInfo), std::string(c.keptText, 'x'));
    }
}

}  // namespace
}  // namespace pontix::app
