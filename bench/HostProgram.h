#pragma once
// What the benchmark programs stand on: a temporary program folder, and the program's context
// wired to the host's real services, without a window.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Context.h"
#include "platform/NullDevices.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/PosixServices.h"
#include "support/ServicesOf.h"

namespace pontix::bench {

struct BenchFolder {
    explicit BenchFolder(const std::string& tag)
        : root(std::filesystem::temp_directory_path() /
               ("pontix-bench-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root);
    }
    ~BenchFolder() { std::filesystem::remove_all(root); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // A path in the program's own (Windows) form.
    std::string operator/(const std::string& name) const { return root.string() + "\\" + name; }

    std::filesystem::path root;
};

// With the host's steady clock, or a clock the bench moves itself.
template <typename Clock = platform::posix::SteadyClock>
struct HostProgramOf {
    HostProgramOf(const BenchFolder& folder, platform::SerialPort& display)
        : protection(folder / "key"),
          display(display),
          context(testing::servicesOf(*this), core::SystemPaths{folder.root.string(), folder.root.string()}) {}

    platform::posix::PosixFiles files{"/"};
    Clock clock;
    platform::posix::StderrMessages messages;
    platform::posix::KeyFileProtection protection;
    platform::FixedLocale locale{platform::kItalianNumbers};
    platform::NoProcess process;
    platform::NoShell shell;
    platform::SerialPort& display;
    platform::UnconnectedSerialPort courtesy;
    platform::NoPrinters printer;
    core::Context context;
};
using HostProgram = HostProgramOf<>;

}  // namespace pontix::bench
