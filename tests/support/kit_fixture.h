// A headless kit on a scripted keyboard: what a scenario test builds screens on.
#pragma once

#include "boxes/boxes.h"
#include "help/category.h"
#include "kit/kit.h"
#include "platform/scripted_console.h"
#include "support/screen_text.h"

namespace testing_support {

struct KitFixture {
  explicit KitFixture(bool colour = true)
      : display(colour), kit(keyboard, display, help), boxes(kit) {}

  // The screen as it stands now (composed afresh).
  platform::TextScreen screen() {
    platform::TextScreen s;
    kit.windows.compose(s);
    return s;
  }

  platform::ScriptedKeyboard keyboard;
  platform::RecordingDisplay display;
  help::HelpCategories help;
  kit::Kit kit;
  boxes::Boxes boxes;
};

// The key code of a typed character, for tables of keys.
inline platform::KeyCode ch(char c) { return platform::key::for_char(c); }

}  // namespace testing_support
