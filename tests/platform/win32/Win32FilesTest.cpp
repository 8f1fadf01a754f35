#include "platform/win32/Win32Files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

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

// The write time a file had, put back after a change, as a program that keeps the file's time does.
void putTimeBack(const std::string& path, const FILETIME& written) {
    OwnedFile file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid());
    ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
}

FILETIME writeTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// A stamp stands for the file's bytes: a settled file that nobody touched keeps it, so its bytes
// need not be read again; whatever a writer does, same size and write time put back included,
// the stamp it had no longer holds (none, while the change is recent, also means read again).
TEST(Win32Files, AStampHoldsUntilTheFileChangesWhateverTheWriterDoesWithItsTime) {
    testing::TestFolder folder;
    Files& files = folder.files();
    const char* const kCases[] = {"untouched", "rewritten in place", "renamed into place", "deleted and written again"};
    for (const char* name : kCases) folder.write(name, "[VARIE]\r\nMF_Vuoto=-1\r\n");
    folder.write("aside", "[VARIE]\r\nMF_Vuoto=00\r\n");
    EXPECT_FALSE(files.stampOf(folder / "untouched")) << "written a moment ago: its time may not show the next write";
    ::Sleep(3500);  // until the files' times have settled
    std::vector<std::optional<FileStamp>> before;
    for (const char* name : kCases) {
        before.push_back(files.stampOf(folder / name));
        ASSERT_TRUE(before.back()) << name;
    }
    EXPECT_EQ(files.stampOf(folder / "untouched"), before[0]);

    const std::string inPlace = folder / "rewritten in place";
    const FILETIME written = writeTimeOf(inPlace);
    {
        OwnedFile file(::CreateFileA(inPlace.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.valid());
        const char* const held = "[VARIE]\r\nMF_Vuoto=00\r\n";  // as long as what it replaces
        DWORD count = 0;
        ASSERT_TRUE(::WriteFile(file.get(), held, static_cast<DWORD>(std::strlen(held)), &count, nullptr));
    }
    putTimeBack(inPlace, written);
    const std::string renamed = folder / "renamed into place";
    putTimeBack(folder / "aside", writeTimeOf(renamed));
    ASSERT_TRUE(::MoveFileExA((folder / "aside").c_str(), renamed.c_str(), MOVEFILE_REPLACE_EXISTING));
    const std::string again = folder / "deleted and written again";
    const FILETIME againWritten = writeTimeOf(again);
    ASSERT_TRUE(::DeleteFileA(again.c_str()));
    folder.write("deleted and written again", "[VARIE]\r\nMF_Vuoto=00\r\n");
    putTimeBack(again, againWritten);

    for (std::size_t i = 1; i < std::size(kCases); ++i)
        EXPECT_NE(files.stampOf(folder / kCases[i]), before[i]) << kCases[i];
    EXPECT_EQ(files.stampOf(folder / "untouched"), before[0]);
    EXPECT_FALSE(files.stampOf(folder.path())) << "a folder has none";
    OwnedFile held(::CreateFileA((folder / "untouched").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.valid());
    EXPECT_FALSE(files.stampOf(folder / "untouched")) << "held by a writer that shares nothing: it cannot be read";
}

// Which file it is, at once after it was written and while a writer holds it sharing nothing:
// moved to another folder it is the same file; another one put in its place is another, even
// with the same size and write time.
TEST(Win32Files, AFilesIdentityFollowsItAndTellsAnotherInItsPlace) {
    testing::TestFolder folder;
    Files& files = folder.files();
    ASSERT_TRUE(files.createFolder(folder / "Gestaro"));
    ASSERT_TRUE(files.createFolder(folder / "IN"));
    folder.write("Gestaro\\S1.txt", "SCONTRINO 1\r\n");
    const auto written = files.identityOf(folder / "Gestaro\\S1.txt");
    ASSERT_TRUE(written) << "written a moment ago, it has one all the same";
    EXPECT_EQ(written->size, 13u);
    EXPECT_EQ(written->changed, 0u);
    {
        OwnedFile held(::CreateFileA((folder / "Gestaro\\S1.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held.valid());
        EXPECT_EQ(files.identityOf(folder / "Gestaro\\S1.txt"), written) << "held by a writer that shares nothing";
    }
    ASSERT_TRUE(files.rename(folder / "Gestaro\\S1.txt", folder / "IN\\S1.txt"));
    ASSERT_TRUE(files.rename(folder / "IN\\S1.txt", folder / "Gestaro\\S1.txt"));
    EXPECT_EQ(files.identityOf(folder / "Gestaro\\S1.txt"), written) << "taken and put back";

    folder.write("S1.tmp", "SCONTRINO 2\r\n");
    putTimeBack(folder / "S1.tmp", writeTimeOf(folder / "Gestaro\\S1.txt"));
    ASSERT_TRUE(::MoveFileExA((folder / "S1.tmp").c_str(), (folder / "Gestaro\\S1.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    const auto replaced = files.identityOf(folder / "Gestaro\\S1.txt");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size, written->size);
    EXPECT_EQ(replaced->modified, written->modified);
    EXPECT_NE(replaced, written);
    EXPECT_FALSE(files.identityOf(folder / "Gestaro")) << "a folder has none";
    EXPECT_FALSE(files.identityOf(folder / "Gestaro\\S2.txt"));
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
    ASSERT_TRUE(files.takeClosed(outbox + "\\" + name, inbox + "\\" + name)) << name;
    EXPECT_TRUE(files.listFiles(outbox).empty());
    ASSERT_TRUE(files.rename(inbox + "\\" + name, inbox + "\\" + name + ".in stampa")) << name;
    ASSERT_TRUE(files.rename(inbox + "\\" + name + ".in stampa", inbox + "\\" + name)) << name;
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

// A file is deleted by its identity only while it is that file: one put in its place since stays,
// one gone already counts as gone, one held without delete sharing stays for a later try, and a
// read-only one goes as `remove` deletes it. Its identity follows it through a rename.
TEST(Win32Files, ARemovalByIdentityDeletesOnlyThatFile) {
    testing::TestFolder folder;
    Files& files = folder.files();
    const std::string job = folder / "job.txt";
    folder.write("job.txt", "ours");
    const auto ours = files.identityOf(job);
    ASSERT_TRUE(ours);
    EXPECT_FALSE(files.identityOf(folder / "missing.txt"));

    ASSERT_TRUE(files.rename(job, folder / "aside.txt"));
    EXPECT_EQ(files.identityOf(folder / "aside.txt"), ours);
    folder.write("job.txt", "theirs");
    EXPECT_NE(files.identityOf(job), ours);
    EXPECT_TRUE(files.removeIfSame(job, *ours));
    EXPECT_EQ(folder.read("job.txt"), "theirs");
    ASSERT_TRUE(files.remove(job));
    ASSERT_TRUE(files.rename(folder / "aside.txt", job));

    {
        OwnedFile holder(::CreateFileA(job.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder.valid());
        EXPECT_EQ(files.identityOf(job), ours) << "asked whatever the holder shares";
        EXPECT_FALSE(files.removeIfSame(job, *ours));
        EXPECT_EQ(folder.read("job.txt"), "ours");
    }
    ASSERT_TRUE(::SetFileAttributesA(job.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(files.removeIfSame(job, *ours));
    EXPECT_FALSE(files.entryExists(job));
    EXPECT_TRUE(files.removeIfSame(job, *ours)) << "gone already";
}

// How a writer may hold the file it is writing: every way keeps it from being taken, also the
// ones that let a plain rename through.
struct Writer {
    const char* name;
    DWORD access;
    DWORD sharing;
};

const Writer kWriters[] = {
    {"no sharing", GENERIC_WRITE, 0},
    {"sharing reading", GENERIC_WRITE, FILE_SHARE_READ},
    {"sharing reading and writing", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
    {"sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    {"appending, sharing everything", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    {"a reader sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
};

bool writeTo(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

TEST(Win32Files, AFileIsTakenOnlyOnceEveryHandleToItIsClosed) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testing::TestFolder folder;
        Files& files = folder.files();
        folder.write("Scontrino 1.txt", "RIGA 1\r\n");
        const std::string job = folder / "Scontrino 1.txt";
        const std::string taken = folder / "Scontrino 1.txt.in stampa";
        OwnedFile open(::CreateFileA(job.c_str(), writer.access, writer.sharing, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(open.valid()) << ::GetLastError();
        EXPECT_FALSE(files.takeClosed(job, taken));
        EXPECT_TRUE(files.fileExists(job));
        EXPECT_FALSE(files.entryExists(taken));
        if (writer.access != GENERIC_READ) {
            ::SetFilePointer(open.get(), 0, nullptr, FILE_END);
            ASSERT_TRUE(writeTo(open.get(), "RIGA 2\r\n"));
        }
        open.reset();
        ASSERT_TRUE(files.takeClosed(job, taken));
        EXPECT_FALSE(files.entryExists(job));
        EXPECT_EQ(files.readAll(taken), writer.access == GENERIC_READ ? "RIGA 1\r\n" : "RIGA 1\r\nRIGA 2\r\n");
    }
}

// C's own stream, as a writer in C opens it: it shares reading and writing.
TEST(Win32Files, AFileOpenInACStreamIsNotTakenUntilTheStreamIsClosed) {
    testing::TestFolder folder;
    Files& files = folder.files();
    const std::string job = folder / "job.txt";
    std::FILE* stream = std::fopen(job.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("RIGA 1\r\n", stream);
    std::fflush(stream);
    EXPECT_FALSE(files.takeClosed(job, folder / "taken.txt"));
    std::fclose(stream);
    EXPECT_TRUE(files.takeClosed(job, folder / "taken.txt"));
    EXPECT_EQ(folder.read("taken.txt"), "RIGA 1\r\n");
}

// Taken to exactly the name asked for, never over another file, and never a folder or a file
// that is not there.
TEST(Win32Files, ATakeGoesToItsExactTargetAndNeverReplaces) {
    testing::TestFolder folder;
    Files& files = folder.files();
    ASSERT_TRUE(files.createFolder(folder / "IN"));
    folder.write("Scontrino 1.txt", "nuovo");
    folder.write("IN\\Scontrino 1.txt", "vecchio");
    const std::string job = folder / "Scontrino 1.txt";
    EXPECT_FALSE(files.takeClosed(job, folder / "IN\\Scontrino 1.txt"));
    EXPECT_EQ(folder.read("Scontrino 1.txt"), "nuovo");
    EXPECT_EQ(folder.read("IN\\Scontrino 1.txt"), "vecchio");

    ASSERT_TRUE(files.takeClosed(job, folder / "IN\\Scontrino 1.txt.in stampa"));
    EXPECT_EQ(entriesOf(wideFolder(folder) + L"\\IN"),
              (std::set<std::wstring>{L"Scontrino 1.txt", L"Scontrino 1.txt.in stampa"}));
    EXPECT_EQ(folder.read("IN\\Scontrino 1.txt.in stampa"), "nuovo");
    EXPECT_EQ(entriesOf(wideFolder(folder)), (std::set<std::wstring>{L"IN"}));

    EXPECT_FALSE(files.takeClosed(folder / "missing.txt", folder / "IN\\missing.txt"));
    EXPECT_FALSE(files.entryExists(folder / "IN\\missing.txt"));
    ASSERT_TRUE(files.createFolder(folder / "sub"));
    EXPECT_FALSE(files.takeClosed(folder / "sub", folder / "IN\\sub"));
    EXPECT_TRUE(files.folderExists(folder / "sub"));
}

// Gestaro may write a job read-only: it is taken all the same once closed.
TEST(Win32Files, AReadOnlyFileIsTakenOnceClosed) {
    testing::TestFolder folder;
    Files& files = folder.files();
    folder.write("job.txt", "read-only");
    const std::string job = folder / "job.txt";
    ASSERT_TRUE(::SetFileAttributesA(job.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(files.takeClosed(job, folder / "taken.txt"));
    EXPECT_EQ(folder.read("taken.txt"), "read-only");
    EXPECT_TRUE(files.remove(folder / "taken.txt"));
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
