// A Routine takes a callable that gives its own result, or a Task of it: a Task of another result
// would be dropped unrun. Built as it stands; with PONTIX_MISUSE (1: a Task<int> where nothing is
// awaited, 2: a Task<> where a bool is) the build must refuse it with the contract's words.
#include "core/Task.h"

namespace pontix::core {

Task<int> uno() { co_return 1; }

const Routine<void> plain([] {});
const Routine<int> waits([] { return uno(); });
const Routine<int, int> plainWithArgument([](int n) { return n; });

#if PONTIX_MISUSE == 1
const Routine<void> dropped([] { return uno(); });
#elif PONTIX_MISUSE == 2
const Routine<bool> wrong([] { return Task<>(); });
#endif

}  // namespace pontix::core
