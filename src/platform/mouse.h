// A mouse report as the program sees it: what happened, with which button, where on
// the 80x25 screen. The keyboard hands it out behind the key code key::kMouse.
#pragma once

#include <cstdint>

namespace platform {

struct MouseEvent {
  enum class Kind : std::uint8_t { press, release, wheel_up, wheel_down };
  enum class Button : std::uint8_t { left, middle, right, none };

  Kind kind = Kind::press;
  Button button = Button::left;  // none for a wheel step and for a release whose button is unknown
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  // Screen cell, counted from 0 (row 0 to 24, column 0 to 79). The keyboard reports
  // only events that fall on the screen.
  int row = 0;
  int col = 0;

  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

}  // namespace platform
