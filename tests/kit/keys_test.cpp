/*
 * Feeds scripted keys to a key reader and checks which codes read returns and what runs on the
 * way. Pushed-back keys leave first, in the order pushed and without reaching help; scripted keys
 * follow, and they can open help or run a hook before read returns. A present callback counts how
 * often the reader had to go to the keyboard.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

#include "platform/scripted_console.h"

namespace key = platform::key;

namespace {

struct KeysTest : ::testing::Test {
  platform::ScriptedKeyboard keyboard;
  int presents = 0;
  kit::KeyReader keys{keyboard, [this] { ++presents; }};
};

TEST_F(KeysTest, PushedBackKeysComeFirstInOrderAndUnexamined) {
  int helps = 0;
  keys.set_help(key::kF1, [&] { ++helps; });
  keyboard.key('a');
  keys.push_back(key::kEsc);
  keys.push_back(key::kF1);
  EXPECT_EQ(keys.read(), key::kEsc);
  EXPECT_EQ(keys.read(), key::kF1);
  EXPECT_EQ(helps, 0);
  EXPECT_EQ(presents, 0);  // nothing blocked yet
  EXPECT_EQ(keys.read(), 'a');
  EXPECT_EQ(presents, 1);
}

TEST_F(KeysTest, HotKeyIsOrdinaryUntilHelpIsDefinedThenOpensHelpAndIsHandedOn) {
  keyboard.keys({key::kF1, key::kF1});
  EXPECT_EQ(keys.read(), key::kF1);
  int helps = 0;
  keys.set_help(key::kF1, [&] { ++helps; });
  EXPECT_EQ(keys.read(), key::kF1);
  EXPECT_EQ(helps, 1);
}

TEST_F(KeysTest, HooksRunTheirRoutineAndReturnTheirCode) {
  keyboard.keys({key::kPgDn, key::kPgUp, 'x'});
  // The code 0 gives the caller nothing, so the first read goes on to the Esc pushed back here.
  // The routine removes its own hook while running, which leaves one for take_hooks.
  keys.add_hook({key::kPgDn, [&] {
                   keys.push_back(key::kEsc);
                   keys.push_back(key::kPgDn);
                   keys.remove_hook(key::kPgDn);
                 },
                 0});
  keys.add_hook({key::kPgUp, [] {}, 0x4242});
  EXPECT_EQ(keys.read(), key::kEsc);
  EXPECT_EQ(keys.read(), key::kPgDn);
  EXPECT_EQ(keys.read(), 0x4242);
  const auto saved = keys.take_hooks();
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_EQ(keys.read(), 'x');
}

TEST_F(KeysTest, WaitForKeyDiscardsTypeAheadOnly) {
  keyboard.typed_ahead({'a', 'b'}).key('c').key('d');
  keys.wait_for_key();
  EXPECT_EQ(keys.read(), 'd');
}

}  // namespace
