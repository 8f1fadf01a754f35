#pragma once
// The guardian's process, and a copy's hold on it. A normal start leaves a guardian: the copy
// that took the program folder looks for the folder's guardian (a mutex and a hidden window,
// both named by the folder's key) and announces itself to it, or starts one ("Pontix.exe
// /guardiano <id>"), so whatever the order of the starts one guardian watches the one copy.
// Just before a clean end the copy says so; any other end, and a window silent for a minute,
// and the guardian starts the program again ("Pontix.exe /riavvio", an ordinary start that ends
// without a word when another copy took the folder meanwhile).
#include <windows.h>

#include <string>

#include "platform/win32/Owned.h"
#include "program/Comandi.h"

namespace pontix::app {

inline constexpr const char* kGuardianArgument = program::kArgomentoGuardiano;
inline constexpr const char* kRestartArgument = program::kArgomentoRiavvio;
// The guardian window's registered message: wParam says what, lParam is a copy's process id.
// The installer sends kGuardianStandDown before it closes the program; the guardian answers
// kGuardianAccepted and ends, restarting nothing.
inline constexpr const char* kGuardianMessageName = "PontixGuardiano";
// The guardian window's caption, the same for every folder: the installer finds guardians by it.
inline constexpr const char* kGuardianWindowCaption = "PontixGuardiano";
inline constexpr WPARAM kGuardianCopyStarted = 1;
inline constexpr WPARAM kGuardianCleanEnd = 2;
inline constexpr WPARAM kGuardianStandDown = 3;
inline constexpr LRESULT kGuardianAccepted = 1;

// How this process was started: by a person or Windows, by the guardian, or as the guardian.
struct StartKind {
    enum Kind { Normal, Restart, Guardian };
    Kind kind = Normal;
    DWORD copyId = 0;  // a guardian's: the copy that started it
};
StartKind startKindOf(const program::Comando& comando);

// The guardian process, until its work is over; its exit code.
int runGuardian(const std::string& programFolder, DWORD copyId);

class GuardianLink {
public:
    explicit GuardianLink(std::string programFolder);
    // Once the copy has taken the folder: the folder's guardian is told of it, or started for it.
    void join();
    // Just before a clean end, so the guardian starts nothing again (only once joined).
    void announceCleanEnd();

private:
    std::string programFolder_;
    std::string key_;
    bool joined_ = false;
    platform::win32::OwnedHandle started_;  // the guardian this copy started, if it did
};

}  // namespace pontix::app
