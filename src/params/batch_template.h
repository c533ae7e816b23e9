// Expansion of the batch template ZEBRUN.BXT into ZEBRUN.BAT: comment lines dropped,
// markers %1 to %8 replaced by parameter values, copy lines kept only for a history
// file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "params/param_table.h"
#include "params/status_word.h"
#include "platform/dos/files.h"

namespace params {

// The output of one piece of a template line as read (at most 79 characters,
// ending in a line feed when a line end followed): the line with its values, and
// CR LF when the piece ended a line; nullopt when the piece is dropped. Arms the
// history mark for a %2 with HISTORY_FILE set, clears it when a line is written.
// The output has no length limit: long values are written whole. Every "%" in the
// values of %1 to %7 is doubled, so that DOS passes the value as it stands; the
// value of %8 is a command for DOS and goes in as the user wrote it.
std::optional<std::string> expand_template_piece(std::string_view piece, const ParamTable& table,
                                                 StatusWord& status);

// Expands the template piece by piece, handing each output to `write`, so that no
// more than one piece of it is held at a time. `should_stop`, when given, is asked
// every so often; when it answers true the expansion ends there and the result is
// false.
bool expand_template(platform::dos::TextReader& bxt, const ParamTable& table, StatusWord& status,
                     const std::function<void(std::string_view)>& write,
                     const std::function<bool()>& should_stop = {});

// The whole of ZEBRUN.BAT from the template's pieces, in memory.
std::string expand_template(platform::dos::TextReader& bxt, const ParamTable& table,
                            StatusWord& status);

}  // namespace params
