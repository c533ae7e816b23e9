/*
 * Decides from the arguments whether the full-screen program is to start, and does all the other
 * work itself. parse_command_line only sorts the arguments into a Command or an error text.
 * run_command_line acts on that and returns an exit status, or no value when the caller should go
 * on and start the program.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "app/check.h"
#include "app/core_dumps.h"
#include "app/program_exit.h"
#include "platform/dos/host_setup.h"
#include "platform/printable.h"
#include "virozaz_version.h"

namespace app {

namespace {

// Differs from the 1 that --check returns, so a script can tell a mistyped option from a problem
// found.
constexpr int kUsageError = 2;

// Written by hand: a new option in parse_command_line or a changed default, such as the 25
// milliseconds of ESCDELAY, has to be entered here as well.
constexpr std::string_view kUsage =
    "Usage: virozaz [--check | --help | --version]\n"
    "\n"
    "VIROZAZ sets up ZEB, the DOS program that downloads stock quotes from the\n"
    "Prodigy online service. It shows its PC text screen in this terminal, finds\n"
    "the Prodigy installation on the DOS drives, and writes ZEB's parameter file\n"
    "ZEB.CNF and its startup batch file ZEBRUN.BAT.\n"
    "\n"
    "Start it in ZEB's folder: ZEB.CNF, ZEBRUN.BXT (the batch template),\n"
    "ZEBRUN.BAT and VIROZAZ.HLP (the help file) are read and written in the\n"
    "current directory only. The supplied VIROZAZ.HLP and ZEBRUN.BXT are\n"
    "installed in share/virozaz: copy them there once.\n"
    "\n"
    "  --check     print the drives, the current DOS drive and directory, the DOS\n"
    "              PATH, where CONFIG.SM is looked for and what would be imported,\n"
    "              and the ZEBRUN.BAT an update would write; writes nothing; exit\n"
    "              status 0 when nothing is wrong, 1 otherwise\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "\n"
    "Environment:\n"
    "  VIROZAZ_DRIVES  which host folder is which DOS drive, \"C=/srv/dos/c;D=/mnt/d\",\n"
    "                  or \"dosbox:FILE\" for the drives and the PATH that a DOSBox\n"
    "                  configuration file sets up; unset, those of\n"
    "                  ~/.dosbox/dosbox-0.74-3.conf when it mounts drives, else C=/\n"
    "  ESCDELAY        milliseconds a lone Esc waits for the rest of a key (25)\n"
    "  NO_COLOR        set and not empty: no colours\n"
    "  VIROZAZ_MOUSE   off: leave the mouse to the terminal (to select text)\n"
    "\n"
    "Keys: F1 help, F10 accepts a form, Esc leaves; where the terminal keeps the\n"
    "function keys, Alt-1 to Alt-9 and Alt-0 stand in for F1 to F10.\n";

}  // namespace

platform::Result<Command> parse_command_line(int argc, const char* const* argv) {
  // Also covers an argc of 0, where argv[1] must not be read.
  if (argc <= 1) return Command::run;
  const std::string_view arg = argv[1];
  // Counted before the first argument is looked at, so "--help x" is an error that quotes x. With
  // more arguments, still only the second is quoted.
  if (argc > 2) {
    return platform::Result<Command>::failure("one argument at most, not also \"" +
                                              platform::printable(argv[2]) + "\"");
  }
  // Options match in full only: "--vers" or an empty argument ends in the error below.
  if (arg == "--help" || arg == "-h") return Command::help;
  if (arg == "--version") return Command::version;
  if (arg == "--check") return Command::check;
  return platform::Result<Command>::failure("unknown argument \"" + platform::printable(arg) +
                                            "\"");
}

std::string usage_text() { return std::string(kUsage); }

std::string version_text() { return std::string("virozaz ") + virozaz::kVersion + "\n"; }

std::optional<int> run_command_line(int argc, const char* const* argv) {
  const platform::Result<Command> command = parse_command_line(argc, argv);
  if (!command) {
    print_error(command.error());
    // Goes to standard error like the message before it, which keeps standard output empty for a
    // caller that reads it.
    std::fputs("Try \"virozaz --help\".\n", stderr);
    return kUsageError;
  }
  switch (*command) {
    case Command::run:
      return std::nullopt;
    case Command::help:
      std::fputs(usage_text().c_str(), stdout);
      return 0;
    case Command::version:
      std::fputs(version_text().c_str(), stdout);
      return 0;
    // Core dumps go off before run_check loads the parameters, as a crash after that could leave
    // the password in a core file. If they cannot be switched off, the check ends with 1 and the
    // file is not read.
    case Command::check: {
      // ZEB.CNF, and the password in it, is read.
      if (const auto off = switch_core_dumps_off(); !off) {
        print_error(off.error());
        return 1;
      }
      const platform::Result<platform::dos::HostEnvironment> env =
          platform::dos::HostEnvironment::of_this_process();
      if (!env) {
        print_error(env.error());
        return 1;
      }
      return run_check(*env);
    }
  }
  // Each of the four commands returns above; this gives the function a value on the path after the
  // switch.
  return std::nullopt;
}

}  // namespace app
