#include "platform/scripted_console.h"

#include <algorithm>

namespace platform {

ScriptedKeyboard& ScriptedKeyboard::keys(std::initializer_list<KeyCode> ks) {
  for (KeyCode k : ks) steps_.push_back({k, false, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) steps_.push_back({key::for_char(c), false, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::typed_ahead(std::initializer_list<KeyCode> ks) {
  for (KeyCode k : ks) steps_.push_back({k, true, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::probe(std::function<void()> f) {
  steps_.push_back({0, false, std::move(f)});
  return *this;
}

void ScriptedKeyboard::run_probes() {
  while (!steps_.empty() && steps_.front().probe) {
    auto f = std::move(steps_.front().probe);
    steps_.pop_front();
    f();
  }
}

KeyCode ScriptedKeyboard::read_key() {
  run_probes();
  if (steps_.empty()) throw ScriptExhausted{};
  const KeyCode k = steps_.front().key;
  steps_.pop_front();
  ++keys_read_;
  return k;
}

bool ScriptedKeyboard::key_waiting() {
  return std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return !s.probe; });
}

void ScriptedKeyboard::discard_typed_ahead() {
  while (!steps_.empty() && steps_.front().ahead) steps_.pop_front();
}

bool ScriptedKeyboard::exhausted() const {
  return std::none_of(steps_.begin(), steps_.end(), [](const Step& s) { return !s.probe; });
}

}  // namespace platform
