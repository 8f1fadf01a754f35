// PontixClose: closes the Pontix.exe started from a given executable the way the installer does,
// for the scripts that start it under Wine (scripts/run's Ctrl+C): the program's close message to
// its main window, so the job in flight finishes and the program ends as after "Esci" answered
// "Si", without the question. A copy that has not ended within the bound is ended.
//
//   PontixClose [--wait SECONDS] EXE   sends the close message to every Pontix whose image is EXE
//                                      (a Windows path, the same file under any of its names),
//                                      waits up to SECONDS (120) for each to end, then ends those
//                                      left
//   PontixClose --now EXE              ends them at once
//   PontixClose --running EXE          tells whether one runs
//
// Exit status: 0 when every copy ended by its message, was ended with --now, or (--running) one
// runs; 1 when none was running; 2 on a usage error; 3 when a copy had to be ended at the bound.
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "app/win32/MainWindow.h"
#include "platform/win32/Owned.h"

namespace {

using pontix::platform::win32::OwnedFile;
using pontix::platform::win32::OwnedHandle;
using pontix::platform::win32::OwnedLocal;

// The longest a job in flight may take (a receipt whose driver never answers, at a slow pace):
// the installer's bound too.
constexpr DWORD kDefaultWaitSeconds = 120;
// How long one ask may take: a window that does not answer it is asked again.
constexpr UINT kAskMs = 5000;

// A file as the file system knows it, whatever path it was reached by (C:\... or Z:\... under Wine).
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::wstring& path) {
    const OwnedFile file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::wstring imageOf(DWORD processId) {
    const OwnedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = MAX_PATH * 4;
    if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    return std::wstring(path, size);
}

bool sameFile(const std::wstring& image, const FileIdentity& wanted) {
    const auto identity = identityOf(image);
    return identity && *identity == wanted;
}

// The processes running EXE now.
std::vector<DWORD> copiesOf(const FileIdentity& exe) {
    std::vector<DWORD> copies;
    const OwnedFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return copies;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        const std::wstring image = imageOf(entry.th32ProcessID);
        if (!image.empty() && sameFile(image, exe)) copies.push_back(entry.th32ProcessID);
    }
    return copies;
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK lookAtWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (owner != search->process || std::strcmp(className, pontix::app::kMainWindowClass) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// Hidden behind its tray icon, it is a top-level window all the same; none while it starts.
HWND mainWindowOf(DWORD process) {
    WindowSearch search{process, nullptr};
    ::EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A copy being closed: its process, and whether it has taken the message.
struct Copy {
    DWORD id;
    OwnedHandle process;
    bool asked = false;
};

bool ended(const Copy& copy) { return !copy.process.valid() || ::WaitForSingleObject(copy.process.get(), 0) == WAIT_OBJECT_0; }

// Its answer says the close will follow, once the handler it is in and the jobs in flight are done.
void ask(Copy& copy, UINT closeMessage) {
    const HWND window = mainWindowOf(copy.id);
    if (window == nullptr) return;
    DWORD_PTR answer = 0;
    if (::SendMessageTimeoutA(window, closeMessage, 0, 0, SMTO_NORMAL, kAskMs, &answer) != 0 &&
        static_cast<LRESULT>(answer) == pontix::app::kCloseMessageAccepted)
        copy.asked = true;
}

std::vector<Copy> openCopies(const std::vector<DWORD>& ids) {
    std::vector<Copy> copies;
    for (const DWORD id : ids)
        copies.push_back({id, OwnedHandle(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id))});
    return copies;
}

void endAtOnce(const Copy& copy) {
    if (!copy.process.valid()) return;
    ::TerminateProcess(copy.process.get(), 1);
    ::WaitForSingleObject(copy.process.get(), 10000);
}

int closeCopies(const FileIdentity& exe, DWORD seconds) {
    std::vector<Copy> copies = openCopies(copiesOf(exe));
    if (copies.empty()) {
        std::puts("Pontix is not running from there");
        return 1;
    }
    const UINT closeMessage = ::RegisterWindowMessageA(pontix::app::kCloseMessageName);
    const ULONGLONG deadline = ::GetTickCount64() + 1000ULL * seconds;
    while (::GetTickCount64() < deadline) {
        for (Copy& copy : copies)
            if (!copy.asked && !ended(copy)) ask(copy, closeMessage);
        if (std::all_of(copies.begin(), copies.end(), ended)) {
            std::puts("Pontix has closed");
            return 0;
        }
        ::Sleep(100);
    }
    for (const Copy& copy : copies)
        if (!ended(copy)) endAtOnce(copy);
    std::printf("Pontix had not closed within %lu s: ended\n", seconds);
    return 3;
}

// A copy started meanwhile (a guardian's restart) is ended in a further round.
int endCopies(const FileIdentity& exe) {
    bool any = false;
    for (int round = 0; round < 5; ++round) {
        const std::vector<Copy> copies = openCopies(copiesOf(exe));
        if (copies.empty()) break;
        any = true;
        for (const Copy& copy : copies) endAtOnce(copy);
    }
    std::puts(any ? "Pontix ended at once" : "Pontix is not running from there");
    return any ? 0 : 1;
}

void printUsage() {
    std::fputs("usage: PontixClose [--wait SECONDS | --now | --running] EXE\n", stderr);
}

}  // namespace

int main() {
    // The arguments as the system holds them, so a path outside the code page arrives whole.
    int argc = 0;
    const OwnedLocal<LPWSTR> arguments(::CommandLineToArgvW(::GetCommandLineW(), &argc));
    if (!arguments) return 2;
    LPWSTR* argv = arguments.get();
    std::wstring mode = L"--wait";
    DWORD seconds = kDefaultWaitSeconds;
    int at = 1;
    if (at < argc && (std::wcscmp(argv[at], L"--now") == 0 || std::wcscmp(argv[at], L"--running") == 0)) {
        mode = argv[at++];
    } else if (at + 1 < argc && std::wcscmp(argv[at], L"--wait") == 0) {
        seconds = static_cast<DWORD>(std::wcstoul(argv[at + 1], nullptr, 10));
        at += 2;
    }
    if (at + 1 != argc) {
        printUsage();
        return 2;
    }
    const auto exe = identityOf(argv[at]);
    if (!exe) {
        std::fprintf(stderr, "no such program: %ls\n", argv[at]);
        return 2;
    }
    if (mode == L"--running") return copiesOf(*exe).empty() ? 1 : 0;
    if (mode == L"--now") return endCopies(*exe);
    return closeCopies(*exe, seconds);
}
