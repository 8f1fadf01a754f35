/*
 * Exercises the owners of Windows handles on real events, files, fonts and device contexts. The
 * tests keep raw copies of handles and ask the system, or the count from held(), whether an object
 * was closed, passed on or given away. SelectedObject and PrintDocument are tried on a memory
 * device context, so no printer is needed.
 */
#include "platform/win32/Owned.h"

#include <gtest/gtest.h>

#include <utility>

namespace pontix::platform::win32 {
namespace {

// The call fails for a handle that has been closed, so its result alone answers the question; the
// flags are not used.
bool isOpen(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != 0;
}

OwnedHandle newEvent() { return OwnedHandle(::CreateEventA(nullptr, TRUE, FALSE, nullptr)); }

TEST(Owned, ClosesWhatItHoldsOnceWhenItGoesOrIsReset) {
    HANDLE first = nullptr;
    HANDLE second = nullptr;
    {
        OwnedHandle event = newEvent();
        first = event.get();
        ASSERT_TRUE(event.valid());
        // The new event is created before reset can close the old one, so the two handle values
        // differ and the checks on them cannot be confused.
        event.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        second = event.get();
        EXPECT_FALSE(isOpen(first));
        EXPECT_TRUE(isOpen(second));
    }
    EXPECT_FALSE(isOpen(second));
}

TEST(Owned, MovingHandsTheHandleOverAndReleasingGivesItAway) {
    OwnedHandle from = newEvent();
    const HANDLE held = from.get();
    OwnedHandle to(std::move(from));
    EXPECT_FALSE(from.valid());
    EXPECT_EQ(to.get(), held);

    OwnedHandle other = newEvent();
    const HANDLE replaced = other.get();
    other = std::move(to);
    EXPECT_FALSE(isOpen(replaced));
    EXPECT_EQ(other.get(), held);

    // After release the owner will not close the handle, so the test has to.
    const HANDLE mine = other.release();
    EXPECT_FALSE(other.valid());
    EXPECT_TRUE(isOpen(mine));
    ::CloseHandle(mine);
}

// CreateFileA reports failure with INVALID_HANDLE_VALUE, CreateEventA with null, so validity has
// to be judged by kind.
TEST(Owned, EachKindKnowsItsOwnNoHandle) {
    const OwnedFile missing(::CreateFileA("Z:\\no\\such\\folder\\file.txt", GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OwnedHandle().get(), nullptr);
    EXPECT_FALSE(OwnedFind().valid());
    EXPECT_EQ(OwnedFind().get(), INVALID_HANDLE_VALUE);
}

TEST(Owned, CountsTheHandlesOfAKindThatAreHeld) {
    // The count covers the whole kind, so the test compares with its starting value and does not
    // assume zero.
    const long before = OwnedFont::held();
    {
        OwnedFont one(::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        OwnedFont two(std::move(one));
        EXPECT_EQ(OwnedFont::held(), before + 1);
        two.reset(::CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        EXPECT_EQ(OwnedFont::held(), before + 1);
        OwnedFont three;
        three = std::move(two);
        EXPECT_EQ(OwnedFont::held(), before + 1);
        ::DeleteObject(three.release());
        EXPECT_EQ(OwnedFont::held(), before);
        three.reset(::CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    }
    EXPECT_EQ(OwnedFont::held(), before);
}

TEST(SelectedObject, PutsThePreviousObjectBackSoTheSelectedOneCanGo) {
    const OwnedDc dc(::CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc.valid());
    const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_FONT);
    {
        const OwnedFont font(::CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
        // Declared after the font, so it is destroyed first: the old font is back in the device
        // context before the selected one is deleted.
        const SelectedObject selected(dc.get(), font.get());
        EXPECT_TRUE(selected.selected());
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), original);
}

TEST(PrintDocument, OnADcThatIsNoPrinterNothingStartsAndNothingIsEnded) {
    const OwnedDc dc(::CreateCompatibleDC(nullptr));
    PrintDocument document(dc.get(), "Pontix");
    EXPECT_FALSE(document.started());
    EXPECT_FALSE(document.end());
}

}  // namespace
}  // namespace pontix::platform::win32
