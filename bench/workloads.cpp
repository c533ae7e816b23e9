#include "bench/workloads.h"

#include <stdexcept>

#include "bench/fixtures.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuHeading = "MAIN CONFIGURATION MENU";
constexpr std::string_view kSaveQuestion = "Save Configuration?";
constexpr int kKeysPerKind = 5;

// Both programs get the same environment: a UTF-8 xterm, no user settings (an empty
// HOME, so no .dialogrc), the drive mapping that only virozaz reads.
std::vector<std::string> environment(const Setup& setup, const fs::path& drive_c) {
  const fs::path home = setup.scratch / "home";
  fs::create_directories(home);
  std::vector<std::string> env = e2e::default_environment();
  e2e::set_env(env, "HOME", home.string());
  e2e::set_env(env, "VIROZAZ_DRIVES", "C=" + drive_c.string());
  return env;
}

fs::path fresh(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string rss_exec(const Setup& setup) { return (setup.binary_dir / "bench/rss_exec").string(); }

void expect_text(Session& s, int row, std::string_view text) {
  if (!s.terminal().wait_for_text(row, text, std::chrono::milliseconds(5000))) {
    throw std::runtime_error("row " + std::to_string(row) + " never showed \"" + std::string(text) + "\"; it shows \"" +
                             s.terminal().row_text(row) + "\"");
  }
}

// From the start to the main menu: the welcome, then the discovery's box.
void to_main_menu(Session& s) {
  s.press(Key::enter);
  s.press(Key::enter);
  expect_text(s, 3, kMenuHeading);
}

// ESC in the main menu, Enter on the exit's logon warnings, if any, and "no" to the
// save question.
Reaction leave(Session& s) {
  Reaction esc = s.press(Key::escape);
  for (int box = 0; box < 4; ++box) {
    if (s.terminal().row_text(11).find(kSaveQuestion) != std::string::npos) {
      s.press("n");
      return esc;
    }
    if (s.terminal().row_text(9).find("[Warning!!!]") == std::string::npos) break;
    s.press(Key::enter);
  }
  throw std::runtime_error("no save question after ESC in the main menu");
}

// The About text as the About box lays it out, for dialog's help text box.
constexpr std::string_view kAboutLines =
    "ZEB322 contains several features that are designed  to make the\n"
    "setup easier and the data collection more reliable.  This  program,\n"
    "VIROZAZ, builds the configuration file (ZEB.CNF) and the startup\n"
    "file (ZEBRUN.BAT) by searching the system directories and by\n"
    "prompting  the user for information.  In addition to this feature, a\n"
    "program  ZADIRU is available to restart ZEB from a checkpoint if it\n"
    "terminates  prior to collecting all of the quotes.  Market Close and\n"
    "Market Update  information may now be selected by page (See ZEB.DOC\n"
    "file). And finally,  there is a vacation mode of operation that\n"
    "provides for extended periods  of unattended downloading.\n";

// The welcome window's text; dialog turns the two characters \n into line breaks.
constexpr std::string_view kWelcome =
    "Zebquote Utility\\nConfiguration and Setup Program\\n\\nWelcome to the ZEB installation and "
    "configuration  utility.  This program is provided as a convenient method of setting up  your "
    "configuration file, ZEB.CNF, and various other files needed to get  started with ZEB.  The program "
    "contains context sensitive help text  which is available any time the <F1> Help indicator is "
    "displayed in the lower left corner of the screen.\\n\\n      Press any key  to continue with the "
    "configuration.";

}  // namespace

void virozaz_round(const Setup& setup, Figures& figures) {
  const fs::path root = fresh(setup.scratch / "virozaz");
  const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
  Session s({setup.virozaz, {}, work.string(), environment(setup, root)}, rss_exec(setup),
            root.string());
  figures.add("virozaz.first_frame_us", microseconds(s.first_frame()));
  to_main_menu(s);
  for (int i = 0; i < kKeysPerKind; ++i) record_key(figures, "virozaz.down", s, s.press(Key::down));
  record_key(figures, "virozaz.box_open", s, s.press("a"));
  expect_text(s, 5, "[Zebquote]");
  record_key(figures, "virozaz.box_close", s, s.press(Key::enter));
  expect_text(s, 3, kMenuHeading);
  s.press("s");
  expect_text(s, 2, "ZEB Startup Parameters");
  for (int i = 0; i < kKeysPerKind; ++i) record_key(figures, "virozaz.type", s, s.press("x"));
  s.press(Key::escape);
  expect_text(s, 3, kMenuHeading);
  record_resident(figures, "virozaz.resident.", s);
  figures.add("virozaz.esc_us", microseconds(leave(s).first_byte));
  figures.add("virozaz.maxrss_kb", static_cast<double>(s.finish()));
}

void dialog_round(const Setup& setup, Figures& figures) {
  const fs::path dir = fresh(setup.scratch / "dialog");
  const fs::path about = dir / "about.txt";
  write_file(about, std::string(kAboutLines));
  const std::vector<std::string> env = environment(setup, dir);
  const auto launch = [&](std::vector<std::string> args) {
    return Launch{setup.dialog, std::move(args), dir.string(), env};
  };
  {
    Session s(launch({"--title", "[VIROZAZ]", "--msgbox", std::string(kWelcome), "16", "71"}), rss_exec(setup),
              dir.string());
    figures.add("dialog.msgbox.first_frame_us", microseconds(s.first_frame()));
    s.press(Key::enter);
    figures.add("dialog.msgbox.maxrss_kb", static_cast<double>(s.finish()));
  }
  {
    Session s(launch({"--no-tags", "--hfile", about.string(), "--menu", std::string(kMenuHeading), "15", "71", "6",
                      "V", "View ZEB Parameter File", "S", "Change Startup Parameters", "Z",
                      "Change ZEB Configuration", "U", "Update Parameter Files", "A", "About ZEB ", "Q", "Quit"}),
              rss_exec(setup), dir.string());
    figures.add("dialog.menu.first_frame_us", microseconds(s.first_frame()));
    for (int i = 0; i < kKeysPerKind; ++i) record_key(figures, "dialog.down", s, s.press(Key::down));
    record_key(figures, "dialog.box_open", s, s.press(Key::f1));
    record_key(figures, "dialog.box_close", s, s.press(Key::enter));
    record_resident(figures, "dialog.resident.", s);
    figures.add("dialog.esc_us", microseconds(s.press(Key::escape).first_byte));
    figures.add("dialog.menu.maxrss_kb", static_cast<double>(s.finish()));
  }
  {
    Session s(launch({"--inputbox", "PRODIGY PATH", "8", "40", "C:\\PRODIGY"}), rss_exec(setup), dir.string());
    figures.add("dialog.inputbox.first_frame_us", microseconds(s.first_frame()));
    for (int i = 0; i < kKeysPerKind; ++i) record_key(figures, "dialog.type", s, s.press("x"));
    s.press(Key::enter);
    figures.add("dialog.inputbox.maxrss_kb", static_cast<double>(s.finish()));
  }
}

namespace {

// virozaz started in the root of a drive that holds only `help`: no Prodigy, so the
// discovery's warning box comes before the main menu.
std::unique_ptr<Session> help_session(const Setup& setup, const std::string& help) {
  const fs::path root = fresh(setup.scratch / "scale");
  write_file(root / "VIROZAZ.HLP", help);
  auto s = std::make_unique<Session>(
      Launch{setup.virozaz, {}, root.string(), environment(setup, root)}, rss_exec(setup),
      root.string());
  s->first_frame();
  to_main_menu(*s);
  return s;
}

constexpr int kHelpFirstRow = 4;
constexpr int kHelpLastRow = 20;

}  // namespace

void scale_index(const Setup& setup, Figures& figures, int records, int repeats) {
  auto s = help_session(setup, index_scan_help(records));
  const auto shown = [](const e2e::Terminal& t) {
    return t.row_text(kHelpFirstRow).find(kIndexScanText) != std::string::npos;
  };
  for (int i = 0; i < repeats; ++i) {
    figures.add("scale.index." + std::to_string(records) + "_us",
                microseconds(s->press_until(Key::f1, shown).last_byte));
    s->press(Key::escape);
  }
  leave(*s);
  s->finish();
}

void scale_pages(const Setup& setup, Figures& figures, int pages) {
  auto s = help_session(setup, paged_help(pages));
  const auto page_shown = [](int page) {
    return [text = end_of_page(page)](const e2e::Terminal& t) {
      return t.row_text(kHelpLastRow).find(text) != std::string::npos;
    };
  };
  s->press_until(Key::f1, page_shown(0));
  for (int page = 1; page < pages; ++page) {
    figures.add("scale.pages." + std::to_string(pages) + "_us",
                microseconds(s->press_until(Key::page_down, page_shown(page)).last_byte));
  }
  s->press(Key::escape);
  leave(*s);
  s->finish();
}

}  // namespace bench
