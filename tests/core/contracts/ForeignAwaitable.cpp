// A routine awaits only the program's awaitables: anything else would leave its lane nothing to
// resume. Built as it stands; with PONTIX_MISUSE the build must refuse it with the contract's words.
#include <coroutine>

#include "core/Task.h"

namespace pontix::core {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): never run
Task<> attende(platform::Clock& clock) {
    co_await Attesa(clock, 1);
    co_await AttesaOCambio(clock, 1);
    static_cast<void>(co_await Cedi(clock));
#ifdef PONTIX_MISUSE
    co_await std::suspend_always{};
#endif
}

}  // namespace pontix::core
