#pragma once
#include "core/Context.h"

namespace pontix::core {

// Whether Gestaro's "_Local.ini" is where the settings say. A takeover from a file that is not
// there takes nothing over and leaves the program's keys as they are: written, the defaults of a
// file nobody wrote would switch devices off and wipe what was set in the window. A file that
// Gestaro is rewriting at that moment is there (the profile store waits out the instant it is
// empty).
bool iniGestaroPresente(Context& ctx);
// A device's takeover acts when "Settaggi come Gestaro" is on and Gestaro's file is there.
bool daPrendereDaGestaro(Context& ctx);

// Settles Gestaro's working folder and copies Gestaro's runtime, FTP and connection settings
// into the program's INI file at start-up. Passwords are stored only in protected form.
class PresaDaGestaro {
public:
    explicit PresaDaGestaro(Context& context) : ctx_(context) {}

    void Dir_StartUP_Gestaro();
    void FTP_StartUP_Gestaro();
    void WEB_StartUP_Gestaro();

private:
    // `Gestaro_Setting` read again, and Gestaro's file there.
    bool daPrendere();
    std::string leggiGestaro(const char* key);
    void scriviPassword(const char* key, const std::string& password);

    Context& ctx_;
};

}  // namespace pontix::core
