#include "core/Diario.h"

#include "core/Absorb.h"
#include "platform/NameForm.h"

namespace pontix::core {

bool riuscito(Risultato risultato) {
    switch (risultato) {
        case Risultato::Consegnato:
        case Risultato::Risposto:
        case Risultato::Stampato:
        case Risultato::Mostrato: return true;
        default: return false;
    }
}

// A report that cannot be kept must not stop the job that made it. A name outside the code page
// is told as the code page shows it.
void Diario::registra(Dispositivo dispositivo, const std::string& file, Risultato risultato,
                      std::string dettaglio) {
    if (!ascoltatore_) return;
    absorb("Diario: registra", [&] {
        ascoltatore_(Lavoro{dispositivo, platform::shownName(nomeFile(file)), risultato,
                            platform::shownName(dettaglio)});
    });
}

std::string nomeFile(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pontix::core
