// The update of the parameter files: ZEB.CNF written from the table, then ZEBRUN.BAT
// generated from ZEBRUN.BXT, each replaced whole or not at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/command_tail.h"
#include "params/param_table.h"
#include "params/status_word.h"
#include "platform/dos/dos.h"

namespace params {

inline constexpr std::string_view kTemplateFileName = "ZEBRUN.BXT";
inline constexpr std::string_view kBatchFileName = "ZEBRUN.BAT";

// Warning texts of the update; the parts in between are filled in by warnings().
inline constexpr std::string_view kNotWritten = " could not be written: ";
inline constexpr std::string_view kTemplateMissing =
    "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not generated";
inline constexpr std::string_view kUpdateStopped =
    "Ctrl-C stopped the update.  ZEBRUN.BAT was not generated";
inline constexpr std::string_view kOldBatchKept = "; the old one is kept.";
inline constexpr std::string_view kCutLines =
    " could not be saved whole: cut to what the next start reads back.";
inline constexpr std::string_view kLongCommandLine = " characters to ";
inline constexpr std::string_view kLongCommandLimit = "; DOS passes only 126 and drops the rest.";

struct WriteResult {
  std::vector<std::size_t> cut_lines;             // 1-based positions cut to be read back
  std::optional<std::string> param_file_failure;  // why ZEB.CNF was not written
  bool template_missing = false;                  // ZEBRUN.BXT did not open: no ZEBRUN.BAT made
  bool stopped = false;                           // asked to stop while ZEBRUN.BAT was made
  std::optional<std::string> batch_file_failure;  // why ZEBRUN.BAT was not written
  bool old_batch_kept = false;                    // an older ZEBRUN.BAT stays where none was made
  std::optional<LongCommandLine> long_command_line;  // a line whose tail DOS cuts

  // ZEB.CNF holds the table, and ZEBRUN.BAT was made or there is no template to make
  // it from: the saved state may be recorded and the changed mark cleared. A batch
  // file that failed or was stopped keeps the changes to be saved, so that the exit
  // asks again and the user can retry.
  bool saved() const { return !param_file_failure && !stopped && !batch_file_failure; }
  // One warning text for each thing the user should know, in the order of the steps
  // ("ZEB.CNF could not be written: No space left on device."); none when all went well.
  std::vector<std::string> warnings() const;
};

// Cuts the table's lines that would not read back whole (reported in cut_lines),
// writes ZEB.CNF (readable by its owner only: it holds the password), then opens
// ZEBRUN.BXT and only then streams ZEBRUN.BAT from it, piece by piece, asking
// `should_stop` every so often. A file that fails keeps its old bytes; the other
// steps still run. Leaves the history mark clear; the changed mark and the saved
// state are the caller's to update when saved().
WriteResult write_param_files(const platform::dos::Dos& dos, ParamTable& table, StatusWord& status,
                              const std::function<bool()>& should_stop = {});

}  // namespace params
