#pragma once
// The customer display as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "display/ChiaviDisplay.h"
#include "display/ConfigurazioneDisplay.h"
#include "display/CorsiaDisplay.h"
#include "display/ModuloDisplay.h"

namespace pontix::display {

// The name its serial port is handed to the program by.
inline constexpr const char* kPortaDisplay = "MSComm1";

// The device at work, with its settings.
class DispositivoDisplay final : public core::Dispositivo {
public:
    explicit DispositivoDisplay(core::Context& ctx);

    ConfigurazioneDisplay& cfg() { return cfg_; }

    std::optional<std::string> inUso() const override;
    void carica(std::vector<std::string>& avvisi) override;
    void salva() override;
    core::Corsia corsia() override;
    // The display text Gestaro left, and the one being sent.
    core::LavoriFuoriCartelle lavoriFuoriCartelle() const override;
    void avvio() override;
    // Its port, when open, is let go of.
    void allUscita() override;
    // What its jobs need, checked.
    void verifica(core::Verifica& verifica) const override;

private:
    core::Context& ctx_;
    ConfigurazioneDisplay cfg_;
};

std::unique_ptr<core::Dispositivo> creaDisplay(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoDisplay{
    .codice = "Display", .nome = "Display", .chiavi = chiaviDisplay, .modulo = kModuloDisplay,
    .crea = creaDisplay};

}  // namespace pontix::display
