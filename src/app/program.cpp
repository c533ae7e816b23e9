#include "app/program.h"

#include "app/info_screens.h"
#include "app/main_menu.h"
#include "boxes/main_menu_tags.h"
#include "discovery/prodigy.h"
#include "forms/parameter_forms.h"
#include "kit/output.h"
#include "params/logon_warnings.h"
#include "params/param_file.h"
#include "params/update.h"

namespace app {
namespace {

constexpr std::string_view kAutoConfigHeading = "ZEB Automatic Configuration\n";
constexpr std::string_view kPleaseWait = "Please Wait";
constexpr std::string_view kAutoConfigDone = "Auto Configuration\n";
constexpr std::string_view kCompleted = " Completed\n";
constexpr std::string_view kNotFound =
    "VIROZAZ could not locate the Prodigy Directory.  Check all configuration entries carefully "
    "before running ZEB.";
constexpr std::string_view kCnfUnreadable =
    "ZEB.CNF exists but cannot be read.  The built-in values are shown; saving replaces the "
    "file.";
constexpr std::string_view kZebPathTooLong =
    "The current directory is too long for ZEB_PATH (63 characters at most); ZEB_PATH keeps "
    "its old value.";
constexpr std::string_view kZebPathMissing =
    "ZEB.CNF has no ZEB_PATH line, so the current directory could not be written into it.";
constexpr std::string_view kSaving = "Saving Parameter Files\n";
constexpr std::string_view kSaveQuestion = "Save Configuration? ";
constexpr std::string_view kHelpFileName = "VIROZAZ.HLP";
constexpr std::uint8_t kHelpColour = 0x4F;

}  // namespace

Program::Program(platform::Keyboard& keyboard, platform::Display& display,
                 const platform::dos::Dos& dos)
    : keyboard_(keyboard),
      dos_(dos),
      kit_(keyboard, display, help_),
      boxes_(kit_),
      viewer_(kit_, dos,
              help::make_definition(std::string(kHelpFileName), platform::key::kF1, kHelpColour,
                                    kHelpColour, kHelpColour, kHelpColour, {})) {}

void Program::run() {
  // The screen and cursor as they were, given back at the program end.
  kit_.windows.compose(saved_screen_);
  const auto& c = saved_screen_.cursor;
  show_welcome(boxes_, saved_screen_.at(c.row, c.col).attr);
  help::define_help(kit_, viewer_);
  load_param_file_and_zeb_path();
  discover_prodigy();
  main_menu(boxes_, {
                        [this] { view_parameter_file(boxes_, table_); },
                        [this] { forms::startup_form(boxes_, table_); },
                        [this] { forms::configuration_form(boxes_, table_); },
                        [this] { update_param_files(); },
                        [this] { about_box(boxes_); },
                        [this] { exit_save(); },
                    });
  kit_.keys.stop_leaving();
  exit_save();
}

void Program::load_param_file_and_zeb_path() {
  params::LoadOutcome loaded;
  params::ZebPathOutcome zeb_path;
  {
    // Both read the working directory's folder: once.
    const platform::dos::Dos::Search search = dos_.search();
    loaded = params::load_param_file(table_, dos_, saved_);
    zeb_path = params::set_zeb_path(table_, dos_);
  }
  // Saying nothing would show the built-in values as if they were the file's.
  if (loaded == params::LoadOutcome::unreadable) boxes_.warning_box(kCnfUnreadable);
  switch (zeb_path) {
    case params::ZebPathOutcome::set:
      break;
    case params::ZebPathOutcome::no_line:
      boxes_.warning_box(kZebPathMissing);
      break;
    case params::ZebPathOutcome::too_long:
      boxes_.warning_box(kZebPathTooLong);
      break;
  }
}

void Program::discover_prodigy() {
  kit_.present();  // the search can take a while: the welcome window is gone by then
  const auto interrupted = [this] { return keyboard_.interrupt_pending(); };
  auto found = discovery::locate_prodigy(dos_, table_, interrupted);
  if (!found) {
    boxes_.warning_box(kNotFound);
    return;
  }
  kit::Windows& ws = kit_.windows;
  boxes_.open_progress_box();
  kit::put_text(ws, "\n");
  kit::put_centred(ws, kAutoConfigHeading);
  kit::put_centred(ws, kPleaseWait);
  kit_.present();  // shown while the import runs
  discovery::import_prodigy_account(dos_, table_, std::move(*found), interrupted);
  ws.win().clear(ws.win().text_attr);
  kit::put_centred(ws, kAutoConfigDone);
  kit::put_centred(ws, kCompleted);
  kit::put_text(ws, "\n");
  kit::put_centred(ws, boxes::kContinueLine);
  kit_.keys.wait_for_key();
  ws.close();
  boxes_.key_legend_bar(1);
}

void Program::update_param_files() {
  kit::Windows& ws = kit_.windows;
  boxes_.key_legend_bar(0);
  boxes_.open_progress_box();
  kit::put_text(ws, "\n");
  kit::put_centred(ws, kSaving);
  kit_.present();  // shown while the files are written
  const auto result = params::write_param_files(dos_, table_, status_,
                                                [this] { return keyboard_.interrupt_pending(); });
  if (result.saved()) {
    status_.clear_changed();
    saved_.record(table_);
  }
  kit::put_centred(ws, boxes::kContinueLine);
  // The Ctrl-C that stopped the update is read (with any key typed before it), not
  // discarded with the keys typed ahead: the program then leaves as Ctrl-C asks.
  if (result.stopped) {
    while (!kit_.keys.leaving()) kit_.keys.read();
  } else {
    kit_.keys.wait_for_key();
  }
  ws.close();
  boxes_.key_legend_bar(1);
  for (const std::string& warning : result.warnings()) boxes_.warning_box(warning);
  kit_.name_next_item(boxes::kTagQuit);
}

void Program::check_logon_entries() {
  for (const auto& warning : params::logon_warnings(table_)) boxes_.warning_box(warning);
}

void Program::exit_save() {
  check_logon_entries();
  if (saved_.differs_from(table_)) status_.set_changed();
  // A save that fails keeps the changed mark, so the question comes again: the user
  // may free space and retry, or decline, but nothing is lost without being asked.
  while (status_.changed() && boxes_.ask_yes_no(kSaveQuestion) == 'Y') update_param_files();
  program_end();
}

void Program::program_end() {
  // The screen and cursor as they were before the start. They are not presented: the
  // terminal shows them again by itself once it is given back, and painting them into
  // the screen that is about to be left would only cost the bytes.
  while (kit_.windows.active() != 0) kit_.windows.close();
  kit_.windows.base() = saved_screen_;
  kit_.windows.show_cursor();
  throw ProgramEnd{0};
}

}  // namespace app
