#include "receipt/DispositivoRicevute.h"

#include "core/Absorb.h"
#include "receipt/ReceiptSettings.h"

namespace pontix::receipt {

DispositivoRicevute::DispositivoRicevute(core::Context& ctx) : core::Dispositivo(kDispositivoRicevute), ctx_(ctx) {}

std::optional<std::string> DispositivoRicevute::inUso() const {
    if (!cfg_.RF_Active) return std::nullopt;
    return cfg_.RF_Stampante;
}

void DispositivoRicevute::carica(std::vector<std::string>& avvisi) { ReceiptSettings(ctx_, cfg_).carica(avvisi); }

void DispositivoRicevute::salva() { ReceiptSettings(ctx_, cfg_).salva(); }

core::Corsia DispositivoRicevute::corsia() { return corsiaRicevute(ctx_, cfg_); }

void DispositivoRicevute::primaApertura() {
    core::absorb("primaApertura: RF_StartUP_Valori", [&] { RF_StartUP_Valori(ctx_); });
    ctx_.form.setText(campi::RF_Printer, cfg_.RF_Stampante);
}

std::unique_ptr<core::Dispositivo> creaRicevute(core::Context& ctx) { return std::make_unique<DispositivoRicevute>(ctx); }

}  // namespace pontix::receipt
