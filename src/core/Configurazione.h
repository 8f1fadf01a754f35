#pragma once
// The settings record of the context: what belongs to no device (where the program's and
// Gestaro's settings are, and whether they are taken from Gestaro). Each device keeps its own
// record. Fields are named after their INI keys.
#include <string>

namespace pontix::core {

struct Configurazione {
    std::string IniPath;
    std::string GestaroFolder;
    std::string GestaroIni;
    bool Gestaro_Setting = false;
    // The metrics file's key as written: its path, empty for the default, "0" for none.
    std::string Metriche_File;
};

}  // namespace pontix::core
