// virozaz --check: what the program would see and do in this folder, printed without
// taking over the terminal and without writing anything.
#pragma once

#include <string>

#include "platform/dos/host_setup.h"

namespace app {

struct CheckReport {
  std::string text;         // the lines to print, each with its line end
  bool wrong = false;       // something the program would warn about, or a path DOS cannot use
  std::string setup_error;  // set when the DOS could not be set up: the report is only that
};

// The drive map and where it came from, the current DOS drive and directory, the DOS
// PATH and the folders left out of it, where CONFIG.SM was looked for and what the
// automatic configuration would import, and the ZEBRUN.BAT an update would write.
CheckReport check_report(const platform::dos::HostEnvironment& env);

// Prints the report (a setup error on standard error); 0 when nothing is wrong, else 1.
int run_check(const platform::dos::HostEnvironment& env);

}  // namespace app
