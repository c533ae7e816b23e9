// virozaz --check: what the program would see and do in this folder, printed without
// taking over the terminal and without writing anything.
#pragma once

#include <string>

#include "platform/dos/host_setup.h"
#include "platform/result.h"

namespace app {

struct CheckReport {
  std::string text;    // the lines to print, each with its line end
  bool wrong = false;  // something the program would warn about, or a path DOS cannot use
};

// The drive map and where it came from, the current DOS drive and directory, the DOS
// PATH and the folders left out of it, where CONFIG.SM was looked for and what the
// automatic configuration would import, and the ZEBRUN.BAT an update would write. A
// failure when the DOS cannot be set up: there is nothing to report then.
platform::Result<CheckReport> check_report(const platform::dos::HostEnvironment& env);

// Prints the report (a setup error on standard error); 0 when nothing is wrong, else 1.
int run_check(const platform::dos::HostEnvironment& env);

}  // namespace app
