#include "program/StoricoLavori.h"

#include <algorithm>
#include <cstdio>

namespace pontix::program {

namespace {

using core::Dispositivo;
using core::Risultato;

struct NomeDispositivo {
    Dispositivo dispositivo;
    const char* nome;
};

constexpr NomeDispositivo kDispositivi[] = {
    {Dispositivo::Misuratore, "Misuratore fiscale"},
    {Dispositivo::Display, "Display"},
    {Dispositivo::Preconto, "Stampante di cortesia"},
    {Dispositivo::Ricevute, "Stampante ricevute"},
    {Dispositivo::Gestaro, "Settaggi come Gestaro"},
};

// Each outcome as the history says it and, for a failure, as the tray tells it.
struct TestoRisultato {
    Risultato risultato;
    const char* storico;
    const char* avviso;
};

constexpr TestoRisultato kRisultati[] = {
    {Risultato::Consegnato, "consegnato", ""},
    {Risultato::Risposto, "confermato dal driver", ""},
    {Risultato::Scartato, "non confermato dal driver, scartato", "scontrino non confermato dal driver"},
    {Risultato::NonConsegnato, "non consegnato al driver", "scontrino non consegnato al driver"},
    {Risultato::Stampato, "stampato", ""},
    {Risultato::NonStampato, "non stampato", "lavoro non stampato"},
    {Risultato::Accantonato, "messo da parte", "lavoro non stampato, messo da parte"},
    {Risultato::AccantonatoAllAvvio, "messo da parte all'avvio", ""},
    {Risultato::Mostrato, "mostrato sul display", ""},
    {Risultato::PortaNonAperta, "porta del display non aperta", "porta del display non aperta"},
    {Risultato::PortaNonImpostata, "porta del display non impostata", "porta del display non impostata"},
    {Risultato::IniNonTrovato, "_Local.ini di Gestaro non trovato", "_Local.ini di Gestaro non trovato"},
    {Risultato::NonSpostato, "fermo, non preso dalla cartella", "lavoro fermo, non preso dalla cartella"},
    {Risultato::NonCancellato, "consegnato, non cancellato", "lavoro consegnato, non cancellato"},
};

const TestoRisultato& testoDi(Risultato risultato) {
    for (const TestoRisultato& t : kRisultati)
        if (t.risultato == risultato) return t;
    return kRisultati[0];
}

}  // namespace

std::string nomeDispositivo(Dispositivo dispositivo) {
    for (const NomeDispositivo& d : kDispositivi)
        if (d.dispositivo == dispositivo) return d.nome;
    return "";
}

std::string testoEsito(const core::Lavoro& lavoro) {
    std::string text = testoDi(lavoro.risultato).storico;
    if (!lavoro.dettaglio.empty()) text += " (" + lavoro.dettaglio + ")";
    return text;
}

std::string testoAvviso(const core::Lavoro& lavoro) {
    return nomeDispositivo(lavoro.dispositivo) + ": " + testoDi(lavoro.risultato).avviso;
}

std::string testoOra(const platform::Clock::LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

// A job that fails the same way at every tick (a display file waiting for its port) is one
// entry, at the time it first failed, and one log line: it neither floods the history nor
// moves the list under an operator reading it.
void StoricoLavori::registra(const core::Lavoro& lavoro) {
    const auto sameDevice = std::find_if(voci_.begin(), voci_.end(), [&](const VoceStorico& v) {
        return v.lavoro.dispositivo == lavoro.dispositivo;
    });
    if (sameDevice != voci_.end() && sameDevice->lavoro.file == lavoro.file &&
        sameDevice->lavoro.risultato == lavoro.risultato && sameDevice->lavoro.dettaglio == lavoro.dettaglio)
        return;
    voci_.push_front({ctx_.services.clock.localTime(), lavoro});
    if (voci_.size() > kVociStorico) voci_.pop_back();
    ++versione_;
    log_.scrivi(nomeDispositivo(lavoro.dispositivo) + " - " + lavoro.file + " - " + testoEsito(lavoro));
}

std::string StoricoLavori::testo() const {
    std::string text;
    for (const VoceStorico& v : voci_) {
        text += testoOra(v.quando) + "\t" + nomeDispositivo(v.lavoro.dispositivo) + "\t" + v.lavoro.file + "\t" +
                testoEsito(v.lavoro) + "\r\n";
    }
    return text;
}

}  // namespace pontix::program
