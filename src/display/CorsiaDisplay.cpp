/*
 * Builds the customer display's lane as callables around one shared delivery object: a look awaits
 * the showing only when the display is on and its named file exists, and later queries read the
 * state that showing left.
 */
#include "display/CorsiaDisplay.h"

#include <memory>

#include "display/ConsegnaDisplay.h"

namespace pontix::display {

// The program's context, the device's settings and its routine outlive every look of the device.
// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
core::Task<> giroDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg,
                         const core::Routine<void>& lanciaFileDLY) {
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    if (cfg.Display_Active && !cfg.Display_File.empty() && ctx.services.files.fileExists(cfg.Display_File))
        co_await lanciaFileDLY();
}

core::Corsia corsiaDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg) {
    // Shared by the look and the last two callables, so the flag and delay they read are those of
    // the showing itself.
    auto output = std::make_shared<ConsegnaDisplay>(ctx, cfg);
    return {[&ctx, &cfg, lanciaFileDLY = core::Routine<void>([output] { return output->LanciaFileDLY(); })] {
                // The coroutine refers to the routine stored in this closure, which must stay in
                // place until the look ends.
                return giroDisplay(ctx, cfg, lanciaFileDLY);
            },
            [&cfg]() -> std::vector<core::Osservata> {
                // Tested at each call, so a changed setting counts from the next one.
                if (!cfg.Display_Active || cfg.Display_File.empty()) return {};
                return {core::osservataDi(cfg.Display_File)};
            },
            [&ctx, &cfg, output] { return output->lasciato() && ctx.services.files.fileExists(cfg.Display_File); },
            [output] { return output->attesaMassima(); }};
}

}  // namespace pontix::display
