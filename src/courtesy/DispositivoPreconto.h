#pragma once
// The pre-bill printer as the program knows it: its name in the log, the history and the window, its
// keys and its settings, its working folders and where its set-aside jobs go back to.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Device.h"
#include "courtesy/ChiaviPreconto.h"
#include "courtesy/ConfigurazionePreconto.h"
#include "courtesy/CorsiaPreconto.h"
#include "courtesy/ModuloPreconto.h"

namespace pontix::courtesy {

// A pre-bill set aside goes back to its outbox, after a warning.
inline constexpr core::Ritorno kRitornoPreconto{
    "alla stampante di cortesia",
    "Se il preconto era stato stampato comunque, verr\xE0 stampato una seconda volta."};

// The device at work, with its settings.
class DispositivoPreconto final : public core::Dispositivo {
public:
    explicit DispositivoPreconto(core::Context& ctx);

    ConfigurazionePreconto& cfg() { return cfg_; }

    std::optional<std::string> inUso() const override;
    void carica(std::vector<std::string>& avvisi) override;
    void salva() override;
    // Sends the test text to its serial port, whatever the printer type.
    void stampaDiProva() override;
    core::Corsia corsia() override;
    void avvio() override;
    // What its jobs need, checked.
    void verifica(core::Verifica& verifica) const override;

private:
    core::Context& ctx_;
    ConfigurazionePreconto cfg_;
};

std::unique_ptr<core::Dispositivo> creaPreconto(core::Context& ctx);

inline constexpr core::DescrizioneDispositivo kDispositivoPreconto{
    .codice = "Preconto", .nome = "Stampante di cortesia", .chiavi = chiaviPreconto,
    .cartelle = kCartellePreconto, .ritorno = &kRitornoPreconto, .modulo = kModuloPreconto,
    .crea = creaPreconto};

}  // namespace pontix::courtesy
