#include "platform/win32/Win32Files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "core/ProfileStore.h"
#include "platform/win32/Owned.h"
#include "support/TestFolder.h"

namespace pontix::platform::win32 {
namespace {

// Gestaro or an editor holding the INI file open without sharing.
TEST(Win32Files, ALockedIniFileReadsAsDefaultAndIsNotReplaced) {
    testing::TestFolder folder;
    folder.write("_Pontix.ini", "[VARIE]\r\nk=stored\r\n");
    FixedLocale locale{kItalianNumbers};
    core::ProfileStore store{folder.files(), locale};
    const std::string ini = folder / "_Pontix.ini";
    {
        OwnedFile lock(::CreateFileA(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock.valid());
        EXPECT_EQ(store.LeggiIni("VARIE", "k", "default", ini), "default");
        EXPECT_FALSE(store.ScriviIni("VARIE", "k", "new", ini));
    }
    EXPECT_EQ(folder.read("_Pontix.ini"), "[VARIE]\r\nk=stored\r\n");
}

// Two copies of the program in two folders share the fiscal log: a line appended while the other
// copy has the log open for its own line is not lost.
TEST(Win32Files, AnAppendWhileAnotherWriterAppendsKeepsBothLines) {
    testing::TestFolder folder;
    const std::string log = folder / "MF.log";
    OwnedFile other(::CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(other.valid());
    EXPECT_TRUE(folder.files().append(log, "ours\r\n"));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(other.get(), "theirs\r\n", 8, &written, nullptr));
    other.reset();
    EXPECT_EQ(folder.read("MF.log"), "ours\r\ntheirs\r\n");
}

TEST(Win32Files, HiddenAndSystemFilesAreNotOrdinaryFiles) {
    testing::TestFolder folder;
    folder.write("plain.txt", "p");
    folder.write("hidden.txt", "h");
    folder.write("system.txt", "s");
    ::SetFileAttributesA((folder / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesA((folder / "system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(folder.files().createFolder(folder / "sub"));
    Files& files = folder.files();
    EXPECT_TRUE(files.fileExists(folder / "plain.txt"));
    EXPECT_FALSE(files.fileExists(folder / "hidden.txt"));
    EXPECT_FALSE(files.fileExists(folder / "system.txt"));
    EXPECT_FALSE(files.fileExists(folder / "sub"));
    EXPECT_EQ(files.listFiles(folder.path()), std::vector<std::string>{"plain.txt"});
    ::SetFileAttributesA((folder / "hidden.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesA((folder / "system.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace pontix::platform::win32
