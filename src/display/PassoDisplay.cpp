/*
 * Decides when the display has work, and builds its lane from that look and a test for a file left
 * unshown.
 */
#include "display/PassoDisplay.h"

#include <memory>

#include "display/DisplayOutput.h"

namespace pontix::display {

core::Task<> passoDisplay(core::Context& ctx, const core::Routine<void>& lanciaFileDLY) {
    const core::Configurazione& cfg = ctx.cfg;
    if (cfg.Display_Active && !cfg.Display_File.empty() && ctx.services.files.fileExists(cfg.Display_File))
        co_await lanciaFileDLY();
}

core::CorsiaDispositivo corsiaDisplay(core::Context& ctx) {
    // Both closures share this one output, so the test for a left file asks the very object that
    // tried to show it.
    auto output = std::make_shared<DisplayOutput>(ctx);
    return {[&ctx, lanciaFileDLY = core::Routine<void>([output] { return output->LanciaFileDLY(); })] {
                return passoDisplay(ctx, lanciaFileDLY);
            },
            [&ctx, output] { return output->lasciato() && ctx.services.files.fileExists(ctx.cfg.Display_File); }};
}

}  // namespace pontix::display
