// DOSBox as the judge of ZEBRUN.BAT: after an update through the forms (the program
// headless on a scripted keyboard, on the drives of a DOSBox configuration file), the
// generated ZEBRUN.BAT run twice in DOSBox starts a stand-in ZEB in ZEB's directory with
// exactly the arguments the batch generation gave, keeps the quote history across the
// runs, and shows nothing but the reports of the history copy: no DOS error.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dosbox/dos_programs.h"
#include "dosbox/dosbox_run.h"
#include "platform/dos/host_setup.h"
#include "platform/dos/temp_tree.h"
#include "support/golden.h"
#include "support/headless_program.h"

namespace dosbox_test {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

// ZEB's folder on drive C beside a folder whose name differs only in case, and one
// whose name is no 8.3 name; and the folder of tests/dosbox/golden with the ZEB.CNF and
// the ZEBRUN.BAT (from share/ZEBRUN.BXT) that the update must write in each.
struct ZebFolder {
  std::string folder;  // below the tree
  std::string golden;
};
const std::vector<ZebFolder> kZebFolders = {{"c/apps/zeb", "apps_zeb"},
                                            {"c/zeb quotes.v2", "zeb_quotes_v2"}};

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The value of a ZEB.CNF line ("KEY = value"), blanks at its end dropped.
std::string cnf_value(const std::string& cnf, const std::string& key_name) {
  const std::size_t at = cnf.find(key_name + " = ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + key_name.size() + 3;
  return trimmed(cnf.substr(from, cnf.find("\r\n", from) - from));
}

struct Installation {
  ZebFolder where;
  std::string cnf;  // ZEB.CNF after the update
  std::string bat;  // ZEBRUN.BAT after the update
  std::string zeb_path;
};

class EmulatorRunsZebrun : public ::testing::Test {
 protected:
  dos_test::TempTree tree;
  std::vector<std::string> mounts;

  void SetUp() override {
    tree.mkdir("c/APPS");  // empty, beside c/apps
    tree.write("c/prodigy/CONFIG.SM", "addr:02F8\r\n");
    tree.write("c/prodigy/SMITH", "KXYZ12A \x01\r\n");
    tree.mkdir("out");
    tree.mkdir("home");
    tree.write("out/SCREEN.COM", screen_dump_com());
    mounts = {"mount c \"" + (tree / "c").string() + "\"",
              "mount d \"" + (tree / "out").string() + "\""};
    tree.write("drives.conf", dosbox_config(mounts, "D:\\DONE.TXT"));
  }

  // The program started in `folder` on the configuration's drives: past the welcome and
  // the automatic configuration, the startup form gets a history file and a next program
  // call, then the update writes the files and Quit ends it.
  Installation update_in(const ZebFolder& where) {
    const std::string& folder = where.folder;
    tree.write(folder + "/ZEB.COM", standin_zeb_com());
    tree.write(folder + "/ZEBRUN.BXT",
               file_bytes(fs::path(VIROZAZ_SOURCE_DIR) / "share/ZEBRUN.BXT"));
    platform::Result<platform::dos::DosSetup> setup =
        platform::dos::set_up_dos({"dosbox:" + (tree / "drives.conf").string(),
                                   (tree / "home").string(), std::nullopt, tree / folder});
    EXPECT_TRUE(setup) << setup.error();
    if (!setup) return {};
    testing_support::HeadlessProgram program;
    platform::ScriptedKeyboard& keyboard = program.keyboard;
    keyboard.keys({'x', 'x', 's'});
    for (int field = 0; field < 5; ++field) keyboard.key(key::kTab);
    keyboard.type("HIST.DAT").key(key::kTab).type("ZEB AFTER").keys({key::kF10, 'u', 'x', 'q'});
    EXPECT_TRUE(program.run(setup->dos)) << "the program wanted more keys";
    Installation i{where, tree.read(folder + "/ZEB.CNF"), tree.read(folder + "/ZEBRUN.BAT"), ""};
    i.zeb_path = cnf_value(i.cnf, "ZEB_PATH");
    return i;
  }
};

TEST_F(EmulatorRunsZebrun, TheGeneratedBatchStartsZebAndKeepsTheHistory) {
  std::vector<Installation> installed;
  for (const ZebFolder& where : kZebFolders) installed.push_back(update_in(where));

  // Each ZEBRUN.BAT run twice from drive C, each time after another ZEB output.
  std::vector<std::string> autoexec = mounts;
  autoexec.push_back("c:");
  for (const Installation& i : installed) {
    for (const char* run : {"first", "second"}) {
      autoexec.push_back("@cd \\");
      autoexec.push_back(std::string("@echo ") + run + ">" + i.zeb_path + "\\ZEB.OUT");
      autoexec.push_back("@cls");
      autoexec.push_back("@call " + i.zeb_path + "\\ZEBRUN.BAT");
      autoexec.push_back("@d:");
      autoexec.push_back("@screen");
      autoexec.push_back("@c:");
    }
  }
  tree.write("run.conf", dosbox_config(autoexec, "D:\\DONE.TXT"));
  const DosboxRun run = run_dosbox(tree / "run.conf", tree / "home", tree / "out/DONE.TXT");
  ASSERT_TRUE(run.finished) << run.why;

  const std::string log = tree.read("c/STANDIN.LOG");
  const std::string screens = tree.read("out/SCREENS.BIN");
  ASSERT_EQ(screens.size(), 4000u * 2 * installed.size());
  std::size_t record = 0;
  for (std::size_t n = 0; n < installed.size(); ++n) {
    const Installation& i = installed[n];
    SCOPED_TRACE(i.where.folder);
    // The files went into the folder the program was started in, not its sibling.
    ASSERT_FALSE(i.cnf.empty());
    ASSERT_FALSE(i.bat.empty());
    EXPECT_FALSE(fs::exists(tree / "c/APPS/ZEB.CNF"));
    const std::string golden = "dosbox/golden/" + i.where.golden;
    EXPECT_TRUE(testing_support::matches_golden(i.cnf, golden + "/ZEB.CNF"));
    EXPECT_TRUE(testing_support::matches_golden(i.bat, golden + "/ZEBRUN.BAT"));
    // The arguments as the batch generation wrote them.
    const std::size_t zeb_line = i.bat.find("\r\nZEB ");
    ASSERT_NE(zeb_line, std::string::npos) << i.bat;
    const std::string args =
        i.bat.substr(zeb_line + 5, i.bat.find("\r\n", zeb_line + 2) - zeb_line - 5);
    for (int run_number = 0; run_number < 2; ++run_number) {
      // ZEB with its arguments, then the next program call, each in ZEB's directory.
      for (const std::string& tail : {args, std::string(" AFTER")}) {
        const std::string expected = "TAIL[" + tail + "]\r\nDIR[" + i.zeb_path + "]\r\n";
        const std::size_t at = log.find("TAIL[", record);
        ASSERT_NE(at, std::string::npos) << "ZEB was not started:\n" << log;
        EXPECT_EQ(log.substr(at, expected.size()), expected);
        record = at + 1;
      }
      // The history copy reports its file; nothing else is on the screen.
      const std::vector<std::string> rows =
          screen_rows(screens.substr((n * 2 + run_number) * 4000, 4000));
      EXPECT_EQ(rows, (std::vector<std::string>{" ZEB.OUT", "   1 File(s) copied."}));
    }
    EXPECT_EQ(tree.read(i.where.folder + "/HIST.DAT"), "first\r\nsecond\r\n");
  }
}

}  // namespace
}  // namespace dosbox_test
