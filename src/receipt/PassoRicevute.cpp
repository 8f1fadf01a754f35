/*
 * Decides whether the receipt printer has work and starts the print. A look ends at once unless
 * the device is on, its file exists and a printer is named; then the port must hold a number above
 * 0 before the print routine is awaited. The lane ties that look to one `ReceiptPrinting`, shared
 * by its lambdas, so the second one asks the same object that printed whether the file was left.
 */
#include "receipt/PassoRicevute.h"

#include <memory>

#include "receipt/ReceiptPrinting.h"

namespace pontix::receipt {

bool portaRicevuteImpostata(const core::Valore& porta, platform::NumberFormat numbers) {
    switch (porta.kind()) {
        case core::Valore::Kind::Number: return porta.tenThousandths() > 0;
        case core::Valore::Kind::Whole: return false;
        case core::Valore::Kind::Text: break;
    }
    const auto number = core::parseNumber(porta.rawText(), numbers);
    // Text that is no number leaves `number` empty, which answers false before the value is read.
    return number && *number > 0;
}

// The program's context, the device's settings and its routine outlive every look of the device.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> passoRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg,
                           const core::Routine<void>& lanciaFileRF) {
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    if (!cfg.RF_Active || !ctx.services.files.fileExists(cfg.RF_File) || cfg.RF_Stampante.empty()) co_return;
    if (portaRicevuteImpostata(cfg.RF_Seriale, ctx.numbers())) co_await lanciaFileRF();
}

core::CorsiaDispositivo corsiaRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg) {
    auto printing = std::make_shared<ReceiptPrinting>(ctx, cfg);
    return {[&ctx, &cfg, lanciaFileRF = core::Routine<void>([printing] { return printing->LanciaFileRF(); })] {
                return passoRicevute(ctx, cfg, lanciaFileRF);
            },
            [&ctx, &cfg, printing] { return printing->lasciato() && ctx.services.files.fileExists(cfg.RF_File); }};
}

}  // namespace pontix::receipt
