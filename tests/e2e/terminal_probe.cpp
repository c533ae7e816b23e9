// A stand-in program for the terminal backend's end-to-end tests: shows every CP437
// glyph and a few attributes, echoes each key code as hex on row 24, and ends on Esc.
//
// Rows 0-7: byte row*32+col at column col (attribute 0x07). Row 10: eight columns in
// each of kAttributes, letters 'A', 'B', ... Row 20: "esc+XXXX" when a key was already
// waiting behind an Esc (which then does not end the probe). Row 21: the last mouse
// report, "mouse <kind> <button> <row>,<col>". Row 23: "colour" or "monochrome". Row
// 24: "key XXXX" with the cursor after it. Ins switches the cursor between underline
// and block, F2 hides and shows it, 'b' beeps. 'd' waits 300 ms and then discards what
// was typed meanwhile; 'w' waits 300 ms and shows on row 22 whether a key is waiting.
// 'A' aborts, as a crash would.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/terminal/terminal_session.h"

namespace {

using platform::TextScreen;

constexpr std::uint8_t kAttributes[] = {0x1F, 0x17, 0x1E, 0x13, 0x31, 0x71, 0x4F, 0x00, 0x80, 0x0C};
constexpr platform::KeyCode kF2 = 0x3C00;

void put(TextScreen& s, int row, int col, std::string_view text, std::uint8_t attr = 0x07) {
  for (char c : text) s.at(row, col++) = platform::Cell{static_cast<std::uint8_t>(c), attr};
}

TextScreen initial_screen(bool colour) {
  TextScreen s;
  for (int b = 0; b < 256; ++b) s.at(b / 32, b % 32).ch = static_cast<std::uint8_t>(b);
  for (int i = 0; i < static_cast<int>(std::size(kAttributes)); ++i) {
    for (int c = 0; c < 8; ++c)
      s.at(10, i * 8 + c) = platform::Cell{static_cast<std::uint8_t>('A' + i), kAttributes[i]};
  }
  put(s, 23, 0, colour ? "colour" : "monochrome");
  put(s, 24, 0, "key ----");
  s.at(24, 79).ch = 0xFE;  // the last cell, which terminals with auto-margins make awkward
  s.cursor = platform::Cursor{24, 9, true, platform::CursorShape::underline};
  return s;
}

std::string hex(platform::KeyCode key) {
  std::ostringstream out;
  out << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << key;
  return out.str();
}

std::string mouse_text(const platform::MouseEvent& m) {
  using K = platform::MouseEvent::Kind;
  const char* kinds[] = {"press", "release", "wheel-up", "wheel-down"};
  const char* buttons[] = {"left", "middle", "right", "none"};
  return std::string("mouse ") + kinds[static_cast<int>(m.kind)] + " " +
         buttons[static_cast<int>(m.button)] + " " + std::to_string(m.row) + "," +
         std::to_string(m.col) + (m.kind == K::press ? "  " : "");
}

int run(platform::terminal::TerminalSession& terminal) {
  TextScreen screen = initial_screen(terminal.is_colour());
  while (true) {
    terminal.present(screen);
    const platform::KeyCode key = terminal.read_key();
    if (key == platform::key::kEsc) {
      if (!terminal.key_waiting()) return 0;
      put(screen, 20, 0, "esc+" + hex(terminal.read_key()));
      continue;
    }
    put(screen, 24, 4, hex(key));
    if (key == platform::key::kMouse)
      put(screen, 21, 0, mouse_text(terminal.mouse_event()) + "        ");
    if (key == platform::key::for_char('A')) std::abort();
    if (key == platform::key::kIns) {
      screen.cursor.shape = screen.cursor.shape == platform::CursorShape::block
                                ? platform::CursorShape::underline
                                : platform::CursorShape::block;
    }
    if (key == kF2) screen.cursor.visible = !screen.cursor.visible;
    if (key == platform::key::for_char('b')) terminal.beep();
    if (key == platform::key::for_char('d') || key == platform::key::for_char('w')) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (key == platform::key::for_char('d')) terminal.discard_typed_ahead();
    if (key == platform::key::for_char('w'))
      put(screen, 22, 0, terminal.key_waiting() ? "waiting yes" : "waiting no ");
  }
}

}  // namespace

int main() {
  auto opened = platform::terminal::TerminalSession::open();
  if (!opened) {
    std::fprintf(stderr, "terminal_probe: %s\n", opened.error().c_str());
    return 1;
  }
  try {
    return run(**opened);
  } catch (const platform::InputEnded& ended) {
    (*opened)->restore();
    return ended.signal == 0 ? 1 : 128 + ended.signal;
  }
}
