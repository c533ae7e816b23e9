// Expansion of the batch template ZEBRUN.BXT into ZEBRUN.BAT: comment lines dropped,
// markers %1 to %8 replaced by parameter values, copy lines kept only for a history
// file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "params/change_tracking.h"
#include "params/param_table.h"
#include "platform/dos/dos.h"

namespace params {

// The output of one piece of a template line as read (at most 79 characters,
// ending in a line feed when a line end followed): the line with its values, and
// CR LF when the piece ended a line; nullopt when the piece is dropped. Arms the
// history mark for a %2 with HISTORY_FILE set, clears it when a line is written.
// The output has no length limit: long values are written whole.
std::optional<std::string> expand_template_piece(std::string_view piece, const ParamTable& table,
                                                 StatusWord& status);

// The whole of ZEBRUN.BAT from the template's pieces.
std::string expand_template(platform::dos::TextReader& bxt, const ParamTable& table, StatusWord& status);

}  // namespace params
