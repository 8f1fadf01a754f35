#pragma once
// What became of each job, as the device that handled it tells: the devices report here and
// the program keeps the history, the log lines and the tray's warning state from it.
#include <functional>
#include <string>

#include "core/Percorsi.h"

namespace pontix::core {

// Who reports: a device, or what the program reports of itself (its own log, Gestaro's settings).
struct DescrizioneDispositivo;

enum class Risultato {
    Consegnato,      // handed over to the device or its software
    Risposto,        // the device's driver answered it
    Scartato,        // dropped: the driver never answered within its wait steps
    NonConsegnato,   // the driver could not be started or handed its file
    Stampato,        // printed
    // printed, but on the current printer: the one the settings name is not installed
    StampatoAltrove,
    NonStampato,     // the printer failed it
    Accantonato,     // moved into the set-aside jobs, `dettaglio` says where
    // found in the inbox, not moved in by its device, under the name of a job coming in: moved
    // into the set-aside jobs, `dettaglio` says where
    AccantonatoDallIngresso,
    AccantonatoAllAvvio,  // left by the previous run, set aside at start-up: no device's fault
    Mostrato,        // shown to the customer
    PortaNonAperta,  // the device's port would not open
    PortaNonImpostata,  // the device has no port number: its text waits
    IniNonTrovato,   // Gestaro's settings file is not where the settings say
    NonSpostato,     // a job that would not leave Gestaro's folder for a while; still tried
    NonCancellato,   // handed over, but its file would not go from the inbox; still tried
    Rimandato,       // a set-aside job sent again, by hand, `dettaglio` says from where
};

// A job that went well clears its device's warning; every other outcome raises it.
bool riuscito(Risultato risultato);

// A job printed where the settings send it, or, when the printer they name was not found, on
// the current printer instead, which is no success: the tray tells it.
inline Risultato stampatoSu(bool stampanteTrovata) {
    return stampanteTrovata ? Risultato::Stampato : Risultato::StampatoAltrove;
}
// What a report puts before the printer the job went to when the one meant was not found:
// "EPSON TM-L90 Receipt non trovata, "; nothing when it was.
std::string nonTrovata(const std::string& cercata, bool trovata);

struct Lavoro {
    const DescrizioneDispositivo* dispositivo = nullptr;
    std::string file;  // the job's file name, never its content
    Risultato risultato;
    std::string dettaglio;
    // Not handed over and kept for a later pass: the next report of this file with the same
    // outcome is another try of the same job, not a new job.
    bool daRiprovare = false;
};

class Diario {
public:
    using Ascoltatore = std::function<void(const Lavoro&)>;

    // One listener, the program's; without it reports go nowhere (as in the devices' own tests).
    void ascolta(Ascoltatore ascoltatore) { ascoltatore_ = std::move(ascoltatore); }
    void registra(const DescrizioneDispositivo& dispositivo, const std::string& file, Risultato risultato,
                  std::string dettaglio = {});
    // The same for a job that stays where it is, to be tried again at a later pass.
    void registraDaRiprovare(const DescrizioneDispositivo& dispositivo, const std::string& file, Risultato risultato,
                             std::string dettaglio = {});

private:
    void riporta(Lavoro lavoro);

    Ascoltatore ascoltatore_;
};

}  // namespace pontix::core
