#pragma once
// The customer display as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "display/ChiaviDisplay.h"
#include "display/ModuloDisplay.h"
#include "display/PassoDisplay.h"

namespace pontix::display {

// The device at work, with the settings it reads from the program's record.
class DispositivoDisplay final : public core::Dispositivo {
public:
    explicit DispositivoDisplay(core::Context& ctx);

    std::optional<std::string> inUso() const override;
    void carica(std::vector<std::string>& avvisi) override;
    void salva() override;
    std::vector<core::Osservata> osserva() const override;
    core::CorsiaDispositivo corsia() override;

private:
    core::Context& ctx_;
};

std::unique_ptr<core::Dispositivo> creaDisplay(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoDisplay{
    .codice = "Display", .nome = "Display", .chiavi = chiaviDisplay, .modulo = kModuloDisplay,
    .crea = creaDisplay};

}  // namespace pontix::display
