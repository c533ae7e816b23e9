/*
 * Runs a pop-up menu for a form field and puts the pick in three places: the form window, the
 * field's edit copy and the parameter table. Two static ChoiceList tables hold what differs
 * between the fields, and one routine serves both. The table's present value decides where the bar
 * starts; the tag the menu returns leads back to the choice whose value is written. The field
 * being entered must be the form's current one, since the edit copy is taken from there.
 */
#include "forms/choice_lists.h"

#include <string>
#include <vector>

#include "forms/form_setup.h"
#include "kit/entry/edit_text.h"
#include "kit/menu.h"
#include "kit/output.h"

namespace forms {
namespace {

constexpr int kWrittenWidth = 20;
constexpr int kShownWidth = 10;

// The tag ties a menu item to its value; the text appears only in the menu and is not stored.
struct Choice {
  std::string_view text;
  char hot_key;
  int tag;
  std::string_view value;
};

// A value prefix that puts the bar on a choice; compared with case.
struct InitialRule {
  std::string_view prefix;
  int tag;
};

struct ChoiceList {
  std::string_view key;
  kit::Rect window;
  int item_col;
  int bar_width;
  std::vector<Choice> choices;
  // Used when the table has no line for the key or no rule fits the value.
  int default_tag;
  std::vector<InitialRule> rules;  // no value begins with two of them
  int shown_row;                   // where the picked value is shown in the form window
  int shown_col;
};

const ChoiceList& logon_list() {
  static const ChoiceList list{params::key::kLogon,
                               {15, 50, 24, 78},
                               5,
                               18,
                               {{"Prodigy Autologon", 'A', 101, params::logon::kProdigy},
                                {"ZEB Logon", 'Z', 102, params::logon::kZeb},
                                {"Manual Logon", 'M', 103, params::logon::kManual}},
                               103,
                               {{params::logon::kProdigy, 101}, {params::logon::kZeb, 102}},
                               13,
                               35};
  return list;
}

// No rule names 3F8, because the default tag 101 is already COM1: a value beginning "2E8" gives
// 104, while "3F8", or a value no rule knows, gives 101.
const ChoiceList& port_list() {
  static const ChoiceList list{params::key::kCommPort,
                               {10, 60, 17, 78},
                               2,
                               12,
                               {{"COM1 - 3F8", '1', 101, "3F8"},
                                {"COM2 - 2F8", '2', 102, "2F8"},
                                {"COM3 - 3E8", '3', 103, "3E8"},
                                {"COM4 - 2E8", '4', 104, "2E8"}},
                               101,
                               {{"2E8", 104}, {"3E8", 103}, {"2F8", 102}},
                               7,
                               35};
  return list;
}

int initial_tag(const ChoiceList& list, const params::ParamTable& table) {
  const auto value = params::read_param_value(table, list.key);
  if (!value) return list.default_tag;
  // At most one rule can fit a value, so the order of the rules does not matter.
  for (const InitialRule& rule : list.rules)
    if (value->starts_with(rule.prefix)) return rule.tag;
  return list.default_tag;
}

void run_choice_list(const ChoiceList& list, kit::Kit& kit, params::ParamTable& table,
                     kit::entry::Form& form) {
  const int initial = initial_tag(list, table);
  kit.windows.hide_cursor();

  kit::MenuFrame frame;
  frame.rect = list.window;
  frame.style = kit::kBorderDouble;
  frame.border_attr = 0x1F;
  frame.text_attr = 0x1F;
  std::vector<kit::MenuItem> items;
  for (std::size_t i = 0; i < list.choices.size(); ++i) {
    kit::MenuItem item;
    item.row = static_cast<int>(i) + 1;
    item.col = list.item_col;
    item.text = std::string(list.choices[i].text);
    item.hot_key = list.choices[i].hot_key;
    item.tag = list.choices[i].tag;
    items.push_back(std::move(item));
  }
  kit::MenuLook look;
  look.initial_tag = initial;
  look.bar_width = list.bar_width;
  look.text_pos = 1;
  look.text_attr = 0x17;
  look.hot_attr = 0x1E;
  look.bar_attr = 0x71;
  const int chosen = kit::Menu(frame, std::move(items), look).read(kit);

  // A result that is no choice's tag passes through the loop without a match, so nothing is
  // written.
  for (const Choice& c : list.choices) {
    if (c.tag != chosen) continue;
    kit::write_at(kit.windows, list.shown_row, list.shown_col,
                  kit::entry::fit_to_width(c.value, kShownWidth), kFieldAttr);
    const std::string written = kit::entry::fit_to_width(c.value, kWrittenWidth);
    kit::entry::Field& field = form.current_field();
    // The form edits its own copy of the value. Without this line, accepting the form would write
    // the old text back over the pick.
    field.edit_copy() = kit::entry::fit_to_width(written, field.width());
    if (auto value = params::find_param_value(table, list.key)) value->assign(written);
  }
  kit.windows.show_cursor();
}

}  // namespace

void choose_logon_type(kit::Kit& kit, params::ParamTable& table, kit::entry::Form& form) {
  run_choice_list(logon_list(), kit, table, form);
}

void choose_comm_port(kit::Kit& kit, params::ParamTable& table, kit::entry::Form& form) {
  run_choice_list(port_list(), kit, table, form);
}

}  // namespace forms
