/*
 * Draws items in a window and lets the user move a bar over them and choose one. read() loops: it
 * sets the help category and cursor from the bar, takes a key, then moves the bar or passes an
 * item to choose(). An item with an action runs it and the loop goes on; one without ends the
 * read. While it reads, the menu is on the kit's list, through which an action can name the item
 * the bar goes to next.
 */
#include "kit/menu.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "kit/output.h"
#include "platform/text.h"

namespace kit {
namespace {

// Keeps the menu on the kit's list of running menus for exactly as long as it reads.
struct Running {
  Kit& kit;
  Menu* menu;
  Running(Kit& k, Menu* m) : kit(k), menu(m) { kit.running_menus().push_back(menu); }
  ~Running() {
    auto& v = kit.running_menus();
    // Searched for rather than popped, as the list can be altered from outside through
    // running_menus().
    if (auto it = std::find(v.begin(), v.end(), menu); it != v.end()) v.erase(it);
  }
};

}  // namespace

Menu::Menu(MenuFrame frame, std::vector<MenuItem> items, MenuLook look)
    : frame_(std::move(frame)), items_(std::move(items)), look_(look) {}

int Menu::bar_tag() const { return items_.empty() ? 0 : items_[bar_].tag; }

std::size_t Menu::index_of(int tag, std::size_t fallback) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].tag == tag) return i;
  return fallback;
}

int Menu::bar_width(const Kit& kit, std::size_t i) const {
  const MenuItem& item = items_[i];
  // With no fixed width, a text of 6 characters and text_pos 1 give 7 cells: one blank, then the
  // text.
  int width =
      look_.bar_width > 0 ? look_.bar_width : static_cast<int>(item.text.size()) + look_.text_pos;
  const Window* w = const_cast<Kit&>(kit).windows.find(window_);
  if (w) width = std::min(width, w->cols());
  return width;
}

std::optional<std::size_t> Menu::item_at(Kit& kit, int row, int col) const {
  const Window* w = kit.windows.find(window_);
  // A cell covered by another window belongs to that window, so a click there chooses nothing
  // here.
  if (!w || kit.windows.window_at(row, col) != window_) return std::nullopt;
  const int r = row - w->first_row();
  const int c = col - w->first_col();
  if (r < 0 || r >= w->rows() || c < 0 || c >= w->cols()) return std::nullopt;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    // The right edge is exclusive: an item at column 3 with width 7 takes columns 3 to 9.
    if (item.row == r && c >= item.col && c < item.col + bar_width(kit, i)) return i;
  }
  return std::nullopt;
}

void Menu::draw_item(Kit& kit, std::size_t i, bool under_bar) const {
  Window* w = kit.windows.find(window_);
  if (!w) return;
  const MenuItem& item = items_[i];
  // The first exact match is highlighted; the case must agree, unlike when the key is typed.
  const auto hot = item.hot_key ? item.text.find(item.hot_key) : std::string::npos;
  const int width = bar_width(kit, i);
  for (int p = 0; p < width; ++p) {
    const int t = p - look_.text_pos;
    const bool in_text = t >= 0 && t < static_cast<int>(item.text.size());
    const char ch = in_text ? item.text[static_cast<std::size_t>(t)] : ' ';
    std::uint8_t attr = look_.text_attr;
    if (under_bar)
      attr = look_.bar_attr;
    else if (in_text && static_cast<std::size_t>(t) == hot)
      attr = look_.hot_attr;
    w->put(item.row, item.col + p, {static_cast<std::uint8_t>(ch), attr});
  }
}

void Menu::move_bar(Kit& kit, std::size_t to) {
  if (to == bar_) return;
  // Must come before bar_ changes, or the old item would keep the bar's colours.
  draw_item(kit, bar_, false);
  bar_ = to;
  draw_item(kit, bar_, true);
}

std::size_t Menu::vertical_neighbour(std::size_t from, int direction) const {
  const std::size_t n = items_.size();
  // Adding n - 1 steps back without going below zero: from 0 of 4 items, (0 + 4 - 1) % 4 is 3.
  if (look_.movement == MenuMovement::vertical)
    return direction > 0 ? (from + 1) % n : (from + n - 1) % n;
  // Four-way: the nearest row above or below (wrapping), then the nearest column.
  const int row = items_[from].row;
  std::optional<int> target;
  for (const auto& it : items_) {
    const bool beyond = direction > 0 ? it.row > row : it.row < row;
    if (beyond && (!target || (direction > 0 ? it.row < *target : it.row > *target)))
      target = it.row;
  }
  // Nothing lies beyond, so wrap: with rows 1, 3 and 5, Down from 5 takes the smallest row, 1, and
  // Up from 1 the largest, 5.
  if (!target) {
    for (const auto& it : items_)
      if (!target || (direction > 0 ? it.row < *target : it.row > *target)) target = it.row;
  }
  std::size_t best = from;
  int best_distance = -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (items_[i].row != *target) continue;
    const int d = std::abs(items_[i].col - items_[from].col);
    // Strictly less, so a tie goes to the earlier item: from column 6, columns 2 and 10 are both 4
    // away.
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

std::size_t Menu::row_neighbour(std::size_t from, int direction) const {
  const MenuItem& here = items_[from];
  std::size_t best = from;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& it = items_[i];
    if (it.row != here.row) continue;
    const bool beyond = direction > 0 ? it.col > here.col : it.col < here.col;
    if (!beyond) continue;
    // best == from means none found yet, as the starting item never passes the test above. There
    // is no wrapping: at the end of the row the result is from itself.
    if (best == from || (direction > 0 ? it.col < items_[best].col : it.col > items_[best].col))
      best = i;
  }
  return best;
}

int Menu::choose(Kit& kit, std::size_t i, bool& ends) {
  MenuItem& item = items_[i];
  draw_item(kit, i, true);
  // Cleared so that a name left by an earlier action cannot move the bar; 0 therefore cannot name
  // an item.
  next_ = 0;
  if (!item.action) {
    ends = true;
    return item.tag;
  }
  // A hot key moves the bar and chooses at once: the chosen item's category is current
  // while its action runs, as it is when Enter chooses it.
  kit.help.set_current(item.help);
  auto action = item.action;
  help::with_category_saved(kit.help, action);
  kit.windows.activate(window_);
  // A tag that no item has leaves the bar where it is.
  if (next_ != 0) move_bar(kit, index_of(next_, bar_));
  ends = false;
  return 0;
}

int Menu::read(Kit& kit) {
  // The bar needs an item to stand on: items_[bar_] and the modulo in vertical_neighbour() rely on
  // this.
  if (items_.empty()) return 0;
  Windows& ws = kit.windows;
  const int before = ws.active();
  if (frame_.overlay) {
    window_ = before;
  } else {
    window_ = ws.open(frame_.rect, frame_.style, frame_.border_attr, frame_.text_attr);
    // Runs before the items are drawn, so they go over whatever it prints.
    if (frame_.open_routine) help::with_category_saved(kit.help, frame_.open_routine);
  }
  Running running(kit, this);
  bar_ = index_of(look_.initial_tag, 0);
  for (std::size_t i = 0; i < items_.size(); ++i) draw_item(kit, i, i == bar_);

  auto finish = [&](int result) {
    if (!frame_.overlay) {
      // close() names no window, so the menu's own is made active first.
      ws.activate(window_);
      ws.close();
      if (before != 0) ws.activate(before);
    }
    return result;
  };

  for (;;) {
    kit.help.set_current(items_[bar_].help);
    if (Window* w = ws.find(window_)) {
      w->row = items_[bar_].row;
      w->col = items_[bar_].col;
    }
    const KeyCode k = kit.keys.read();
    std::optional<std::size_t> chosen;
    switch (k) {
      case platform::key::kUp:
        move_bar(kit, vertical_neighbour(bar_, -1));
        break;
      case platform::key::kDown:
        move_bar(kit, vertical_neighbour(bar_, +1));
        break;
      case platform::key::kLeft:
      case platform::key::kRight:
        if (look_.movement == MenuMovement::four_way)
          move_bar(kit, row_neighbour(bar_, k == platform::key::kRight ? +1 : -1));
        break;
      // Home and End go by the order of the list, not by place on the screen.
      case platform::key::kHome:
        move_bar(kit, 0);
        break;
      case platform::key::kEnd:
        move_bar(kit, items_.size() - 1);
        break;
      case platform::key::kEnter:
        chosen = bar_;
        break;
      case platform::key::kEsc:
        return finish(0);
      case platform::key::kMouse: {
        using Kind = platform::MouseEvent::Kind;
        const platform::MouseEvent& e = kit.keys.mouse();
        if (e.kind == Kind::wheel_up || e.kind == Kind::wheel_down) {
          move_bar(kit, vertical_neighbour(bar_, e.kind == Kind::wheel_down ? +1 : -1));
        } else if (e.kind == Kind::press && e.button == platform::MouseEvent::Button::left) {
          chosen = item_at(kit, e.row, e.col);
          if (chosen) move_bar(kit, *chosen);
        }
        break;
      }
      default:
        if (look_.hot_keys && platform::key::is_printable(k)) {
          const char c = platform::ascii_upper(platform::key::char_of(k));
          for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].hot_key && platform::ascii_upper(items_[i].hot_key) == c) {
              chosen = i;
              break;
            }
          if (chosen) move_bar(kit, *chosen);
        }
        break;
    }
    if (!chosen) continue;
    bool ends = false;
    const int tag = choose(kit, *chosen, ends);
    if (ends) {
      // The bar may have moved since the cursor was set. An overlay's window stays open, so its
      // cursor is left on the chosen item.
      if (Window* w = ws.find(window_)) {
        w->row = items_[*chosen].row;
        w->col = items_[*chosen].col;
      }
      return finish(tag);
    }
  }
}

}  // namespace kit
