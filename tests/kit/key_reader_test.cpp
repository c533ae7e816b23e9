#include "kit/key_reader.h"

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
  keys.add_hook({key::kPgDn,
                 [&] {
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

using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

platform::MouseEvent press_at(int row, int col, Button b = Button::left) {
  platform::MouseEvent e;
  e.button = b;
  e.row = row;
  e.col = col;
  return e;
}

TEST_F(KeysTest, APressIsHandedOutWithItsReportAndAReleaseNeverIs) {
  keyboard.click(3, 7).mouse({Kind::release, Button::left, false, false, false, 9, 9}).key('a');
  EXPECT_EQ(keys.read(), key::kMouse);
  EXPECT_EQ(keys.mouse(), press_at(3, 7));
  EXPECT_EQ(keys.read(), 'a');  // the click's release and a stray one are passed over
  EXPECT_TRUE(keyboard.exhausted());
}

TEST_F(KeysTest, TheRightButtonIsEscAndGoesThroughTheHooks) {
  int esc_hooks = 0;
  keys.add_hook({key::kEsc, [&] { ++esc_hooks; }, 0});
  keyboard.click(0, 0, Button::right).key('z');
  EXPECT_EQ(keys.read(), 'z');
  EXPECT_EQ(esc_hooks, 1);
}

TEST_F(KeysTest, ClaimedMouseKeysComeNewestFirstAndActAsTheirKey) {
  int helps = 0;
  keys.set_help(key::kF1, [&] { ++helps; });
  // The older claim takes row 24, the newer claims column 0 of any row.
  const int older = keys.add_mouse_keys([](const platform::MouseEvent& e) -> platform::KeyCode {
    return e.row == 24 ? key::kF1 : 0;
  });
  const int newer = keys.add_mouse_keys(
      [](const platform::MouseEvent& e) -> platform::KeyCode { return e.col == 0 ? 'n' : 0; });
  keyboard.click(24, 0).click(24, 5).click(1, 1);
  EXPECT_EQ(keys.read(), 'n');
  EXPECT_EQ(keys.read(), key::kF1);  // the claimed key opens help as the key would
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(keys.read(), key::kMouse);  // unclaimed
  keys.remove_mouse_keys(newer);
  keys.remove_mouse_keys(older);
  keyboard.click(24, 0);
  EXPECT_EQ(keys.read(), key::kMouse);
}

TEST_F(KeysTest, AClickEndsTheWaitForAKeyAndTheWheelDoesNot) {
  keyboard.wheel(Kind::wheel_down, 5, 5).wheel(Kind::wheel_up, 5, 5).click(5, 5).key('a');
  keys.wait_for_key();
  EXPECT_EQ(keys.mouse().kind, Kind::press);
  EXPECT_EQ(keys.read(), 'a');  // the release of the click that ended the wait is gone
}

TEST_F(KeysTest, TheDirectReadTakesOnlyTheRightButtonOfTheMouse) {
  keyboard.click(12, 40).wheel(Kind::wheel_up, 12, 40).click(12, 40, Button::middle).key('y');
  EXPECT_EQ(keys.read_direct(), 'y');
  keyboard.click(12, 40, Button::right);
  EXPECT_EQ(keys.read_direct(), key::kEsc);
}

TEST_F(KeysTest, WaitForKeyDiscardsTypeAheadOnly) {
  keyboard.typed_ahead({'a', 'b'}).key('c').key('d');
  keys.wait_for_key();
  EXPECT_EQ(keys.read(), 'd');
}

// A Ctrl-C typed while the program was busy is a request to leave, not an answer typed
// ahead: the wait keeps it, and it ends the wait as the start of leaving.
TEST_F(KeysTest, WaitForKeyKeepsATypedCtrlC) {
  keyboard.typed_ahead({'a', key::kCtrlC, 'b'}).key('c');
  keys.wait_for_key();
  EXPECT_TRUE(keys.leaving());
  EXPECT_EQ(keys.read(), key::kEsc);
}

}  // namespace
