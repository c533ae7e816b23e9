// virozaz against dialog and against the least bytes; prints a Markdown report.
//   virozaz_bench [--rounds N] [--virozaz PATH] [--dialog PATH] [--quick]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/workloads.h"

namespace {

using bench::Figures;

struct Arguments {
  int rounds = 11;
  std::string virozaz = VIROZAZ_BINARY_DIR "/virozaz";
  std::string dialog = "/usr/bin/dialog";
  bool quick = false;  // smaller scale runs, for trying the benchmark out
};

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      a.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--virozaz" && i + 1 < argc) {
      a.virozaz = argv[++i];
    } else if (arg == "--dialog" && i + 1 < argc) {
      a.dialog = argv[++i];
    } else if (arg == "--quick") {
      a.quick = true;
    } else {
      std::cerr << "usage: virozaz_bench [--rounds N] [--virozaz PATH] [--dialog PATH] [--quick]\n";
      std::exit(2);
    }
  }
  return a;
}

std::string fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string ms(double us) { return fixed(us / 1000.0, 2); }

void first_frames(const Figures& f) {
  const double ours = f.median("virozaz.first_frame_us");
  std::cout << "## Exec to the first complete frame (ms, median)\n\n"
            << "| virozaz welcome | dialog --msgbox 16x71 | dialog --menu | dialog --inputbox | ours / msgbox |\n"
            << "|---:|---:|---:|---:|---:|\n"
            << "| " << ms(ours) << " | " << ms(f.median("dialog.msgbox.first_frame_us")) << " | "
            << ms(f.median("dialog.menu.first_frame_us")) << " | " << ms(f.median("dialog.inputbox.first_frame_us"))
            << " | " << fixed(ours / f.median("dialog.msgbox.first_frame_us"), 2) << " |\n\n";
}

struct KeyKind {
  const char* title;
  std::string ours, theirs;  // figure names without the suffix
};

const KeyKind kKeyKinds[] = {
    {"menu bar, Down", "virozaz.down", "dialog.down"},
    {"a character typed into a field", "virozaz.type", "dialog.type"},
    {"message box opened", "virozaz.box_open", "dialog.box_open"},
    {"message box closed", "virozaz.box_close", "dialog.box_close"},
};

double med(const Figures& f, const std::string& name, const char* what) { return f.median(name + "." + what); }

void bytes_per_key(const Figures& f) {
  std::cout << "## Bytes per key (median) and against the least repaint\n\n"
            << "| key | virozaz bytes | dialog bytes | ours / dialog | virozaz cells changed | least | ours / least "
               "| dialog cells changed | least | dialog / least |\n"
            << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const KeyKind& k : kKeyKinds) {
    const double ours = med(f, k.ours, "bytes");
    const double theirs = med(f, k.theirs, "bytes");
    std::cout << "| " << k.title << " | " << ours << " | " << theirs << " | " << fixed(ours / theirs, 2) << " | "
              << med(f, k.ours, "changed") << " | " << med(f, k.ours, "least") << " | "
              << fixed(ours / med(f, k.ours, "least"), 2) << " | " << med(f, k.theirs, "changed") << " | "
              << med(f, k.theirs, "least") << " | " << fixed(theirs / med(f, k.theirs, "least"), 2) << " |\n";
  }
  const double ours_box = med(f, "virozaz.box_open", "bytes") + med(f, "virozaz.box_close", "bytes");
  const double theirs_box = med(f, "dialog.box_open", "bytes") + med(f, "dialog.box_close", "bytes");
  const double ours_least = med(f, "virozaz.box_open", "least") + med(f, "virozaz.box_close", "least");
  const double theirs_least = med(f, "dialog.box_open", "least") + med(f, "dialog.box_close", "least");
  std::cout << "| message box opened and closed | " << ours_box << " | " << theirs_box << " | "
            << fixed(ours_box / theirs_box, 2) << " | | " << ours_least << " | " << fixed(ours_box / ours_least, 2)
            << " | | " << theirs_least << " | " << fixed(theirs_box / theirs_least, 2) << " |\n\n";

  std::cout << "### Where the bytes go (median bytes per key)\n\n"
            << "| key | program | glyphs | SGR | cursor motion | erase | other | pen reset at the end | glyphs in "
               "the least |\n"
            << "|---|---|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const KeyKind& k : kKeyKinds) {
    for (const std::string& who : {k.ours, k.theirs}) {
      std::cout << "| " << k.title << " | " << who.substr(0, who.find('.')) << " | " << med(f, who, "glyphs") << " | "
                << med(f, who, "sgr") << " | " << med(f, who, "motion") << " | " << med(f, who, "erase") << " | "
                << med(f, who, "other") << " | " << med(f, who, "trailing") << " | " << med(f, who, "least_glyphs")
                << " |\n";
    }
  }
  std::cout << "\n";
}

void update_times(const Figures& f) {
  std::cout << "## Key to the end of the screen update (ms, median)\n\n"
            << "| key | virozaz | dialog | ours / dialog |\n|---|---:|---:|---:|\n";
  for (const KeyKind& k : kKeyKinds) {
    const double ours = med(f, k.ours, "last_us");
    const double theirs = med(f, k.theirs, "last_us");
    std::cout << "| " << k.title << " | " << ms(ours) << " | " << ms(theirs) << " | " << fixed(ours / theirs, 2)
              << " |\n";
  }
  std::cout << "| ESC in the main menu, to the first byte of the reaction | " << ms(f.median("virozaz.esc_us"))
            << " | " << ms(f.median("dialog.esc_us")) << " | "
            << fixed(f.median("virozaz.esc_us") / f.median("dialog.esc_us"), 2) << " |\n\n";
}

void memory(const Figures& f) {
  const double ours = f.median("virozaz.maxrss_kb");
  std::cout << "## Peak resident memory (wait4 ru_maxrss, KiB, median)\n\n"
            << "| virozaz (whole session) | dialog --msgbox | dialog --menu + help | dialog --inputbox | ours / "
               "dialog's smallest |\n|---:|---:|---:|---:|---:|\n";
  const double smallest =
      std::min({f.median("dialog.msgbox.maxrss_kb"), f.median("dialog.menu.maxrss_kb"),
                f.median("dialog.inputbox.maxrss_kb")});
  std::cout << "| " << ours << " | " << f.median("dialog.msgbox.maxrss_kb") << " | "
            << f.median("dialog.menu.maxrss_kb") << " | " << f.median("dialog.inputbox.maxrss_kb") << " | "
            << fixed(ours / smallest, 2) << " |\n\n";
}

// Resident memory by mapping in the main menu, the larger first.
void memory_by_mapping(const Figures& f) {
  std::vector<std::pair<double, std::string>> rows;
  std::vector<std::string> names = f.names_after("virozaz.resident.");
  for (const std::string& n : f.names_after("dialog.resident.")) {
    if (!f.has("virozaz.resident." + n)) names.push_back(n);
  }
  double ours_total = 0, theirs_total = 0;
  for (const std::string& n : names) {
    const double ours = f.has("virozaz.resident." + n) ? f.median("virozaz.resident." + n) : 0;
    const double theirs = f.has("dialog.resident." + n) ? f.median("dialog.resident." + n) : 0;
    ours_total += ours;
    theirs_total += theirs;
    rows.emplace_back(std::max(ours, theirs), n);
  }
  std::sort(rows.rbegin(), rows.rend());
  std::cout << "### Resident memory by mapping, in the main menu (KiB, median, /proc/PID/smaps)\n\n"
            << "| mapping | virozaz | dialog --menu |\n|---|---:|---:|\n";
  for (const auto& [largest, n] : rows) {
    if (largest < 16) continue;
    const auto value = [&](const std::string& who) {
      return f.has(who + n) ? fixed(f.median(who + n), 0) : std::string("-");
    };
    std::cout << "| " << n << " | " << value("virozaz.resident.") << " | " << value("dialog.resident.") << " |\n";
  }
  std::cout << "| all (sum of medians) | " << fixed(ours_total, 0) << " | " << fixed(theirs_total, 0) << " |\n\n";
}

// Least-squares line through (position, time): time per action = a + b * position.
std::pair<double, double> fit(const std::vector<double>& times) {
  const double n = static_cast<double>(times.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double x = static_cast<double>(i + 1);
    sx += x;
    sy += times[i];
    sxx += x * x;
    sxy += x * times[i];
  }
  const double denominator = n * sxx - sx * sx;
  const double b = denominator == 0 ? 0 : (n * sxy - sx * sy) / denominator;
  return {(sy - b * sx) / n, b};
}

double mean_of_last(const std::vector<double>& v, std::size_t count) {
  count = std::min(count, v.size());
  double sum = 0;
  for (std::size_t i = v.size() - count; i < v.size(); ++i) sum += v[i];
  return sum / static_cast<double>(count);
}

void scale(const Figures& f, const std::vector<int>& records, const std::vector<int>& pages) {
  std::cout << "## Scale: F1 with the category as the last index record (ms, median)\n\n"
            << "| index records | F1 to the end of the update | growth over the previous size |\n|---:|---:|---:|\n";
  double previous = 0;
  for (int n : records) {
    const double t = f.median("scale.index." + std::to_string(n) + "_us");
    std::cout << "| " << n << " | " << ms(t) << " | " << (previous > 0 ? fixed(t / previous, 2) + "x" : "") << " |\n";
    previous = t;
  }
  std::cout << "\n## Scale: PgDn from the first page to the last (ms)\n\n"
            << "| pages | PgDns | mean per PgDn | last 3 PgDns (mean) | fit: a + b x page | whole walk (s) |\n"
            << "|---:|---:|---:|---:|---:|---:|\n";
  for (int p : pages) {
    const std::vector<double>& t = f.samples("scale.pages." + std::to_string(p) + "_us");
    double total = 0;
    for (double v : t) total += v;
    const auto [a, b] = fit(t);
    std::cout << "| " << p << " | " << t.size() << " | " << ms(total / static_cast<double>(t.size())) << " | "
              << ms(mean_of_last(t, 3)) << " | " << ms(a) << " + " << fixed(b / 1000.0, 4) << " x page | "
              << fixed(total / 1e6, 2) << " |\n";
  }
  std::cout << "\n";
}

void targets(const Figures& f) {
  const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  std::cout << "## Targets\n\n";
  const double frame = f.median("virozaz.first_frame_us") / f.median("dialog.msgbox.first_frame_us");
  std::cout << "- first frame no slower than dialog's: " << verdict(frame <= 1.0) << " (" << fixed(frame, 2) << ")\n";
  for (const KeyKind& k : kKeyKinds) {
    const double to_dialog = med(f, k.ours, "bytes") / med(f, k.theirs, "bytes");
    const double to_least = med(f, k.ours, "bytes") / med(f, k.ours, "least");
    std::cout << "- " << k.title << ": bytes no more than dialog's " << verdict(to_dialog <= 1.0) << " ("
              << fixed(to_dialog, 2) << "), within 1.5 x the least " << verdict(to_least <= 1.5) << " ("
              << fixed(to_least, 2) << ")\n";
  }
  const double rss = f.median("virozaz.maxrss_kb") /
                     std::min({f.median("dialog.msgbox.maxrss_kb"), f.median("dialog.menu.maxrss_kb"),
                               f.median("dialog.inputbox.maxrss_kb")});
  std::cout << "- peak memory below dialog's: " << verdict(rss < 1.0) << " (" << fixed(rss, 2) << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parse(argc, argv);
  namespace fs = std::filesystem;
  char scratch_template[] = "/tmp/virozaz_bench.XXXXXX";
  if (::mkdtemp(scratch_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const bench::Setup setup{VIROZAZ_SOURCE_DIR, VIROZAZ_BINARY_DIR, scratch_template, args.virozaz,
                            args.dialog};
  const std::vector<int> records = args.quick ? std::vector<int>{1000, 10000} : std::vector<int>{1000, 10000, 100000};
  const std::vector<int> pages = args.quick ? std::vector<int>{10, 100} : std::vector<int>{10, 100, 1000};
  Figures figures;
  int status = 0;
  try {
    // Alternating, and each program first in every other round, so that a drift of the
    // machine falls on both alike.
    for (int round = 0; round < args.rounds; ++round) {
      std::cerr << "round " << round + 1 << " of " << args.rounds << "\n";
      if (round % 2 == 0) {
        bench::virozaz_round(setup, figures);
        bench::dialog_round(setup, figures);
      } else {
        bench::dialog_round(setup, figures);
        bench::virozaz_round(setup, figures);
      }
    }
    for (int n : records) {
      std::cerr << "F1 with " << n << " index records\n";
      bench::scale_index(setup, figures, n, 7);
    }
    for (int p : pages) {
      std::cerr << "PgDn through " << p << " pages\n";
      bench::scale_pages(setup, figures, p);
    }
    std::cout << "# virozaz against dialog: " << args.rounds << " alternating rounds, "
              << figures.samples("virozaz.down.bytes").size() << " samples per key kind\n\n";
    first_frames(figures);
    bytes_per_key(figures);
    update_times(figures);
    memory(figures);
    memory_by_mapping(figures);
    scale(figures, records, pages);
    targets(figures);
  } catch (const std::exception& e) {
    std::cerr << "virozaz_bench: " << e.what() << "\n";
    status = 1;
  }
  fs::remove_all(setup.scratch);
  return status;
}
