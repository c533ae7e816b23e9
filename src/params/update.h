// The update of the parameter files: ZEB.CNF written from the table, then ZEBRUN.BAT
// generated from ZEBRUN.BXT, each replaced whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/change_tracking.h"
#include "params/param_table.h"
#include "platform/dos/dos.h"

namespace params {

inline constexpr std::string_view kTemplateFileName = "ZEBRUN.BXT";
inline constexpr std::string_view kBatchFileName = "ZEBRUN.BAT";

// Warning texts for a file that was not written; the reason follows the first.
inline constexpr std::string_view kNotWritten = " could not be written: ";
inline constexpr std::string_view kTemplateMissing =
    "ZEBRUN.BXT could not be opened.  ZEBRUN.BAT was not generated; the old one is kept.";

struct WriteResult {
  std::optional<std::string> param_file_failure;  // why ZEB.CNF was not written
  bool template_missing = false;                  // ZEBRUN.BXT did not open: no ZEBRUN.BAT made
  std::optional<std::string> batch_file_failure;  // why ZEBRUN.BAT was not written

  // Only then may the saved state be recorded and the changed mark cleared.
  bool all_written() const { return !param_file_failure && !template_missing && !batch_file_failure; }
  // One warning text per file that was not written, in the order of the steps
  // ("ZEB.CNF could not be written: No space left on device."); none when all were.
  std::vector<std::string> warnings() const;
};

// Writes ZEB.CNF (readable by its owner only: it holds the password), then opens
// ZEBRUN.BXT and only then generates and writes ZEBRUN.BAT. A file that fails keeps
// its old bytes; the other steps still run. Leaves the history mark clear; the
// changed mark and the saved state are the caller's to update when all_written().
WriteResult write_param_files(const platform::dos::Dos& dos, const ParamTable& table, StatusWord& status);

}  // namespace params
