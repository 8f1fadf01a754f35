#pragma once
// The one place tests build the platform services from doubles: every double a program needs,
// the devices' serial ports among them, and the services record made from them over the files a
// test chooses.
#include "support/CoreServices.h"
#include "support/ServicesOf.h"

namespace pontix::testing {

struct TestServices : CoreServices {
    using CoreServices::CoreServices;

    // Any member may be replaced by passing another object of its kind.
    struct Overrides {
        platform::Clock* clock = nullptr;
        platform::Process* process = nullptr;
        platform::SerialPort* display = nullptr;
        platform::SerialPort* courtesy = nullptr;
        platform::Printing* printer = nullptr;
    };

    core::Services services(platform::Files& files, Overrides o) {
        return CoreServices::services(files, {.clock = o.clock, .process = o.process, .printer = o.printer},
                                      porteDi(o.display ? *o.display : display, o.courtesy ? *o.courtesy : courtesy));
    }
    core::Services services(platform::Files& files) { return services(files, Overrides{}); }

    RecordingSerialPort display;
    RecordingSerialPort courtesy;
};

}  // namespace pontix::testing
