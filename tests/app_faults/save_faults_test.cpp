// Saves that fail part way: every call of the file replacement failed in turn, once
// per run, until a run gets through, with unnamed temporaries and with named ones.
// Whatever fails, each file is its old bytes or its complete new bytes, no temporary
// is left, the warning names the file, and the changes are still there to be saved;
// a call that fails once the file holds its new bytes (the folder sync) spoils nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app_faults/fault_injector.h"
#include "app_faults/zeb_folder.h"
#include "platform/dos/temp_tree.h"
#include "platform/keys.h"

namespace app_faults {
namespace {

namespace key = platform::key;

// Far more calls than two small files need; reaching it means the runs never succeed.
constexpr std::size_t kMaxCalls = 1000;

struct Outcome {
  bool ended = false;
  std::string cnf, bat;
  std::set<std::string> names;
  std::string warning;        // the warning box after the save, if any
  bool asked_before = false;  // the save question before the save (exit path)
  bool asked_after = false;   // the save question after the save
  bool failed = false;        // whether the chosen call was reached and failed
  std::string failed_call;
  std::string failed_file;
  bool failed_after_placing = false;
};

enum class SavePath {
  menu_update,  // "Update Parameter Files", then Quit
  exit_save,    // ESC in the main menu, "Save Configuration? " answered Y
};

Outcome run_with_fault(SavePath path, std::optional<std::size_t> fail_at,
                       Temporaries temporaries = Temporaries::unnamed) {
  dos_test::TempTree tree;
  tree.mkdir("ZEB");
  lay_out_old_files(tree / "ZEB");
  auto injector = std::make_shared<FaultInjector>(fail_at, temporaries);
  HeadlessProgram run;
  Outcome out;
  auto& kb = run.keyboard;
  kb.keys({'x', 'x'});  // the welcome screen, the not-found warning
  if (path == SavePath::menu_update) {
    kb.keys({'u', 'x'});  // the update and its box
    kb.probe([&] { out.warning = run.warning_text(); });
    kb.key('x');  // closes the warning; in the main menu it is no key at all
    kb.key('q');
    kb.probe([&] { out.asked_after = run.asks_to_save(); });
    kb.key('n');
  } else {
    kb.key(key::kEsc);
    kb.probe([&] { out.asked_before = run.asks_to_save(); });
    kb.keys({'y', 'x'});
    kb.probe([&] { out.warning = run.warning_text(); });
    kb.key('x');
    kb.probe([&] { out.asked_after = run.asks_to_save(); });
    kb.key('n');
  }
  out.ended = run.run(in_zeb_folder(tree.root(), injector));
  out.cnf = file_bytes(tree / "ZEB/ZEB.CNF");
  out.bat = file_bytes(tree / "ZEB/ZEBRUN.BAT");
  out.names = names_in(tree / "ZEB");
  out.failed = injector->failed();
  out.failed_call = injector->failed_call();
  out.failed_file = injector->failed_file();
  out.failed_after_placing = injector->failed_after_placing();
  return out;
}

void expect_whole_files(const Outcome& o) {
  EXPECT_TRUE(old_or_new(o.cnf, "ZEB.CNF"));
  EXPECT_TRUE(old_or_new(o.bat, "ZEBRUN.BAT"));
  EXPECT_EQ(o.names, kFolderNames) << "a temporary file was left behind";
}

// The warning names the file that failed, and only that one.
void expect_warning_for(const Outcome& o, std::string_view file) {
  ASSERT_FALSE(o.warning.empty()) << "no warning box after the failed save";
  EXPECT_NE(o.warning.find(std::string(file) + " could not be written"), std::string::npos)
      << o.warning;
  const std::string_view other = file == kCnf ? kBat : kCnf;
  EXPECT_EQ(o.warning.find(other), std::string::npos) << o.warning;
}

// Runs the save once per call index, failing that call, until a run needs no failure.
// Returns the calls that were failed ("write of ZEB.CNF", ...).
std::set<std::string> fail_every_call_in_turn(
    SavePath path, Temporaries temporaries,
    const std::function<void(const Outcome&)>& after_failure) {
  std::set<std::string> failed_calls;
  for (std::size_t n = 0; n < kMaxCalls; ++n) {
    const Outcome o = run_with_fault(path, n, temporaries);
    if (!o.failed || o.failed_after_placing) {
      SCOPED_TRACE(o.failed
                       ? "call " + std::to_string(n) + " failed after the swap: " + o.failed_call
                       : "no call failed");
      failed_calls.insert(o.failed_call);
      EXPECT_TRUE(o.ended);
      EXPECT_TRUE(matches_golden(o.cnf, after("ZEB.CNF")));
      EXPECT_TRUE(matches_golden(o.bat, after("ZEBRUN.BAT")));
      EXPECT_EQ(o.names, kFolderNames);
      EXPECT_EQ(o.warning, "");
      EXPECT_FALSE(o.asked_after);
      if (!o.failed || ::testing::Test::HasFailure()) return failed_calls;
      continue;
    }
    SCOPED_TRACE("call " + std::to_string(n) + " failed: " + o.failed_call);
    failed_calls.insert(o.failed_call);
    EXPECT_TRUE(o.ended);
    expect_whole_files(o);
    expect_warning_for(o, o.failed_file);
    after_failure(o);
    if (::testing::Test::HasFailure()) return failed_calls;  // one failing case tells enough
  }
  ADD_FAILURE() << "no run got through in " << kMaxCalls << " calls";
  return failed_calls;
}

// Every kind of call of both replacements was among the failed ones.
void expect_every_kind_failed(const std::set<std::string>& failed_calls, Temporaries temporaries) {
  std::vector<const char*> calls = {"open_folder", "fstatat", "open_unnamed", "flock", "write",
                                    "fchmod",      "fsync",   "renameat",     "close"};
  calls.push_back(temporaries == Temporaries::unnamed ? "link_unnamed" : "openat");
  for (std::string_view file : {kCnf, kBat})
    for (const char* call : calls)
      EXPECT_TRUE(failed_calls.contains(std::string(call) + " of " + std::string(file)))
          << call << " of " << file;
}

class SaveFaults : public ::testing::TestWithParam<Temporaries> {};

INSTANTIATE_TEST_SUITE_P(Temporaries, SaveFaults,
                         ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         dos_test::temporaries_name);

TEST_P(SaveFaults, UpdateFromTheMenuFailingAtEveryCall) {
  expect_every_kind_failed(
      fail_every_call_in_turn(SavePath::menu_update, GetParam(),
                              [](const Outcome& o) {
                                EXPECT_TRUE(o.asked_after)
                                    << "the changes were not saved, yet the exit did not ask";
                              }),
      GetParam());
}

TEST_P(SaveFaults, SaveAtTheExitFailingAtEveryCall) {
  expect_every_kind_failed(
      fail_every_call_in_turn(SavePath::exit_save, GetParam(),
                              [](const Outcome& o) { EXPECT_TRUE(o.asked_before); }),
      GetParam());
}

TEST(ExitSaveFault, AFailedSaveAtTheExitAsksAgain) {
  const Outcome o = run_with_fault(SavePath::exit_save, 1);  // the look at ZEB.CNF
  ASSERT_TRUE(o.failed);
  expect_warning_for(o, kCnf);
  EXPECT_TRUE(o.asked_after);
}

}  // namespace
}  // namespace app_faults
