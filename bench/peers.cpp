// dialog and whiptail on the work that has a counterpart in virozaz.
#include <stdexcept>

#include "bench/fixtures.h"
#include "bench/workloads.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// With six items in the menu, five Downs from the first one end on the last, so each press still
// has a move to make.
constexpr int kKeysPerKind = 5;
constexpr std::string_view kMenuHeading = "MAIN CONFIGURATION MENU";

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

// The welcome window's text; both programs turn the two characters \n into line breaks.
constexpr std::string_view kWelcome =
    "Zebquote Utility\\nConfiguration and Setup Program\\n\\nWelcome to the ZEB installation and "
    "configuration  utility.  This program is provided as a convenient method of setting up  your "
    "configuration file, ZEB.CNF, and various other files needed to get  started with ZEB.  The "
    "program "
    "contains context sensitive help text  which is available any time the <F1> Help indicator is "
    "displayed in the lower left corner of the screen.\\n\\n      Press any key  to continue with "
    "the "
    "configuration.";

// A flat list of tag and text in turn, as the --menu option of both programs takes it: twelve
// strings make six items. The list height of 6 in peer_menu() goes with this count.
std::vector<std::string> menu_items() {
  return {"V", "View ZEB Parameter File",
          "S", "Change Startup Parameters",
          "Z", "Change ZEB Configuration",
          "U", "Update Parameter Files",
          "A", "About ZEB ",
          "Q", "Quit"};
}

// One program under test. It holds the Setup by reference, so the Setup must outlive it. Each
// workload below starts its own Session and waits for its end, because all of them use the same
// report file in dir.
struct Peer {
  std::string name;  // "dialog" or "whiptail": the prefix of its figures
  std::string binary;
  const Setup& setup;
  // Both the program's working directory and the place where Session has rss_exec write its
  // report.
  fs::path dir;

  // Naming rss_exec as launcher is what gives the Session an exec time, a pid and a peak resident
  // set; without it first_frame() would leave its times at zero and memory() would throw.
  Launch launch(std::vector<std::string> args) const {
    return Launch{binary, std::move(args), dir.string(), environment(setup, dir),
                  setup.tool("rss_exec")};
  }
  void change(Figures& figures, const std::string& what, const Session& s,
              const Reaction& r) const {
    record_change(figures, name + "." + what, s, r, setup.caps);
  }
  // Reads /proc, so the program must still be running: call it before the key that ends the
  // program.
  void memory(Figures& figures, const Session& s) const {
    const Memory m = s.memory();
    figures.add(name + ".memory.hwm_kb", static_cast<double>(m.hwm));
    figures.add(name + ".memory.pss_kb", static_cast<double>(m.pss));
    figures.add(name + ".memory.private_dirty_kb", static_cast<double>(m.private_dirty));
    figures.add(name + ".memory.rss_kb", static_cast<double>(m.rss));
  }

  // The message box as the first frame, its memory, Enter to leave it.
  void msgbox(Figures& figures) const {
    // After the text come height and width: 16 rows by 71 columns fit the session's 25 by 80
    // screen.
    Session s(launch({"--title", "[VIROZAZ]", "--msgbox", std::string(kWelcome), "16", "71"}),
              dir.string());
    const Reaction first = s.first_frame();
    figures.add(name + ".first_frame_us", microseconds(first.final_frame));
    change(figures, "first_frame", s, first);
    memory(figures, s);
    change(figures, "msgbox_exit", s, s.press(Key::enter));
    // The peak comes from wait4 and exists only once the program has ended, so this has to follow
    // the Enter that closes the box.
    figures.add(name + ".msgbox.maxrss_kb", static_cast<double>(s.finish()));
  }

  // Downs in the menu, ESC to leave; dialog also opens its help text over the menu.
  void menu(Figures& figures, std::vector<std::string> options, bool help) const {
    Session s(peer_menu(setup, name, dir, std::move(options)), dir.string());
    // The result is dropped but the wait is needed: a Down sent earlier would have the rest of the
    // first frame counted as its own update.
    s.first_frame();
    for (int i = 0; i < kKeysPerKind; ++i) change(figures, "down", s, s.press(Key::down));
    // press() throws when a key brings no output, so F1 goes only to a peer that was started with
    // a help file.
    if (help) {
      change(figures, "box_open", s, s.press(Key::f1));
      change(figures, "box_close", s, s.press(Key::enter));
    }
    const Reaction esc = s.press(Key::escape);
    // The time to the first byte includes any wait the program makes to tell a lone ESC from the
    // start of a longer key sequence.
    figures.add(name + ".esc_us", microseconds(esc.first_byte));
    change(figures, "exit", s, esc);
    s.finish();
  }

  // Five characters typed after the ten of C:\PRODIGY make fifteen, which stay within a box 40
  // columns wide.
  void inputbox(Figures& figures) const {
    Session s(launch({"--inputbox", "PRODIGY PATH", "8", "40", "C:\\PRODIGY"}), dir.string());
    s.first_frame();
    for (int i = 0; i < kKeysPerKind; ++i) change(figures, "type", s, s.press("x"));
    s.press(Key::enter);
    s.finish();
  }
};

}  // namespace

// Builds the command line in the order flag, options, --menu, heading, sizes, items. The options
// must precede --menu, since what follows the sizes is read as items. A peer name other than
// "dialog" selects whiptail.
Launch peer_menu(const Setup& setup, const std::string& peer, const fs::path& dir,
                 std::vector<std::string> options) {
  // The same switch is spelled differently by the two programs; it hides the one-letter tags and
  // leaves the texts.
  std::vector<std::string> args = {peer == "dialog" ? "--no-tags" : "--notags"};
  args.insert(args.end(), options.begin(), options.end());
  for (const std::string& a : {std::string("--menu"), std::string(kMenuHeading), std::string("15"),
                               std::string("71"), std::string("6")}) {
    args.push_back(a);
  }
  for (const std::string& item : menu_items()) args.push_back(item);
  return Launch{peer == "dialog" ? setup.dialog : setup.whiptail, args, dir.string(),
                environment(setup, dir), setup.tool("rss_exec")};
}

// The help text has to be on disk before menu() passes its path with --hfile.
void dialog_round(const Setup& setup, Figures& figures) {
  const fs::path dir = fresh(setup.scratch / "dialog");
  const fs::path about = dir / "about.txt";
  write_file(about, std::string(kAboutLines));
  const Peer dialog{"dialog", setup.dialog, setup, dir};
  dialog.msgbox(figures);
  dialog.menu(figures, {"--hfile", about.string()}, true);
  dialog.inputbox(figures);
}

// Without a help file there are no box_open and box_close figures for whiptail.
void whiptail_round(const Setup& setup, Figures& figures) {
  const Peer whiptail{"whiptail", setup.whiptail, setup, fresh(setup.scratch / "whiptail")};
  whiptail.msgbox(figures);
  whiptail.menu(figures, {}, false);
  whiptail.inputbox(figures);
}

}  // namespace bench
