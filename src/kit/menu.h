// The menu facility: items with tags, hot keys and help categories, a selection bar,
// vertical or four-way movement, actions run from inside the menu with the help
// category saved around them, and the next item an action names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "help/category.h"
#include "kit/kit.h"

namespace kit {

struct MenuItem {
  int row = 0;  // interior coordinates of the menu window
  int col = 0;
  std::string text;
  char hot_key = 0;  // 0: none
  int tag = 0;
  // Run when the item is chosen; the menu goes on afterwards. An item without an
  // action ends the read with its tag.
  std::function<void()> action;
  help::Category help = 0;
};

enum class MenuMovement { vertical, four_way };

struct MenuLook {
  int initial_tag = 0;
  MenuMovement movement = MenuMovement::vertical;
  int bar_width = 0;  // 0: as wide as each item's text
  int text_pos = 1;   // where the text starts within the bar
  std::uint8_t text_attr = 0x17;
  std::uint8_t hot_attr = 0x1E;
  std::uint8_t bar_attr = 0x71;
  bool hot_keys = true;  // choosing by hot key
};

struct MenuFrame {
  Rect rect;
  int style = kBorderDouble;
  std::uint8_t border_attr = 0x1F;
  std::uint8_t text_attr = 0x1F;
  std::function<void()> open_routine;
  // Laid over the active window instead of opening one of its own.
  bool overlay = false;
};

class Menu {
 public:
  Menu(MenuFrame frame, std::vector<MenuItem> items, MenuLook look);

  // Opens the window (or lays the items over the active one), reads keys until an
  // item without action is chosen (its tag) or ESC (0), and closes the window; the
  // window active before becomes active again. A left click on an item chooses it as
  // its hot key would, a wheel step moves the bar as Up or Down; clicks elsewhere do
  // nothing.
  int read(Kit& kit);

  void name_next(int tag) { next_ = tag; }
  int bar_tag() const;

 private:
  void draw_item(Kit& kit, std::size_t i, bool under_bar) const;
  void move_bar(Kit& kit, std::size_t to);
  std::size_t index_of(int tag, std::size_t fallback) const;
  std::size_t vertical_neighbour(std::size_t from, int direction) const;
  std::size_t row_neighbour(std::size_t from, int direction) const;
  int choose(Kit& kit, std::size_t i, bool& ends);
  int bar_width(const Kit& kit, std::size_t i) const;
  // The item whose bar holds a screen cell where the menu's window shows.
  std::optional<std::size_t> item_at(Kit& kit, int row, int col) const;

  MenuFrame frame_;
  std::vector<MenuItem> items_;
  MenuLook look_;
  std::size_t bar_ = 0;
  int next_ = 0;
  int window_ = 0;
};

}  // namespace kit
