#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <vector>

namespace platform::terminal {
namespace {

using namespace std::chrono_literals;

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
    if (b == 0x1B) out << "ESC";
    else if (b < 0x20 || b >= 0x7F) out << "\\x" << std::hex << int{b};
    else out << b;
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
      {"\x1bOa\x1bOd", {0x8D00, key::kCtrlLeft}},  // rxvt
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
      {"\x1b" "1", {key::kF1}},
      {"\x1b" "9", {0x4300}},
      {"\x1b" "0", {key::kF10}},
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
      {"\x1b[99;69u", {key::kCtrlC}},        // Ctrl with caps lock and num lock
      {"\x1b[97:65;2u", {0x1E41}},           // shifted letter with its alternate
      {"\x1b[13u", {key::kEnter}},
      // ESC before ESC is the Esc key at once
      {"\x1b\x1b[A", {key::kEsc, key::kUp}},
      // Unknown or unwanted: swallowed whole, never typed
      {"\x1b[200~x", {0x2D78}},
      {"\x1b[I\x1b[O", {}},                  // focus reports
      {"\x1b[?1;2c", {}},                    // device attributes reply
      {"\x1b[1;9A", {}},                     // Super-Up: no PC key
      {"\x1b[99~", {}},
      {"\x1b[57399u", {}},                   // kitty keypad key
      {"\x1b[2 q", {}},                      // intermediates
      {"\x1bOx", {}},
      {"\x1b[12\x03", {key::kCtrlC}},        // sequence broken off by a control byte
      {"\x1b[;5u", {}},
      // UTF-8 text has no PC key
      {"\xc3\xa9" "a\xe2\x82\xac\xf0\x9f\x98\x80", {0x1E61}},
      {"\xc3" "a", {0x1E61}},                // broken UTF-8 keeps the next byte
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

TEST(KeyDecoder, FragmentLeftAfterTheDelayIsDropped) {
  KeyDecoder d(DecoderSettings{25ms});
  d.feed("\x1b[1;", kStart);
  EXPECT_EQ(d.next_key(kStart + 5ms), std::nullopt);
  EXPECT_EQ(d.next_key(kStart + 25ms), std::nullopt);
  EXPECT_EQ(d.deadline(), std::nullopt);
  d.feed("A", kStart + 40ms);  // the rest is a plain key now, not half a sequence
  EXPECT_EQ(drain(d, kStart + 40ms), std::vector<KeyCode>{0x1E41});
}

TEST(KeyDecoder, EndlessSequenceIsCutOff) {
  KeyDecoder d;
  d.feed("\x1b[" + std::string(100, '1'), kStart);
  EXPECT_TRUE(drain(d, kStart).empty());
  d.feed("x", kStart);
  EXPECT_EQ(drain(d, kStart), std::vector<KeyCode>{0x2D78});
}

TEST(KeyDecoder, KeysSplitAcrossReads) {
  KeyDecoder d;
  d.feed("\x1b[2", kStart);
  d.feed("7;5;1", kStart + 1ms);
  d.feed("3~\xe2\x82", kStart + 2ms);
  EXPECT_EQ(drain(d, kStart + 2ms), std::vector<KeyCode>{key::kCtrlEnter});
  d.feed("\xac" "b", kStart + 3ms);
  EXPECT_EQ(drain(d, kStart + 3ms), std::vector<KeyCode>{0x3062});
}

TEST(KeyDecoder, DiscardDropsPendingBytes) {
  KeyDecoder d;
  d.feed("ab\x1b[", kStart);
  d.discard();
  EXPECT_TRUE(drain(d, kStart + 1h).empty());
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
