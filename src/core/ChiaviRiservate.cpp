#include "core/ChiaviRiservate.h"

#include <string>

#include "core/ChiaviIni.h"

namespace pontix::core {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

bool chiaveRiservata(std::string_view nome) {
    const std::string lower = lowerCase(nome);
    if (lower == lowerCase(kFTP_Pw) || lower == lowerCase(kWEB_Pw)) return true;
    for (const char* part : {"password", "passwd", "pwd", "psw", "_pw", "segret"}) {
        if (lower.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace pontix::core
