#pragma once
// A device as the program knows it: its name, its keys, its working folders, where a set-aside
// job of it goes back to. Each device folder describes itself with one of these; the program
// keeps the list. Nothing here knows which devices there are.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ChiaviIni.h"
#include "core/Context.h"
#include "core/Corsie.h"
#include "core/Diario.h"
#include "core/SettingsForm.h"

namespace pontix::core {

// A device's working folder below the program folder ("\\Name"), and who puts jobs there.
enum class RuoloCartella {
    Uscita,    // Gestaro drops the device's jobs here; the program only takes them
    Ingresso,  // the program's own: jobs taken, on their way to the device
};
struct CartellaDispositivo {
    const char* nome;
    RuoloCartella ruolo;
};

// How "Rimanda" names the device in its question; a set-aside job goes back to the device's
// outbox.
struct Ritorno {
    const char* aChi;        // "al ..."
    const char* avvertenza;  // what sending it again may do
};

class Dispositivo;
class Verifica;

// A device's jobs outside its working folders, as the till's monitoring counts them.
struct LavoriFuoriCartelle {
    int inAttesa = 0;     // at the one file it takes its jobs from, also while on their way
    int accantonati = 0;  // set aside beside that file
};

// Its jobs report with it (`Diario`), so the history, the log and the tray know whose they are.
struct DescrizioneDispositivo {
    // Its name in the code's routines: "Display" has "caricaDisplay" and "giroDisplay".
    const char* codice;
    // Its name in the log, the history and the window's lists.
    const char* nome;
    std::span<const ChiaveIni> (*chiavi)() = nullptr;
    // Its working folders: what a start finds there was left by the previous run and is set
    // aside in its name, unless the run ended cleanly and left it in an outbox untaken.
    std::span<const CartellaDispositivo> cartelle = {};
    const Ritorno* ritorno = nullptr;  // nullptr: its jobs do not go back
    // Its fields in the main window, framed under its caption.
    GruppoCampi modulo = {};
    // Makes the device at work in one program, with its settings; nullptr for what is no device.
    std::unique_ptr<Dispositivo> (*crea)(Context& ctx) = nullptr;
};

// The device's outbox below the program folder; nullptr when it has none.
inline const char* cartellaDiUscita(const DescrizioneDispositivo& dispositivo) {
    for (const CartellaDispositivo& c : dispositivo.cartelle)
        if (c.ruolo == RuoloCartella::Uscita) return c.nome;
    return nullptr;
}

// A device at work in one program: it owns its settings record, loads and saves it, and makes
// its lane, which reads the record by reference.
class Dispositivo {
public:
    explicit Dispositivo(const DescrizioneDispositivo& descrizione) : descrizione_(descrizione) {}
    Dispositivo(const Dispositivo&) = delete;
    Dispositivo& operator=(const Dispositivo&) = delete;
    virtual ~Dispositivo() = default;

    const DescrizioneDispositivo& descrizione() const { return descrizione_; }

    // When it is on, what a technician needs to know of it, for the log's start and end lines.
    virtual std::optional<std::string> inUso() const = 0;
    // Its part of `CaricaConfigurazione`, which tells what it finds that cannot be used as
    // written, and of `SalvaConfigurazione`.
    virtual void carica(std::vector<std::string>& avvisi) = 0;
    virtual void salva() = 0;
    // What a start or a save tells of its settings besides: nothing when they are fine.
    virtual std::optional<std::string> avviso() { return std::nullopt; }
    // Makes its lane: its look for work, where it looks (a change there wakes it; nothing when
    // it has no work to look for, switched off or no file named), what its last look left, and
    // how long its job in hand may still take. What the device keeps from one look to the next
    // (its delivery, its queue of jobs) lives in the lane.
    virtual Corsia corsia() = 0;
    // Its start-up routines, in their order: they fill its lists and take its settings over from
    // Gestaro. A failure of one is reported and the next still runs.
    virtual void avvio() {}
    // What only the window shows, made ready when it is first opened.
    virtual void primaApertura() {}
    // The window's test print for it ("Command1"); nothing for a device without one.
    virtual void stampaDiProva() {}
    // Its jobs outside its working folders now; a device whose jobs are files in its working
    // folders has none.
    virtual LavoriFuoriCartelle lavoriFuoriCartelle() const { return {}; }
    // What it lets go of when "Esci" is chosen, before the question whether to close: a port
    // it keeps open between jobs.
    virtual void allUscita() {}
    // While it is on, checks what its jobs will need with its settings of now ("Verifica
    // dispositivi"), changing nothing.
    virtual void verifica(Verifica& verifica) const { (void)verifica; }

private:
    const DescrizioneDispositivo& descrizione_;
};

// The devices at work in one program, each with its settings, in the order of the list.
using DispositiviAlLavoro = std::vector<std::unique_ptr<Dispositivo>>;

}  // namespace pontix::core
