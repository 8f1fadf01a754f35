#pragma once
// The settings record of the context: what belongs to no device, and the fields of the devices
// that do not yet keep a record of their own. Fields are named after their INI keys.
#include <cstdint>
#include <string>

#include "core/Valore.h"

namespace pontix::core {

struct Configurazione {
    std::string IniPath;
    std::string GestaroFolder;
    std::string GestaroIni;
    bool Gestaro_Setting = false;

    bool RF_Active = false;
    std::string RF_File;
    std::string RF_Stampante;
    Valore RF_Seriale = Valore::testo("");
    std::int16_t RF_Righe = 0;
};

}  // namespace pontix::core
