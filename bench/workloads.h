// The runs that the benchmark is made of. Each starts its program afresh through
// rss_exec on the harness and adds its samples to the figures.
#pragma once

#include <filesystem>
#include <string>

#include "bench/figures.h"

namespace bench {

struct Setup {
  std::filesystem::path source_dir;
  std::filesystem::path binary_dir;
  std::filesystem::path scratch;  // emptied and reused by every run
  std::string virozaz;            // the virozaz binary
  std::string dialog;             // the dialog binary
};

// virozaz in the demo tree: welcome frame, Down in the main menu, the About box opened by
// its hot key and closed by Enter, characters typed into the startup form's first field,
// ESC in the main menu, peak memory.
void virozaz_round(const Setup& setup, Figures& figures);

// dialog on the same work: a --msgbox as large as the welcome window, a --menu of the
// six main-menu items whose F1 help (--hfile) is the About text, an --inputbox.
void dialog_round(const Setup& setup, Figures& figures);

// F1 in virozaz's main menu with a help file of `records` index records whose category
// is the last one; `repeats` openings.
void scale_index(const Setup& setup, Figures& figures, int records, int repeats);

// PgDn through a category text of `pages` pages, from the first page to the last.
void scale_pages(const Setup& setup, Figures& figures, int pages);

}  // namespace bench
