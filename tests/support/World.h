#pragma once
// A whole program below its window, wired to test doubles and a temporary program folder.
#include "core/Context.h"
#include "program/Application.h"
#include "support/FailureHook.h"
#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::testing {

struct World : FailureHook, TestServices {
    explicit World(platform::NumberFormat numbers = platform::kItalianNumbers)
        : TestServices(numbers),
          context(services(folder.files()), core::SystemPaths{folder.path(), folder / "MF.log"}),
          app(context) {
        context.cfg.IniPath = ini();
    }

    std::string ini() const { return folder / "_Pontix.ini"; }
    core::ProfileStore& store() { return context.ini; }
    core::Configurazione& cfg() { return context.cfg; }
    core::SettingsForm& form() { return context.form; }

    TestFolder folder;
    core::Context context;
    program::Application app;
};

}  // namespace pontix::testing
