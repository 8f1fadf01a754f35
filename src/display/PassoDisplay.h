#pragma once
// What tells the display there is work: it is on and its file is there.
#include "core/Context.h"
#include "core/Device.h"
#include "core/Task.h"
#include "display/ConfigurazioneDisplay.h"

namespace pontix::display {

// One look of the display's lane; `lanciaFileDLY` shows the file.
core::Task<> passoDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg,
                          const core::Routine<void>& lanciaFileDLY);
// The display's lane: its look, showing with a `DisplayOutput` of its own; its file is left
// while that could not show it and it is still there.
core::CorsiaDispositivo corsiaDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg);

}  // namespace pontix::display
