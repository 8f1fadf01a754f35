/*
 * Turns the start, the end, device warnings and set-aside jobs into entries of the event log.
 * registra and avviso record a device's state in stati_, and prova compares it with what was last
 * told and sends what the two limiters let through. What is held back stays in stati_ until esegui
 * finds it due. Nothing about a device is sent before avvio.
 */
#include "program/RegistroEventi.h"

#include <algorithm>

#include "program/StoricoLavori.h"

namespace pontix::program {

namespace {

using platform::EventKind;

// The last number matches how many strings are sent with the event, so the two must change
// together: DispositivoInErrore has 4, for the name, the warning, the file and the outcome.
constexpr VoceEvento kCatalogo[] = {
    {Evento::Avvio, EventKind::Information, 1},
    {Evento::Chiusura, EventKind::Information, 1},
    {Evento::AvvioDopoArresto, EventKind::Error, 1},
    {Evento::AvvioSenzaRapporto, EventKind::Warning, 1},
    {Evento::RiavviiFiniti, EventKind::Error, 1},
    {Evento::DispositivoInErrore, EventKind::Warning, 4},
    {Evento::DispositivoDiNuovoInFunzione, EventKind::Information, 3},
    {Evento::AvvisoDiPontix, EventKind::Warning, 2},
    {Evento::AvvisoDiPontixFinito, EventKind::Information, 1},
    {Evento::LavoriMessiDaParte, EventKind::Warning, 4},
};

EventKind tipoDi(Evento evento) {
    for (const VoceEvento& v : kCatalogo)
        if (v.evento == evento) return v.tipo;
    return EventKind::Information;
}

void riferisci(platform::EventLog* eventi, Evento evento, const std::vector<std::string>& stringhe) {
    // Without an event log the event is simply dropped; callers need not check.
    if (eventi != nullptr) eventi->report(tipoDi(evento), static_cast<std::uint32_t>(evento), stringhe);
}

bool messoDaParte(core::Risultato risultato) {
    return risultato == core::Risultato::Accantonato || risultato == core::Risultato::AccantonatoDallIngresso ||
           risultato == core::Risultato::AccantonatoAllAvvio;
}

}  // namespace

std::span<const VoceEvento> catalogoEventi() { return kCatalogo; }

void segnalaRiavviiFiniti(platform::EventLog& eventi, const std::string& resa) {
    riferisci(&eventi, Evento::RiavviiFiniti, {resa});
}

// What the start-up found waits for the start event, and follows it.
void RegistroEventi::avvio(const std::string& descrizione, const Sessione& sessione) {
    // Must be set before the loop below, since prova returns at once until then.
    avviato_ = true;
    invia(Evento::Avvio, {descrizione});
    if (sessione.interrotta()) {
        if (sessione.rapporto()) {
            invia(Evento::AvvioDopoArresto, {ctx_.paths.programFolder + "\\" + *sessione.rapporto()});
        } else {
            invia(Evento::AvvioSenzaRapporto, {ctx_.paths.programFolder});
        }
    }
    for (const auto& [chi, stato] : stati_) prova(*chi);
}

// The log's last word on each device is what the tray shows at the end.
void RegistroEventi::chiusura(const std::string& descrizione) {
    // Passing true overrides the limiters, as no later pass could send what they hold back.
    for (const auto& [chi, stato] : stati_) prova(*chi, true);
    invia(Evento::Chiusura, {descrizione});
}

// A device's warning always comes with the report of its job; one of Pontix's own never does.
void RegistroEventi::registra(const core::Lavoro& lavoro) {
    if (lavoro.dispositivo == nullptr) return;
    Stato& stato = stati_[lavoro.dispositivo];
    // Kept for every outcome, because avviso chooses its event by whether a job is known; the
    // job's report must therefore come before its warning.
    stato.ultimoLavoro = lavoro;
    if (!messoDaParte(lavoro.risultato)) return;
    ++stato.accantonati;
    stato.ultimoAccantonato = lavoro;
    prova(*lavoro.dispositivo);
}

void RegistroEventi::avviso(const core::DescrizioneDispositivo& chi, const std::optional<std::string>& testo) {
    Stato& stato = stati_[&chi];
    stato.inAvviso = testo.has_value();
    const std::string nome = nomeDispositivo(&chi);
    if (const std::optional<core::Lavoro>& lavoro = stato.ultimoLavoro) {
        // Event and strings are fixed now, with the job of this moment; a later change overwrites
        // them, so prova sends the latest state only.
        stato.evento = testo ? Evento::DispositivoInErrore : Evento::DispositivoDiNuovoInFunzione;
        stato.stringhe = testo ? std::vector<std::string>{nome, *testo, lavoro->file, testoEsito(*lavoro)}
                               : std::vector<std::string>{nome, lavoro->file, testoEsito(*lavoro)};
    } else {
        stato.evento = testo ? Evento::AvvisoDiPontix : Evento::AvvisoDiPontixFinito;
        stato.stringhe = testo ? std::vector<std::string>{nome, *testo} : std::vector<std::string>{nome};
    }
    prova(chi);
}

void RegistroEventi::prova(const core::DescrizioneDispositivo& chi, bool subito) {
    if (!avviato_) return;
    Stato& stato = stati_[&chi];
    const std::int64_t now = ctx_.services.clock.nowHundredths();
    // Only the difference from what was last told counts: a warning that comes and goes while the
    // limiter holds leaves no event, and a new text within the same warning sends none either.
    if (stato.inAvviso != stato.riferitoInAvviso && (limiteStato_.consenti(chi, now) || subito)) {
        invia(stato.evento, stato.stringhe);
        stato.riferitoInAvviso = stato.inAvviso;
    }
    // Jobs add up while the limiter holds: three set aside meanwhile make one event with "3" and
    // the file and outcome of the last.
    if (stato.accantonati > 0 && (limiteAccantonati_.consenti(chi, now) || subito)) {
        const core::Lavoro& ultimo = stato.ultimoAccantonato;
        invia(Evento::LavoriMessiDaParte,
              {nomeDispositivo(&chi), std::to_string(stato.accantonati), ultimo.file, testoEsito(ultimo)});
        stato.accantonati = 0;
    }
}

std::optional<std::int64_t> RegistroEventi::prossimaScadenza() const {
    if (!avviato_) return std::nullopt;
    std::optional<std::int64_t> due;
    // One that never told may at once.
    const auto prima = [&](const std::optional<std::int64_t>& when) {
        const std::int64_t at = when ? *when : ctx_.services.clock.nowHundredths();
        due = due ? std::min(*due, at) : at;
    };
    for (const auto& [chi, stato] : stati_) {
        if (stato.inAvviso != stato.riferitoInAvviso) prima(limiteStato_.prossimo(*chi));
        if (stato.accantonati > 0) prima(limiteAccantonati_.prossimo(*chi));
    }
    return due;
}

void RegistroEventi::esegui() {
    const std::optional<std::int64_t> due = prossimaScadenza();
    if (!due || *due > ctx_.services.clock.nowHundredths()) return;
    // One device being due is enough to try them all; prova checks each against its own limits.
    for (const auto& [chi, stato] : stati_) prova(*chi);
}

void RegistroEventi::invia(Evento evento, const std::vector<std::string>& stringhe) {
    riferisci(ctx_.services.eventi, evento, stringhe);
}

}  // namespace pontix::program
