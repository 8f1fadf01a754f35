#include "app/win32/Guardian.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/MainWindow.h"
#include "app/win32/WindowProcedure.h"
#include "core/Version.h"
#include "program/Guardiano.h"
#include "program/LogProgramma.h"
#include "program/RegistroEventi.h"
#include "platform/win32/Owned.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32EventLog.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Services.h"
#include "platform/win32/Win32WatchedProgram.h"

namespace pontix::app {

namespace win32 = platform::win32;

namespace {

// How long a copy waits for a guardian that is starting up, and for its answer.
constexpr DWORD kGuardianWaitMs = 10000;

std::string guardianMutexName(const std::string& key) { return "Local\\" + key + "-guardiano"; }
std::string guardianClassName(const std::string& key) { return "PontixGuardiano-" + key; }

bool guardianStarting(const std::string& key) {
    const win32::OwnedHandle mutex(::OpenMutexA(SYNCHRONIZE, FALSE, guardianMutexName(key).c_str()));
    return mutex.valid();
}

bool stillRunning(HANDLE process) { return process != nullptr && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

// The folder's guardian window. One that is starting up is waited for: its mutex is there and
// its window not yet, or it is the process `starting`, just started, that has made neither yet.
HWND guardianWindow(const std::string& key, HANDLE starting = nullptr) {
    const std::string className = guardianClassName(key);
    const ULONGLONG until = ::GetTickCount64() + kGuardianWaitMs;
    for (;;) {
        if (HWND window = ::FindWindowA(className.c_str(), nullptr)) return window;
        if (!(guardianStarting(key) || stillRunning(starting)) || ::GetTickCount64() > until) return nullptr;
        ::Sleep(50);
    }
}

bool tellGuardian(HWND guardian, WPARAM what, DWORD copyId) {
    static const UINT message = ::RegisterWindowMessageA(kGuardianMessageName);
    DWORD_PTR answer = 0;
    return guardian != nullptr &&
           ::SendMessageTimeoutA(guardian, message, what, static_cast<LPARAM>(copyId), SMTO_NORMAL, kGuardianWaitMs,
                                 &answer) != 0 &&
           answer == static_cast<DWORD_PTR>(kGuardianAccepted);
}

// What the guardian's window heard, handed to the guardian once the message is answered: the
// guardian may be asking its copy's window meanwhile, and must not be changed under it.
struct Heard {
    enum Kind { CopyStarted, CleanEnd, StandDown, SessionEnding, SessionGoesOn };
    explicit Heard(Kind k, DWORD id = 0, std::unique_ptr<win32::Win32WatchedProgram> c = nullptr)
        : kind(k), copyId(id), copy(std::move(c)) {}
    Kind kind;
    DWORD copyId;
    std::unique_ptr<win32::Win32WatchedProgram> copy;
};

// Hidden for good: it only takes the guardian's messages, and the session's end.
class GuardianWindow {
public:
    explicit GuardianWindow(win32::Win32ProgramCopies& copies) : copies_(copies) {}
    ~GuardianWindow() { destroy(); }
    GuardianWindow(const GuardianWindow&) = delete;
    GuardianWindow& operator=(const GuardianWindow&) = delete;

    bool create(const std::string& className) {
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        message_ = ::RegisterWindowMessageA(kGuardianMessageName);
        if (!registerWindowClass<GuardianWindow>(instance, className.c_str())) return false;
        return ::CreateWindowExA(0, className.c_str(), kGuardianWindowCaption, WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                 nullptr, instance, this) != nullptr;
    }
    void destroy() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    std::vector<Heard> take() { return std::exchange(heard_, {}); }

private:
    template <typename Owner>
    friend LRESULT CALLBACK app::windowProcedureOf(HWND, UINT, WPARAM, LPARAM);
    void applyDpi(int) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == message_ && message_ != 0) return heardFromCopy(wParam, static_cast<DWORD>(lParam));
        switch (message) {
        case WM_QUERYENDSESSION:
            heard_.emplace_back(Heard::SessionEnding);
            return TRUE;
        case WM_ENDSESSION:
            heard_.emplace_back(wParam != FALSE ? Heard::StandDown : Heard::SessionGoesOn);
            return 0;
        default:
            return ::DefWindowProcA(window_, message, wParam, lParam);
        }
    }

    // A copy that announces itself is taken hold of while it waits for the answer: its id
    // cannot have gone to another process yet.
    LRESULT heardFromCopy(WPARAM what, DWORD copyId) {
        switch (what) {
        case kGuardianCopyStarted: {
            auto copy = copies_.attach(copyId, false);
            if (!copy) return 0;
            heard_.emplace_back(Heard::CopyStarted, copyId, std::move(copy));
            return kGuardianAccepted;
        }
        case kGuardianCleanEnd:
            heard_.emplace_back(Heard::CleanEnd, copyId);
            return kGuardianAccepted;
        case kGuardianStandDown:
            heard_.emplace_back(Heard::StandDown);
            return kGuardianAccepted;
        default:
            return 0;
        }
    }

    win32::Win32ProgramCopies& copies_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::vector<Heard> heard_;
};

void pass(program::Guardiano& guardiano, std::vector<Heard> heard) {
    for (Heard& h : heard) {
        switch (h.kind) {
        case Heard::CopyStarted: guardiano.sorveglia(std::move(h.copy)); break;
        case Heard::CleanEnd: guardiano.finePulita(h.copyId); break;
        case Heard::StandDown: guardiano.congeda(); break;
        case Heard::SessionEnding: guardiano.sessioneInChiusura(true); break;
        case Heard::SessionGoesOn: guardiano.sessioneInChiusura(false); break;
        }
    }
}

DWORD millisecondsUntil(std::int64_t due, platform::Clock& clock) {
    const std::int64_t left = due - clock.nowHundredths();
    return left <= 0 ? 0 : static_cast<DWORD>(left * 10);
}

// Sleeps until the copy ends, a message comes or the guardian's time has come.
void runUntilOver(program::Guardiano& guardiano, GuardianWindow& window, platform::Clock& clock) {
    for (;;) {
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) guardiano.congeda();
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        pass(guardiano, window.take());
        guardiano.esegui();
        if (guardiano.finito() || guardiano.arreso()) return;
        const auto* copy = dynamic_cast<const win32::Win32WatchedProgram*>(guardiano.sorvegliata());
        HANDLE ended = copy != nullptr ? copy->handle() : nullptr;
        ::MsgWaitForMultipleObjectsEx(ended != nullptr ? 1 : 0, ended != nullptr ? &ended : nullptr,
                                      millisecondsUntil(guardiano.prossimaScadenza(), clock), QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
}

// Nobody else may learn it from the log: the devices are down until someone starts Pontix.
void tellThePersonAtTheTill() {
    const std::string text =
        "Pontix si \xE8 fermato pi\xF9 di " + std::to_string(program::kGuardianoRiavviiMassimi) + " volte in " +
        std::to_string(program::kGuardianoFinestraRiavvii / 6000) +
        " minuti e non viene pi\xF9 riavviato da solo: misuratore fiscale, display e stampanti sono fermi.\r\n\r\n"
        "Riavviare Pontix dal menu Start. Che cosa \xE8 successo \xE8 scritto in Pontix.log e nella cartella Rapporti.";
    ::MessageBoxA(nullptr, text.c_str(), kNomeProgramma, MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace

StartKind startKindOf(const program::Comando& comando) {
    switch (comando.tipo) {
    case program::Comando::Tipo::Guardiano: return {StartKind::Guardian, static_cast<DWORD>(comando.copia)};
    case program::Comando::Tipo::Riavvio: return {StartKind::Restart};
    default: return {};
    }
}

int runGuardian(const std::string& programFolder, DWORD copyId) {
    const std::string key = win32::singleInstanceKey(programFolder);
    win32::OwnedHandle mutex(::CreateMutexA(nullptr, FALSE, guardianMutexName(key).c_str()));
    if (!mutex.valid()) return 1;
    // Another guardian watches the folder already (two copies started one after the other before
    // either guardian was up): it is told of the copy.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        tellGuardian(guardianWindow(key), kGuardianCopyStarted, copyId);
        return 0;
    }
    win32::Win32ProgramCopies copies(programFolder, kRestartArgument, kMainWindowClass);
    GuardianWindow window(copies);
    if (!window.create(guardianClassName(key))) return 1;
    win32::Win32Files files;
    win32::Win32Clock clock;
    program::Guardiano guardiano(clock, copies, [&](const std::string& text) {
        program::LogProgramma(files, clock, programFolder).scrivi(text);
    });
    guardiano.sorveglia(copies.attach(copyId, true));
    runUntilOver(guardiano, window, clock);
    if (guardiano.arreso()) {
        // No longer the folder's guardian: a copy started meanwhile starts a guardian of its own,
        // and the installer ends this process while its message waits.
        window.destroy();
        mutex.reset();
        win32::Win32EventLog events(kNomeProgramma);
        program::segnalaRiavviiFiniti(events, guardiano.resa());
        tellThePersonAtTheTill();
    }
    return 0;
}

GuardianLink::GuardianLink(std::string programFolder)
    : programFolder_(std::move(programFolder)), key_(win32::singleInstanceKey(programFolder_)) {}

void GuardianLink::join() {
    joined_ = true;
    if (HWND guardian = guardianWindow(key_)) {
        tellGuardian(guardian, kGuardianCopyStarted, ::GetCurrentProcessId());
        return;
    }
    started_ = win32::startThisProgram(std::string(kGuardianArgument) + " " + std::to_string(::GetCurrentProcessId()),
                                       programFolder_).process;
}

// A guardian this copy started a moment ago may not be up yet: it is waited for, or it would
// find this copy gone and take the end for a crash.
void GuardianLink::announceCleanEnd() {
    if (joined_) tellGuardian(guardianWindow(key_, started_.get()), kGuardianCleanEnd, ::GetCurrentProcessId());
}

}  // namespace pontix::app
