#pragma once
// A whole program below its window, wired to test doubles and a temporary program folder.
#include "core/Application.h"
#include "core/Context.h"
#include "platform/Locale.h"
#include "support/Doubles.h"
#include "support/TestFolder.h"

namespace pontix::testing {

struct World {
    explicit World(platform::NumberFormat numbers = platform::kItalianNumbers)
        : locale(numbers),
          context(core::Services{folder.files(), clock, messages, protection, locale, process,
                                 shell, display, courtesy},
                  core::SystemPaths{folder.path(), folder / "MF.log"}),
          app(context) {
        context.cfg.IniPath = ini();
    }

    std::string ini() const { return folder / "_Pontix.ini"; }
    core::ProfileStore& store() { return context.ini; }
    core::Configurazione& cfg() { return context.cfg; }
    core::SettingsForm& form() { return context.form; }

    TestFolder folder;
    FakeClock clock;
    RecordingMessages messages;
    FakeProtection protection;
    platform::FixedLocale locale;
    RecordingProcess process;
    RecordingShell shell;
    RecordingSerialPort display;
    RecordingSerialPort courtesy;
    core::Context context;
    core::Application app;
};

}  // namespace pontix::testing
