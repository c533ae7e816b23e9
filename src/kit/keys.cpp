/*
 * Supplies key codes from a queue the program fills and from the keyboard, running help or hook
 * routines on the way. Each pass of read() looks at the queue, then at leaving_, and blocks on the
 * keyboard only when neither has an answer. Routines run inside the read and may change the state
 * it uses, so what is needed after them is copied beforehand.
 */
#include "kit/keys.h"

#include <algorithm>
#include <utility>

namespace kit {

KeyReader::KeyReader(platform::Keyboard& keyboard, std::function<void()> present)
    : keyboard_(keyboard), present_(std::move(present)) {}

KeyCode KeyReader::next_from_keyboard() {
  if (present_) present_();
  return keyboard_.read_key();
}

KeyCode KeyReader::read() {
  for (;;) {
    if (!pushed_.empty()) {
      const KeyCode k = pushed_.front();
      pushed_.pop_front();
      return k;
    }
    if (leaving_) return platform::key::kEsc;
    const KeyCode k = next_from_keyboard();
    if (k == platform::key::kCtrlC) {
      leaving_ = true;
      return platform::key::kEsc;
    }
    if (help_ && k == help_key_) {
      // Copy: the viewer may replace the slot's contents while it runs.
      auto viewer = help_;
      viewer();
      return k;
    }
    auto hook = std::find_if(hooks_.begin(), hooks_.end(),
                             [k](const KeyHook& h) { return h.key == k; });
    if (hook == hooks_.end()) return k;
    const KeyCode code = hook->return_code;
    auto routine = hook->routine;  // the routine may remove its own hook
    routine();
    // With 0 the loop starts over at the queue, so a key the routine pushed back is returned next.
    if (code != 0) return code;
  }
}

KeyCode KeyReader::read_direct() { return next_from_keyboard(); }

void KeyReader::wait_for_key() {
  // Pushed-back keys are not discarded here, so one of them ends the wait at once.
  keyboard_.discard_typed_ahead();
  read();
}

void KeyReader::set_help(KeyCode hot_key, std::function<void()> viewer) {
  help_key_ = hot_key;
  help_ = std::move(viewer);
}

void KeyReader::add_hook(KeyHook hook) {
  remove_hook(hook.key);
  hooks_.push_back(std::move(hook));
}

void KeyReader::remove_hook(KeyCode key) {
  std::erase_if(hooks_, [key](const KeyHook& h) { return h.key == key; });
}

std::vector<KeyHook> KeyReader::take_hooks() { return std::exchange(hooks_, {}); }

void KeyReader::restore_hooks(std::vector<KeyHook> hooks) { hooks_ = std::move(hooks); }

}  // namespace kit
