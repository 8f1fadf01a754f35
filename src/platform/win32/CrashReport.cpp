#include "platform/win32/CrashReport.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>

#include "platform/win32/Owned.h"
#include "platform/win32/ReportFolder.h"
#include "platform/win32/SystemLibrary.h"

namespace pontix::platform::win32 {

namespace {

// The codes a crash that is no exception ends with: the C runtime's fatal exit and its invalid
// parameter, as the system names them.
constexpr DWORD kCodeFatalExit = 0x40000015;         // STATUS_FATAL_APP_EXIT
constexpr DWORD kCodeInvalidParameter = 0xC0000417;  // STATUS_INVALID_CRUNTIME_PARAMETER
// How long a crashing thread waits for its report; past it the process ends without one (the
// writer may be stuck on a lock the crashing thread holds).
constexpr DWORD kReportLimitMs = 10000;
constexpr std::size_t kLineSize = 1024;

struct ExeImage {
    char name[MAX_PATH] = {};
    std::uintptr_t base = 0;
    std::uintptr_t preferredBase = 0;
};

// Made ready at start; the crash path only reads and fills fixed buffers.
struct CrashState {
    ExeImage exe;
    char logFile[ReportFolder::kPathSize] = {};
    char report[ReportFolder::kPathSize] = {};
    char line[kLineSize] = {};
    std::optional<ReportFolder> reports;
    OwnedHandle request;
    OwnedHandle done;
    OwnedHandle writer;
    DWORD writerId = 0;
    EXCEPTION_POINTERS* exception = nullptr;
    DWORD threadId = 0;
    const char* cause = nullptr;
    volatile LONG taken = 0;
};

// Never destroyed: a crash may come while the program's own statics are being torn down.
CrashState* state = nullptr;

std::uintptr_t instructionOf(const CONTEXT& context) {
#if defined(_M_X64) || defined(__x86_64__)
    return static_cast<std::uintptr_t>(context.Rip);
#else
    return static_cast<std::uintptr_t>(context.Eip);
#endif
}

// The preferred base as the exe file says it: the loader writes where it put the image into the
// headers in memory.
std::uintptr_t preferredBaseOnDisk(const char* exePath) {
    const OwnedFile file(::CreateFileA(exePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return 0;
    unsigned char headers[4096] = {};
    DWORD read = 0;
    if (!::ReadFile(file.get(), headers, sizeof headers, &read, nullptr) || read < sizeof(IMAGE_DOS_HEADER)) return 0;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(headers);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 ||
        static_cast<DWORD>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) > read)
        return 0;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(headers + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
    return static_cast<std::uintptr_t>(nt->OptionalHeader.ImageBase);
}

// A loaded module's own name, read from its export directory: asking the loader would take its
// lock, which the crashing thread may hold.
bool exportedName(std::uintptr_t base, char* name, std::size_t size) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 4096) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const DWORD imageSize = nt->OptionalHeader.SizeOfImage;
    const IMAGE_DATA_DIRECTORY& exports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exports.VirtualAddress == 0 || exports.VirtualAddress + sizeof(IMAGE_EXPORT_DIRECTORY) > imageSize) return false;
    const auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + exports.VirtualAddress);
    if (directory->Name == 0 || directory->Name >= imageSize) return false;
    const char* text = reinterpret_cast<const char*>(base + directory->Name);
    name[0] = '\0';
    std::size_t length = 0;
    while (directory->Name + length < imageSize && text[length] != '\0' && length + 1 < size) ++length;
    for (std::size_t i = 0; i < length; ++i) name[i] = text[i];
    name[length] = '\0';
    return length > 0;
}

// The module an address lies in: its base, and its name into `name`.
std::uintptr_t moduleAt(std::uintptr_t address, char* name, std::size_t size) {
    MEMORY_BASIC_INFORMATION memory{};
    if (::VirtualQuery(reinterpret_cast<const void*>(address), &memory, sizeof memory) == 0 ||
        memory.Type != MEM_IMAGE || memory.AllocationBase == nullptr)
        return 0;
    const auto base = reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
    name[0] = '\0';
    if (state != nullptr && base == state->exe.base) {
        appendText(name, size, state->exe.name);
    } else if (!exportedName(base, name, size)) {
        appendText(name, size, "modulo senza nome");
    }
    return base;
}

constexpr int kAddressDigits = static_cast<int>(sizeof(void*) * 2);

// As every line of Pontix.log begins.
void appendLogStamp(char* line, std::size_t size) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    appendTime(line, size, now, "d/m/Y H:M:S - ");
}

// One append, as every line of the log goes: a line is whole or not there.
void appendToLog(const char* line) {
    HANDLE log = ::CreateFileA(state->logFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    std::size_t length = 0;
    while (line[length] != '\0') ++length;
    DWORD written = 0;
    ::WriteFile(log, line, static_cast<DWORD>(length), &written, nullptr);
    ::CloseHandle(log);
}

// The writer: the log line first, so a crash always leaves its line, then the dump.
void writeReport() {
    char (&report)[ReportFolder::kPathSize] = state->report;
    ReportFolder& reports = *state->reports;
    HANDLE file = reports.ready() ? reports.create("", report) : INVALID_HANDLE_VALUE;
    EXCEPTION_RECORD& record = *state->exception->ExceptionRecord;
    state->line[0] = '\0';
    appendLogStamp(state->line, kLineSize);
    const std::size_t stamp = [] {
        std::size_t length = 0;
        while (state->line[length] != '\0') ++length;
        return length;
    }();
    describeCrash(state->line + stamp, kLineSize - stamp, record.ExceptionCode,
                  reinterpret_cast<std::uintptr_t>(record.ExceptionAddress), state->cause, report);
    appendText(state->line, kLineSize, "\r\n");
    appendToLog(state->line);
    if (file == INVALID_HANDLE_VALUE) return;
    const bool written = reports.write(file, ::GetCurrentProcess(), ::GetCurrentProcessId(), state->threadId, state->exception);
    ::CloseHandle(file);
    if (!written) reports.discard(report);
    reports.keepNewest();
}

DWORD WINAPI writerThread(void*) {
    ::WaitForSingleObject(state->request.get(), INFINITE);
    writeReport();
    ::SetEvent(state->done.get());
    return 0;
}

[[noreturn]] void reportAndEnd(EXCEPTION_POINTERS* exception, const char* cause) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    // One report: a second thread crashing meanwhile waits for the end; a crash inside the
    // report itself ends the process at once.
    if (::InterlockedExchange(&state->taken, 1) != 0) {
        const DWORD self = ::GetCurrentThreadId();
        if (self == state->threadId || self == state->writerId) ::TerminateProcess(::GetCurrentProcess(), code);
        ::Sleep(INFINITE);
    }
    state->exception = exception;
    state->threadId = ::GetCurrentThreadId();
    state->cause = cause;
    if (state->writer.valid() && state->request.valid() && state->done.valid()) {
        ::SetEvent(state->request.get());
        ::WaitForSingleObject(state->done.get(), kReportLimitMs);
    }
    ::TerminateProcess(::GetCurrentProcess(), code);
    for (;;) ::Sleep(INFINITE);
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) { reportAndEnd(exception, nullptr); }

// A crash that is no exception: its report shows the stack of the thread that got here.
[[noreturn]] void reportHereAndEnd(DWORD code, const char* cause) {
    CONTEXT context{};
    ::RtlCaptureContext(&context);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<void*>(instructionOf(context));
    EXCEPTION_POINTERS pointers{&record, &context};
    reportAndEnd(&pointers, cause);
}

void onTerminate() { reportHereAndEnd(kCodeFatalExit, "std::terminate"); }

void onAbort(int) { reportHereAndEnd(kCodeFatalExit, "abort"); }

void onInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, std::uintptr_t) {
    reportHereAndEnd(kCodeInvalidParameter, "parametro non valido nella libreria C");
}

// 64-bit Windows 7 swallows an exception raised inside a window procedure called back from the
// kernel, and the program goes on in an unknown state: it is told to let such exceptions through.
void letCallbackExceptionsThrough() {
    using GetPolicy = BOOL WINAPI(LPDWORD);
    using SetPolicy = BOOL WINAPI(DWORD);
    constexpr DWORD kCallbackFilterEnabled = 0x1;
    const auto get = systemFunction<GetPolicy>("kernel32.dll", "GetProcessUserModeExceptionPolicy");
    const auto set = systemFunction<SetPolicy>("kernel32.dll", "SetProcessUserModeExceptionPolicy");
    DWORD flags = 0;
    if (get != nullptr && set != nullptr && get(&flags)) set(flags & ~kCallbackFilterEnabled);
}

}  // namespace

void prepareCrashDescription() {
    if (state == nullptr) state = new CrashState;
    state->exe = {};
    state->exe.base = reinterpret_cast<std::uintptr_t>(::GetModuleHandleA(nullptr));
    char path[ReportFolder::kPathSize] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    state->exe.preferredBase = preferredBaseOnDisk(path);
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    appendText(state->exe.name, sizeof state->exe.name, name);
}

void describeCrash(char* line, std::size_t size, unsigned long code, std::uintptr_t address, const char* cause,
                   const char* report) {
    line[0] = '\0';
    appendText(line, size, "Arresto anomalo: ");
    if (cause != nullptr) {
        appendText(line, size, cause);
        appendText(line, size, " (codice ");
        appendHex(line, size, code, 8);
        appendText(line, size, ")");
    } else {
        appendText(line, size, "eccezione ");
        appendHex(line, size, code, 8);
    }
    char module[MAX_PATH] = {};
    const std::uintptr_t base = moduleAt(address, module, sizeof module);
    const std::uintptr_t offset = address - base;
    const bool inExe = state != nullptr && base != 0 && base == state->exe.base && state->exe.preferredBase != 0;
    appendText(line, size, " a 0x");
    appendHex(line, size, inExe ? state->exe.preferredBase + offset : address, kAddressDigits);
    if (base == 0) {
        appendText(line, size, " (fuori dai moduli)");
    } else {
        appendText(line, size, " (");
        appendText(line, size, module);
        appendText(line, size, "+0x");
        appendHex(line, size, offset, 1);
        appendText(line, size, ")");
    }
    if (report != nullptr && report[0] != '\0') {
        appendText(line, size, ", rapporto in ");
        appendText(line, size, report);
    } else {
        appendText(line, size, ", rapporto non scritto");
    }
}

void installCrashReport(const std::string& programFolder) {
    prepareCrashDescription();
    state->logFile[0] = '\0';
    appendText(state->logFile, sizeof state->logFile, programFolder.c_str());
    appendText(state->logFile, sizeof state->logFile, "\\Pontix.log");
    state->reports.emplace(programFolder);
    state->request.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    state->done.reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    state->writer.reset(
        ::CreateThread(nullptr, 256 * 1024, &writerThread, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, &state->writerId));

    // No dialog of the system's on a crash: the filter below ends the process itself.
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(&onUnhandledException);
    letCallbackExceptionsThrough();
    // Room on the main thread's stack for the filter after a stack overflow.
    ULONG guarantee = 16 * 1024;
    ::SetThreadStackGuarantee(&guarantee);
    std::set_terminate(&onTerminate);
    ::_set_invalid_parameter_handler(&onInvalidParameter);
    // abort's message box would wait for a person: its text goes nowhere, its signal here.
    ::_set_error_mode(_OUT_TO_STDERR);
    std::signal(SIGABRT, &onAbort);
}

}  // namespace pontix::platform::win32
