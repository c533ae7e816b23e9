// Work that grows with the input: the help file's index and pages, the PATH.
#include <stdlib.h>

#include <stdexcept>

#include "bench/fixtures.h"
#include "bench/workloads.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kHelpFirstRow = 4;
constexpr int kHelpLastRow = 20;

// virozaz started in the root of a drive that holds only `help`: no Prodigy, so the
// discovery's warning box comes before the main menu.
std::unique_ptr<Session> help_session(const Setup& setup, const std::string& help) {
  const fs::path root = fresh(setup.scratch / "scale");
  write_file(root / "VIROZAZ.HLP", help);
  return virozaz_in_menu(virozaz_launch(setup, root, root), root);
}

bool row_shows(const e2e::Terminal& t, int row, const std::string& text) {
  return t.row_text(row).find(text) != std::string::npos;
}

}  // namespace

void scale_index(const Setup& setup, Figures& figures, int records, int repeats) {
  auto s = help_session(setup, index_scan_help(records));
  for (int i = 0; i < repeats; ++i) {
    const Reaction r = s->press_until(Key::f1, [](const e2e::Terminal& t) {
      return row_shows(t, kHelpFirstRow, kIndexScanText);
    });
    figures.add("scale.index." + std::to_string(records) + "_us", microseconds(r.last_byte));
    s->press(Key::escape);
  }
}

void scale_pages(const Setup& setup, Figures& figures, int pages) {
  auto s = help_session(setup, paged_help(pages));
  const auto page_shown = [](int page) {
    return [text = end_of_page(page)](const e2e::Terminal& t) {
      return row_shows(t, kHelpLastRow, text);
    };
  };
  s->press_until(Key::f1, page_shown(0));
  for (int page = 1; page < pages; ++page) {
    figures.add("scale.pages." + std::to_string(pages) + "_us",
                microseconds(s->press_until(Key::page_down, page_shown(page)).last_byte));
  }
}

void scale_long_page(const Setup& setup, Figures& figures, int lines, int repeats) {
  auto s = help_session(setup, long_page_help(lines));
  for (int i = 0; i < repeats; ++i) {
    // A page longer than the window scrolls through it and ends on its last lines.
    const Reaction r = s->press_until(Key::f1, [lines](const e2e::Terminal& t) {
      return row_shows(t, kHelpLastRow, long_page_line(lines - 1));
    });
    figures.add("scale.long_page." + std::to_string(lines) + "_us", microseconds(r.last_byte));
    figures.add("scale.long_page." + std::to_string(lines) + "_bytes",
                static_cast<double>(r.bytes.size()));
    figures.add("scale.long_page." + std::to_string(lines) + "_floor",
                static_cast<double>(floor_of(*s, r, setup.caps).size()));
    s->press(Key::escape);
  }
}

void scale_path(const Setup& setup, Figures& figures, int elements, int repeats) {
  // A short root, so that 5000 elements stay within the kernel's limit on one variable.
  char root_template[] = "/tmp/vzXXXXXX";
  if (::mkdtemp(root_template) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path root = root_template;
  std::string path;
  for (int i = 0; i < elements; ++i) {
    // Lower case on the host: the DOS names are upper case, so no name matches exactly.
    const std::string name = "p" + std::to_string(10000 + i).substr(1);
    fs::create_directory(root / name);
    path += (i > 0 ? ":" : "") + (root / name).string();
  }
  Launch l = virozaz_launch(setup, root, root);
  e2e::set_env(l.env, "PATH", path);
  for (int i = 0; i < repeats; ++i) {
    Session s(l, setup.scratch.string());
    s.first_frame();
    // Enter ends the welcome; the search runs, then the not-found warning shows.
    const Reaction r = s.press_until(
        Key::enter, [](const e2e::Terminal& t) { return row_shows(t, 9, "[Warning!!!]"); },
        std::chrono::milliseconds(15), std::chrono::seconds(120));
    figures.add("scale.path." + std::to_string(elements) + "_us", microseconds(r.last_byte));
  }
  fs::remove_all(root);
}

}  // namespace bench
