/*
 * Describes the account and communications form as data and hands it to run_parameter_form, which
 * does the drawing and the reading. USERID gets a validator, while COMM_PORT and LOGON get
 * factories, because their hooks need a Form that does not exist until the shared routine makes
 * it.
 */
#include "boxes/main_menu_tags.h"
#include "forms/choice_lists.h"
#include "forms/form_setup.h"
#include "forms/parameter_forms.h"
#include "forms/validators.h"

namespace forms {
namespace {

constexpr std::string_view kAcceptLegend = "<F10> -> Accept";
constexpr std::string_view kTitle = "ZEB Configuration Parameters";

}  // namespace

void configuration_form(boxes::Boxes& boxes, params::ParamTable& table) {
  using kit::entry::EntryMode;
  namespace key = params::key;
  kit::Kit& kit = boxes.kit();

  const FormLayout layout{kAcceptLegend, {2, 8, 18, 70}, kTitle, 5, 35, 20, boxes::kTagUpdate};
  auto user_id = [&boxes](std::string_view text) { return validate_user_id(boxes, text); };
  // The outer lambda runs while the form is being built; the inner one is the hook itself.
  auto port_list = [&kit, &table](kit::entry::Form& form) {
    return [&kit, &table, &form] { choose_comm_port(kit, table, form); };
  };
  auto logon_list = [&kit, &table](kit::entry::Form& form) {
    return [&kit, &table, &form] { choose_logon_type(kit, table, form); };
  };
  // Rows 7 and 13 and column 35 are repeated in the choice lists, which draw the pick there;
  // moving either field means changing both.
  const std::vector<FormField> fields{
      {1, " PRODIGY USERID          ", key::kUserId, 6, EntryMode::edit, false, user_id, {}},
      {3, " PRODIGY PASSWORD        ", key::kPasswd, 7, EntryMode::edit, true, {}, {}},
      {7, " COMMUNICATIONS PORT     ", key::kCommPort, 9, EntryMode::edit, false, {}, port_list},
      {9, " PRINT DELAY             ", key::kPDelay, 10, EntryMode::edit, false, {}, {}},
      {11, " CONTEXT DELAY           ", key::kDDelay, 11, EntryMode::edit, false, {}, {}},
      {13, " LOGON TYPE              ", key::kLogon, 12, EntryMode::replace, false, {}, logon_list},
  };
  run_parameter_form(boxes, table, layout, fields);
}

}  // namespace forms
