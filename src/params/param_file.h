// ZEB.CNF: loaded into the table by position at start, written whole from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "params/param_table.h"
#include "params/saved_state.h"
#include "platform/dos/dos.h"

namespace params {

inline constexpr std::string_view kParamFileName = "ZEB.CNF";

// Fills the slots from position 1 with the pieces of at most 79 characters that the
// reader gives, each without its line feed, until the reader ends or 15 are read.
void read_param_lines(platform::dos::TextReader& reader, ParamTable& table);

enum class LoadOutcome {
  loaded,      // read; the saved state is recorded
  missing,     // no ZEB.CNF: the built-in lines stay
  unreadable,  // DOS lists a ZEB.CNF that does not open as a file (no read right, a
               // folder, a device): the built-in lines stay, though the file holds others
};

// Loads ZEB.CNF from the current directory. Only when it was read are the slots
// replaced and the saved state recorded.
LoadOutcome load_param_file(ParamTable& table, const platform::dos::Dos& dos, SavedState& saved);

// Cuts every slot that a load would not read back whole to what it does read back:
// at most kMaxLineChars characters, and none from a line feed, carriage return or
// Ctrl-Z on. So the file written next comes back slot for slot. Such a slot comes
// from a damaged ZEB.CNF, a value written into a damaged line, or an outside value
// (a file name) holding a line end. Returns the 1-based positions of the lines cut.
std::vector<std::size_t> cut_lines_to_read_back(ParamTable& table);

// The bytes of ZEB.CNF: the 15 lines in table order, each with CR LF.
std::string format_param_file(const ParamTable& table);

enum class ZebPathOutcome {
  set,
  no_line,   // the table has no ZEB_PATH value to write into
  too_long,  // longer than DOS allows (63 characters) or than the line can hold and
             // still be read back into one slot
};

// Writes the current drive and directory into ZEB_PATH ("C:\APPS\ZEB", "D:\" at a
// root). Unless it is set, the value is left as it was.
ZebPathOutcome set_zeb_path(ParamTable& table, const platform::dos::Dos& dos);

}  // namespace params
