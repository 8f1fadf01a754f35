#pragma once
// The tray's warning state: a device whose last job failed keeps a warning until its next job
// goes well; the icon shows its warning variant while any device has one, the tooltip telling
// the newest. Each failure is also told by a balloon, at most one per device a minute, so a
// device failing at every tick does not bury the desktop in them. A job set aside is another
// matter: it happens once a job, and the cashier must know that it will not print, so it always
// has its balloon, whatever the minute's count. A queue given up together does not bury the
// desktop either: the first job a device sets aside is told at once, and the ones it sets aside
// in the next moments are counted and told together in one balloon, once a turn of the devices
// ends a moment after the last balloon.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Diario.h"
#include "program/LimitePerDispositivo.h"

namespace pontix::program {

// Set-aside jobs of one device that follow its last set-aside balloon by less than this are
// told together.
inline constexpr std::int64_t kAccantonatiInsiemeCentesimi = 200;
inline constexpr const char* kTitoloAvvisi = "Pontix";

class Avvisi {
public:
    // Told when a device's warning begins or its text changes (the text), and when it ends
    // (nothing).
    using Ascoltatore = std::function<void(const core::DescrizioneDispositivo&, const std::optional<std::string>&)>;

    explicit Avvisi(core::Context& context) : ctx_(context) {}

    void ascolta(Ascoltatore ascoltatore) { ascoltatore_ = std::move(ascoltatore); }

    void registra(const core::Lavoro& lavoro);
    // Outside the jobs: a warning of its own for a device, or its end. The balloon may say more
    // than the icon's tooltip has room for: what to do about it.
    void segnala(const core::DescrizioneDispositivo& dispositivo, const std::string& text,
                 const std::string& cosaFare = {});
    void cancella(const core::DescrizioneDispositivo& dispositivo);
    // A notice that is no device's warning, such as what start-up set aside.
    void informa(const std::string& text);
    // A turn of the devices is over: set-aside jobs still untold have their balloon, once the
    // moment after the last one has passed.
    void fineTurno();

    bool inAvviso() const { return !attivi_.empty(); }
    // The newest warning still standing; empty when there is none.
    std::string avvisoCorrente() const { return attivi_.empty() ? std::string() : attivi_.back().testo; }

private:
    struct Attivo {
        const core::DescrizioneDispositivo* dispositivo;
        std::string testo;
    };
    // A device's set-aside jobs: when the last were told, and how many are still untold.
    struct Accantonati {
        std::int64_t detti = 0;
        int daDire = 0;
    };
    void accantonato(const core::DescrizioneDispositivo& dispositivo, const std::string& text);
    // The warning in the icon and its tooltip, without a balloon.
    void avvisa(const core::DescrizioneDispositivo& dispositivo, const std::string& text);
    void mostraBalloon(const core::DescrizioneDispositivo& dispositivo, const std::string& text);
    // The device's warning taken away: its text, nothing when it had none.
    std::optional<std::string> togli(const core::DescrizioneDispositivo& dispositivo);
    void aggiornaIcona();
    void racconta(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo);

    core::Context& ctx_;
    std::vector<Attivo> attivi_;  // oldest first
    LimitePerDispositivo balloon_;
    std::map<const core::DescrizioneDispositivo*, Accantonati> accantonati_;
    Ascoltatore ascoltatore_;
};

}  // namespace pontix::program
