#include "receipt/DispositivoRicevute.h"

#include "core/Absorb.h"
#include "receipt/ReceiptSettings.h"

namespace pontix::receipt {

DispositivoRicevute::DispositivoRicevute(core::Context& ctx) : core::Dispositivo(kDispositivoRicevute), ctx_(ctx) {}

std::optional<std::string> DispositivoRicevute::inUso() const {
    if (!ctx_.cfg.RF_Active) return std::nullopt;
    return ctx_.cfg.RF_Stampante;
}

void DispositivoRicevute::carica(std::vector<std::string>& avvisi) { ReceiptSettings(ctx_).carica(avvisi); }

void DispositivoRicevute::salva() { ReceiptSettings(ctx_).salva(); }

std::vector<core::Osservata> DispositivoRicevute::osserva() const {
    if (!ctx_.cfg.RF_Active || ctx_.cfg.RF_File.empty()) return {};
    return {core::osservataDi(ctx_.cfg.RF_File)};
}

core::CorsiaDispositivo DispositivoRicevute::corsia() { return corsiaRicevute(ctx_); }

void DispositivoRicevute::primaApertura() {
    core::absorb("primaApertura: RF_StartUP_Valori", [&] { ReceiptSettings(ctx_).RF_StartUP_Valori(); });
    ctx_.form.setText(campi::RF_Printer, ctx_.cfg.RF_Stampante);
}

std::unique_ptr<core::Dispositivo> creaRicevute(core::Context& ctx) { return std::make_unique<DispositivoRicevute>(ctx); }

}  // namespace pontix::receipt
