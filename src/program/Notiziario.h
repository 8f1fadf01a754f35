#pragma once
// What happens to the program and its devices, told to whoever watches the till from afar (the
// metrics file, the event log): each job the history is told of, a device's warning as the tray
// shows it, the settings loaded, the start and the clean end. Listeners only listen: nothing
// they do changes what the program does, and a failure of theirs stops nothing.
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/Diario.h"

namespace pontix::program {

class Notiziario {
public:
    class Ascoltatore {
    public:
        Ascoltatore() = default;
        Ascoltatore(const Ascoltatore&) = delete;
        Ascoltatore& operator=(const Ascoltatore&) = delete;
        virtual ~Ascoltatore() = default;

        // Every report of a job, as the history gets it: also each try of a job kept for a
        // later pass (`daRiprovare`), which the history keeps as one entry with its tries.
        virtual void lavoro(const core::Lavoro& /*lavoro*/) {}
        // A warning of the tray begins or changes (its text, as the tooltip says it), or ends
        // (nothing). Also of what is no device: Gestaro's settings, the program's own log.
        virtual void avviso(const core::DescrizioneDispositivo& /*dispositivo*/,
                            const std::optional<std::string>& /*testo*/) {}
        // The settings were loaded (at the start, after a save): which devices are on, and the
        // listeners' own keys, may have changed.
        virtual void impostazioni() {}
        // The start is over: the text of the log's start line ("Avvio: Pontix versione ...",
        // with what it says of a previous run that did not end cleanly).
        virtual void avvio(const std::string& /*riga*/) {}
        // A clean end, before the program's objects go: the text of the log's end line.
        virtual void chiusura(const std::string& /*riga*/) {}
    };

    // Listens from now on; the listener outlives the program's loop.
    void ascolta(Ascoltatore& ascoltatore) { ascoltatori_.push_back(&ascoltatore); }

    void lavoro(const core::Lavoro& lavoro);
    void avviso(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo);
    void impostazioni();
    void avvio(const std::string& riga);
    void chiusura(const std::string& riga);

private:
    template <typename Notizia>
    void racconta(const char* passo, const Notizia& notizia);

    std::vector<Ascoltatore*> ascoltatori_;
};

}  // namespace pontix::program
