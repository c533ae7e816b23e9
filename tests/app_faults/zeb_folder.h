// The folder the runs start from, C:\ZEB: an older ZEB.CNF and ZEBRUN.BAT beside the
// template (tests/app_faults/golden/before), so that every save replaces both files and
// a failed one must leave the old bytes; and the files a save leaves there
// (golden/after). The old files were saved in C:\OLD: the start writes C:\ZEB into
// ZEB_PATH, which is a change to save. The old batch file is longer than the new one, so
// a new file cut short or run into old bytes shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/zeb_drive.h"
#include "support/golden.h"
#include "support/headless_program.h"

namespace app_faults {

namespace fs = std::filesystem;
using testing_support::file_bytes;
using testing_support::HeadlessProgram;
using testing_support::matches_golden;

inline std::string before(std::string_view file) {
  return "app_faults/golden/before/" + std::string(file);
}
inline std::string after(std::string_view file) {
  return "app_faults/golden/after/" + std::string(file);
}

// Writes the folder a run starts from; `zeb` must exist.
inline void lay_out_old_files(const fs::path& zeb) {
  for (const char* name : {"ZEB.CNF", "ZEBRUN.BAT", "ZEBRUN.BXT"})
    std::ofstream(zeb / name, std::ios::binary) << testing_support::golden(before(name));
}

// Whether `bytes`, read from the file `name`, are its old bytes or its new ones whole.
inline ::testing::AssertionResult old_or_new(std::string_view bytes, std::string_view name) {
  if (bytes == testing_support::golden(before(name)) ||
      bytes == testing_support::golden(after(name)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " holds neither its old bytes nor its new ones; against the new ones, "
         << testing_support::matches_golden(bytes, after(name)).message();
}

// Whether the file in `folder` holds what the save writes, or is as the run found it.
inline ::testing::AssertionResult saved(const fs::path& folder, std::string_view name) {
  return testing_support::matches_golden(file_bytes(folder / name), after(name));
}
inline ::testing::AssertionResult kept(const fs::path& folder, std::string_view name) {
  return testing_support::matches_golden(file_bytes(folder / name), before(name));
}

inline std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

inline const std::set<std::string> kFolderNames = {"ZEB.CNF", "ZEBRUN.BAT", "ZEBRUN.BXT"};

// Scripts the start and an update from the main menu that collects the warning box of
// each file it could not write, in the order they are written. Each file has a box of
// its own; a second 'x' without a second box falls on the main menu, where it is no key.
inline void update_from_the_menu(HeadlessProgram& run, std::vector<std::string>& warnings) {
  run.keyboard.keys({'x', 'x', 'u', 'x'});
  for (int box = 0; box < 2; ++box) {
    run.then([&run, &warnings] {
      if (const std::string w = run.warning_text(); !w.empty()) warnings.push_back(w);
    });
    run.keyboard.key('x');
  }
}

// DOS for a run in C:\ZEB of drive C over `drive_c`; `ops` makes the file calls of its
// saves (the real ones when null).
inline platform::dos::Dos in_zeb_folder(const fs::path& drive_c,
                                        std::shared_ptr<platform::dos::FileOps> ops) {
  return dos_test::dos_on(drive_c, "ZEB", std::nullopt, std::move(ops));
}

}  // namespace app_faults
