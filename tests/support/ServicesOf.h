#pragma once
// The services record of a set of devices kept side by side under the usual member names
// (`files`, `clock`, `messages`, `protection`, `locale`, `process`, `shell`, `display`,
// `courtesy`, `printer`). Header only, on the core and the devices' port names alone, so the
// benchmarks and the fuzz targets use it as well as the tests.
#include <vector>

#include "core/Context.h"
#include "courtesy/PortaPreconto.h"
#include "display/DispositivoDisplay.h"

namespace pontix::testing {

// The serial ports of a program, each under the name its device asks for.
inline std::vector<core::PortaSeriale> porteDi(platform::SerialPort& display, platform::SerialPort& courtesy) {
    return {{pontix::display::kPortaDisplay, &display}, {pontix::courtesy::kPortaPreconto, &courtesy}};
}

template <typename Devices>
core::Services servicesOf(Devices& d) {
    return core::Services{.files = d.files,
                          .clock = d.clock,
                          .messages = d.messages,
                          .protection = d.protection,
                          .locale = d.locale,
                          .process = d.process,
                          .shell = d.shell,
                          .porte = porteDi(d.display, d.courtesy),
                          .printer = d.printer};
}

}  // namespace pontix::testing
