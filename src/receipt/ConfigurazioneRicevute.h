#pragma once
// The receipt printer's settings record. Fields are named after their INI keys.
#include <cstdint>
#include <string>

#include "core/Valore.h"

namespace pontix::receipt {

struct ConfigurazioneRicevute {
    bool RF_Active = false;
    std::string RF_File;
    std::string RF_Stampante;
    core::Valore RF_Seriale = core::Valore::testo("");
    std::int16_t RF_Righe = 0;
};

}  // namespace pontix::receipt
