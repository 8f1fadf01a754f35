/*
 * Starts further copies of the running exe, or takes hold of one already running, and watches each
 * through its process handle and main window. Win32ProgramCopies builds the Win32WatchedProgram
 * objects: start launches a new copy, while attach opens a process by id and checks its file name
 * and folder first. The watched object owns the process handle, which keeps the id from passing to
 * another process while it is held. A hang report reads the process, so it has to be written
 * before end terminates it.
 */
#include "platform/win32/Win32WatchedProgram.h"

#include <vector>

#include "platform/win32/ReportFolder.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/SystemError.h"

namespace pontix::platform::win32 {

namespace {

// Each ask of the window waits this long at most; the system deems a window that has not taken
// its messages for five seconds hung, and then the ask returns at once.
constexpr UINT kAnswerLimitMs = 5000;
// TerminateProcess returns before the process is gone, so end waits on the handle afterwards, but
// no longer than this.
constexpr DWORD kEndLimitMs = 10000;
// What the guardian does with a copy: wait for it, read it for a report, end it.
constexpr DWORD kWatchRights = SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE;

std::string exeOfThisProcess() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

// On input size is the room in the buffer, on return the length without the closing null. A
// failure gives an empty path, which attach takes as no match.
std::string imageOf(HANDLE process) {
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!::QueryFullProcessImageNameA(process, 0, path, &size)) return {};
    return std::string(path, size);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The creation time as one 64-bit count of 100-nanosecond steps, high half shifted up by 32 bits,
// so a later start is simply the larger number.
ULONGLONG startedAt(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Carried through EnumWindows as its LPARAM. The class name is borrowed, so it must outlive the
// enumeration.
struct WindowSearch {
    const std::string* className;
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK lookAtWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // TRUE goes on to the next top-level window; FALSE below stops the search at the first match.
    if (owner != search->processId) return TRUE;
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (*search->className != className) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

Win32WatchedProgram::Win32WatchedProgram(OwnedHandle process, DWORD id, std::string programFolder,
                                         std::string windowClass)
    : process_(std::move(process)), id_(id), programFolder_(std::move(programFolder)),
      windowClass_(std::move(windowClass)) {}

std::optional<std::uint32_t> Win32WatchedProgram::ended() {
    // A wait of zero only polls. The exit code alone could not tell: a running process reports
    // STILL_ACTIVE (259), which a program may also return as its own code.
    if (::WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

HWND Win32WatchedProgram::mainWindow() {
    DWORD owner = 0;
    // The system reuses window handles, so the remembered one must still exist and still belong to
    // this process; otherwise the windows are searched again.
    if (window_ != nullptr && ::IsWindow(window_) && ::GetWindowThreadProcessId(window_, &owner) != 0 && owner == id_)
        return window_;
    WindowSearch search{&windowClass_, id_};
    ::EnumWindows(&lookAtWindow, reinterpret_cast<LPARAM>(&search));
    window_ = search.found;
    return window_;
}

// A message box waiting for OK still takes its window's messages: only a thread that takes none
// is silent.
bool Win32WatchedProgram::answers() {
    HWND window = mainWindow();
    // A copy that has not created its main window yet counts as not answering too, so a caller
    // must allow for its start-up.
    if (window == nullptr) return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &result) != 0;
}

std::optional<std::string> Win32WatchedProgram::writeHangReport() {
    ReportFolder reports(programFolder_);
    char name[ReportFolder::kPathSize] = {};
    OwnedFile file(reports.ready() ? reports.create(" bloccato", name) : INVALID_HANDLE_VALUE);
    if (!file.valid()) return std::nullopt;
    const bool written = reports.write(file.get(), process_.get(), id_, 0, nullptr);
    // Closed before discard, so that our own open handle does not stand in the way of deleting the
    // file.
    file.reset();
    if (!written) {
        reports.discard(name);
        return std::nullopt;
    }
    reports.keepNewest();
    return std::string(name);
}

void Win32WatchedProgram::end(std::uint32_t exitCode) {
    ::TerminateProcess(process_.get(), exitCode);
    ::WaitForSingleObject(process_.get(), kEndLimitMs);
}

Win32ProgramCopies::Win32ProgramCopies(std::string programFolder, std::string restartArguments,
                                       std::string windowClass)
    : programFolder_(std::move(programFolder)), exe_(exeOfThisProcess()),
      restartArguments_(std::move(restartArguments)), windowClass_(std::move(windowClass)) {}

StartedCopy startThisProgram(const std::string& arguments, const std::string& folder) {
    const std::string exe = exeOfThisProcess();
    std::string commandLine = "\"" + exe + "\" " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(exe.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &started))
        return {};
    // Closing the thread handle on return does not touch the running thread; only the process
    // handle is passed on.
    const OwnedHandle thread(started.hThread);
    return {OwnedHandle(started.hProcess), started.dwProcessId};
}

std::unique_ptr<WatchedProgram> Win32ProgramCopies::start() {
    failure_.clear();
    StartedCopy started = startThisProgram(restartArguments_, programFolder_);
    if (!started.process.valid()) {
        failure_ = systemErrorText(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32WatchedProgram>(std::move(started.process), started.id, programFolder_, windowClass_);
}

bool Win32ProgramCopies::canStart() { return ::GetFileAttributesA(exe_.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The namespace is needed: the bare name would find this member, which hides the free function.
bool Win32ProgramCopies::folderHeld() { return win32::folderHeld(programFolder_); }

// The same program (its file's name) in the same folder (by the folder's key), so a message
// from any other program cannot make the guardian watch it.
std::unique_ptr<Win32WatchedProgram> Win32ProgramCopies::attach(DWORD id, bool olderThanThis) {
    // Opened before any check, so the id cannot change hands between the checks. The zero wait
    // turns away a process that has ended but can still be opened because someone holds a handle
    // to it.
    OwnedHandle process(::OpenProcess(kWatchRights, FALSE, id));
    if (!process.valid() || ::WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) return nullptr;
    const std::string image = imageOf(process.get());
    if (image.empty() || lstrcmpiA(fileNameOf(image).c_str(), fileNameOf(exe_).c_str()) != 0 ||
        singleInstanceKey(folderOf(image)) != singleInstanceKey(programFolder_))
        return nullptr;
    // A later start means the id was given to a new process after the one meant had ended; equal
    // times pass.
    if (olderThanThis && startedAt(process.get()) > startedAt(::GetCurrentProcess())) return nullptr;
    return std::make_unique<Win32WatchedProgram>(std::move(process), id, programFolder_, windowClass_);
}

}  // namespace pontix::platform::win32
