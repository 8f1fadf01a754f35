#pragma once
// What a chain's monitoring reads of this till in the Windows event log: the start and the
// clean end, a start after a run that did not end cleanly (with its report; the guardian
// tells when it leaves Pontix down), a device that
// starts failing and the same device working again, the jobs set aside. Events come only at
// changes, never at a quiet tick; each tells the device by its name in the history and what
// happened as the tray and the history say it, never a job's content.
//
// At most one event a minute per device for its state, and one for its set-aside jobs, however
// often it changes: a change held back is told once the minute is over, if the state is then
// still other than the one last told (a device that failed and came back meanwhile tells
// nothing more), and the jobs set aside meanwhile are told together, with their count. So the
// log's last word on a device is always what the tray shows, a minute late at worst. Nothing is
// told before the start event: what the start-up finds follows it. A clean end tells whatever
// is still held back before its own event. Each run starts with every device fine.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "platform/EventLog.h"
#include "program/LimitePerDispositivo.h"
#include "program/Sessione.h"

namespace pontix::program {

// The events' numbers in Pontix.exe's message table (src/app/win32/PontixEventi.mc): an
// interface, which the chain's tools filter on.
enum class Evento : std::uint32_t {
    Avvio = 1,
    Chiusura = 2,
    AvvioDopoArresto = 3,       // the previous run crashed or hung: its report
    AvvioSenzaRapporto = 4,     // the previous run did not end cleanly and left no report
    RiavviiFiniti = 5,          // the guardian leaves Pontix down: it kept ending
    DispositivoInErrore = 10,   // a device's warning in the tray begins, from a job of it
    DispositivoDiNuovoInFunzione = 11,
    AvvisoDiPontix = 12,        // a warning of Pontix's own or of Gestaro's settings begins
    AvvisoDiPontixFinito = 13,
    LavoriMessiDaParte = 20,
};

struct VoceEvento {
    Evento evento;
    platform::EventKind tipo;
    int stringhe;  // how many strings it carries: %1 ... in its text
};
// Every event, with its kind.
std::span<const VoceEvento> catalogoEventi();

// The guardian leaves Pontix down, as its line of Pontix.log says (`Guardiano::resa`).
void segnalaRiavviiFiniti(platform::EventLog& eventi, const std::string& resa);

class RegistroEventi {
public:
    explicit RegistroEventi(core::Context& context) : ctx_(context) {}

    // The start, as its log line describes it, and how the previous run ended.
    void avvio(const std::string& descrizione, const Sessione& sessione);
    // A clean end, as its log line describes it.
    void chiusura(const std::string& descrizione);
    // A job's outcome, before the tray hears of it: its device's next event names it.
    void registra(const core::Lavoro& lavoro);
    // A device's warning in the tray begins or changes (its text) or ends (nothing).
    void avviso(const core::DescrizioneDispositivo& chi, const std::optional<std::string>& testo);

    // When a change held back is due; nothing while none is.
    std::optional<std::int64_t> prossimaScadenza() const;
    // Tells what is due.
    void esegui();

private:
    struct Stato {
        bool riferitoInAvviso = false;  // as the log was last told
        bool inAvviso = false;          // as the tray shows it now
        Evento evento = Evento::DispositivoDiNuovoInFunzione;  // the event that tells it now
        std::vector<std::string> stringhe;
        std::optional<core::Lavoro> ultimoLavoro;
        int accantonati = 0;  // set aside since its last event of them
        core::Lavoro ultimoAccantonato;
    };
    // Tells what is to tell of `chi` and may be told now.
    void prova(const core::DescrizioneDispositivo& chi, bool subito = false);
    void invia(Evento evento, const std::vector<std::string>& stringhe);

    core::Context& ctx_;
    bool avviato_ = false;
    std::map<const core::DescrizioneDispositivo*, Stato> stati_;
    LimitePerDispositivo limiteStato_;
    LimitePerDispositivo limiteAccantonati_;
};

}  // namespace pontix::program
