#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

namespace platform {

void PrintTo(const MouseEvent& e, std::ostream* out) {
  constexpr const char* kKinds[] = {"press", "release", "wheel up", "wheel down"};
  constexpr const char* kButtons[] = {"left", "middle", "right", "none"};
  *out << kKinds[static_cast<int>(e.kind)] << ' ' << kButtons[static_cast<int>(e.button)]
       << (e.shift ? " shift" : "") << (e.alt ? " alt" : "") << (e.ctrl ? " ctrl" : "") << " row "
       << e.row << " col " << e.col;
}

}  // namespace platform

namespace platform::terminal {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;

const Clock::time_point kStart{std::chrono::seconds(1000)};

std::vector<KeyCode> drain(KeyDecoder& d, Clock::time_point now) {
  std::vector<KeyCode> keys;
  while (const auto k = d.next_key(now)) keys.push_back(*k);
  return keys;
}

std::string hex(const std::vector<KeyCode>& keys) {
  std::ostringstream out;
  for (KeyCode k : keys) out << std::hex << std::setw(4) << std::setfill('0') << k << ' ';
  return out.str();
}

std::string printable(std::string_view bytes) {
  std::ostringstream out;
  for (unsigned char b : bytes) {
    if (b == 0x1B)
      out << "ESC";
    else if (b < 0x20 || b >= 0x7F)
      out << "\\x" << std::hex << int{b};
    else
      out << b;
  }
  return out.str();
}

struct Case {
  std::string_view bytes;
  std::vector<KeyCode> keys;
};

// Each case arrives in one read, as terminals write a key's sequence at once, and must
// decode without waiting for the ESC delay.
TEST(KeyDecoder, SequencesTerminalsSend) {
  const Case cases[] = {
      // Plain bytes
      {"a", {0x1E61}},
      {"Zq", {0x2C5A, 0x1071}},
      {" ", {0x3920}},
      {"\r", {key::kEnter}},
      {"\n", {key::kCtrlEnter}},
      {"\t", {key::kTab}},
      {"\x7f", {key::kBackspace}},
      {"\x08", {key::kCtrlBackspace}},
      {"\x14\x15\x19\x12", {key::kCtrlT, key::kCtrlU, key::kCtrlY, key::kCtrlR}},
      {"\x03", {key::kCtrlC}},
      // Cursor keys, normal and application mode
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {key::kUp, key::kDown, key::kRight, key::kLeft}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {key::kUp, key::kDown, key::kRight, key::kLeft}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {key::kHome, key::kEnd, key::kHome, key::kEnd}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", {key::kHome, key::kHome, key::kEnd, key::kEnd}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {key::kIns, key::kDel, key::kPgUp, key::kPgDn}},
      // Modified keys (xterm)
      {"\x1b[1;5H\x1b[1;5F", {key::kCtrlHome, key::kCtrlEnd}},
      {"\x1b[1;5D\x1b[1;5C", {key::kCtrlLeft, key::kCtrlRight}},
      {"\x1b[1;2A", {key::kUp}},
      {"\x1b[1;3B", {0xA000}},
      {"\x1b[3;5~", {0x9300}},
      {"\x1bOa\x1bOd", {0x8D00, key::kCtrlLeft}},           // rxvt
      {"\x1b[7^\x1b[8^", {key::kCtrlHome, key::kCtrlEnd}},  // rxvt
      {"\x1b[Z", {key::kShiftTab}},
      // Function keys
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"\x1b[P\x1b[Q\x1b[S", {0x3B00, 0x3C00, 0x3E00}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {0x4000, 0x4100, 0x4200, 0x4300, key::kF10}},
      {"\x1b[1;2P\x1b[1;5Q\x1b[21;2~", {0x5400, 0x5F00, 0x5D00}},
      {"\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},  // Linux console
      // Alt with a digit stands for F1..F10
      {"\x1b"
       "1",
       {key::kF1}},
      {"\x1b"
       "9",
       {0x4300}},
      {"\x1b"
       "0",
       {key::kF10}},
      {"\x1b[49;3u\x1b[48;3u", {key::kF1, key::kF10}},
      // modifyOtherKeys
      {"\x1b[27;5;13~", {key::kCtrlEnter}},
      {"\x1b[27;5;127~", {key::kCtrlBackspace}},
      {"\x1b[27;5;116~", {key::kCtrlT}},
      {"\x1b[27;2;9~", {key::kShiftTab}},
      {"\x1b[27;6;114~", {key::kCtrlR}},  // Ctrl-Shift-R
      // kitty keyboard protocol
      {"\x1b[13;5u\x1b[127;5u", {key::kCtrlEnter, key::kCtrlBackspace}},
      {"\x1b[27u", {key::kEsc}},
      {"\x1b[9;2u", {key::kShiftTab}},
      {"\x1b[117;5u\x1b[121;5u", {key::kCtrlU, key::kCtrlY}},
      {"\x1b[99;69u", {key::kCtrlC}},  // Ctrl with caps lock and num lock
      {"\x1b[97:65;2u", {0x1E41}},     // shifted letter with its alternate
      {"\x1b[13u", {key::kEnter}},
      // ESC before ESC is the Esc key at once
      {"\x1b\x1b[A", {key::kEsc, key::kUp}},
      // Unknown or unwanted: swallowed whole, never typed
      {"\x1b[200~x", {0x2D78}},
      {"\x1b[I\x1b[O", {}},  // focus reports
      {"\x1b[?1;2c", {}},    // device attributes reply
      {"\x1b[1;9A", {}},     // Super-Up: no PC key
      {"\x1b[99~", {}},
      {"\x1b[57399u", {}},  // kitty keypad key
      {"\x1b[2 q", {}},     // intermediates
      {"\x1bOx", {}},
      {"\x1b[12\x03", {key::kCtrlC}},  // sequence broken off by a control byte
      {"\x1b[;5u", {}},
      // UTF-8 text has no PC key
      {"\xc3\xa9"
       "a\xe2\x82\xac\xf0\x9f\x98\x80",
       {0x1E61}},
      {"\xc3"
       "a",
       {0x1E61}},  // broken UTF-8 keeps the next byte
      {std::string_view("\x00\x1c", 2), {}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, kStart);
    EXPECT_EQ(hex(drain(d, kStart)), hex(c.keys)) << "bytes " << printable(c.bytes);
    EXPECT_EQ(d.deadline(), std::nullopt) << "left waiting: " << printable(c.bytes);
    EXPECT_TRUE(drain(d, kStart + 1h).empty()) << "left over: " << printable(c.bytes);
  }
}

TEST(KeyDecoder, EscAloneWaitsForTheDelayOnly) {
  KeyDecoder d(DecoderSettings{25ms});
  d.feed("\x1b", kStart);
  EXPECT_EQ(d.next_key(kStart + 24ms), std::nullopt);
  EXPECT_EQ(d.deadline(), kStart + 25ms);
  EXPECT_EQ(d.next_key(kStart + 25ms), key::kEsc);
  EXPECT_EQ(d.deadline(), std::nullopt);
  EXPECT_EQ(d.next_key(kStart + 1h), std::nullopt);
}

TEST(KeyDecoder, SequenceCompletedWithinTheDelayIsOneKey) {
  KeyDecoder d(DecoderSettings{25ms});
  d.feed("\x1b", kStart);
  EXPECT_EQ(d.next_key(kStart + 10ms), std::nullopt);
  d.feed("[", kStart + 12ms);
  d.feed("B", kStart + 30ms);  // within the delay after the previous byte
  EXPECT_EQ(drain(d, kStart + 30ms), std::vector<KeyCode>{key::kDown});
}

TEST(KeyDecoder, AltDigitNeedsTheDigitWithinTheDelay) {
  KeyDecoder soon(DecoderSettings{25ms});
  soon.feed("\x1b", kStart);
  soon.feed("1", kStart + 24ms);
  EXPECT_EQ(drain(soon, kStart + 24ms), std::vector<KeyCode>{key::kF1});

  KeyDecoder late(DecoderSettings{25ms});
  late.feed("\x1b", kStart);
  EXPECT_EQ(late.next_key(kStart + 25ms), key::kEsc);
  late.feed("1", kStart + 26ms);
  EXPECT_EQ(drain(late, kStart + 26ms), std::vector<KeyCode>{0x0231});
}

// Esc and then a key, typed quickly or passed on by tmux in one read. Only Alt with a
// digit means something (F1..F10); every other Alt combination is Esc and the key.
TEST(KeyDecoder, EscThenAKeyInOneRead) {
  const Case cases[] = {
      {"\033a", {key::kEsc, 0x1E61}},
      {"\x1bQ", {key::kEsc, 0x1051}},
      {"\x1by", {key::kEsc, 0x1579}},
      {"\x1b ", {key::kEsc, 0x3920}},
      {"\x1b-", {key::kEsc, 0x0C2D}},
      {"\x1b\x7f", {key::kEsc, key::kBackspace}},
      {"\x1b\r", {key::kEsc, key::kEnter}},
      {"\x1b\t", {key::kEsc, key::kTab}},
      {"\x1b\x03", {key::kEsc, key::kCtrlC}},
      {"\x1b\xc3\xa9z", {key::kEsc, 0x2C7A}},
      {"\033ab", {key::kEsc, 0x1E61, 0x3062}},
      {"\033a\033b", {key::kEsc, 0x1E61, key::kEsc, 0x3062}},
      // Alt with a digit stays a function key, and reported Alt stays Alt
      {"\0335", {0x3F00}},
      {"\0330a", {key::kF10, 0x1E61}},
      {"\x1b[97;3u", {0x1E00}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, kStart);
    EXPECT_EQ(hex(drain(d, kStart)), hex(c.keys)) << "bytes " << printable(c.bytes);
    EXPECT_EQ(d.deadline(), std::nullopt) << "left waiting: " << printable(c.bytes);
  }
}

// The byte the Backspace key sends is Backspace; where that is DEL, ^H is Ctrl-Backspace.
TEST(KeyDecoder, BackspaceIsTheByteTheTerminalSends) {
  struct BackspaceCase {
    char backspace;
    std::string_view bytes;
    std::vector<KeyCode> keys;
  };
  const BackspaceCase cases[] = {
      {0x7F, "\x7f", {key::kBackspace}},
      {0x7F, "\x08", {key::kCtrlBackspace}},
      {0x08, "\x08", {key::kBackspace}},
      {0x08, "\x7f", {key::kBackspace}},
      {0x08, "a\x08\x08", {0x1E61, key::kBackspace, key::kBackspace}},
      // Reported modifiers mean the same under either setting
      {0x7F, "\x1b[27;5;127~\x1b[127;5u", {key::kCtrlBackspace, key::kCtrlBackspace}},
      {0x08, "\x1b[27;5;127~\x1b[127;5u", {key::kCtrlBackspace, key::kCtrlBackspace}},
      {0x08, "\x1b[27;5;8~\x1b[127u", {key::kCtrlBackspace, key::kBackspace}},
  };
  for (const BackspaceCase& c : cases) {
    KeyDecoder d(DecoderSettings{kEscDelay, c.backspace});
    d.feed(c.bytes, kStart);
    EXPECT_EQ(hex(drain(d, kStart)), hex(c.keys))
        << "bytes " << printable(c.bytes) << " where Backspace sends "
        << printable({&c.backspace, 1});
  }
}

// A sequence that nothing completes within the delay was typed: Esc and then each byte
// as a key of its own. Half a mouse report or half a UTF-8 character is dropped.
TEST(KeyDecoder, UnfinishedSequenceAfterTheDelayIsTheKeysTyped) {
  const Case cases[] = {
      {"\x1b", {key::kEsc}},
      {"\x1b[", {key::kEsc, 0x1A5B}},
      {"\x1bO", {key::kEsc, 0x184F}},
      {"\x1b[1;", {key::kEsc, 0x1A5B, 0x0231, 0x273B}},
      {"\x1b[1;5", {key::kEsc, 0x1A5B, 0x0231, 0x273B, 0x0635}},
      {"\x1bO5", {key::kEsc, 0x184F, 0x0635}},
      {"\x1b[[", {key::kEsc, 0x1A5B, 0x1A5B}},
      {"\x1b[?", {key::kEsc, 0x1A5B, 0x353F}},
      {"a\x1b[", {0x1E61, key::kEsc, 0x1A5B}},
      {"\x1b[M", {}},
      {"\x1b[M !", {}},
      {"\x1b[<", {}},
      {"\x1b[<0;12;", {}},
      {"\xe2\x82", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(DecoderSettings{25ms});
    d.feed(c.bytes, kStart);
    const std::vector<KeyCode> before = drain(d, kStart + 24ms);
    EXPECT_EQ(d.deadline(), kStart + 25ms) << "bytes " << printable(c.bytes);
    std::vector<KeyCode> keys = before;
    const std::vector<KeyCode> after = drain(d, kStart + 25ms);
    keys.insert(keys.end(), after.begin(), after.end());
    EXPECT_EQ(hex(keys), hex(c.keys)) << "bytes " << printable(c.bytes);
    EXPECT_EQ(d.deadline(), std::nullopt) << "left waiting: " << printable(c.bytes);
    // What comes later is a key of its own, not the rest of the sequence
    d.feed("A", kStart + 40ms);
    EXPECT_EQ(drain(d, kStart + 40ms), std::vector<KeyCode>{0x1E41})
        << "bytes " << printable(c.bytes);
  }
}

TEST(KeyDecoder, EndlessSequenceIsDroppedUpToItsFinalByte) {
  const std::string whole_in_one_read[] = {
      "\x1b[" + std::string(40, '1') + "A",
      "\x1bO" + std::string(40, '1') + "A",
      "\x1b[<0;" + std::string(40, '1') + ";1M",
      "\x1b[27;5;" + std::string(40, '0') + "13~",
  };
  for (const std::string& bytes : whole_in_one_read) {
    KeyDecoder d;
    d.feed(bytes + "b", kStart);
    EXPECT_EQ(drain(d, kStart), std::vector<KeyCode>{0x3062}) << "bytes " << printable(bytes);
  }

  KeyDecoder d(DecoderSettings{25ms});
  d.feed("\x1b[" + std::string(100, '1'), kStart);
  EXPECT_TRUE(drain(d, kStart).empty());
  EXPECT_EQ(d.deadline(), std::nullopt);
  d.feed(std::string(50, '2') + ";", kStart + 1ms);
  d.feed("3x", kStart + 2ms);  // x ends it
  d.feed("x", kStart + 3ms);
  EXPECT_EQ(drain(d, kStart + 3ms), std::vector<KeyCode>{0x2D78});
}

TEST(KeyDecoder, EndlessSequenceEndsAtAControlByteOrWhenNothingMoreComes) {
  KeyDecoder broken(DecoderSettings{25ms});
  broken.feed("\x1b[<0;" + std::string(40, '1'), kStart);
  broken.feed("11\r5", kStart + 1ms);
  EXPECT_EQ(drain(broken, kStart + 1ms), (std::vector<KeyCode>{key::kEnter, 0x0635}));

  KeyDecoder abandoned(DecoderSettings{25ms});
  abandoned.feed("\x1bO" + std::string(40, '1'), kStart);
  EXPECT_TRUE(drain(abandoned, kStart).empty());
  abandoned.feed("5", kStart + 25ms);
  EXPECT_EQ(drain(abandoned, kStart + 25ms), std::vector<KeyCode>{0x0635});

  KeyDecoder discarded;
  discarded.feed("\x1b[" + std::string(40, '1'), kStart);
  EXPECT_TRUE(drain(discarded, kStart).empty());
  discarded.discard();
  discarded.feed("5", kStart);
  EXPECT_EQ(drain(discarded, kStart), std::vector<KeyCode>{0x0635});
}

TEST(KeyDecoder, KeysSplitAcrossReads) {
  KeyDecoder d;
  d.feed("\x1b[2", kStart);
  d.feed("7;5;1", kStart + 1ms);
  d.feed("3~\xe2\x82", kStart + 2ms);
  EXPECT_EQ(drain(d, kStart + 2ms), std::vector<KeyCode>{key::kCtrlEnter});
  d.feed(
      "\xac"
      "b",
      kStart + 3ms);
  EXPECT_EQ(drain(d, kStart + 3ms), std::vector<KeyCode>{0x3062});
}

TEST(KeyDecoder, DiscardDropsPendingBytes) {
  KeyDecoder d;
  d.feed("ab\x1b[", kStart);
  d.discard();
  EXPECT_TRUE(drain(d, kStart + 1h).empty());
}

using Kind = MouseEvent::Kind;
using Button = MouseEvent::Button;

MouseEvent event(Kind kind, Button button, int row, int col, std::string_view mods = "") {
  MouseEvent e;
  e.kind = kind;
  e.button = button;
  e.row = row;
  e.col = col;
  e.shift = mods.find('s') != std::string_view::npos;
  e.alt = mods.find('a') != std::string_view::npos;
  e.ctrl = mods.find('c') != std::string_view::npos;
  return e;
}

struct MouseCase {
  std::string_view bytes;
  MouseEvent event;
};

// Each report is one key::kMouse; the terminal's cells count from 0 in the event.
TEST(KeyDecoder, MouseReports) {
  const MouseCase cases[] = {
      // SGR: b;x;y with M for a press and m for a release, x and y from 1
      {"\x1b[<0;1;1M", event(Kind::press, Button::left, 0, 0)},
      {"\x1b[<0;80;25M", event(Kind::press, Button::left, 24, 79)},
      {"\x1b[<1;10;5M", event(Kind::press, Button::middle, 4, 9)},
      {"\x1b[<2;10;5M", event(Kind::press, Button::right, 4, 9)},
      {"\x1b[<0;10;5m", event(Kind::release, Button::left, 4, 9)},
      {"\x1b[<2;10;5m", event(Kind::release, Button::right, 4, 9)},
      {"\x1b[<3;10;5M", event(Kind::release, Button::none, 4, 9)},
      {"\x1b[<64;3;7M", event(Kind::wheel_up, Button::none, 6, 2)},
      {"\x1b[<65;3;7M", event(Kind::wheel_down, Button::none, 6, 2)},
      {"\x1b[<4;2;2M", event(Kind::press, Button::left, 1, 1, "s")},
      {"\x1b[<10;2;2M", event(Kind::press, Button::right, 1, 1, "a")},
      {"\x1b[<16;2;2m", event(Kind::release, Button::left, 1, 1, "c")},
      {"\x1b[<28;2;2M", event(Kind::press, Button::left, 1, 1, "sac")},
      {"\x1b[<81;2;2M", event(Kind::wheel_down, Button::none, 1, 1, "c")},
      {"\x1b[<0;224;1M", event(Kind::press, Button::left, 0, 223)},
      {"\x1b[<0;300;120M", event(Kind::press, Button::left, 119, 299)},
      {"\x1b[<0;65535;65535M", event(Kind::press, Button::left, 65534, 65534)},
      {"\x1b[<00;007;2M", event(Kind::press, Button::left, 1, 6)},
      // Legacy: ESC [ M and three bytes, each its number plus 32
      {"\x1b[M !!", event(Kind::press, Button::left, 0, 0)},
      {"\x1b[M p9", event(Kind::press, Button::left, 24, 79)},
      {"\x1b[M!*%", event(Kind::press, Button::middle, 4, 9)},
      {"\x1b[M\"*%", event(Kind::press, Button::right, 4, 9)},
      {"\x1b[M#*%", event(Kind::release, Button::none, 4, 9)},
      {"\x1b[M`#'", event(Kind::wheel_up, Button::none, 6, 2)},
      {"\x1b[Ma#'", event(Kind::wheel_down, Button::none, 6, 2)},
      {"\x1b[M$\"\"", event(Kind::press, Button::left, 1, 1, "s")},
      {"\x1b[M*\"\"", event(Kind::press, Button::right, 1, 1, "a")},
      {"\x1b[M3\"\"", event(Kind::release, Button::none, 1, 1, "c")},
      {"\x1b[M<\"\"", event(Kind::press, Button::left, 1, 1, "sac")},
      {"\x1b[M \xff\xff", event(Kind::press, Button::left, 222, 222)},  // the last cell it reaches
      {"\x1b[M \x9b\x7f", event(Kind::press, Button::left, 94, 122)},   // no byte is text here
  };
  for (const MouseCase& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, kStart);
    EXPECT_EQ(hex(drain(d, kStart)), hex({key::kMouse})) << "bytes " << printable(c.bytes);
    EXPECT_EQ(d.mouse(), c.event) << "bytes " << printable(c.bytes);
    EXPECT_EQ(d.deadline(), std::nullopt) << "left waiting: " << printable(c.bytes);
  }
}

// Reports that carry nothing for us, or are broken, are dropped whole: the key after them
// is the only key, and none of their bytes is typed.
TEST(KeyDecoder, MouseReportsWithoutMeaningOrBroken) {
  const std::string_view cases[] = {
      // Motion, with and without a button held; the horizontal wheel; buttons 8 to 11
      "\x1b[<32;5;5M", "\x1b[<35;5;5M", "\x1b[<66;5;5M", "\x1b[<67;5;5M", "\x1b[<128;5;5M",
      "\x1b[M@%%", "\x1b[MC%%", "\x1b[Mb%%",
      // A wheel step has no release
      "\x1b[<64;5;5m",
      // Beyond column or row 223 in the legacy encoding (xterm sends NUL), or below 1
      "\x1b[M \0!"sv, "\x1b[M !\0"sv, "\x1b[M  !", "\x1b[M !\x1f", "\x1b[M\x1f!!",
      // Coordinates outside the counting, overlong and malformed numbers
      "\x1b[<0;0;5M", "\x1b[<0;5;0M", "\x1b[<0;65536;1M", "\x1b[<0;1;123456M", "\x1b[<256;1;1M",
      "\x1b[<0;99999999999;1M", "\x1b[<0;000001;1M", "\x1b[<0;5M", "\x1b[<0;5;5;5M", "\x1b[<;5;5M",
      "\x1b[<0;5;M", "\x1b[<0;5;5X", "\x1b[<0:1;5;5M", "\x1b[<-1;5;5M", "\x1b[<0;+5;5M",
      "\x1b[<<0;5;5M", "\x1b[<0;5?;5M", "\x1b[<0;5;5 M", "\x1b[1;5;5M"};
  for (std::string_view bytes : cases) {
    KeyDecoder d;
    d.feed(bytes, kStart);
    d.feed("a", kStart);
    EXPECT_EQ(hex(drain(d, kStart)), hex({0x1E61})) << "bytes " << printable(bytes);
    EXPECT_TRUE(drain(d, kStart + 1h).empty()) << "left over: " << printable(bytes);
  }
}

TEST(KeyDecoder, MouseReportsAmongKeys) {
  KeyDecoder d;
  d.feed("a\x1b[<0;3;4Mb\x1b[M#*%\x1b[A", kStart);
  EXPECT_EQ(d.next_key(kStart), 0x1E61);
  EXPECT_EQ(d.next_key(kStart), key::kMouse);
  EXPECT_EQ(d.mouse(), event(Kind::press, Button::left, 3, 2));
  EXPECT_EQ(d.next_key(kStart), 0x3062);
  EXPECT_EQ(d.next_key(kStart), key::kMouse);
  EXPECT_EQ(d.mouse(), event(Kind::release, Button::none, 4, 9));
  EXPECT_EQ(d.next_key(kStart), key::kUp);
  EXPECT_EQ(d.next_key(kStart), std::nullopt);
}

// A report split anywhere across reads, the parts within the delay, is one event.
TEST(KeyDecoder, MouseReportSplitAcrossReads) {
  const MouseCase cases[] = {
      {"\x1b[<2;123;45m", event(Kind::release, Button::right, 44, 122)},
      {"\x1b[<84;7;8M", event(Kind::wheel_up, Button::none, 7, 6, "sc")},
      {"\x1b[M\"\xf0\x9f", event(Kind::press, Button::right, 126, 207)},
  };
  for (const MouseCase& c : cases) {
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      KeyDecoder d(DecoderSettings{25ms});
      d.feed(c.bytes.substr(0, split), kStart);
      EXPECT_EQ(d.next_key(kStart + 20ms), std::nullopt)
          << printable(c.bytes) << " split at " << split;
      EXPECT_EQ(d.deadline(), kStart + 25ms) << printable(c.bytes) << " split at " << split;
      d.feed(c.bytes.substr(split), kStart + 20ms);
      EXPECT_EQ(hex(drain(d, kStart + 20ms)), hex({key::kMouse}))
          << printable(c.bytes) << " split at " << split;
      EXPECT_EQ(d.mouse(), c.event) << printable(c.bytes) << " split at " << split;
    }
  }
}

// What a decoder makes of bytes, mouse events spelled out, for comparing two decoders.
std::string decoded(KeyDecoder& d, Clock::time_point now) {
  std::ostringstream out;
  while (const auto k = d.next_key(now)) {
    if (*k == key::kMouse) {
      PrintTo(d.mouse(), &out);
      EXPECT_GE(d.mouse().row, 0);
      EXPECT_GE(d.mouse().col, 0);
    } else {
      out << std::hex << *k;
    }
    out << ", ";
  }
  return out.str();
}

// However a terminal's writes are cut into reads, the keys are the same: random runs of
// keys, reports, their fragments and junk, decoded from one read and byte by byte.
TEST(KeyDecoder, ReadBoundariesDoNotChangeTheKeys) {
  // Bytes that start, continue or break sequences, and whole keys and reports.
  const std::string_view bytes_alone = "\x1b[<MmO;0159a~u\r\x7f\x08 \xc3\xa9\xff\0"sv;
  const std::string_view whole_pieces[] = {"\x1b[<0;10;5M", "\x1b[M !!", "\x1b[1;5C",
                                           "\x1b[27;5;13~", "\x1bOP",    "\x1b[<64;1;1M",
                                           "1111111111"};
  std::mt19937 random(12345);
  for (int run = 0; run < 2000; ++run) {
    std::string bytes;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      if (random() % 2 == 0) {
        bytes += bytes_alone[random() % bytes_alone.size()];
      } else {
        bytes += whole_pieces[random() % std::size(whole_pieces)];
      }
    }

    KeyDecoder whole;
    whole.feed(bytes, kStart);
    std::string from_one_read = decoded(whole, kStart);
    from_one_read += decoded(whole, kStart + 1h);

    KeyDecoder split;
    std::string from_single_bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      split.feed(bytes.substr(i, 1), kStart);
      from_single_bytes += decoded(split, kStart);
    }
    from_single_bytes += decoded(split, kStart + 1h);

    ASSERT_EQ(from_single_bytes, from_one_read) << "bytes " << printable(bytes);
  }
}

TEST(EscDelay, FromEnvironment) {
  EXPECT_EQ(esc_delay_from(nullptr), kEscDelay);
  EXPECT_EQ(esc_delay_from("100"), 100ms);
  EXPECT_EQ(esc_delay_from("0"), 0ms);
  EXPECT_EQ(esc_delay_from(""), kEscDelay);
  EXPECT_EQ(esc_delay_from("10ms"), kEscDelay);
  EXPECT_EQ(esc_delay_from("-5"), kEscDelay);
  EXPECT_EQ(esc_delay_from("99999999999"), kEscDelay);
}

}  // namespace
}  // namespace platform::terminal
