// The whole program, headless: a scripted keyboard, a display that keeps every frame
// it was shown, and DOS over host folders; and the screens a scenario reads on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/dos/dos.h"
#include "platform/dos/temp_tree.h"
#include "platform/dos/zeb_drive.h"
#include "platform/scripted_console.h"
#include "support/dos_lines.h"
#include "support/golden.h"
#include "support/screen_text.h"

namespace testing_support {

// Keeps every screen presented, to tell what a person saw while work ran.
class FrameLog : public platform::RecordingDisplay {
 public:
  void present(const platform::TextScreen& s) override {
    RecordingDisplay::present(s);
    frames.push_back(s);
  }
  // Whether some frame showed `text` at (row, col) without `not_yet` at (row2, col2).
  bool showed(int row, int col, const std::string& text, int row2, int col2,
              const std::string& not_yet) const {
    for (const auto& f : frames) {
      if (row_text(f, row, col, static_cast<int>(text.size())) == text &&
          row_text(f, row2, col2, static_cast<int>(not_yet.size())) != not_yet)
        return true;
    }
    return false;
  }
  std::vector<platform::TextScreen> frames;
};

inline std::string single_blanks(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

class HeadlessProgram {
 public:
  // Runs the program on `dos` until it ends; false when the script ran out first.
  bool run(platform::dos::Dos dos) {
    dos_.emplace(std::move(dos));
    program = std::make_unique<app::Program>(keyboard, display, *dos_);
    try {
      program->run();
    } catch (const app::ProgramEnd& end) {
      exit_code = end.code;
      return true;
    } catch (const platform::ScriptExhausted&) {
    }
    return false;
  }

  platform::TextScreen screen() {
    platform::TextScreen s;
    program->kit().windows.compose(s);
    return s;
  }
  std::string row(int r, int col = 0, int len = -1) { return row_text(screen(), r, col, len); }

  // The screen row where the main menu's selection bar stands, or -1.
  int bar_row() {
    const platform::TextScreen s = screen();
    for (int r = 5; r <= 17; ++r)
      if (s.at(r, 21).attr == 0x71) return r;
    return -1;
  }
  bool asks_to_save() { return row(11, 30, 20) == "Save Configuration? "; }
  // The text of the warning box on the screen, its text rows joined by one blank as
  // the word wrap split them and every run of blanks made one (what a row ends with
  // does not show); empty when no warning box is shown.
  std::string warning_text() {
    if (row(9, 34, 12) != "[Warning!!!]") return {};
    std::string text;
    for (int r = 11; r <= 13; ++r) {
      std::string line = row(r, 21, 38);
      if (line.find("<Press Any Key to Continue>") != std::string::npos) break;
      line.erase(line.find_last_not_of(' ') + 1);
      if (!text.empty() && !line.empty()) text += ' ';
      text += line;
    }
    return single_blanks(text);
  }

  // Runs `check` on the screen when the program next waits for a key.
  void then(std::function<void()> check) { keyboard.probe(std::move(check)); }
  // The warning box's text, once it shows, collected into `into`.
  void then_warning(std::vector<std::string>& into) {
    then([this, &into] { into.push_back(warning_text()); });
  }
  // The keys from the welcome screen to the main menu when nothing is installed.
  void to_main_menu() { keyboard.keys({'x', 'x'}); }

  platform::ScriptedKeyboard keyboard;
  FrameLog display;
  std::unique_ptr<app::Program> program;
  std::optional<int> exit_code;

 private:
  std::optional<platform::dos::Dos> dos_;
};

// The program on drive C over a temporary folder of its own, started in C:\ZEB unless
// told otherwise.
struct ProgramFixture : HeadlessProgram {
  explicit ProgramFixture(std::string current_dir = "ZEB") : dir(std::move(current_dir)) {
    if (!dir.empty()) tree.mkdir(dir);
  }

  bool run(std::optional<std::string> path = std::nullopt) {
    return HeadlessProgram::run(dos_test::dos_on(tree.root(), dos_directory(), std::move(path)));
  }

  std::string file(const std::string& rel) const { return tree.read(in_dir(rel)); }
  bool exists(const std::string& rel) const { return std::filesystem::exists(tree / in_dir(rel)); }
  void write(const std::string& rel, const std::string& bytes) const {
    tree.write(in_dir(rel), bytes);
  }

  std::string dir;  // the current directory below the drive's folder, "" for its root
  dos_test::TempTree tree;

 private:
  std::string in_dir(const std::string& rel) const { return dir.empty() ? rel : dir + "/" + rel; }
  // The current directory as DOS names it: upper case, backslashes.
  std::string dos_directory() const {
    std::string s = dir;
    for (char& c : s) {
      if (c == '/') c = '\\';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
  }
};

// What a start in C:\ZEB saves when nothing else changed (tests/app/golden/built_in).
inline constexpr std::string_view kBuiltInCnf = "app/golden/built_in/ZEB.CNF";

// Those lines with another ZEB_PATH, for a ZEB.CNF that a test lays out.
inline std::vector<std::string> builtin_cnf_lines(const std::string& zeb_path) {
  std::vector<std::string> lines = split_crlf(golden(kBuiltInCnf));
  EXPECT_EQ(lines.size(), 15u);
  lines.resize(15);
  lines[9] = "ZEB_PATH = " + zeb_path;
  return lines;
}

}  // namespace testing_support
