#include "platform/win32/Win32FolderWatch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Owned.h"
#include "support/TestFolder.h"

namespace pontix::platform::win32 {
namespace {

using Change = FolderWatch::Change;

// What the watch tells until `wanted` is among it: the loop's own wait on the watch's events,
// given up after a while (a notification that never comes fails the test, it does not hang it).
std::vector<Change> changesUntil(Win32FolderWatch& watch, const std::function<bool(const Change&)>& wanted) {
    std::vector<Change> seen;
    for (int round = 0; round < 30; ++round) {
        const std::vector<HANDLE>& handles = watch.handles();
        if (!handles.empty())
            ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, 100);
        for (Change& c : watch.changes()) seen.push_back(std::move(c));
        if (std::any_of(seen.begin(), seen.end(), wanted)) return seen;
    }
    return seen;
}

bool named(const std::vector<Change>& seen, const std::string& name) {
    return std::any_of(seen.begin(), seen.end(), [&](const Change& c) { return c.name == name; });
}

TEST(Win32FolderWatch, TellsTheFilesThatAppearOrAreWrittenAndNotTheOnesThatGo) {
    testing::TestFolder folder;
    folder.files().createFolder(folder / "Gestaro");
    const std::string outbox = folder / "Gestaro";
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(outbox));
    EXPECT_EQ(watch.handles().size(), 2u) << "the folder, and the folder that holds it";
    ASSERT_TRUE(watch.watch(outbox)) << "watched already";
    EXPECT_EQ(watch.handles().size(), 2u) << "one watch a folder";

    folder.write("aside.tmp", "SCONTRINO 1\r\n");
    ASSERT_TRUE(::MoveFileA((folder / "aside.tmp").c_str(), (outbox + "\\scontrino 1.txt").c_str()));
    std::vector<Change> seen = changesUntil(watch, [](const Change& c) { return c.name == "scontrino 1.txt"; });
    ASSERT_TRUE(named(seen, "scontrino 1.txt")) << "renamed into the folder";
    EXPECT_EQ(seen.front().folder, outbox);

    {
        OwnedFile writer(::CreateFileA((outbox + "\\scontrino 2.txt").c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(writer.valid());
        seen = changesUntil(watch, [](const Change& c) { return c.name == "scontrino 2.txt"; });
        EXPECT_TRUE(named(seen, "scontrino 2.txt")) << "made";
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(writer.get(), "RIGA\r\n", 6, &written, nullptr));
        seen = changesUntil(watch, [](const Change& c) { return c.name == "scontrino 2.txt"; });
        EXPECT_TRUE(named(seen, "scontrino 2.txt")) << "written";
    }

    // Gone from the folder: nothing to look at there. A file made after it shows that the
    // watch went on and told nothing of the first.
    ASSERT_TRUE(::MoveFileA((outbox + "\\scontrino 1.txt").c_str(), (folder / "scontrino 1.txt").c_str()));
    ASSERT_TRUE(::DeleteFileA((outbox + "\\scontrino 2.txt").c_str()));
    folder.write("Gestaro\\dopo.txt", "x");
    seen = changesUntil(watch, [](const Change& c) { return c.name == "dopo.txt"; });
    EXPECT_TRUE(named(seen, "dopo.txt"));
    EXPECT_FALSE(named(seen, "scontrino 1.txt"));
    EXPECT_FALSE(named(seen, "scontrino 2.txt"));
    // A name of one letter makes a record shorter than the system's struct.
    folder.write("Gestaro\\A", "x");
    seen = changesUntil(watch, [](const Change& c) { return c.name == "A"; });
    EXPECT_TRUE(named(seen, "A"));
}

TEST(Win32FolderWatch, AMissingFolderIsNotWatchedAndOneThatGoesIsToldOnceAndWatchedAfreshWhenItIsBack) {
    testing::TestFolder folder;
    Win32FolderWatch watch;
    EXPECT_FALSE(watch.watch(folder / "Manca"));
    EXPECT_EQ(watch.handles().size(), 1u) << "only the folder that would hold it, to see it come";
    watch.unwatch(folder / "Manca");
    EXPECT_TRUE(watch.handles().empty());

    folder.files().createFolder(folder / "Va");
    ASSERT_TRUE(watch.watch(folder / "Va"));
    // Renamed away, the watch would follow it unseen: asked again, it finds the name empty.
    ASSERT_TRUE(::MoveFileA((folder / "Va").c_str(), (folder / "Via").c_str()));
    EXPECT_FALSE(watch.watch(folder / "Va"));
    std::vector<Change> seen = watch.changes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].ended);
    EXPECT_EQ(seen[0].folder, folder / "Va");
    EXPECT_EQ(watch.handles().size(), 1u) << "only the folder that would hold it";
    for (const Change& change : watch.changes()) EXPECT_NE(change.folder, folder / "Va") << "told once";

    // Made again under the same name: watched afresh.
    folder.files().createFolder(folder / "Va");
    ASSERT_TRUE(watch.watch(folder / "Va"));
    folder.write("Via\\vecchio.txt", "v");
    folder.write("Va\\nuovo.txt", "n");
    seen = changesUntil(watch, [](const Change& c) { return c.name == "nuovo.txt"; });
    EXPECT_TRUE(named(seen, "nuovo.txt"));
    EXPECT_FALSE(named(seen, "vecchio.txt"));
}

// A folder made in the place of the watched one, renamed away, is watched instead; the watch
// makes sure of its folder once between two calls of `changes`.
TEST(Win32FolderWatch, AFolderMadeInThePlaceOfTheWatchedOneIsWatchedInstead) {
    testing::TestFolder folder;
    folder.files().createFolder(folder / "Va");
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(folder / "Va"));
    ASSERT_TRUE(watch.watch(folder / "Va"));
    ASSERT_TRUE(::MoveFileA((folder / "Va").c_str(), (folder / "Via").c_str()));
    ASSERT_TRUE(folder.files().createFolder(folder / "Va"));
    EXPECT_TRUE(watch.watch(folder / "Va")) << "made sure of already since the last changes";
    std::vector<Change> seen = watch.changes();
    ASSERT_TRUE(watch.watch(folder / "Va"));
    for (Change& change : watch.changes()) seen.push_back(std::move(change));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Change& change) { return change.ended; }))
        << "the old watch is told as ended";
    folder.write("Via\\vecchio.txt", "v");
    folder.write("Va\\nuovo.txt", "n");
    seen = changesUntil(watch, [](const Change& change) { return change.name == "nuovo.txt"; });
    EXPECT_TRUE(named(seen, "nuovo.txt"));
    EXPECT_FALSE(named(seen, "vecchio.txt"));
}

// More names at once than the watch has room for: it says it lost count (or tells them all),
// and goes on watching.
TEST(Win32FolderWatch, ABurstBiggerThanItsRoomIsToldAsAnythingChangedAndTheWatchGoesOn) {
    testing::TestFolder folder;
    folder.files().createFolder(folder / "Gestaro");
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(folder / "Gestaro"));
    constexpr int kJobs = 600;
    for (int i = 0; i < kJobs; ++i)
        folder.write("Gestaro\\scontrino numero " + std::to_string(i) + " della cassa principale.txt", "x");
    std::vector<Change> seen = changesUntil(watch, [](const Change& c) {
        return c.name.empty() || c.name == "scontrino numero " + std::to_string(kJobs - 1) + " della cassa principale.txt";
    });
    const bool lost = std::any_of(seen.begin(), seen.end(), [](const Change& c) { return c.name.empty() && !c.ended; });
    EXPECT_TRUE(lost || named(seen, "scontrino numero " + std::to_string(kJobs - 1) + " della cassa principale.txt"));
    EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), [](const Change& c) { return c.ended; }));
    folder.write("Gestaro\\dopo.txt", "x");
    seen = changesUntil(watch, [](const Change& c) { return c.name == "dopo.txt"; });
    EXPECT_TRUE(named(seen, "dopo.txt"));
}

TEST(Win32FolderWatch, AFolderNoLongerWantedIsLetGo) {
    testing::TestFolder folder;
    folder.files().createFolder(folder / "A");
    folder.files().createFolder(folder / "B");
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(folder / "A"));
    ASSERT_TRUE(watch.watch(folder / "B"));
    ASSERT_EQ(watch.handles().size(), 3u) << "A, B and the folder that holds both";
    watch.unwatch(folder / "A");
    ASSERT_EQ(watch.handles().size(), 2u);
    folder.write("A\\a.txt", "a");
    folder.write("B\\b.txt", "b");
    const std::vector<Change> seen = changesUntil(watch, [](const Change& c) { return c.name == "b.txt"; });
    EXPECT_TRUE(named(seen, "b.txt"));
    EXPECT_FALSE(named(seen, "a.txt"));
    watch.unwatch(folder / "B");
    EXPECT_TRUE(watch.handles().empty()) << "nor the folder that held them";
}

// Each watch's read is asked whether it ended: a change in any of several watched folders, the
// last made included, is told with its own folder, and a folder that saw nothing tells nothing.
TEST(Win32FolderWatch, TheChangesOfSeveralFoldersAreEachToldWithTheirFolder) {
    testing::TestFolder folder;
    const std::vector<std::string> outboxes = {folder / "Gestaro", folder / "IN", folder / "CortGestaro", folder / "CortIN"};
    Win32FolderWatch watch;
    for (const std::string& outbox : outboxes) {
        ASSERT_TRUE(folder.files().createFolder(outbox));
        ASSERT_TRUE(watch.watch(outbox));
    }
    folder.write("CortIN\\preconto.txt", "p");
    folder.write("IN\\scontrino.txt", "s");
    std::vector<Change> seen;
    for (const char* name : {"preconto.txt", "scontrino.txt"}) {
        if (named(seen, name)) continue;
        for (Change& change : changesUntil(watch, [&](const Change& c) { return c.name == name; }))
            seen.push_back(std::move(change));
    }
    const auto toldIn = [&](const std::string& outbox) {
        return std::count_if(seen.begin(), seen.end(), [&](const Change& c) { return c.folder == outbox && !c.ended; });
    };
    EXPECT_GE(toldIn(folder / "CortIN"), 1);
    EXPECT_GE(toldIn(folder / "IN"), 1);
    EXPECT_EQ(toldIn(folder / "Gestaro"), 0);
    EXPECT_EQ(toldIn(folder / "CortGestaro"), 0);
    for (const Change& c : seen) {
        if (c.name == "preconto.txt") {
            EXPECT_EQ(c.folder, folder / "CortIN");
        } else if (c.name == "scontrino.txt") {
            EXPECT_EQ(c.folder, folder / "IN");
        }
    }
}

// A watched folder that goes from its place (renamed away, or deleted where the system removes it
// at once) is told as ended at once, without a look asking whether it is still there: its own
// watch does not always say so, the folder that holds it does. Once a folder of that name is
// there again it is told as changed, to be watched again; so is a folder that was missing when
// it was asked for.
TEST(Win32FolderWatch, AFolderThatGoesIsToldAtOnceAndOneMadeAgainIsToldAsChanged) {
    testing::TestFolder folder;
    const std::string outbox = folder / "Gestaro";
    folder.files().createFolder(outbox);
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(outbox));
    ASSERT_TRUE(::MoveFileA(outbox.c_str(), (folder / "Via").c_str()));
    std::vector<Change> seen = changesUntil(watch, [&](const Change& c) { return c.ended; });
    ASSERT_EQ(std::count_if(seen.begin(), seen.end(), [&](const Change& c) { return c.ended && c.folder == outbox; }), 1)
        << "told as ended";
    EXPECT_FALSE(watch.watch(outbox)) << "missing now";

    ASSERT_TRUE(folder.files().createFolder(outbox));
    seen = changesUntil(watch, [&](const Change& c) { return c.folder == outbox && !c.ended; });
    ASSERT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const Change& c) { return c.folder == outbox && !c.ended; }))
        << "told once it is there";
    ASSERT_TRUE(watch.watch(outbox));
    folder.write("Via\\vecchio.txt", "v");
    folder.write("Gestaro\\scontrino.txt", "x");
    seen = changesUntil(watch, [](const Change& c) { return c.name == "scontrino.txt"; });
    EXPECT_TRUE(named(seen, "scontrino.txt")) << "watched again";
    EXPECT_FALSE(named(seen, "vecchio.txt"));

    EXPECT_FALSE(watch.watch(folder / "Poi"));
    folder.files().createFolder(folder / "Poi");
    seen = changesUntil(watch, [&](const Change& c) { return c.folder == folder / "Poi"; });
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const Change& c) { return c.folder == folder / "Poi" && !c.ended; }))
        << "a folder missing when asked for, told once it is made";
}

// A folder watched first only as the one that holds a watched folder, then asked for itself (the
// program folder, for "_Pontix.ini", after "Gestaro\\"): it tells of its files from then on.
TEST(Win32FolderWatch, AFolderWatchedForTheFolderInItTellsOfItsFilesOnceAskedForItself) {
    testing::TestFolder folder;
    folder.files().createFolder(folder / "Gestaro");
    Win32FolderWatch watch;
    ASSERT_TRUE(watch.watch(folder / "Gestaro"));
    ASSERT_TRUE(watch.watch(folder.path()));
    EXPECT_EQ(watch.handles().size(), 3u) << "one watch a folder: Gestaro, the folder, the folder that holds it";
    for (int write = 1; write <= 3; ++write) {
        SCOPED_TRACE(write);
        folder.write("_Pontix.ini", "[VARIE]\r\nMF_Vuoto=" + std::to_string(write) + "\r\n");
        const std::vector<Change> seen = changesUntil(watch, [](const Change& c) { return c.name == "_Pontix.ini"; });
        EXPECT_TRUE(named(seen, "_Pontix.ini"));
    }
}

}  // namespace
}  // namespace pontix::platform::win32
