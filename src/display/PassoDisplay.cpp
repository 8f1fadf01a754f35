#include "display/PassoDisplay.h"

namespace pontix::display {

core::Task<> passoDisplay(core::Context& ctx, const core::Routine<void>& lanciaFileDLY) {
    const core::Configurazione& cfg = ctx.cfg;
    if (cfg.Display_Active && !cfg.Display_File.empty() && ctx.services.files.fileExists(cfg.Display_File))
        co_await lanciaFileDLY();
}

}  // namespace pontix::display
