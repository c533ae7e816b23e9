// The discovery as the program runs it at start: it asks the keyboard every so often
// whether a Ctrl-C was typed, and a typed Ctrl-C ends it early.
#include <gtest/gtest.h>

#include "support/headless_program.h"

namespace discovery {
namespace {

namespace key = platform::key;

class DiscoveryInTheProgram : public ::testing::Test {
 protected:
  testing_support::ProgramFixture f;
  void SetUp() override {
    f.tree.write("PRODIGY/CONFIG.SM", "addr:02F8\r\n");
    for (int i = 0; i < 600; ++i) f.tree.write("PRODIGY/F" + std::to_string(i), "");
    f.tree.write("PRODIGY/SMITH", "KXYZ12A \x01\r\n");
  }
  std::string nickname() {
    return std::string(*params::read_param_value(f.program->table(), params::key::kNickname));
  }
};

TEST_F(DiscoveryInTheProgram, AsksTheKeyboardWhileItWorks) {
  f.keyboard.keys({'x'}).probe([&] { EXPECT_EQ(nickname(), "SMITH"); }).keys({'x', key::kEsc, 'n'});
  EXPECT_TRUE(f.run()) << "the program ended";
  EXPECT_GT(f.keyboard.interrupt_polls(), 2) << "the places searched and the folder of many files";
}

TEST_F(DiscoveryInTheProgram, ATypedCtrlCEndsItEarly) {
  // The Ctrl-C waits while the discovery runs: nothing is imported, and the key is then
  // read as the program reads a typed Ctrl-C.
  f.keyboard.keys({'x'}).probe([&] { EXPECT_EQ(nickname(), ""); }).keys({key::kCtrlC, 'n', 'n'});
  EXPECT_TRUE(f.run()) << "the program ended";
  EXPECT_GT(f.keyboard.interrupt_polls(), 0);
}

}  // namespace
}  // namespace discovery
