#pragma once
// The tray's warning state: a device whose last job failed keeps a warning until its next job
// goes well; the icon shows its warning variant while any device has one, the tooltip telling
// the newest. Each failure is also told by a balloon, at most one per device a minute, so a
// device failing at every tick does not bury the desktop in them.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/Device.h"
#include "core/Diario.h"

namespace pontix::program {

inline constexpr std::int64_t kBalloonStessoDispositivoCentesimi = 6000;
inline constexpr const char* kTitoloAvvisi = "Pontix";

class Avvisi {
public:
    // Told when a device's warning begins or changes (its text) and when it ends (nothing).
    using Osservatore =
        std::function<void(const core::DescrizioneDispositivo& dispositivo, const std::optional<std::string>& testo)>;

    explicit Avvisi(core::Context& context) : ctx_(context) {}
    void osserva(Osservatore osservatore) { osservatore_ = std::move(osservatore); }

    void registra(const core::Lavoro& lavoro);
    // Outside the jobs: a warning of its own for a device, or its end.
    void segnala(const core::DescrizioneDispositivo& dispositivo, const std::string& text);
    void cancella(const core::DescrizioneDispositivo& dispositivo);
    // A notice that is no device's warning, such as what start-up set aside.
    void informa(const std::string& text);

    bool inAvviso() const { return !attivi_.empty(); }
    // The device's warning standing now; nothing when it has none.
    std::optional<std::string> testoDi(const core::DescrizioneDispositivo& dispositivo) const;
    // The newest warning still standing; empty when there is none.
    std::string avvisoCorrente() const { return attivi_.empty() ? std::string() : attivi_.back().testo; }

private:
    struct Attivo {
        const core::DescrizioneDispositivo* dispositivo;
        std::string testo;
    };
    bool togli(const core::DescrizioneDispositivo& dispositivo);
    void aggiornaIcona();

    core::Context& ctx_;
    std::vector<Attivo> attivi_;  // oldest first
    std::map<const core::DescrizioneDispositivo*, std::int64_t> ultimoBalloon_;
    Osservatore osservatore_;
};

}  // namespace pontix::program
