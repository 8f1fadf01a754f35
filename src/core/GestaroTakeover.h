#pragma once
#include "core/Context.h"

namespace pontix::core {

// Settles Gestaro's working folder and copies Gestaro's runtime, FTP and connection settings
// into the program's INI file at start-up. Passwords are stored only in protected form.
class GestaroTakeover {
public:
    explicit GestaroTakeover(Context& context) : ctx_(context) {}

    void Dir_StartUP_Gestaro();
    void FTP_StartUP_Gestaro();
    void WEB_StartUP_Gestaro();

private:
    bool rileggiGestaroSetting();
    std::string leggiGestaro(const char* key);
    void scriviPassword(const char* key, const std::string& password);

    Context& ctx_;
};

}  // namespace pontix::core
