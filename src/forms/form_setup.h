// The set-up sequence both parameter forms follow: accept legend, centred window with
// shadow and title, labelled fields bound to the parameter table, the read, and the
// same clean-up whether the form was accepted or cancelled.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "boxes/boxes.h"
#include "kit/entry/form.h"
#include "params/param_table.h"

namespace forms {

inline constexpr std::uint8_t kFormAttr = 0x13;
inline constexpr std::uint8_t kFieldAttr = 0x31;

struct FormLayout {
  std::string_view accept_legend;
  kit::Rect window;  // centred both ways; only its size counts
  std::string_view title;
  int label_col = 0;
  int field_col = 0;
  int field_width = 0;
  int next_item = 0;  // the main-menu item the bar moves to afterwards
};

struct FormField {
  int row = 0;
  std::string_view label;
  std::string_view key;
  help::Category help = 0;
  kit::entry::EntryMode mode = kit::entry::EntryMode::edit;
  bool masked = false;
  kit::entry::Validator validator;
  // Makes the field's before-field hook once the form exists.
  std::function<kit::entry::Hook(kit::entry::Form&)> hook;
};

// The field's value buffer: its parameter's value in the table, read and written in
// place; none when the table has no line for the key.
kit::entry::ValueBuffer value_buffer(params::ParamTable& table, std::string_view key);

void run_parameter_form(boxes::Boxes& boxes, params::ParamTable& table, const FormLayout& layout,
                        const std::vector<FormField>& fields);

}  // namespace forms
