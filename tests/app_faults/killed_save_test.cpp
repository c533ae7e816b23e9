// The whole program killed with SIGKILL at each call of its update in turn, then the
// next run: each file is its old bytes or its complete new ones after the kill, the
// cleanup of stale temporaries leaves the folder as it was, and the next update saves.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app_faults/fault_injector.h"
#include "app_faults/zeb_folder.h"
#include "platform/dos/child_process.h"
#include "platform/dos/temp_tree.h"

namespace app_faults {
namespace {

// The keys of one update from the menu and the end without a second save.
void script_update(HeadlessProgram& run) { run.keyboard.keys({'x', 'x', 'u', 'x', 'x', 'q', 'n'}); }

class KilledSave : public ::testing::TestWithParam<Temporaries> {};

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledSave,
                         ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         dos_test::temporaries_name);

TEST_P(KilledSave, TheNextRunFindsWholeFilesAndLeavesNoTemporary) {
  dos_test::TempTree tree;
  const fs::path zeb = tree.mkdir("ZEB");
  // The calls of an update that is not killed, cut into the same writes, to know the
  // points to kill at.
  lay_out_old_files(zeb);
  const auto recorder = std::make_shared<dos_test::FailingOps>(
      dos_test::FailingOps::kNone, 0, GetParam(), FaultInjector::kWriteChunk);
  {
    HeadlessProgram run;
    script_update(run);
    ASSERT_TRUE(run.run(in_zeb_folder(tree.root(), recorder)));
  }
  const std::size_t call_count = recorder->calls().size();
  ASSERT_GT(call_count, 20u);

  std::size_t left_a_temporary = 0;
  for (std::size_t n = 0; n < call_count; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n) + ": " + recorder->calls()[n].call + " " +
                 recorder->calls()[n].name);
    lay_out_old_files(zeb);
    const dos_test::ChildEnd end = dos_test::run_in_child([&] {
      HeadlessProgram run;
      script_update(run);
      return run.run(in_zeb_folder(tree.root(), std::make_shared<dos_test::KillingOps>(
                                                    n, GetParam(), FaultInjector::kWriteChunk)))
                 ? "ended"
                 : "script ran out";
    });
    ASSERT_TRUE(end.killed) << end.said;
    EXPECT_TRUE(old_or_new(file_bytes(zeb / "ZEB.CNF"), "ZEB.CNF"));
    EXPECT_TRUE(old_or_new(file_bytes(zeb / "ZEBRUN.BAT"), "ZEBRUN.BAT"));
    if (names_in(zeb) != kFolderNames) ++left_a_temporary;

    // The next run's update removes what the killed one left before it writes.
    HeadlessProgram next;
    script_update(next);
    ASSERT_TRUE(next.run(in_zeb_folder(tree.root(), nullptr)));
    EXPECT_TRUE(saved(zeb, "ZEB.CNF"));
    EXPECT_TRUE(saved(zeb, "ZEBRUN.BAT"));
    EXPECT_EQ(names_in(zeb), kFolderNames);
    if (::testing::Test::HasFailure()) return;  // one failing point tells enough
  }
  // Unnamed temporaries have a name only between their link and the rename, one call
  // for each file; named ones have it through every write.
  if (GetParam() == Temporaries::unnamed) {
    EXPECT_EQ(left_a_temporary, 2u);
  } else {
    EXPECT_GT(left_a_temporary, 10u);
  }
}

}  // namespace
}  // namespace app_faults
