// Keeps the password out of core files: while ZEB.CNF's values are in memory, the
// process dumps no core and is not dumpable (which also keeps debuggers and /proc
// readers of other users away from its memory).
#pragma once

#include <variant>

#include "platform/result.h"

namespace app {

// For the rest of the process's life. Fails only when the kernel refuses.
platform::Result<std::monostate> switch_core_dumps_off();

}  // namespace app
