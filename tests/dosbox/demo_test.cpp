// The demo as make demo sets it up: VIROZAZ and DOSBox on the drives of the demo's own
// DOSBox configuration, and the demo's ZEBRUN.BAT, after an update, run in DOSBox as
// the README tells.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "dosbox/dos_programs.h"
#include "dosbox/dosbox_run.h"
#include "platform/dos/host_setup.h"
#include "platform/dos/temp_tree.h"
#include "support/headless_program.h"

namespace dosbox_test {
namespace {

namespace fs = std::filesystem;

TEST(Demo, ItsZebrunRunsInDosboxOnTheSameDrives) {
  dos_test::TempTree tree;
  const fs::path demo = tree / "demo folder";
  const std::string prepare = "DEMO_DIR='" + demo.string() +
                              "' DEMO_NO_START=1 '" VIROZAZ_SOURCE_DIR
                              "/scripts/demo.sh' '" VIROZAZ_BINARY_DIR "'";
  ASSERT_EQ(std::system(prepare.c_str()), 0) << prepare;

  // The update, as VIROZAZ_DRIVES=dosbox:<the demo's configuration> gives the drives.
  platform::Result<platform::dos::DosSetup> setup =
      platform::dos::set_up_dos({"dosbox:" + (demo / "dosbox.conf").string(),
                                 (tree / "home").string(), std::nullopt, demo / "ZEB"});
  ASSERT_TRUE(setup) << setup.error();
  EXPECT_EQ(setup->dos.current_directory('C'), "ZEB");
  testing_support::HeadlessProgram program;
  program.keyboard.keys({'x', 'x', 'u', 'x', 'q'});
  ASSERT_TRUE(program.run(setup->dos));
  ASSERT_TRUE(fs::exists(demo / "ZEB/ZEBRUN.BAT"));

  // DOSBox on the demo's configuration, which leaves it at C:\ZEB, then ZEBRUN there.
  tree.mkdir("out");
  tree.mkdir("home");
  tree.write("out/SCREEN.COM", screen_dump_com());
  tree.write("zebrun.conf", dosbox_config({"mount d \"" + (tree / "out").string() + "\"", "@cls",
                                           "@call zebrun", "@d:", "@screen"},
                                          "D:\\DONE.TXT"));
  const DosboxRun run = run_dosbox({demo / "dosbox.conf", tree / "zebrun.conf"}, tree / "home",
                                   tree / "out/DONE.TXT");
  ASSERT_TRUE(run.finished) << run.why;
  EXPECT_EQ(screen_rows(tree.read("out/SCREENS.BIN")),
            std::vector<std::string>{
                "ZEB (the demo's stand-in) was started with: ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH"});
}

}  // namespace
}  // namespace dosbox_test
