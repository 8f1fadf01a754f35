#pragma once
// The fiscal printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings, its working folders and where its set-aside jobs go back to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "fiscal/ChiaviMisuratore.h"
#include "fiscal/ConfigurazioneMisuratore.h"
#include "fiscal/CorsiaMisuratore.h"
#include "fiscal/ModuloMisuratore.h"

namespace pontix::fiscal {

// A receipt set aside goes back to its outbox, after a warning.
inline constexpr core::Ritorno kRitornoMisuratore{
    "al misuratore fiscale",
    "Se lo scontrino era stato stampato comunque, verr\xE0 stampato una seconda volta."};

// The device at work, with its settings.
class DispositivoMisuratore final : public core::Dispositivo {
public:
    explicit DispositivoMisuratore(core::Context& ctx);

    ConfigurazioneMisuratore& cfg() { return cfg_; }

    std::optional<std::string> inUso() const override;
    void carica(std::vector<std::string>& avvisi) override;
    void salva() override;
    // What a start or a save tells of its wait step.
    std::optional<std::string> avviso() override;
    core::Corsia corsia() override;
    void avvio() override;
    // What its jobs need, checked.
    void verifica(core::Verifica& verifica) const override;

private:
    core::Context& ctx_;
    ConfigurazioneMisuratore cfg_;
};

std::unique_ptr<core::Dispositivo> creaMisuratore(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoMisuratore{
    .codice = "Misuratore", .nome = "Misuratore fiscale", .chiavi = chiaviMisuratore,
    .cartelle = kCartelleMisuratore, .ritorno = &kRitornoMisuratore, .modulo = kModuloMisuratore,
    .crea = creaMisuratore};

}  // namespace pontix::fiscal
