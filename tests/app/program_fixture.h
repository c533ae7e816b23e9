// The whole program, headless: a scripted keyboard, a recording display and drive C
// over a temporary folder, started in C:\ZEB unless told otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/dos/temp_tree.h"
#include "platform/scripted_console.h"
#include "support/screen_text.h"

namespace testing_support {

inline std::string single_blanks(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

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

struct ProgramFixture {
  explicit ProgramFixture(std::string current_dir = "ZEB") : dir(std::move(current_dir)) {
    if (!dir.empty()) tree.mkdir(dir);
  }

  platform::dos::Dos make_dos(std::optional<std::string> path = std::nullopt) {
    platform::dos::DriveTable drives;
    drives.add('C', tree.root());
    return platform::dos::Dos(drives, 'C', upper(dir), std::move(path));
  }

  // Runs the program until it ends; false when the script ran out first.
  bool run(std::optional<std::string> path = std::nullopt) {
    dos.emplace(make_dos(std::move(path)));
    program = std::make_unique<app::Program>(keyboard, display, *dos);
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
  // The warning box's text, once it shows, collected into `into`.
  void then_warning(std::vector<std::string>& into) {
    then([this, &into] { into.push_back(warning_text()); });
  }
  // Runs `check` on the screen when the program next waits for a key.
  void then(std::function<void()> check) { keyboard.probe(std::move(check)); }

  // The keys from the welcome screen to the main menu when nothing is installed.
  void to_main_menu() { keyboard.keys({'x', 'x'}); }

  std::string file(const std::string& rel) { return tree.read(dir.empty() ? rel : dir + "/" + rel); }
  bool exists(const std::string& rel) {
    return std::filesystem::exists(tree / (dir.empty() ? rel : dir + "/" + rel));
  }
  void write(const std::string& rel, const std::string& bytes) {
    tree.write(dir.empty() ? rel : dir + "/" + rel, bytes);
  }

  static std::string upper(std::string s) {
    for (char& c : s) {
      if (c == '/') c = '\\';
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
  }

  std::string dir;
  dos_test::TempTree tree;
  platform::ScriptedKeyboard keyboard;
  FrameLog display;
  std::optional<platform::dos::Dos> dos;
  std::unique_ptr<app::Program> program;
  std::optional<int> exit_code;
};

// The 15 lines of a ZEB.CNF, CR LF each.
inline std::string cnf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace testing_support
