#pragma once
// The one place tests build the platform services from doubles: every double a program needs,
// and the services record made from them over the files a test chooses.
#include "core/Context.h"
#include "platform/Locale.h"
#include "support/Doubles.h"
#include "support/RecordingEventLog.h"
#include "support/ServicesOf.h"
#include "support/RecordingPrinter.h"

namespace pontix::testing {

struct TestServices {
    explicit TestServices(platform::NumberFormat numbers = platform::kItalianNumbers) : locale(numbers) {}

    // Any member may be replaced by passing another object of its kind.
    struct Overrides {
        platform::Clock* clock = nullptr;
        platform::Process* process = nullptr;
        platform::SerialPort* display = nullptr;
        platform::SerialPort* courtesy = nullptr;
        platform::Printing* printer = nullptr;
    };

    core::Services services(platform::Files& files, Overrides o) {
        return core::Services{.files = files,
                              .clock = o.clock ? *o.clock : clock,
                              .messages = messages,
                              .protection = protection,
                              .locale = locale,
                              .process = o.process ? *o.process : process,
                              .shell = shell,
                              .porte = porteDi(o.display ? *o.display : display,
                                               o.courtesy ? *o.courtesy : courtesy),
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
    RecordingSerialPort display;
    RecordingSerialPort courtesy;
    RecordingPrinter printer;
    RecordingEventLog eventi;
};

}  // namespace pontix::testing
