/*
 * Runs virozaz on the harness's terminal and turns each screen change into benchmark figures. A
 * run empties its scratch folder, builds the demo tree there, starts the binary through rss_exec
 * and then sends one key, signal or resize after the other. Each of these gives a Reaction, which
 * is recorded along with its floor. Between steps the runs wait for a known text on a known row,
 * so that a key does not go to the wrong screen. A text that never comes throws and ends the run.
 */
#include "bench/workloads.h"

#include <signal.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "bench/fixtures.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// These texts are looked for as parts of a terminal row. A change of virozaz's wording or layout
// has to be followed here and in the row numbers passed along with them.
constexpr std::string_view kMenuHeading = "MAIN CONFIGURATION MENU";
constexpr std::string_view kSaveQuestion = "Save Configuration?";
constexpr std::string_view kPleaseWait = "Please Wait";
constexpr std::string_view kPressAnyKey = "Press Any Key To Continue";
// Each repeated key puts this many samples under one figure name.
constexpr int kKeysPerKind = 5;

Launch launch(const Setup& setup, const std::string& binary, const fs::path& work,
              const fs::path& drive_c) {
  return Launch{binary, {}, work.string(), environment(setup, drive_c), setup.tool("rss_exec")};
}

// One figure per field, the name in front: "virozaz.memory" gives "virozaz.memory.hwm_kb" and so
// on.
void record_memory(Figures& figures, const std::string& name, const Memory& m) {
  figures.add(name + ".hwm_kb", static_cast<double>(m.hwm));
  figures.add(name + ".pss_kb", static_cast<double>(m.pss));
  figures.add(name + ".private_dirty_kb", static_cast<double>(m.private_dirty));
  figures.add(name + ".rss_kb", static_cast<double>(m.rss));
}

}  // namespace

std::vector<std::string> environment(const Setup& setup, const fs::path& drive_c) {
  const fs::path home = setup.scratch / "home";
  // No error when the folder is there already, so every launch may call this.
  fs::create_directories(home);
  std::vector<std::string> env = e2e::default_environment();
  e2e::set_env(env, "HOME", home.string());
  // Names drive C alone. Because the variable is set, virozaz does not turn to the user's DOSBox
  // configuration, and the drives are the same on every machine.
  e2e::set_env(env, "VIROZAZ_DRIVES", "C=" + drive_c.string());
  return env;
}

// Deletes all that is under `dir`, so pass only folders that may be lost, such as those below
// scratch. A folder that does not exist yet is no error; a failed removal throws.
fs::path fresh(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Waits up to five seconds. The exception quotes what the row shows instead, which tells a changed
// layout from a program that hangs.
void expect_text(Session& s, int row, std::string_view text) {
  if (!s.terminal().wait_for_text(row, text, std::chrono::milliseconds(5000))) {
    throw std::runtime_error("row " + std::to_string(row) + " never showed \"" + std::string(text) +
                             "\"; it shows \"" + s.terminal().row_text(row) + "\"");
  }
}

Launch virozaz_launch(const Setup& setup, const fs::path& work, const fs::path& drive_c) {
  return launch(setup, setup.virozaz, work, drive_c);
}

std::unique_ptr<Session> virozaz_in_menu(const Launch& l, const fs::path& scratch) {
  auto s = std::make_unique<Session>(l, scratch.string());
  s->first_frame();
  // The welcome, then the discovery's box.
  s->press(Key::enter);
  s->press(Key::enter);
  // The heading shows that both Enters were taken; a caller may send menu keys from here on.
  expect_text(*s, 3, kMenuHeading);
  return s;
}

// The import's two frames one after the other: "Please Wait" while it runs, then what
// it found. The demo tree's import takes a millisecond, so that both come as one
// change; behind 64 MiB of nothing at the start of CONFIG.SM it takes most of a
// second, and each frame is a screen change of its own. Returns the sum of the two
// frames' floors: the floor of the change in which both come at once.
double discovery_frames(const Setup& setup, Figures& figures) {
  const fs::path root = fresh(setup.scratch / "discovery");
  const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
  const fs::path config = root / "PRODIGY" / "CONFIG.SM";
  {
    std::ifstream in(config, std::ios::binary);
    // Read in full before the file is opened again below, as trunc empties it.
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::ofstream out(config, std::ios::binary | std::ios::trunc);
    // 64 << 20 is 67,108,864 bytes. Writing beyond the end of the emptied file leaves a gap that
    // reads as zeros, and the old content follows it.
    out.seekp(64 << 20);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  Session s(launch(setup, setup.virozaz, work, root), root.string());
  s.first_frame();
  // The predicate keeps a view of `text`, not a copy, so the text has to outlive it; the constants
  // above do.
  const auto shows = [](int row, std::string_view text) {
    return [row, text](const e2e::Terminal& t) {
      return t.row_text(row).find(text) != std::string::npos;
    };
  };
  const Reaction please_wait = s.press_until(Key::enter, shows(12, kPleaseWait));
  // Looked at once more after the reaction: if the import is over by now, the row has changed and
  // the two frames cannot be measured apart. The run then fails before it records either of them.
  if (!shows(12, kPleaseWait)(s.terminal()))
    throw std::runtime_error("the import ended before its first frame could be told apart");
  record_change(figures, "virozaz.welcome_to_please_wait", s, please_wait, setup.caps);
  const Reaction completed = s.wait_for_update(shows(13, kPressAnyKey), 15ms, 120s);
  record_change(figures, "virozaz.please_wait_to_completed", s, completed, setup.caps);
  return static_cast<double>(floor_of(s, please_wait, setup.caps).size() +
                             floor_of(s, completed, setup.caps).size());
}

Floors virozaz_round(const Setup& setup, Figures& figures) {
  // Runs first, in a folder and a session of its own, because its sum is needed at the first Enter
  // below.
  const double discovery_floor = discovery_frames(setup, figures);
  Floors floors;
  const fs::path root = fresh(setup.scratch / "virozaz");
  const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
  Session s(launch(setup, setup.virozaz, work, root), root.string());
  const auto change = [&](const std::string& name, const Reaction& r,
                          FloorStart start = FloorStart::screen) {
    record_change(figures, "virozaz." + name, s, r, setup.caps, start);
  };
  const Reaction first = s.first_frame();
  change("first_frame", first);
  figures.add("virozaz.first_frame_us", microseconds(first.final_frame));
  floors.first_frame = floor_of(s, first, setup.caps);
  record_memory(figures, "virozaz.memory", s.memory());

  // The floor is handed in here, since this one change covers both frames of the import.
  record_change(figures, "virozaz.welcome_to_discovery", s, s.press(Key::enter), setup.caps,
                FloorStart::screen, discovery_floor);
  expect_text(s, 13, kPressAnyKey);
  change("discovery_to_menu", s.press(Key::enter));
  expect_text(s, 3, kMenuHeading);
  for (int i = 0; i < kKeysPerKind; ++i) {
    const Reaction down = s.press(Key::down);
    change("down", down);
    // Only the first Down's floor is kept, for the programs that write it themselves.
    if (i == 0) floors.down = floor_of(s, down, setup.caps);
  }

  change("about_open", s.press("a"));
  expect_text(s, 5, "[Zebquote]");
  change("about_close", s.press(Key::enter));
  expect_text(s, 3, kMenuHeading);
  change("view_open", s.press("v"));
  expect_text(s, 2, "[ZEB Parameter File]");
  change("view_close", s.press(Key::enter));
  expect_text(s, 3, kMenuHeading);
  change("help_open", s.press(Key::f1));
  change("help_close", s.press(Key::escape));
  expect_text(s, 3, kMenuHeading);

  change("sigcont", s.react_to([&] { s.signal_program(SIGCONT); }), FloorStart::nothing);
  change("resize_grow", s.react_to([&] { s.resize(30, 100); }), FloorStart::nothing);
  // The rest of the session runs at 25 by 80, and the row numbers checked below belong to that
  // size.
  change("resize", s.react_to([&] { s.resize(25, 80); }), FloorStart::nothing);
  const Reaction suspend = s.react_to([&] { s.signal_program(SIGTSTP); });
  change("suspend", suspend);
  // A program that stops while still on the alternate screen would leave the shell there, and the
  // suspend figure would not stand for a proper suspend.
  if (suspend.after.alternate) throw std::runtime_error("SIGTSTP did not give the terminal back");
  change("resume", s.react_to([&] { s.signal_program(SIGCONT); }));
  expect_text(s, 3, kMenuHeading);

  change("form_open", s.press("s"));
  expect_text(s, 2, "ZEB Startup Parameters");
  for (int i = 0; i < kKeysPerKind; ++i) change("type", s.press("x"));
  for (int i = 0; i < kKeysPerKind; ++i) change("field", s.press(Key::tab));
  change("form_close", s.press(Key::escape));
  expect_text(s, 3, kMenuHeading);

  // ESC in the main menu: the exit's logon warnings, if any, then the save question.
  const Reaction esc = s.press(Key::escape);
  figures.add("virozaz.esc_us", microseconds(esc.first_byte));
  // Closes up to four warning boxes. With one warning, the first pass finds it on row 9 and
  // presses Enter, and the second finds the question on row 11 and ends. A screen with neither
  // ends the loop too, and the check below throws. The reactions to these Enters are not recorded.
  for (int box = 0; box < 4 && s.terminal().row_text(11).find(kSaveQuestion) == std::string::npos;
       ++box) {
    if (s.terminal().row_text(9).find("[Warning!!!]") == std::string::npos) break;
    s.press(Key::enter);
  }
  if (s.terminal().row_text(11).find(kSaveQuestion) == std::string::npos) {
    throw std::runtime_error("no save question after ESC in the main menu");
  }
  change("yes_no", esc);
  change("exit", s.press("n"));
  // Taken after the exit key, so that the peak covers the whole session.
  figures.add("virozaz.maxrss_kb", static_cast<double>(s.finish()));
  return floors;
}

void virozaz_build_round(const Setup& setup, const std::string& label, const std::string& binary,
                         Figures& figures) {
  const fs::path root = fresh(setup.scratch / "build");
  const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
  // No key is sent: the program is still at its first screen when the session goes out of scope.
  Session s(launch(setup, binary, work, root), root.string());
  figures.add(label + ".first_frame_us", microseconds(s.first_frame().final_frame));
  record_memory(figures, label + ".memory", s.memory());
}

}  // namespace bench
