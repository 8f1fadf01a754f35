// One libFuzzer program a target: PONTIX_FUZZ_TARGET names the entry it drives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTargets.h"

namespace {

pontix::fuzz::Entry entry() {
    for (const auto& target : pontix::fuzz::kTargets)
        if (target.name == PONTIX_FUZZ_TARGET) return target.run;
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const pontix::fuzz::Entry run = entry();
    run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
