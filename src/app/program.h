// The composition root: owns the kit, the screen furniture, the parameter table and
// the program-wide marks, and runs the fixed start-up sequence. The program ends by
// throwing ProgramEnd, which main() and the test driver catch; nothing calls exit().
#pragma once

#include <functional>

#include "boxes/boxes.h"
#include "help/category.h"
#include "help/viewer/viewer.h"
#include "kit/kit.h"
#include "params/param_table.h"
#include "params/saved_state.h"
#include "params/status_word.h"
#include "platform/console.h"
#include "platform/dos/dos.h"

namespace app {

struct ProgramEnd {
  int code = 0;
};

class Program {
 public:
  Program(platform::Keyboard& keyboard, platform::Display& display, const platform::dos::Dos& dos);

  // Start-up, main menu and exit save; always ends by throwing ProgramEnd.
  [[noreturn]] void run();

  kit::Kit& kit() { return kit_; }
  boxes::Boxes& boxes() { return boxes_; }
  params::ParamTable& table() { return table_; }

 private:
  // ZEB.CNF, then ZEB_PATH set to the working directory, with a warning for each that
  // goes wrong.
  void load_param_file_and_zeb_path();
  void discover_prodigy();
  void update_param_files();
  [[noreturn]] void exit_save();
  void check_logon_entries();
  [[noreturn]] void program_end();

  platform::Keyboard& keyboard_;
  const platform::dos::Dos& dos_;
  help::HelpCategories help_;
  kit::Kit kit_;
  boxes::Boxes boxes_;
  help::HelpViewer viewer_;
  params::ParamTable table_;
  params::SavedState saved_;
  params::StatusWord status_;
  platform::TextScreen saved_screen_;
};

}  // namespace app
