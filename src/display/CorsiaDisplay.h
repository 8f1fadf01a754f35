#pragma once
// The display's lane: there is work when it is on and its file is there.
#include "core/Context.h"
#include "core/Device.h"
#include "core/Task.h"
#include "display/ConfigurazioneDisplay.h"

namespace pontix::display {

// One look of the display's lane; `lanciaFileDLY` shows the file.
core::Task<> giroDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg,
                         const core::Routine<void>& lanciaFileDLY);
// The display's lane: its look, showing with a `ConsegnaDisplay` of its own; it looks at its file
// while it is on; its file is left while that could not show it and it is still there.
core::Corsia corsiaDisplay(core::Context& ctx, const ConfigurazioneDisplay& cfg);

}  // namespace pontix::display
