// The text-mode kit as one object: the window stack, the key read, the composed
// screen and the help category state it keeps current. Subsystems get it by reference.
#pragma once

#include <vector>

#include "help/category.h"
#include "kit/key_reader.h"
#include "kit/windows.h"
#include "platform/console.h"

namespace kit {

class Menu;

class Kit {
 public:
  Kit(platform::Keyboard& keyboard, platform::Display& display, help::HelpCategories& help);
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  Windows windows;
  KeyReader keys;
  help::HelpCategories& help;

  platform::Display& display() { return display_; }
  void beep() { display_.beep(); }
  // The screen as last composed (before the latest blocking key read).
  const platform::TextScreen& screen() const { return screen_; }
  void present();

  // The help hot key: `viewer` runs with the cursor and the running menus put back
  // afterwards, whatever it changed.
  void define_help(KeyCode hot_key, std::function<void()> viewer);

  // Menus being read, innermost last.
  std::vector<Menu*>& running_menus() { return running_menus_; }
  // Names the item the bar of the innermost running menu moves to after the action
  // that is running now returns.
  void name_next_item(int tag);

 private:
  platform::Display& display_;
  platform::TextScreen screen_;
  std::vector<Menu*> running_menus_;
};

}  // namespace kit
