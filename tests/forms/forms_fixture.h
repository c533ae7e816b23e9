// A kit with the key legend bar up (as in the running program) and a parameter table
// in its built-in state, plus the reading and writing of values the tests need.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/menu.h"
#include "params/param_table.h"
#include "support/kit_fixture.h"

namespace forms_testing {

struct FormsFixture : testing_support::KitFixture {
  explicit FormsFixture(bool colour = true) : KitFixture(colour) { boxes.key_legend_bar(1); }

  std::string value(std::string_view key) const {
    const auto v = params::read_param_value(table, key);
    return v ? std::string(*v) : "<missing>";
  }
  void set(std::string_view key, std::string_view text) {
    params::find_param_value(table, key)->assign(text);
  }

  // Runs `form` as the action of a stand-in main menu whose bar starts on item 11
  // and answers the item the bar stands on when the menu is left with ESC.
  int menu_bar_after(const std::function<void()>& form) {
    std::vector<kit::MenuItem> items;
    for (int tag = 11; tag <= 13; ++tag) {
      kit::MenuItem item;
      item.row = tag - 11;
      item.text = "Item " + std::to_string(tag);
      item.tag = tag;
      if (tag == 11) item.action = form;
      items.push_back(item);
    }
    kit::MenuFrame frame;
    frame.rect = {1, 1, 5, 20};
    kit::MenuLook look;
    look.initial_tag = 11;
    look.hot_keys = false;
    kit::Menu menu(frame, items, look);
    menu.read(kit);
    return menu.bar_tag();
  }

  params::ParamTable table;
};

inline std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace forms_testing
