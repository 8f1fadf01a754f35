#pragma once
// The services record of a set of devices kept side by side under the usual member names
// (`files`, `clock`, `messages`, `protection`, `locale`, `process`, `shell`, `display`,
// `courtesy`, `printer`). Header only, on the core alone, so the benchmarks and the fuzz
// targets use it as well as the tests.
#include "core/Context.h"

namespace pontix::testing {

template <typename Devices>
core::Services servicesOf(Devices& d) {
    return core::Services{.files = d.files,
                          .clock = d.clock,
                          .messages = d.messages,
                          .protection = d.protection,
                          .locale = d.locale,
                          .process = d.process,
                          .shell = d.shell,
                          .MSComm1 = d.display,
                          .COMPreconto = d.courtesy,
                          .printer = d.printer};
}

}  // namespace pontix::testing
