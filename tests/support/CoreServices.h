#pragma once
// The platform services from doubles, on the core alone: every double but the devices' serial
// ports, which a test names itself when it needs any.
#include <utility>
#include <vector>

#include "core/Context.h"
#include "platform/Locale.h"
#include "support/Doubles.h"
#include "support/RecordingEventLog.h"
#include "support/RecordingPrinter.h"

namespace pontix::testing {

struct CoreServices {
    explicit CoreServices(platform::NumberFormat numbers = platform::kItalianNumbers) : locale(numbers) {}

    // Any member may be replaced by passing another object of its kind.
    struct Overrides {
        platform::Clock* clock = nullptr;
        platform::Process* process = nullptr;
        platform::Printing* printer = nullptr;
    };

    core::Services services(platform::Files& files, Overrides o, std::vector<core::PortaSeriale> porte = {}) {
        return core::Services{.files = files,
                              .clock = o.clock ? *o.clock : clock,
                              .messages = messages,
                              .protection = protection,
                              .locale = locale,
                              .process = o.process ? *o.process : process,
                              .shell = shell,
                              .porte = std::move(porte),
                              .printer = o.printer ? *o.printer : printer,
                              .eventi = &eventi};
    }
    core::Services services(platform::Files& files) { return services(files, Overrides{}); }

    FakeClock clock;
    RecordingMessages messages;
    FakeProtection protection;
    platform::FixedLocale locale;
    RecordingProcess process;
    RecordingShell shell;
    RecordingPrinter printer;
    RecordingEventLog eventi;
};

}  // namespace pontix::testing
