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

// `RF_Seriale` names a port by a number above 0, which the printer needs to print: a text that
// is no number (such as "Ne01") names none.
inline bool portaNumerata(const core::Valore& porta, platform::NumberFormat numeri) {
    switch (porta.kind()) {
        case core::Valore::Kind::Number: return porta.tenThousandths() > 0;
        case core::Valore::Kind::Whole: return false;
        case core::Valore::Kind::Text: break;
    }
    const auto numero = core::parseNumber(porta.rawText(), numeri);
    return numero && *numero > 0;
}

}  // namespace pontix::receipt
