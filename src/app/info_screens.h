// The three screens that only show text and wait for a key: the welcome screen, the
// About box and the parameter-file view.
#pragma once

#include <string>
#include <string_view>

#include "boxes/boxes.h"

namespace params {
class ParamTable;
}

namespace app {

inline constexpr std::uint8_t kScreenBackground = 0x30;  // cyan; the foreground never shows

// Paints the screen cyan, shows the welcome window and waits for a key.
void show_welcome(boxes::Boxes& boxes, std::uint8_t start_foreground);
void about_box(boxes::Boxes& boxes);
// Names the startup parameters item as the main menu's next item.
void view_parameter_file(boxes::Boxes& boxes, const params::ParamTable& table);

// A parameter line as the view shows it: the PASSWD line's value as an asterisk for
// every character up to the last non-blank one and a blank for each after it.
std::string masked_line(std::string_view line);

}  // namespace app
