#include "core/Diario.h"

#include "core/Absorb.h"
#include "platform/NameForm.h"

namespace pontix::core {

bool riuscito(Risultato risultato) {
    switch (risultato) {
        case Risultato::Consegnato:
        case Risultato::Risposto:
        case Risultato::Stampato:
        case Risultato::Mostrato:
        case Risultato::Rimandato: return true;
        default: return false;
    }
}

// A report that cannot be kept must not stop the job that made it. A name outside the code page
// is told as the code page shows it.
void Diario::riporta(Lavoro lavoro) {
    if (!ascoltatore_) return;
    lavoro.file = platform::shownName(lavoro.file);
    lavoro.dettaglio = platform::shownName(lavoro.dettaglio);
    absorb("Diario: registra", [&] { ascoltatore_(lavoro); });
}

void Diario::registra(const DescrizioneDispositivo& dispositivo, const std::string& file, Risultato risultato,
                      std::string dettaglio) {
    riporta(Lavoro{&dispositivo, nomeFile(file), risultato, std::move(dettaglio)});
}

void Diario::registraDaRiprovare(const DescrizioneDispositivo& dispositivo, const std::string& file, Risultato risultato,
                                 std::string dettaglio) {
    riporta(Lavoro{&dispositivo, nomeFile(file), risultato, std::move(dettaglio), true});
}

std::string nonTrovata(const std::string& cercata, bool trovata) {
    return trovata ? std::string() : cercata + " non trovata, ";
}

}  // namespace pontix::core
