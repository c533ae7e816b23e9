/*
 * Describes the startup form as data and leaves drawing, reading and clean-up to
 * run_parameter_form. The fields differ only in row, label, key and help category, so a small
 * helper fills in the rest, and the retry check is added to its one field afterwards.
 */
#include "boxes/main_menu_tags.h"
#include "forms/form_setup.h"
#include "forms/parameter_forms.h"
#include "forms/validators.h"

namespace forms {
namespace {

constexpr std::string_view kAcceptLegend = "<F10 - Accept>";
constexpr std::string_view kTitle = "ZEB Startup Parameters";

}  // namespace

void startup_form(boxes::Boxes& boxes, params::ParamTable& table) {
  namespace key = params::key;
  kit::Kit& kit = boxes.kit();

  const FormLayout layout{kAcceptLegend,           {2, 8, 22, 70}, kTitle, 2, 25, 35,
                          boxes::kTagConfiguration};
  auto retries = [&kit](std::string_view text) { return validate_retry_count(kit, text); };
  auto plain = [](int row, std::string_view label, std::string_view k, help::Category help) {
    return FormField{row, label, k, help, kit::entry::EntryMode::edit, false, {}, {}};
  };
  std::vector<FormField> fields{
      plain(1, " PRODIGY PATH        ", key::kProdigyPath, 13),
      plain(3, " ZEB PATH            ", key::kZebPath, 14),
      plain(5, " INPUT QUOTE FILE    ", key::kInfile, 15),
      plain(7, " ZEB OUTPUT FILE     ", key::kOutfile, 16),
      plain(9, " MISSING TICKER FILE ", key::kNewfile, 17),
      plain(11, " QUOTE HISTORY FILE  ", key::kHistoryFile, 20),
      plain(13, " NEXT PROGRAM CALL   ", key::kProgramCall, 21),
      plain(15, " LOGON RETRY COUNT   ", key::kRetries, 18),
      plain(17, " PRODIGY NICKNAME    ", key::kNickname, 19),
  };
  // Index 7 is the RETRIES line at row 15, as the rows go 1, 3, 5 and so on. A field added or
  // removed above it would shift the index and give the check to another parameter.
  fields[7].validator = retries;
  run_parameter_form(boxes, table, layout, fields);
}

}  // namespace forms
