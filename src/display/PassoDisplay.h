#pragma once
// What tells the display there is work: it is on and its file is there.
#include "core/Context.h"
#include "core/Task.h"

namespace pontix::display {

// One look of the display's lane; `lanciaFileDLY` shows the file.
core::Task<> passoDisplay(core::Context& ctx, const core::Routine<void>& lanciaFileDLY);

}  // namespace pontix::display
