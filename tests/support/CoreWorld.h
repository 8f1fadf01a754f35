#pragma once
// The core's services and context over doubles and a temporary program folder, with no device:
// what a test of the core alone runs on.
#include <string>

#include "core/Context.h"
#include "support/CoreServices.h"
#include "support/FailureHook.h"
#include "support/TestFolder.h"

namespace pontix::testing {

struct CoreWorld : FailureHook, CoreServices {
    explicit CoreWorld(platform::NumberFormat numbers = platform::kItalianNumbers)
        : CoreServices(numbers), context(services(folder.files()), core::SystemPaths{folder.path(), folder.path()}) {
        context.cfg.IniPath = ini();
    }

    std::string ini() const { return folder / "_Pontix.ini"; }
    core::ProfileStore& store() { return context.ini; }
    core::Configurazione& cfg() { return context.cfg; }
    core::SettingsForm& form() { return context.form; }

    TestFolder folder;
    core::Context context;
};

}  // namespace pontix::testing
