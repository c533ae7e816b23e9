// The help viewer: the routine the key read runs for the help hot key. It shows the
// text of the current help category (or of the nearest one saved on the stack) from
// the help file, page by page, lets the user follow cross-references, and on Esc
// puts back everything it changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "kit/kit.h"
#include "platform/dos/dos.h"

namespace help {

struct HelpDefinition {
  std::string file_name;
  platform::KeyCode hot_key = 0;
  // 1: window, title and page prompt; 2: text and messages; 3: cross-references;
  // 4: the bar on the cross-reference that would be chosen.
  std::array<std::uint8_t, 4> colours{};
  std::function<void()> open_routine;
};

class HelpViewer {
 public:
  HelpViewer(kit::Kit& kit, const platform::dos::Dos& dos, HelpDefinition definition);

  // Runs the viewer once; does nothing when it is already running.
  void show();
  const HelpDefinition& definition() const { return definition_; }

 private:
  class Session;

  kit::Kit& kit_;
  const platform::dos::Dos& dos_;
  HelpDefinition definition_;
  bool in_viewer_ = false;
};

// The help definition, with the file name upper-cased.
HelpDefinition make_definition(std::string file_name, platform::KeyCode hot_key,
                               std::uint8_t colour1, std::uint8_t colour2, std::uint8_t colour3,
                               std::uint8_t colour4, std::function<void()> open_routine);

// From now on the definition's hot key opens `viewer`, which must outlive the kit's use.
void define_help(kit::Kit& kit, HelpViewer& viewer);

}  // namespace help
