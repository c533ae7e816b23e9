// A keyboard and display driven by a test: keys are handed out in order; a step may
// instead run a probe (to look at the screen at that moment). When the script runs
// out, read_key throws ScriptExhausted so a scenario can never hang.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/console.h"

namespace platform {

struct ScriptExhausted {};

class ScriptedKeyboard : public Keyboard {
 public:
  // Keys the user types after the program starts waiting.
  ScriptedKeyboard& keys(std::initializer_list<KeyCode> ks);
  ScriptedKeyboard& key(KeyCode k) { return keys({k}); }
  // Each character as its PC key code.
  ScriptedKeyboard& type(std::string_view text);
  // Keys typed ahead: the next discard_typed_ahead drops them.
  ScriptedKeyboard& typed_ahead(std::initializer_list<KeyCode> ks);
  // Runs when the program next asks for a key, before that key is handed out.
  ScriptedKeyboard& probe(std::function<void()> f);
  // A mouse report, handed out as key::kMouse.
  ScriptedKeyboard& mouse(MouseEvent event);
  // A press and its release of `button` on a screen cell.
  ScriptedKeyboard& click(int row, int col, MouseEvent::Button button = MouseEvent::Button::left);
  ScriptedKeyboard& wheel(MouseEvent::Kind up_or_down, int row, int col);

  KeyCode read_key() override;
  void discard_typed_ahead() override;
  MouseEvent mouse_event() const override { return mouse_; }
  // True when the next key of the script is Ctrl-C; every call is counted.
  bool interrupt_pending() override;
  int interrupt_polls() const { return interrupt_polls_; }

  bool exhausted() const;
  int keys_read() const { return keys_read_; }

 private:
  struct Step {
    KeyCode key = 0;
    bool ahead = false;
    std::function<void()> probe;
    MouseEvent mouse;
  };
  void run_probes();
  std::deque<Step> steps_;
  int keys_read_ = 0;
  int interrupt_polls_ = 0;
  MouseEvent mouse_;
};

// Keeps the last presented screen and counts beeps.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(bool colour = true) : colour_(colour) {}
  void present(const TextScreen& s) override {
    last = s;
    ++presents;
  }
  void beep() override { ++beeps; }
  bool is_colour() const override { return colour_; }

  TextScreen last;
  int presents = 0;
  int beeps = 0;

 private:
  bool colour_;
};

}  // namespace platform
