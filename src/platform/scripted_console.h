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

  KeyCode read_key() override;
  bool key_waiting() override;
  void discard_typed_ahead() override;

  bool exhausted() const;
  int keys_read() const { return keys_read_; }

 private:
  struct Step {
    KeyCode key = 0;
    bool ahead = false;
    std::function<void()> probe;
  };
  void run_probes();
  std::deque<Step> steps_;
  int keys_read_ = 0;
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
