/*
 * Presents the courtesy printer to the program as a device. It owns the one
 * `ConfigurazionePreconto` and lends it to a short-lived `CourtesySettings` for loading, saving
 * and the test print, and to the lane for printing. The lane keeps that reference, so the device
 * must outlive it.
 */
#include "courtesy/DispositivoPreconto.h"

#include "core/Absorb.h"
#include "courtesy/CourtesySettings.h"

namespace pontix::courtesy {

DispositivoPreconto::DispositivoPreconto(core::Context& ctx) : core::Dispositivo(kDispositivoPreconto), ctx_(ctx) {}

std::optional<std::string> DispositivoPreconto::inUso() const {
    if (!cfg_.Cort_Active) return std::nullopt;
    return cfg_.Cort_Printer;
}

void DispositivoPreconto::carica(std::vector<std::string>& avvisi) { CourtesySettings(ctx_, cfg_).carica(avvisi); }

void DispositivoPreconto::salva() { CourtesySettings(ctx_, cfg_).salva(); }

void DispositivoPreconto::stampaDiProva() { CourtesySettings(ctx_, cfg_).Command1_Click(); }

core::Corsia DispositivoPreconto::corsia() { return corsiaPreconto(ctx_, cfg_); }

void DispositivoPreconto::avvio() {
    // Each routine has its own step, so a failure is logged under the routine it came from.
    core::absorb("chiamaRoutineDiAvvio: Cort_StartUP_Valori", [&] { Cort_StartUP_Valori(ctx_); });
    core::absorb("chiamaRoutineDiAvvio: Cort_StartUP_Gestaro", [&] { Cort_StartUP_Gestaro(ctx_); });
}

std::unique_ptr<core::Dispositivo> creaPreconto(core::Context& ctx) { return std::make_unique<DispositivoPreconto>(ctx); }

}  // namespace pontix::courtesy
