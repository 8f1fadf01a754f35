// Faults for the real Pontix.exe of one program folder, from outside, as a crash, a hang or a
// task manager would bring them; and what runs there afterwards.
//
//   pontix_faults copies FOLDER               each Pontix.exe of FOLDER: "worker ID" (it has its
//                                             main window), "guardian ID", or "other ID"
//   pontix_faults crash FOLDER [SECONDS]      a thread of the worker's started at an invalid address
//   pontix_faults terminate FOLDER [SECONDS]  TerminateProcess of the worker, exit code C0000005
//   pontix_faults hang FOLDER [SECONDS]       the worker's window thread suspended
//   pontix_faults watch FOLDER [SECONDS]      nothing: for a fault brought from elsewhere (a kill)
//   pontix_faults close FOLDER                the installer's close message as soon as the worker
//                                             answers (waited for up to a minute), then its end
//
// With SECONDS, a fault waits that long for the worker to end and another to be started, and a
// minute more for that one's window to answer, printing "ended MS code CODE", "restarted MS ID"
// and "answers MS" (milliseconds since the fault) as they come; it ends 0 once the new worker
// answers, 1 when something did not come in time.
#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "ProcessImage.h"

namespace {

using pontix::standin::Handle;
using pontix::standin::imageOf;

struct Copy {
    DWORD id = 0;
    HWND mainWindow = nullptr;
    bool guardian = false;
};

BOOL CALLBACK noteWindow(HWND window, LPARAM data) {
    auto* copies = reinterpret_cast<std::vector<Copy>*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    char caption[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, caption, sizeof caption);
    for (Copy& copy : *copies) {
        if (copy.id != owner) continue;
        if (std::string(className) == "PontixMainWindow") copy.mainWindow = window;
        if (std::string(caption) == "PontixGuardiano") copy.guardian = true;
    }
    return TRUE;
}

std::vector<Copy> copiesOf(const std::string& folder) {
    const std::string exe = folder + "\\Pontix.exe";
    std::vector<Copy> copies;
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return copies;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot.get(), &entry); more; more = ::Process32Next(snapshot.get(), &entry)) {
        if (lstrcmpiA(imageOf(entry.th32ProcessID).c_str(), exe.c_str()) == 0) copies.push_back({entry.th32ProcessID});
    }
    ::EnumWindows(&noteWindow, reinterpret_cast<LPARAM>(&copies));
    return copies;
}

const Copy* workerOf(const std::vector<Copy>& copies) {
    for (const Copy& copy : copies)
        if (copy.mainWindow != nullptr) return &copy;
    return nullptr;
}

bool answers(HWND window, UINT limitMs) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result) != 0;
}

class Since {
public:
    long long ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool among(const std::vector<Copy>& copies, DWORD id) {
    for (const Copy& copy : copies)
        if (copy.id == id) return true;
    return false;
}

// The worker's end, then a copy that was not there before, then a worker's answer, each printed
// as it comes.
int awaitRestart(const std::string& folder, const std::vector<Copy>& before, HANDLE process, int seconds,
                 const Since& since) {
    const long long limit = seconds * 1000LL;
    if (::WaitForSingleObject(process, static_cast<DWORD>(limit)) != WAIT_OBJECT_0) {
        std::printf("not ended\n");
        return 1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    std::printf("ended %lld code %08lX\n", since.ms(), static_cast<unsigned long>(code));
    std::fflush(stdout);
    DWORD restarted = 0;
    while (restarted == 0 && since.ms() < limit) {
        for (const Copy& copy : copiesOf(folder))
            if (!among(before, copy.id) && !copy.guardian) restarted = copy.id;
        if (restarted == 0) ::Sleep(20);
    }
    if (restarted == 0) {
        std::printf("not restarted\n");
        return 1;
    }
    std::printf("restarted %lld %lu\n", since.ms(), static_cast<unsigned long>(restarted));
    std::fflush(stdout);
    const long long answerLimit = since.ms() + 60000;
    while (since.ms() < answerLimit) {
        for (const Copy& copy : copiesOf(folder)) {
            if (among(before, copy.id) || copy.mainWindow == nullptr || !answers(copy.mainWindow, 1000)) continue;
            std::printf("answers %lld\n", since.ms());
            return 0;
        }
        ::Sleep(20);
    }
    std::printf("no worker answers\n");
    return 1;
}

int fault(const std::string& what, const std::string& folder, int seconds) {
    const std::vector<Copy> copies = copiesOf(folder);
    const Copy* worker = workerOf(copies);
    if (worker == nullptr) {
        std::fprintf(stderr, "no worker runs from %s\n", folder.c_str());
        return 2;
    }
    const Handle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, worker->id));
    if (!process.valid()) {
        std::fprintf(stderr, "no access to process %lu\n", static_cast<unsigned long>(worker->id));
        return 2;
    }
    std::printf("worker %lu\n", static_cast<unsigned long>(worker->id));
    std::fflush(stdout);
    const Since since;
    if (what == "crash") {
        // An address no module and no allocation of the program's can hold.
        const auto invalid = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<std::uintptr_t>(0x7));
        const Handle thread(::CreateRemoteThread(process.get(), nullptr, 0, invalid, nullptr, 0, nullptr));
        if (!thread.valid()) {
            std::fprintf(stderr, "no remote thread: %lu\n", ::GetLastError());
            return 2;
        }
    } else if (what == "terminate") {
        ::TerminateProcess(process.get(), 0xC0000005);
    } else if (what == "hang") {
        const DWORD threadId = ::GetWindowThreadProcessId(worker->mainWindow, nullptr);
        const Handle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId));
        if (!thread.valid() || ::SuspendThread(thread.get()) == static_cast<DWORD>(-1)) {
            std::fprintf(stderr, "thread %lu not suspended\n", static_cast<unsigned long>(threadId));
            return 2;
        }
        std::printf("suspended %lu\n", static_cast<unsigned long>(threadId));
        std::fflush(stdout);
    }
    return seconds > 0 ? awaitRestart(folder, copies, process.get(), seconds, since) : 0;
}

// As soon as the worker's window answers: a close at once after a start is one case of it.
int close(const std::string& folder) {
    std::vector<Copy> copies;
    const Copy* worker = nullptr;
    const Since since;
    while (since.ms() < 60000) {
        copies = copiesOf(folder);
        worker = workerOf(copies);
        if (worker != nullptr && answers(worker->mainWindow, 1000)) break;
        worker = nullptr;
        ::Sleep(10);
    }
    if (worker == nullptr) return 2;
    const Handle process(::OpenProcess(SYNCHRONIZE, FALSE, worker->id));
    DWORD_PTR answer = 0;
    const UINT message = ::RegisterWindowMessageA("PontixChiudi");
    if (!::SendMessageTimeoutA(worker->mainWindow, message, 0, 0, SMTO_NORMAL, 30000, &answer) || answer != 1) return 1;
    const bool ended = process.valid() && ::WaitForSingleObject(process.get(), 150000) == WAIT_OBJECT_0;
    std::printf("%s\n", ended ? "closed" : "still running");
    return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : "";
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 0;
    if (command == "copies" && argc == 3) {
        for (const Copy& copy : copiesOf(folder)) {
            std::printf("%s %lu\n", copy.mainWindow ? "worker" : copy.guardian ? "guardian" : "other",
                        static_cast<unsigned long>(copy.id));
        }
        return 0;
    }
    if ((command == "crash" || command == "terminate" || command == "hang" || command == "watch") && argc <= 4)
        return fault(command, folder, seconds);
    if (command == "close" && argc == 3) return close(folder);
    std::fprintf(stderr, "usage: pontix_faults copies|crash|terminate|hang|watch|close FOLDER [SECONDS]\n");
    return 2;
}
