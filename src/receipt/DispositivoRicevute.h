#pragma once
// The receipt printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "receipt/ChiaviRicevute.h"
#include "receipt/ConfigurazioneRicevute.h"
#include "receipt/CorsiaRicevute.h"
#include "receipt/ModuloRicevute.h"

namespace pontix::receipt {

// The device at work, with its settings.
class DispositivoRicevute final : public core::Dispositivo {
public:
    explicit DispositivoRicevute(core::Context& ctx);

    ConfigurazioneRicevute& cfg() { return cfg_; }

    std::optional<std::string> inUso() const override;
    void carica(std::vector<std::string>& avvisi) override;
    void salva() override;
    // Its list of the installed printers is the window's alone, and loading the spooler to list
    // them is the dearest step of a start: it is filled when the window is first opened, and the
    // printer of the settings is then selected in it as the load would have.
    void primaApertura() override;
    core::Corsia corsia() override;
    // The receipt file and its copy being printed; the files that did not print, beside it.
    core::LavoriFuoriCartelle lavoriFuoriCartelle() const override;
    // What its jobs need, checked.
    void verifica(core::Verifica& verifica) const override;

private:
    core::Context& ctx_;
    ConfigurazioneRicevute cfg_;
};

std::unique_ptr<core::Dispositivo> creaRicevute(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoRicevute{
    .codice = "Ricevute", .nome = "Stampante ricevute", .chiavi = chiaviRicevute, .modulo = kModuloRicevute,
    .crea = creaRicevute};

}  // namespace pontix::receipt
