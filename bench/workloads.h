// The runs that the benchmark is made of. Each starts its program afresh on the harness
// and adds its samples to the figures.
#pragma once

#include <filesystem>
#include <string>

#include "bench/capabilities.h"
#include "bench/figures.h"

namespace bench {

struct Setup {
  std::filesystem::path source_dir;
  std::filesystem::path binary_dir;  // of the bench build: the help file and our tools
  std::filesystem::path scratch;     // emptied and reused by every run
  std::string virozaz;               // the binary measured
  std::string dialog, whiptail;
  Capabilities caps;  // of the harness's terminal

  std::string tool(const std::string& name) const { return (binary_dir / "bench" / name).string(); }
};

// The same environment for every program: a UTF-8 xterm, an empty HOME (no .dialogrc),
// drive C for virozaz.
std::vector<std::string> environment(const Setup& setup, const std::filesystem::path& drive_c);
std::filesystem::path fresh(const std::filesystem::path& dir);
void expect_text(Session& s, int row, std::string_view text);

// virozaz started as `launch` says and taken to its main menu.
std::unique_ptr<Session> virozaz_in_menu(const Launch& launch,
                                         const std::filesystem::path& scratch);
Launch virozaz_launch(const Setup& setup, const std::filesystem::path& work,
                      const std::filesystem::path& drive_c);
// A peer's ("dialog" or "whiptail") menu of the main menu's six items, in `dir`.
Launch peer_menu(const Setup& setup, const std::string& peer, const std::filesystem::path& dir,
                 std::vector<std::string> options = {});

// The floors of two of virozaz's frames, for the programs that only write them.
struct Floors {
  std::string first_frame;  // the welcome, from the terminal as the program found it
  std::string down;         // Down in the main menu
};

// virozaz in the demo tree: every screen change of a session, from the first frame to
// the exit, the memory at the first screen, the peak memory.
Floors virozaz_round(const Setup& setup, Figures& figures);
// The first frame and its memory of another build of virozaz, under `label`.
void virozaz_build_round(const Setup& setup, const std::string& label, const std::string& binary,
                         Figures& figures);

// dialog and whiptail on the same work: a --msgbox as large as the welcome window, a
// --menu of the main menu's six items (dialog's F1 help, --hfile, opens the About text
// over it), an --inputbox.
void dialog_round(const Setup& setup, Figures& figures);
void whiptail_round(const Setup& setup, Figures& figures);

// CPU per key: Down and Up by the hundred in each program's menu, and in key_echo,
// which only reads a key and writes the floor of a Down.
void cpu_round(const Setup& setup, const Floors& floors, Figures& figures);
// System calls per key of the same keys, counted by strace, once per program.
void syscall_counts(const Setup& setup, const Floors& floors, Figures& figures);
// The first frame of one_write, a static program that writes the welcome's floor.
void one_write_round(const Setup& setup, const Floors& floors, Figures& figures);

// Five Downs at key-repeat speed over a 2400-baud line, through slow_line.
inline constexpr int kLineBytesPerSecond = 240;
void slow_line_round(const Setup& setup, Figures& figures);

// Scale: F1 with the category as the last of `records` index records.
void scale_index(const Setup& setup, Figures& figures, int records, int repeats);
// PgDn through a category text of `pages` pages, from the first page to the last.
void scale_pages(const Setup& setup, Figures& figures, int pages);
// A help page of `lines` lines opened by F1.
void scale_long_page(const Setup& setup, Figures& figures, int lines, int repeats);
// The discovery's PATH search over `elements` folders whose names differ in case.
void scale_path(const Setup& setup, Figures& figures, int elements, int repeats);

}  // namespace bench
