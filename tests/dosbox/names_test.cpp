// DOSBox as the judge of names: with the same folders mounted from one configuration
// file, the program's DOS names, listing order and lookups agree with what DOSBox lists
// (DIR /B) and opens (TYPE), and the discovery imports the CONFIG.SM and nickname file
// that DOSBox opens. One emulator run serves every test here; what DOS writes goes to a
// drive of its own, so that the judged folders stay as they were read.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "discovery/prodigy.h"
#include "dosbox/dosbox_run.h"
#include "platform/dos/host_setup.h"
#include "platform/dos/temp_tree.h"
#include "support/dos_lines.h"

namespace dosbox_test {
namespace {

namespace fs = std::filesystem;
using platform::dos::DirEntry;
using platform::dos::Dos;

// Host names of the judged folder C:\NAMES: valid and not valid as 8.3, blanks, two
// dots, leading and trailing dots, case pairs, more than nine aliases of one beginning,
// characters DOS refuses. Each file holds its own name and a "|".
std::vector<std::string> judged_files() {
  std::vector<std::string> names = {
      "zebquotes",     "zeb files",     "zeb.v2.x",   "a.b.c",         ".smith",    ".ab",
      "abcdefgh.ijk",  "abcdefghi",     "a b.c d",    "Mixed.Txt",     "UPPER",     "name.",
      "verylongname.", "....",          "semi;colon", "a=b",           "a,b",       "x+y",
      "q'q",           "caf\xC3\xA9",   "LONGNAMEA",  "longnamed.txt", "LongNameC", "longnameb",
      "longname.text", "longnamee.txt", "ABCDEF~1",   "abcdefghij",    "ABCDEFZ",   "smithjones",
      "jo smith",      "readme",        "README",     "ReadMe"};
  for (int i = 1; i <= 12; ++i) names.push_back("averylongname" + std::to_string(i));
  return names;
}
const std::vector<std::string> kJudgedFolders = {"Prodigy", "PRODIGY", "ONLINE SERVICES",
                                                 "zeb.v3.x", "apps"};

// A nickname file's bytes: the user ID, byte 6 "A", byte 8 1.
std::string nickname_file(const std::string& user_id) { return user_id + "A \x01\r\n"; }

struct Judged {
  dos_test::TempTree tree;
  DosboxRun run;
  std::unique_ptr<platform::dos::DosSetup> setup;
  std::string setup_error;
  std::vector<DirEntry> names;     // the program's listing of C:\NAMES
  std::vector<DirEntry> nicks;     // and of C:\PRODIGY\*.
  std::vector<std::string> typed;  // the DOS names the emulator was asked to open, in order

  std::string out(const std::string& file) const { return file_bytes(tree / "out" / file); }
};

Judged* judged = nullptr;

// What TYPE printed for each name, in the order they were typed: the text between the
// marks the emulator echoed before each.
std::vector<std::string> typed_contents(const std::string& text, std::size_t count) {
  std::vector<std::string> contents;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string mark = "MARK" + std::to_string(i) + "\r\n";
    const std::string next = "MARK" + std::to_string(i + 1) + "\r\n";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) break;
    const std::size_t from = at + mark.size();
    const std::size_t to = text.find(next, from);
    contents.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
  }
  return contents;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class EmulatorJudgesNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    judged = new Judged;
    dos_test::TempTree& tree = judged->tree;
    for (const std::string& name : judged_files()) tree.write("c/names/" + name, name + "|");
    for (const std::string& name : kJudgedFolders) tree.mkdir("c/names/" + name);
    // A case pair in both creation orders.
    tree.write("c/pair1/zeb.cnf", "lower|");
    tree.write("c/pair1/ZEB.CNF", "upper|");
    tree.write("c/pair2/ZEB.CNF", "upper|");
    tree.write("c/pair2/zeb.cnf", "lower|");
    // A Prodigy installation with a case pair of CONFIG.SM and nickname candidates.
    tree.write("c/prodigy/config.sm", "modem\r\naddr:02F8\r\n");
    tree.write("c/prodigy/CONFIG.SM", "addr:03E8\r\n");
    tree.write("c/prodigy/smith", "not a nickname file");
    tree.write("c/prodigy/SMITH", nickname_file("ID0001"));
    tree.write("c/prodigy/smithjones", nickname_file("ID0002"));
    tree.write("c/prodigy/.jones", nickname_file("ID0003"));
    tree.write("c/prodigy/ABCDEFGHIJ", nickname_file("ID0004"));
    tree.write("c/prodigy/ABCDEFZ", nickname_file("ID0005"));
    tree.write("c/prodigy/big", nickname_file("ID0006") + std::string(20, 'x'));
    tree.write("c/prodigy/nick.txt", nickname_file("ID0007"));
    tree.mkdir("c/zeb");
    tree.mkdir("out");
    tree.mkdir("home");

    // The program sees the drives through the same configuration file as DOSBox.
    const std::vector<std::string> mounts = {"mount c \"" + (tree / "c").string() + "\"",
                                             "mount d \"" + (tree / "out").string() + "\""};
    tree.write("mounts.conf", dosbox_config(mounts, "D:\\DONE.TXT"));
    platform::Result<platform::dos::DosSetup> setup =
        platform::dos::set_up_dos({"dosbox:" + (tree / "mounts.conf").string(),
                                   (tree / "home").string(), std::nullopt, tree / "c/zeb"});
    if (!setup) {
      judged->setup_error = setup.error();
      return;
    }
    judged->setup = std::make_unique<platform::dos::DosSetup>(std::move(*setup));
    const Dos& dos = judged->setup->dos;
    judged->names = dos.list("C:\\NAMES\\*.*", platform::dos::attr::kDirectory);
    judged->nicks = dos.list("C:\\PRODIGY\\*.", 0);

    // The checks run from a batch file on drive D: the emulator keeps its [autoexec] to
    // 4 KB.
    std::vector<std::string> batch;
    for (const char* folder : {"NAMES", "PAIR1", "PAIR2"})
      batch.push_back(std::string("dir /b c:\\") + folder + " > d:\\" + folder + ".TXT");
    batch.push_back("dir /b /ad c:\\names > d:\\DIRS.TXT");
    batch.push_back("dir /b c:\\prodigy\\*. > d:\\NICKS.TXT");
    // Each file by the DOS name the program lists, then by its host name as typed.
    std::vector<std::string>& typed = judged->typed;
    for (const DirEntry& e : judged->names)
      if (!(e.attributes & platform::dos::attr::kDirectory))
        typed.push_back("C:\\NAMES\\" + e.name);
    for (const std::string& name : judged_files())
      if (name.find(' ') == std::string::npos) typed.push_back("C:\\NAMES\\" + name);
    for (const char* pair : {"C:\\PAIR1\\ZEB.CNF", "C:\\PAIR1\\ZEB~1.CNF", "C:\\PAIR2\\ZEB.CNF",
                             "C:\\PAIR2\\ZEB~1.CNF"})
      typed.push_back(pair);
    for (const DirEntry& e : judged->nicks) typed.push_back("C:\\PRODIGY\\" + e.name);
    typed.push_back("C:\\PRODIGY\\CONFIG.SM");
    for (std::size_t i = 0; i < typed.size(); ++i) {
      batch.push_back("echo MARK" + std::to_string(i) + ">> d:\\TYPED.TXT");
      batch.push_back("type " + typed[i] + " >> d:\\TYPED.TXT");
    }
    batch.push_back("echo MARK" + std::to_string(typed.size()) + ">> d:\\TYPED.TXT");
    tree.write("out/JUDGE.BAT", testing_support::crlf_lines(batch));
    std::vector<std::string> autoexec = mounts;
    autoexec.push_back("call d:\\judge.bat");
    tree.write("judge.conf", dosbox_config(autoexec, "D:\\DONE.TXT"));
    judged->run = run_dosbox(tree / "judge.conf", tree / "home", tree / "out/DONE.TXT");
  }
  static void TearDownTestSuite() {
    delete judged;
    judged = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(judged->setup_error, "");
    ASSERT_TRUE(judged->run.finished) << judged->run.why;
  }
  const Dos& dos() const { return judged->setup->dos; }
};

std::vector<std::string> without_dot_entries(const std::vector<DirEntry>& entries,
                                             bool folders_only = false) {
  std::vector<std::string> names;
  for (const DirEntry& e : entries) {
    if (e.name == "." || e.name == "..") continue;
    if (folders_only && !(e.attributes & platform::dos::attr::kDirectory)) continue;
    names.push_back(e.name);
  }
  return names;
}

TEST_F(EmulatorJudgesNames, TheListingIsTheEmulatorsListing) {
  EXPECT_EQ(without_dot_entries(judged->names).size(),
            judged_files().size() + kJudgedFolders.size());
  EXPECT_EQ(without_dot_entries(judged->names), lines_of(judged->out("NAMES.TXT")));
  EXPECT_EQ(without_dot_entries(judged->names, true), lines_of(judged->out("DIRS.TXT")));
  EXPECT_EQ(without_dot_entries(dos().list("C:\\PAIR1\\*.*", 0)),
            lines_of(judged->out("PAIR1.TXT")));
  EXPECT_EQ(without_dot_entries(dos().list("C:\\PAIR2\\*.*", 0)),
            lines_of(judged->out("PAIR2.TXT")));
  EXPECT_EQ(without_dot_entries(judged->nicks), lines_of(judged->out("NICKS.TXT")));
}

TEST_F(EmulatorJudgesNames, ANameOpensTheFileTheEmulatorOpens) {
  const std::vector<std::string> contents =
      typed_contents(judged->out("TYPED.TXT"), judged->typed.size());
  ASSERT_EQ(contents.size(), judged->typed.size());
  std::size_t opened = 0;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string& name = judged->typed[i];
    std::string ours;
    if (const auto file = dos().open_binary(name)) ours = file->read(4096);
    opened += ours.empty() ? 0 : 1;
    if (ours.empty()) {
      EXPECT_NE(contents[i].find("not found"), std::string::npos)
          << name << ": the program opens nothing, DOS printed " << contents[i];
    } else {
      EXPECT_EQ(contents[i], ours) << name;
    }
  }
  // Most names open; the long host names and the names DOS refuses do not.
  EXPECT_GT(opened, 50u);
  EXPECT_GT(contents.size() - opened, 20u);
}

TEST_F(EmulatorJudgesNames, TheDiscoveryImportsWhatTheEmulatorOpens) {
  // The nickname: the first name DOS lists of a file whose bytes (as DOS typed them)
  // qualify; the user ID from that file; the port from the CONFIG.SM DOS typed.
  const std::vector<std::string> listed = lines_of(judged->out("NICKS.TXT"));
  const std::vector<std::string> contents =
      typed_contents(judged->out("TYPED.TXT"), judged->typed.size());
  ASSERT_EQ(contents.size(), judged->typed.size());
  std::map<std::string, std::string> typed_bytes;
  for (std::size_t i = 0; i < contents.size(); ++i) typed_bytes[judged->typed[i]] = contents[i];
  std::string nickname, user_id;
  for (const std::string& name : listed) {
    const std::string& bytes = typed_bytes["C:\\PRODIGY\\" + name];
    if (bytes.size() < 20 && bytes.size() >= 9 && bytes[6] == 'A' && bytes[8] == 1) {
      nickname = name;
      user_id = bytes.substr(0, 6);
      break;
    }
  }
  const std::string& config = typed_bytes["C:\\PRODIGY\\CONFIG.SM"];
  const std::size_t addr = config.find("addr:");
  ASSERT_NE(addr, std::string::npos) << config;
  std::string port = config.substr(addr + 5, 4);
  if (port[0] == '0') port.erase(0, 1);
  port.resize(3);

  params::ParamTable table;
  std::optional<discovery::ProdigyInstallation> found = discovery::locate_prodigy(dos(), table);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->directory, "C:\\PRODIGY");
  discovery::import_prodigy_account(dos(), table, std::move(*found));
  EXPECT_EQ(params::read_param_value(table, params::key::kNickname), nickname);
  EXPECT_EQ(params::read_param_value(table, params::key::kUserId), user_id);
  EXPECT_EQ(params::read_param_value(table, params::key::kCommPort), port);
}

}  // namespace
}  // namespace dosbox_test
