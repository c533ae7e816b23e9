/*
 * Plays a queue of steps, each a key, a mouse report or a probe, to the code under test. The
 * builder methods append to the queue and return the keyboard for chaining; read_key takes steps
 * from the front, running the probes it finds there first.
 */
#include "platform/scripted_console.h"

#include <algorithm>

namespace platform {

ScriptedKeyboard& ScriptedKeyboard::keys(std::initializer_list<KeyCode> ks) {
  for (KeyCode k : ks) steps_.push_back({k, false, {}, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) steps_.push_back({key::for_char(c), false, {}, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::typed_ahead(std::initializer_list<KeyCode> ks) {
  for (KeyCode k : ks) steps_.push_back({k, true, {}, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::probe(std::function<void()> f) {
  steps_.push_back({0, false, std::move(f), {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::mouse(MouseEvent event) {
  steps_.push_back({key::kMouse, false, {}, event});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::click(int row, int col, MouseEvent::Button button) {
  MouseEvent e;
  e.button = button;
  e.row = row;
  e.col = col;
  mouse(e);
  e.kind = MouseEvent::Kind::release;
  return mouse(e);
}

ScriptedKeyboard& ScriptedKeyboard::wheel(MouseEvent::Kind up_or_down, int row, int col) {
  MouseEvent e;
  e.kind = up_or_down;
  e.button = MouseEvent::Button::none;
  e.row = row;
  e.col = col;
  return mouse(e);
}

void ScriptedKeyboard::run_probes() {
  while (!steps_.empty() && steps_.front().probe) {
    // The probe is moved out and its step removed before the call, so a probe that itself changes
    // the queue or reads a key does not meet its own step again.
    auto f = std::move(steps_.front().probe);
    steps_.pop_front();
    f();
  }
}

KeyCode ScriptedKeyboard::read_key() {
  run_probes();
  if (steps_.empty()) throw ScriptExhausted{};
  const KeyCode k = steps_.front().key;
  // Kept until the next mouse report is read, so mouse_event() still answers after the step is
  // gone.
  if (k == key::kMouse) mouse_ = steps_.front().mouse;
  steps_.pop_front();
  ++keys_read_;
  return k;
}

void ScriptedKeyboard::discard_typed_ahead() {
  std::deque<Step> kept;
  // Stops at the first step not typed ahead, a probe included. A typed-ahead Ctrl-C survives: A,
  // Ctrl-C, B leaves just Ctrl-C at the front.
  while (!steps_.empty() && steps_.front().ahead) {
    if (steps_.front().key == key::kCtrlC) kept.push_back(steps_.front());
    steps_.pop_front();
  }
  steps_.insert(steps_.begin(), kept.begin(), kept.end());
}

bool ScriptedKeyboard::interrupt_pending() {
  ++interrupt_polls_;
  // Looks past probes without running them, and takes nothing from the queue.
  auto next = std::find_if(steps_.begin(), steps_.end(), [](const Step& s) { return !s.probe; });
  return next != steps_.end() && next->key == key::kCtrlC;
}

bool ScriptedKeyboard::exhausted() const {
  return std::none_of(steps_.begin(), steps_.end(), [](const Step& s) { return !s.probe; });
}

}  // namespace platform
