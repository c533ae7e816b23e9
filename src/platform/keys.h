// 16-bit PC key codes: scan code in the high byte, character in the low byte.
#pragma once

#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode kEsc = 0x011B;
inline constexpr KeyCode kEnter = 0x1C0D;
inline constexpr KeyCode kCtrlEnter = 0x1C0A;
inline constexpr KeyCode kTab = 0x0F09;
inline constexpr KeyCode kShiftTab = 0x0F00;
inline constexpr KeyCode kBackspace = 0x0E08;
inline constexpr KeyCode kCtrlBackspace = 0x0E7F;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kPgUp = 0x4900;
inline constexpr KeyCode kPgDn = 0x5100;
inline constexpr KeyCode kIns = 0x5200;
inline constexpr KeyCode kDel = 0x5300;
inline constexpr KeyCode kCtrlHome = 0x7700;
inline constexpr KeyCode kCtrlEnd = 0x7500;
inline constexpr KeyCode kCtrlLeft = 0x7300;
inline constexpr KeyCode kCtrlRight = 0x7400;
inline constexpr KeyCode kCtrlT = 0x1414;
inline constexpr KeyCode kCtrlU = 0x1615;
inline constexpr KeyCode kCtrlY = 0x1519;
inline constexpr KeyCode kCtrlR = 0x1312;
inline constexpr KeyCode kCtrlC = 0x2E03;
inline constexpr KeyCode kF1 = 0x3B00;
inline constexpr KeyCode kF10 = 0x4400;
// No PC key has this code: the keyboard returns it for a mouse report, which
// Keyboard::mouse_event() then gives.
inline constexpr KeyCode kMouse = 0xFE00;

// F1 to F10 are consecutive scan codes.
constexpr KeyCode function_key(int n) { return static_cast<KeyCode>((0x3A + n) << 8); }

// The key code a US PC keyboard gives for a printable ASCII character (0x20..0x7E);
// 0 for anything else.
KeyCode for_char(char c);

constexpr char char_of(KeyCode k) { return static_cast<char>(k & 0xFF); }
constexpr bool is_printable(KeyCode k) {
  const unsigned c = k & 0xFFu;
  return c >= 0x20 && c <= 0x7E;
}
}  // namespace key

}  // namespace platform
