#include "receipt/PassoRicevute.h"

#include <memory>

#include "receipt/ReceiptPrinting.h"

namespace pontix::receipt {

namespace {

// A port text that is no number (such as "Ne01") gives nothing: the step waits for a number.
bool numeroPositivo(const core::Valore& value, platform::NumberFormat numbers) {
    switch (value.kind()) {
        case core::Valore::Kind::Number: return value.tenThousandths() > 0;
        case core::Valore::Kind::Whole: return false;
        case core::Valore::Kind::Text: break;
    }
    const auto number = core::parseNumber(value.rawText(), numbers);
    return number && *number > 0;
}

}  // namespace

// The program's context, the device's settings and its routine outlive every look of the device.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> passoRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg,
                           const core::Routine<void>& lanciaFileRF) {
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    if (!cfg.RF_Active || !ctx.services.files.fileExists(cfg.RF_File) || cfg.RF_Stampante.empty()) co_return;
    if (numeroPositivo(cfg.RF_Seriale, ctx.numbers())) co_await lanciaFileRF();
}

core::CorsiaDispositivo corsiaRicevute(core::Context& ctx, const ConfigurazioneRicevute& cfg) {
    auto printing = std::make_shared<ReceiptPrinting>(ctx, cfg);
    return {[&ctx, &cfg, lanciaFileRF = core::Routine<void>([printing] { return printing->LanciaFileRF(); })] {
                return passoRicevute(ctx, cfg, lanciaFileRF);
            },
            [&ctx, &cfg, printing] { return printing->lasciato() && ctx.services.files.fileExists(cfg.RF_File); }};
}

}  // namespace pontix::receipt
