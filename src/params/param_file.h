// ZEB.CNF: loaded into the table by position at start, written whole from it.
#pragma once

#include <string>
#include <string_view>

#include "params/change_tracking.h"
#include "params/param_table.h"
#include "platform/dos/dos.h"

namespace params {

inline constexpr std::string_view kParamFileName = "ZEB.CNF";

// Fills the slots from position 1 with the pieces of at most 79 characters that the
// reader gives, each without its line feed, until the reader ends or 15 are read.
void read_param_lines(platform::dos::TextReader& reader, ParamTable& table);

// Loads ZEB.CNF from the current directory. When it opened, the saved state is
// recorded and the result is true; otherwise the table and the saved state are
// left as they were.
bool load_param_file(ParamTable& table, const platform::dos::Dos& dos, SavedState& saved);

// The bytes of ZEB.CNF: the 15 lines in table order, each with CR LF.
std::string format_param_file(const ParamTable& table);

// Writes the current drive and directory into ZEB_PATH ("C:\APPS\ZEB", "D:\" at a
// root). False, and the value left as it was, when the table has no ZEB_PATH value
// or the directory is longer than DOS allows (63 characters) or than the line can
// hold and still be read back into one slot.
bool set_zeb_path(ParamTable& table, const platform::dos::Dos& dos);

}  // namespace params
