#pragma once
// The fiscal printer's settings record. Fields are named after their INI keys.
#include <cstdint>
#include <string>

namespace pontix::fiscal {

// The wait step of the fiscal hand-over when its key is missing or cannot be read.
inline constexpr std::int16_t kMF_RitardoPredefinito = 50;

struct ConfigurazioneMisuratore {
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
};

}  // namespace pontix::fiscal
