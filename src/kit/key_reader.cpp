/*
 * Merges keys queued by the program, keyboard input and mouse reports into one stream of key
 * codes. A routine that read() runs may itself queue keys or change the hooks, so each pass starts
 * again from the top with the state as it then stands. Mouse reports are turned into keys first,
 * so a claimed click meets the same help and hook tests as a typed key. read_direct() shares just
 * the step that presents the screen and blocks.
 */
#include "kit/key_reader.h"

#include <algorithm>
#include <utility>

namespace kit {

KeyReader::KeyReader(platform::Keyboard& keyboard, std::function<void()> present)
    : keyboard_(keyboard), present_(std::move(present)) {}

KeyCode KeyReader::next_from_keyboard() {
  if (present_) present_();
  return keyboard_.read_key();
}

namespace {

bool is_wheel(const platform::MouseEvent& e) {
  return e.kind == platform::MouseEvent::Kind::wheel_up ||
         e.kind == platform::MouseEvent::Kind::wheel_down;
}

bool is_right_press(const platform::MouseEvent& e) {
  return e.kind == platform::MouseEvent::Kind::press &&
         e.button == platform::MouseEvent::Button::right;
}

}  // namespace

KeyCode KeyReader::key_for_mouse(const platform::MouseEvent& e) {
  // The press has acted already; by now the screen under the release may be another.
  if (e.kind == platform::MouseEvent::Kind::release) return 0;
  // Newest claim first, so a part registered later gets the press before earlier ones; a claim
  // answering 0 passes it on.
  for (auto it = mouse_keys_.rbegin(); it != mouse_keys_.rend(); ++it) {
    if (const KeyCode k = it->second(e)) return k;
  }
  // Tested after the claims, so a part may give the right button another meaning than Esc.
  if (is_right_press(e)) return platform::key::kEsc;
  mouse_ = e;
  return platform::key::kMouse;
}

KeyCode KeyReader::read() {
  for (;;) {
    if (!pushed_.empty()) {
      const KeyCode k = pushed_.front();
      pushed_.pop_front();
      return k;
    }
    // Pushed-back keys are still delivered while leaving; after them Esc comes without presenting
    // or blocking.
    if (leaving_) return platform::key::kEsc;
    KeyCode k = next_from_keyboard();
    if (k == platform::key::kMouse) {
      k = key_for_mouse(keyboard_.mouse_event());
      if (k == 0) continue;
    }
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
    auto hook =
        std::find_if(hooks_.begin(), hooks_.end(), [k](const KeyHook& h) { return h.key == k; });
    if (hook == hooks_.end()) return k;
    // Read out now: the routine may change hooks_, which can leave this iterator dangling.
    const KeyCode code = hook->return_code;
    auto routine = hook->routine;  // the routine may remove its own hook
    routine();
    if (code != 0) return code;
  }
}

// Ctrl-C comes back as itself here and does not set leaving_.
KeyCode KeyReader::read_direct() {
  for (;;) {
    const KeyCode k = next_from_keyboard();
    if (k != platform::key::kMouse) return k;
    if (is_right_press(keyboard_.mouse_event())) return platform::key::kEsc;
  }
}

void KeyReader::wait_for_key() {
  keyboard_.discard_typed_ahead();
  // Another key ends the wait before mouse_ is looked at, since it would then hold an older
  // report.
  while (read() == platform::key::kMouse && is_wheel(mouse_)) {
  }
}

int KeyReader::add_mouse_keys(MouseKeys keys) {
  mouse_keys_.emplace_back(next_mouse_keys_id_, std::move(keys));
  return next_mouse_keys_id_++;
}

void KeyReader::remove_mouse_keys(int id) {
  std::erase_if(mouse_keys_, [id](const auto& entry) { return entry.first == id; });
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
