// virozaz against dialog, whiptail and the floor; prints a Markdown report.
//   virozaz_bench [--rounds N] [--quick] [--virozaz PATH] [--build LABEL=PATH]...
//                 [--dialog PATH] [--whiptail PATH]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "bench/workloads.h"

namespace {

using bench::Figures;

// Defaults hold for a run with no options. VIROZAZ_BINARY_DIR must expand to a string literal,
// since it is joined to "/virozaz" by literal concatenation.
struct Arguments {
  int rounds = 11;
  std::string virozaz = VIROZAZ_BINARY_DIR "/virozaz";
  std::vector<std::pair<std::string, std::string>> builds;  // other builds: label, binary
  std::string dialog = "/usr/bin/dialog";
  std::string whiptail = "/usr/bin/whiptail";
  bool quick = false;  // smaller scale runs, for trying the benchmark out
};

// An option that takes a value matches only when another argument follows it, so a trailing
// "--rounds" falls through to the usage text and exit status 2, as an unknown option does. The
// value itself is taken as it stands: "--dialog --quick" sets the dialog path to "--quick". main
// calls this before it makes the scratch directory, so leaving by std::exit has nothing to clean
// up.
Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--rounds" && has_value) {
      // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all end as one round;
      // without a round there would be no samples to take medians of.
      a.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--virozaz" && has_value) {
      a.virozaz = argv[++i];
    } else if (arg == "--build" && has_value &&
               std::string(argv[i + 1]).find('=') != std::string::npos) {
      const std::string v = argv[++i];
      // The split is at the first '=', so "old=/tmp/a=b" gives the label "old" and the path
      // "/tmp/a=b". The label later serves as the prefix of that build's figure names.
      a.builds.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
    } else if (arg == "--dialog" && has_value) {
      a.dialog = argv[++i];
    } else if (arg == "--whiptail" && has_value) {
      a.whiptail = argv[++i];
    } else if (arg == "--quick") {
      a.quick = true;
    } else {
      std::cerr
          << "usage: virozaz_bench [--rounds N] [--quick] [--virozaz PATH] [--build LABEL=PATH]... "
             "[--dialog PATH] [--whiptail PATH]\n";
      std::exit(2);
    }
  }
  return a;
}

// snprintf keeps within the buffer by cutting a longer result short. A ratio with a zero divisor
// does not fail here, it prints as "inf" or "nan".
std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Figures named "_us" are microseconds and the tables show milliseconds: 1234 becomes "1.23".
std::string ms(double us) { return fixed(us / 1000.0, 2); }

// Gives the section functions their read access to the figures and gathers the verdicts they reach
// on the way, so that main can print all targets together after the last section.
class Report {
 public:
  explicit Report(const Figures& f) : f_(f) {}

  double med(const std::string& name) const { return f_.median(name); }
  bool has(const std::string& name) const { return f_.has(name); }
  // Asks for the median only once the figure is known to exist; a missing one shows as "-" and
  // leaves the table whole.
  std::string value(const std::string& name, int decimals = 0) const {
    return has(name) ? fixed(med(name), decimals) : std::string("-");
  }
  // bytes / floor of a change, "-" when the program has no such change.
  std::string bytes_and_floor(const std::string& change) const {
    // The result fills three table cells, so the answer for a missing change needs three dashes to
    // keep the columns aligned. Only ".bytes" is looked up first: whoever records it must record
    // ".floor" too. 130 bytes against 100 give "130 | 100 | 1.30".
    if (!has(change + ".bytes")) return "- | - | -";
    const double b = med(change + ".bytes"), fl = med(change + ".floor");
    return fixed(b, 0) + " | " + fixed(fl, 0) + " | " +
           (fl > 0 ? fixed(b / fl, 2) : std::string("-"));
  }

  // A missed target is only a line of the report; it does not change the exit status of the
  // program.
  void target(const std::string& what, bool met, const std::string& figures) {
    targets_.push_back("- " + what + ": **" + (met ? "met" : "missed") + "** (" + figures + ")");
  }
  const std::vector<std::string>& targets() const { return targets_; }

 private:
  // Held by reference, so the Figures must outlive the Report; main declares them first in the
  // same block.
  const Figures& f_;
  std::vector<std::string> targets_;
};

// One row of the tables in screen_changes. The three names are the middle part of a figure name:
// "down" in ours is read as "virozaz.down.bytes", "virozaz.down.floor" and so on. An empty
// counterpart means that the program has no comparable change.
struct Change {
  const char* title;
  const char* ours;    // virozaz's figure name
  const char* dialog;  // the counterparts, or ""
  const char* whiptail;
  bool held_to_floor;  // the 1.3 x floor target applies
};

// The order here is the order of the rows in both tables. Suspend and resume are not held to the
// floor one by one, because screen_changes judges the sum of the two. A name must match the one
// under which the rounds record the figure, otherwise its row shows dashes, and a row held to the
// floor asks for a median that does not exist.
const Change kChanges[] = {
    {"first frame (welcome; dialog and whiptail: a msgbox as large)", "first_frame", "first_frame",
     "first_frame", true},
    // Two frames the program must show ("Please Wait" while the import runs, then its
    // result) against the sum of their floors, each measured in the two rows after it.
    {"welcome → discovery box (both of its frames)", "welcome_to_discovery", "", "", true},
    {"welcome → Please Wait (a long import running)", "welcome_to_please_wait", "", "", true},
    {"Please Wait → import completed", "please_wait_to_completed", "", "", true},
    {"discovery box → main menu", "discovery_to_menu", "", "", false},
    {"yes/no prompt (ESC in the menu)", "yes_no", "", "", true},
    {"SIGCONT (full redraw)", "sigcont", "", "", true},
    {"resize to 100x30 (full redraw)", "resize_grow", "", "", false},
    {"resize back to 80x25 (full redraw)", "resize", "", "", true},
    {"suspend (SIGTSTP: the terminal given back)", "suspend", "", "", false},
    {"resume (SIGCONT: the terminal taken, full redraw)", "resume", "", "", false},
    {"startup form opened", "form_open", "", "", false},
    {"form closed", "form_close", "", "", true},
    {"About box opened (dialog: F1 help text over the menu)", "about_open", "box_open", "", true},
    {"About box closed (dialog: help text closed)", "about_close", "box_close", "", true},
    {"help opened", "help_open", "", "", false},
    {"help closed, back to the menu", "help_close", "", "", true},
    {"view opened", "view_open", "", "", true},
    {"view closed", "view_close", "", "", true},
    {"field to field (only the cursor moves)", "field", "", "", true},
    {"a character typed into a field", "type", "type", "type", false},
    {"main menu Down", "down", "down", "down", false},
    {"exit (dialog, whiptail: ESC in the menu)", "exit", "exit", "exit", false},
};

// Prints the two byte tables from kChanges, then walks the same rows again for the floor target.
// The sums for suspend and resume are worked out between the tables and used again in that target.
void screen_changes(Report& r) {
  std::cout << "## Bytes of every screen change against its floor (median)\n\n"
            << "| screen change | virozaz | floor | ratio | dialog | floor | ratio | whiptail | "
               "floor | ratio |\n"
            << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  // Yields three cells whether the counterpart is unnamed or named but not recorded, the second
  // case being caught by bytes_and_floor.
  const auto peer = [&r](const char* who, const char* name) {
    return std::string(name).empty() ? std::string("- | - | -")
                                     : r.bytes_and_floor(std::string(who) + "." + name);
  };
  for (const Change& c : kChanges) {
    std::cout << "| " << c.title << " | " << r.bytes_and_floor(std::string("virozaz.") + c.ours)
              << " | " << peer("dialog", c.dialog) << " | " << peer("whiptail", c.whiptail)
              << " |\n";
  }
  // A sum of two medians, not the median of the sums: 60 and 90 bytes make 150 even if no single
  // round had that total.
  const double sr = r.med("virozaz.suspend.bytes") + r.med("virozaz.resume.bytes");
  const double sr_floor = r.med("virozaz.suspend.floor") + r.med("virozaz.resume.floor");
  std::cout << "| suspend and resume (the two above) | " << sr << " | " << sr_floor << " | "
            << fixed(sr / sr_floor, 2) << " | - | - | - | - | - | - |\n\n";

  std::cout << "### Where virozaz's bytes go (median bytes)\n\n"
            << "| screen change | glyphs and REP | SGR | cursor motion | erase | other (modes, "
               "charsets) |\n"
            << "|---|---:|---:|---:|---:|---:|\n";
  for (const Change& c : kChanges) {
    const std::string n = std::string("virozaz.") + c.ours;
    std::cout << "| " << c.title << " | " << r.value(n + ".glyphs") << " | " << r.value(n + ".sgr")
              << " | " << r.value(n + ".motion") << " | " << r.value(n + ".erase") << " | "
              << r.value(n + ".other") << " |\n";
  }
  std::cout << "\n";

  // Starts true and turns false at the first row over the limit, while the loop goes on to find
  // the worst row for the text of the verdict.
  bool all = true;
  std::string worst;
  double worst_ratio = 0;
  for (const Change& c : kChanges) {
    if (!c.held_to_floor) continue;
    const std::string n = std::string("virozaz.") + c.ours;
    // A floor of 0 means that nothing had to be sent; counting it as 1 avoids a division by zero
    // and still shows waste, as 3 bytes over a floor of 0 give the ratio 3.
    const double ratio = r.med(n + ".bytes") / std::max(1.0, r.med(n + ".floor"));
    all = all && ratio <= 1.3;
    // Strictly greater, so among equal ratios the first row of the table is the one named.
    if (ratio > worst_ratio) {
      worst_ratio = ratio;
      worst = c.title;
    }
  }
  // Kept out of the search for the worst row and reported beside it, so the "worst" figure may
  // read below 1.3 while this pair alone misses the target.
  const double sr_ratio = sr / sr_floor;
  r.target("every screen change of the table and the first frame at most 1.3 x its floor",
           all && sr_ratio <= 1.3,
           "worst " + fixed(worst_ratio, 2) + ": " + worst + "; suspend and resume " +
               fixed(sr_ratio, 2));
  // Equal byte counts meet this target and the next, as both compare with <=.
  const double down = r.med("virozaz.down.bytes"), wt_down = r.med("whiptail.down.bytes");
  r.target("menu Down at or below whiptail's bytes", down <= wt_down,
           fixed(down, 0) + " against " + fixed(wt_down, 0));
  const double exit = r.med("virozaz.exit.bytes"), dl_exit = r.med("dialog.exit.bytes");
  r.target("the exit at or below dialog's bytes", exit <= dl_exit,
           fixed(exit, 0) + " against " + fixed(dl_exit, 0));
}

// Both ratios divide one median by another. Builds given with --build are listed for comparison
// only; the targets look at the main binary alone.
void first_frames(Report& r, const Arguments& a) {
  const double ours = r.med("virozaz.first_frame_us");
  const double floor = r.med("one_write.first_frame_us");
  const double dialog = r.med("dialog.first_frame_us");
  std::cout << "## Exec to the first complete frame (ms, median)\n\n"
            << "| virozaz | one_write (static, exec and one write of the floor) | dialog --msgbox "
               "| whiptail --msgbox | "
               "virozaz / one_write | virozaz / dialog |\n|---:|---:|---:|---:|---:|---:|\n"
            << "| " << ms(ours) << " | " << ms(floor) << " | " << ms(dialog) << " | "
            << ms(r.med("whiptail.first_frame_us")) << " | " << fixed(ours / floor, 2) << " | "
            << fixed(ours / dialog, 2) << " |\n\n";
  if (!a.builds.empty()) {
    std::cout << "Other builds of virozaz, started the same way:\n\n| build | first frame (ms) "
                 "|\n|---|---:|\n";
    // The label stands in the place of the program name in the figure, so "old" is read as
    // "old.first_frame_us".
    for (const auto& [label, binary] : a.builds) {
      std::cout << "| " << label << " | " << ms(r.med(label + ".first_frame_us")) << " |\n";
    }
    std::cout << "\n";
  }
  r.target("first frame at most 1.6 x exec and one write", ours <= 1.6 * floor,
           fixed(ours / floor, 2));
  r.target("first frame at most 0.5 of dialog's", ours <= 0.5 * dialog, fixed(ours / dialog, 2));
}

// key_echo is both the last row and the yardstick: each CPU figure is divided by its median, so
// its own row shows 1.00.
void cpu_and_calls(Report& r) {
  const double echo = r.med("key_echo.cpu_per_key_us");
  std::cout
      << "## CPU and system calls per key (Down and Up in a six-item menu)\n\n"
      << "CPU is the program's own time on the processor (user and system, "
         "/proc/PID/schedstat) over 200 keys a round, each key sent once the answer to the one "
         "before "
         "had come; system calls are counted by `strace -f` over 40 keys, from the read of the "
         "first key "
         "to the read of the last.\n\n"
      << "| program | CPU per key (µs, median) | / key_echo | system calls per key | of them |\n"
      << "|---|---:|---:|---:|---|\n";
  for (const std::string who : {"virozaz", "dialog", "whiptail", "key_echo"}) {
    const double cpu = r.med(who + ".cpu_per_key_us");
    // Built from the calls that have a figure, in the order of the list below, for example "read
    // 1.0, write 1.0". A call that was not recorded is left out rather than shown as 0.
    std::string calls;
    for (const std::string name :
         {"read", "write", "poll", "pselect6", "select", "ioctl", "rt_sigprocmask", "rt_sigaction",
          "clock_gettime", "newfstatat"}) {
      const std::string key = who + ".syscalls." + name;
      // The parentheses matter: + binds tighter than ?:, so without them an empty list would get
      // "" appended and stay empty for good.
      if (r.has(key)) calls += (calls.empty() ? "" : ", ") + name + " " + fixed(r.med(key), 1);
    }
    std::cout << "| " << who << " | " << fixed(cpu, 1) << " | " << fixed(cpu / echo, 2) << " | "
              << r.value(who + ".syscalls_per_key", 1) << " | " << calls << " |\n";
  }
  std::cout << "\n";
  const double ours = r.med("virozaz.cpu_per_key_us");
  r.target("CPU per menu Down at most 1.5 x one read and one write", ours <= 1.5 * echo,
           fixed(ours / echo, 2));
}

// The ESC row is measured differently from the others, to the first byte of the answer instead of
// the last. The message box rows compare virozaz's About box with dialog's box, under their two
// different figure names.
void update_times(Report& r) {
  std::cout << "## Key to the end of the screen update (ms, median)\n\n"
            << "| key | virozaz | dialog | whiptail |\n|---|---:|---:|---:|\n";
  const auto t = [&r](const std::string& n) { return r.has(n) ? ms(r.med(n)) : std::string("-"); };
  std::cout << "| main menu Down | " << t("virozaz.down.last_us") << " | "
            << t("dialog.down.last_us") << " | " << t("whiptail.down.last_us") << " |\n"
            << "| a character typed | " << t("virozaz.type.last_us") << " | "
            << t("dialog.type.last_us") << " | " << t("whiptail.type.last_us") << " |\n"
            << "| message box opened | " << t("virozaz.about_open.last_us") << " | "
            << t("dialog.box_open.last_us") << " | - |\n"
            << "| message box closed | " << t("virozaz.about_close.last_us") << " | "
            << t("dialog.box_close.last_us") << " | - |\n"
            << "| ESC in the menu, to the first byte | " << t("virozaz.esc_us") << " | "
            << t("dialog.esc_us") << " | " << t("whiptail.esc_us") << " |\n\n";
}

void slow_line(Report& r) {
  std::cout
      << "## Five Downs at key repeat (25 a second) over a 2400-baud line (240 bytes/s, median)\n\n"
      << "From the first key to the read after which the screen stayed final; the floor is the "
         "floor of "
         "the whole change (one frame for the five keys) at the line's speed.\n\n"
      << "| program | time (s) | bytes | its floor (s) |\n|---|---:|---:|---:|\n";
  for (const std::string who : {"virozaz", "whiptail", "dialog"}) {
    std::cout << "| " << who << " | " << r.value(who + ".slow_line_s", 2) << " | "
              << r.value(who + ".slow_line_bytes") << " | "
              << r.value(who + ".slow_line_floor_s", 2) << " |\n";
  }
  std::cout << "\n";
  const double ours = r.med("virozaz.slow_line_s");
  // At 240 bytes/s half a second carries 120 bytes, and at 25 keys a second the fifth key comes
  // 0.16 s after the first, so a full answer to each key soon uses up the limit.
  r.target("five Downs over 2400 baud in at most 0.5 s", ours <= 0.5, fixed(ours, 2) + " s");
}

void memory(Report& r, const Arguments& a) {
  std::cout << "## Memory at the first screen (KiB, median)\n\n"
            << "PSS is what the process costs the system (shared pages divided among their users); "
               "private "
               "dirty pages are its own; VmHWM is the peak resident set so far.\n\n"
            << "| program | PSS | private dirty | RSS | VmHWM |\n|---|---:|---:|---:|---:|\n";
  // Pairs of the title shown and the prefix of the figure names. The other builds are added next
  // so that all virozaz rows stand together above dialog and whiptail.
  std::vector<std::pair<std::string, std::string>> rows = {{"virozaz (measured above)", "virozaz"}};
  for (const auto& [label, binary] : a.builds) rows.emplace_back("virozaz, " + label, label);
  rows.emplace_back("dialog --msgbox", "dialog");
  rows.emplace_back("whiptail --msgbox", "whiptail");
  for (const auto& [title, who] : rows) {
    const std::string m = who + ".memory.";
    std::cout << "| " << title << " | " << r.value(m + "pss_kb") << " | "
              << r.value(m + "private_dirty_kb") << " | " << r.value(m + "rss_kb") << " | "
              << r.value(m + "hwm_kb") << " |\n";
  }
  std::cout << "\nPeak resident set of a whole virozaz session (wait4): "
            << r.value("virozaz.maxrss_kb") << " KiB.\n\n";
}

// Least-squares slope of time against position.
double slope(const std::vector<double>& times) {
  // Positions count from 1, the first sample being x = 1. The result is in the unit of the samples
  // per position.
  const double n = static_cast<double>(times.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double x = static_cast<double>(i + 1);
    sx += x;
    sy += times[i];
    sxx += x * x;
    sxy += x * times[i];
  }
  // This is zero with no sample or just one, where no line is defined, and the slope is then given
  // as 0. For times 10, 12, 14 it is 3 * 14 - 6 * 6 = 6, and the slope is (3 * 76 - 6 * 36) / 6 =
  // 2.
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// Each list must hold at least one size and be in ascending order: the targets at the end take the
// last entry as the largest.
void scale(Report& r, const Figures& f, const std::vector<int>& paths,
           const std::vector<int>& pages, const std::vector<int>& lines,
           const std::vector<int>& records) {
  std::cout << "## Scale\n\n### The discovery's PATH search (Enter at the welcome to the not-found "
               "warning)\n\n"
            << "| PATH elements (host names in lower case) | ms (median) |\n|---:|---:|\n";
  for (int n : paths)
    std::cout << "| " << n << " | " << ms(r.med("scale.path." + std::to_string(n) + "_us"))
              << " |\n";
  std::cout << "\n### PgDn from the first page to the last\n\n"
            << "| pages | mean per PgDn (ms) | slope per page (µs) | whole walk (s) "
               "|\n|---:|---:|---:|---:|\n";
  // Overwritten on every turn of the loop, so both end with the values of the last size. With
  // --quick that is the walk of 100 pages, whatever the name says.
  double walk_1000 = 0, slope_last = 0;
  for (int p : pages) {
    // The samples must stay in the order of the key presses, since slope() takes the index as the
    // page position; sorting them would turn plain scatter into a slope.
    const std::vector<double>& t = f.samples("scale.pages." + std::to_string(p) + "_us");
    double total = 0;
    for (double v : t) total += v;
    std::cout << "| " << p << " | " << ms(total / static_cast<double>(t.size())) << " | "
              << fixed(slope(t), 2) << " | " << fixed(total / 1e6, 2) << " |\n";
    walk_1000 = total / 1e6;
    slope_last = slope(t);
  }
  std::cout << "\n### One help page of many lines, opened by F1\n\n| lines | ms (median) | bytes "
               "| floor | ratio |\n|---:|---:|---:|---:|---:|\n";
  for (int n : lines) {
    const std::string k = "scale.long_page." + std::to_string(n);
    std::cout << "| " << n << " | " << ms(r.med(k + "_us")) << " | " << r.value(k + "_bytes")
              << " | " << r.value(k + "_floor") << " | "
              << fixed(r.med(k + "_bytes") / std::max(1.0, r.med(k + "_floor")), 2) << " |\n";
  }
  std::cout << "\n### F1 with the category as the last index record\n\n| index records | ms "
               "(median) |\n|---:|---:|\n";
  for (int n : records)
    std::cout << "| " << n << " | " << ms(r.med("scale.index." + std::to_string(n) + "_us"))
              << " |\n";
  std::cout << "\n";

  const double path_big = r.med("scale.path." + std::to_string(paths.back()) + "_us");
  // The figure is in microseconds, so 100000 is the 100 ms of the text.
  r.target("PATH search with " + std::to_string(paths.back()) + " elements well under 100 ms",
           path_big < 100000, ms(path_big) + " ms");
  // Both conditions must hold. A slope of 1 µs a page would make the last of 1000 pages about 1 ms
  // slower than the first; a negative slope, from times that fall, passes.
  r.target("a " + std::to_string(pages.back()) +
               "-page walk under 1 s, PgDn constant in the page number",
           walk_1000 < 1.0 && slope_last < 1.0,
           fixed(walk_1000, 2) + " s, " + fixed(slope_last, 2) + " µs more a page");
  // The long page shows other lines than the short one, so each is held to the floor
  // of its own frame; its time is that of reading every line, which it must.
  const std::string big = "scale.long_page." + std::to_string(lines.back());
  const double page_ratio = r.med(big + "_bytes") / std::max(1.0, r.med(big + "_floor"));
  r.target("a " + std::to_string(lines.back()) +
               "-line page draws only what shows (at most 1.3 x "
               "the floor of its frame)",
           page_ratio <= 1.3,
           fixed(r.med(big + "_bytes"), 0) + " bytes against a floor of " +
               fixed(r.med(big + "_floor"), 0) + ": " + fixed(page_ratio, 2));
}

}  // namespace

// Measures everything first and prints afterwards. Progress goes to stderr and the report to
// stdout, so redirecting stdout gives clean Markdown. The exit status is 1 when the scratch
// directory cannot be made or an exception is caught.
int main(int argc, char** argv) {
  const Arguments args = parse(argc, argv);
  namespace fs = std::filesystem;
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X's;
  // from then on it holds the path of the directory.
  char scratch_template[] = "/tmp/virozaz_bench.XXXXXX";
  if (::mkdtemp(scratch_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  int status = 0;
  // A std::exception thrown in here, during a measurement or the report, ends in the handler
  // below, so control still reaches the removal of the scratch directory.
  try {
    // The values go in by position, so this order must follow the one that bench::Setup expects.
    const bench::Setup setup{VIROZAZ_SOURCE_DIR,
                             VIROZAZ_BINARY_DIR,
                             scratch_template,
                             args.virozaz,
                             args.dialog,
                             args.whiptail,
                             bench::Capabilities::of("xterm-256color")};
    // --quick drops the largest size of this list and of the page and record lists; the line
    // counts stay the same. The report judges the last entry, so new sizes must keep the ascending
    // order.
    const std::vector<int> paths =
        args.quick ? std::vector<int>{0, 1000} : std::vector<int>{0, 1000, 5000};
    const std::vector<int> pages =
        args.quick ? std::vector<int>{10, 100} : std::vector<int>{10, 100, 1000};
    const std::vector<int> lines = {17, 10000};
    const std::vector<int> records =
        args.quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 10000, 100000};
    Figures figures;
    // Filled by virozaz_round and read by one_write_round, cpu_round and syscall_counts, which
    // therefore have to come after it.
    bench::Floors floors;
    // Each round runs every program once, in an order that rotates, so that a drift of
    // the machine falls on all alike.
    for (int round = 0; round < args.rounds; ++round) {
      std::cerr << "round " << round + 1 << " of " << args.rounds << "\n";
      std::vector<std::function<void()>> runs = {
          [&] { floors = bench::virozaz_round(setup, figures); },
          [&] { bench::dialog_round(setup, figures); },
          [&] { bench::whiptail_round(setup, figures); },
      };
      for (const auto& [label, binary] : args.builds) {
        // In C++17 a structured binding cannot be captured directly, so label and binary are
        // captured with initialisers, which also gives each closure its own copies.
        runs.push_back([&, label = label, binary = binary] {
          bench::virozaz_build_round(setup, label, binary, figures);
        });
      }
      // Rotates left by the round number. With the three fixed runs, round 1 starts with dialog
      // and runs virozaz last, and round 3 is back at the first order. Those three also keep the
      // size above zero for the modulo.
      std::rotate(runs.begin(), runs.begin() + round % static_cast<int>(runs.size()), runs.end());
      for (const auto& run : runs) run();
      // Outside the rotated list, because these two need the floors of this round and
      // virozaz_round may have run last.
      bench::one_write_round(setup, floors, figures);
      bench::cpu_round(setup, floors, figures);
      // Runs in the first five rounds at most, so these medians rest on fewer samples than the
      // others when --rounds is above 5.
      if (round < 5) bench::slow_line_round(setup, figures);
    }
    std::cerr << "system calls\n";
    // Taken once, after the rounds, with the floors that the last round left behind.
    bench::syscall_counts(setup, floors, figures);
    for (int n : paths) {
      std::cerr << "PATH of " << n << " elements\n";
      bench::scale_path(setup, figures, n, 3);
    }
    for (int p : pages) {
      std::cerr << "PgDn through " << p << " pages\n";
      bench::scale_pages(setup, figures, p);
    }
    for (int n : lines) bench::scale_long_page(setup, figures, n, 5);
    for (int n : records) bench::scale_index(setup, figures, n, 7);

    // The sections below may run only now that every figure is in, as they take medians that must
    // exist. Their order is also the order of the verdicts.
    Report report(figures);
    std::cout << "# virozaz against dialog, whiptail and the floor: " << args.rounds
              << " rounds\n\n";
    screen_changes(report);
    first_frames(report, args);
    cpu_and_calls(report);
    update_times(report);
    slow_line(report);
    memory(report, args);
    scale(report, figures, paths, pages, lines, records);
    std::cout << "## Targets\n\n";
    // Must follow all the sections, since each adds its verdicts while it prints.
    for (const std::string& t : report.targets()) std::cout << t << "\n";
  } catch (const std::exception& e) {
    std::cerr << "virozaz_bench: " << e.what() << "\n";
    status = 1;
  }
  // Reached with or without an exception, and takes everything the runs left in the scratch
  // directory with it.
  fs::remove_all(scratch_template);
  return status;
}
