/*
 * Sets the core size limit to zero, then clears the dumpable flag; the first call to fail ends the
 * attempt and supplies errno's text.
 */
#include "app/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace app {

platform::Result<std::monostate> switch_core_dumps_off() {
  // Soft and hard limit alike, so an unprivileged process cannot raise it again.
  const rlimit none{0, 0};
  if (::setrlimit(RLIMIT_CORE, &none) != 0 || ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
    return platform::Result<std::monostate>::failure(
        std::string("cannot switch core dumps off, which keep the password: ") +
        std::strerror(errno));
  }
  return std::monostate{};
}

}  // namespace app
