/*
 * Ties the key read to the window stack: before blocking, the reader calls back into present(),
 * which composes the windows into screen_ and shows it. The help viewer is wrapped so that a menu
 * interrupted by it finds its cursor and the menu list as they were.
 */
#include "kit/kit.h"

#include "kit/menu.h"

namespace kit {

Kit::Kit(platform::Keyboard& keyboard, platform::Display& display, help::HelpCategories& h)
    : windows(display.is_colour()),
      keys(keyboard, [this] { present(); }),
      help(h),
      display_(display) {
  windows.on_beep = [this] { beep(); };
}

void Kit::present() {
  windows.compose(screen_);
  display_.present(screen_);
}

void Kit::define_help(KeyCode hot_key, std::function<void()> viewer) {
  keys.set_help(hot_key, [this, viewer = std::move(viewer)] {
    const bool visible = windows.cursor_visible();
    const auto shape = windows.cursor_shape();
    // Kept as a number and looked up again afterwards, since the viewer may have closed the window
    // and left w dangling.
    const int active = windows.active();
    Window* w = windows.find(active);
    const int row = w ? w->row : 0;
    const int col = w ? w->col : 0;
    const auto menus = running_menus_;
    viewer();
    running_menus_ = menus;
    if (Window* back = windows.find(active)) {
      back->row = row;
      back->col = col;
    }
    visible ? windows.show_cursor() : windows.hide_cursor();
    windows.set_cursor_shape(shape);
  });
}

void Kit::name_next_item(int tag) {
  if (!running_menus_.empty()) running_menus_.back()->name_next(tag);
}

}  // namespace kit
