#pragma once
// The parts of a Windows path the system's routines take apart: split at its last '\' (or '/',
// which Windows takes alike).
#include <string>

namespace pontix::core {

// The name of a file without its folder.
inline std::string nomeFile(const std::string& percorso) {
    const std::size_t slash = percorso.find_last_of("\\/");
    return slash == std::string::npos ? percorso : percorso.substr(slash + 1);
}

// The folder that holds it ("C:\Driver" of "C:\Driver\MF.txt", "C:\" of "C:\MF.txt"); empty
// for a bare name.
inline std::string cartellaDi(const std::string& percorso) {
    const std::size_t slash = percorso.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    // "C:\MF.txt" lies in the drive's root, "C:\".
    if (slash == 2 && percorso[1] == ':') return percorso.substr(0, 3);
    return percorso.substr(0, slash);
}

// Where it lies below `base` ("Accantonati\\scontrino.txt" below the program folder).
inline std::string sottoCartella(const std::string& base, const std::string& percorso) {
    return percorso.substr(base.size() + 1);
}

}  // namespace pontix::core
