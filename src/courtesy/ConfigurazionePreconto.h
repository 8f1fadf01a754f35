#pragma once
// The pre-bill printer's settings record. Fields are named after their INI keys.
#include <string>

#include "core/Valore.h"

namespace pontix::courtesy {

struct ConfigurazionePreconto {
    bool Cort_Active = false;
    std::string Cort_File;
    std::string Cort_Printer;
    core::Valore Cort_Com = core::Valore::testo("");
    std::string Cort_Sett;
    bool Cort_Logo = false;
};

}  // namespace pontix::courtesy
