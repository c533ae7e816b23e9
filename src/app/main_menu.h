// The main menu: six items, each running one screen or step; after each action the
// bar moves to the item the action names, so Enter walks through the set-up in order.
#pragma once

#include <functional>

#include "boxes/boxes.h"

namespace app {

struct MainMenuActions {
  std::function<void()> view_parameter_file;
  std::function<void()> startup_form;
  std::function<void()> configuration_form;
  std::function<void()> update_param_files;
  std::function<void()> about_box;
  std::function<void()> exit_save;  // does not return
};

// Returns when the user leaves the menu with ESC.
void main_menu(boxes::Boxes& boxes, const MainMenuActions& actions);

}  // namespace app
