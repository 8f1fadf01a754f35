#pragma once
// The settings record of the context: what belongs to no device, and the fields of the devices
// that do not yet keep a record of their own. Fields are named after their INI keys.
#include <cstdint>
#include <string>

#include "core/Valore.h"

namespace pontix::core {

// The wait step of the fiscal hand-over when its key is missing or cannot be read.
inline constexpr std::int16_t kMF_RitardoPredefinito = 50;

struct Configurazione {
    std::string IniPath;
    std::string GestaroFolder;
    std::string GestaroIni;
    bool Gestaro_Setting = false;

    bool MF_Active = false;
    std::string MF_File;
    std::string MF_File_Output;
    std::string MF_Driver;
    std::string MF_Type;
    std::string MF_Prot;
    std::string MF_COM;
    std::string MF_Parametri;
    bool MF_Buffer = false;
    std::int16_t MF_Ritardo = 0;
    bool MF_ChkLog = false;

    bool RF_Active = false;
    std::string RF_File;
    std::string RF_Stampante;
    Valore RF_Seriale = Valore::testo("");
    std::int16_t RF_Righe = 0;
};

}  // namespace pontix::core
