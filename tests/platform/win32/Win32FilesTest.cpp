#include "platform/win32/Win32Files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "core/ProfileStore.h"
#include "platform/NameForm.h"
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

std::wstring wideOfAscii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring wideFolder(const testing::TestFolder& folder) {
    return L"\\\\?\\" + wideOfAscii(folder.path());
}

void writeWide(const std::wstring& path, const std::string& bytes) {
    OwnedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// Every entry of a folder as Windows names it, hidden ones too.
std::set<std::wstring> entriesOf(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data{};
    OwnedFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find.valid()) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.insert(name);
    } while (::FindNextFileW(find.get(), &data));
    return names;
}

// A job goes through every step of the transfer: listed, read, moved, copied to a driver's input,
// deleted; nothing stays behind.
void expectHandledLikeAnyOther(Files& files, const std::string& outbox, const std::string& inbox,
                               const std::string& bytes) {
    const std::vector<std::string> listed = files.listFiles(outbox);
    ASSERT_EQ(listed.size(), 1u);
    const std::string name = listed.front();
    EXPECT_TRUE(files.fileExists(outbox + "\\" + name)) << name;
    EXPECT_EQ(files.readAll(outbox + "\\" + name), bytes) << name;
    ASSERT_TRUE(files.rename(outbox + "\\" + name, inbox + "\\" + name)) << name;
    EXPECT_TRUE(files.listFiles(outbox).empty());
    ASSERT_TRUE(files.copy(inbox + "\\" + name, inbox + "\\MF_File.txt")) << name;
    EXPECT_EQ(files.readAll(inbox + "\\MF_File.txt"), bytes);
    EXPECT_TRUE(files.remove(inbox + "\\" + name)) << name;
    EXPECT_TRUE(files.remove(inbox + "\\MF_File.txt"));
    EXPECT_TRUE(files.listFiles(inbox).empty());
}

// Names outside the code page: listed in a form that reaches the same file, shown as the code
// page shows them.
TEST(Win32Files, NamesOutsideTheCodePageAreHandledLikeAnyOther) {
    const std::wstring names[] = {L"\u03a3\u03c4\u03bf\u03b9\u03c7\u03b5\u03af\u03bf 1.txt",
                                  L"\u6536\u636e 2.txt", L"\U0001F9FE 3.txt"};
    for (const std::wstring& name : names) {
        testing::TestFolder folder;
        Files& files = folder.files();
        ASSERT_TRUE(files.createFolder(folder / "Gestaro"));
        ASSERT_TRUE(files.createFolder(folder / "IN"));
        writeWide(wideFolder(folder) + L"\\Gestaro\\" + name, "receipt\r\n\xA7");
        const std::string listed = files.listFiles(folder / "Gestaro").front();
        EXPECT_EQ(shownName(listed).find('<'), std::string::npos) << listed;
        expectHandledLikeAnyOther(files, folder / "Gestaro", folder / "IN", "receipt\r\n\xA7");
    }
}

// A program folder deep enough that its jobs' paths pass 260 characters.
TEST(Win32Files, PathsPastTwoHundredSixtyCharactersAreHandledLikeAnyOther) {
    testing::TestFolder folder;
    Files& files = folder.files();
    std::string deep = folder.path();
    while (deep.size() < 200) {
        deep += "\\cartella di lavoro abbastanza lunga";
        ASSERT_TRUE(files.createFolder(deep)) << deep.size();
    }
    ASSERT_TRUE(files.createFolder(deep + "\\Gestaro"));
    ASSERT_TRUE(files.createFolder(deep + "\\IN"));
    const std::string job = deep + "\\Gestaro\\" + std::string(120, 's') + ".txt";
    ASSERT_GT(job.size(), 300u);
    ASSERT_TRUE(files.replaceContents(job, "long"));
    EXPECT_TRUE(files.append(job, " path"));
    expectHandledLikeAnyOther(files, deep + "\\Gestaro", deep + "\\IN", "long path");
    EXPECT_TRUE(files.removeFolder(deep + "\\Gestaro"));
    EXPECT_FALSE(files.folderExists(deep + "\\Gestaro"));
}

// Gestaro may write a job read-only: it is deleted once handed over, and its copy for the driver
// is an ordinary file the driver can take away.
TEST(Win32Files, AReadOnlyJobIsDeletedAndItsCopyIsWritable) {
    testing::TestFolder folder;
    Files& files = folder.files();
    folder.write("job.txt", "read-only");
    const std::string job = folder / "job.txt";
    ASSERT_TRUE(::SetFileAttributesA(job.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(files.copy(job, folder / "MF_File.txt"));
    EXPECT_EQ(::GetFileAttributesA((folder / "MF_File.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(::DeleteFileA((folder / "MF_File.txt").c_str()));
    EXPECT_TRUE(files.remove(job));
    EXPECT_FALSE(files.entryExists(job));
}

// A copy leaves only its target: its temporary is gone, and one a crash left is no job.
TEST(Win32Files, ACopyLeavesOnlyItsTargetAndItsTemporaryIsNoJob) {
    testing::TestFolder folder;
    Files& files = folder.files();
    folder.write("job.txt", "whole");
    const std::string leftover = folder / (std::string("CAS.txt") + kTemporarySuffix);
    folder.write(std::string("CAS.txt") + kTemporarySuffix, "half");
    ASSERT_TRUE(::SetFileAttributesA(leftover.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(files.listFiles(folder.path()), std::vector<std::string>{"job.txt"});
    ASSERT_TRUE(files.copy(folder / "job.txt", folder / "CAS.txt"));
    EXPECT_EQ(folder.read("CAS.txt"), "whole");
    EXPECT_EQ(entriesOf(wideFolder(folder)), (std::set<std::wstring>{L"job.txt", L"CAS.txt"}));
    EXPECT_EQ(::GetFileAttributesA((folder / "CAS.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

}  // namespace
}  // namespace pontix::platform::win32
