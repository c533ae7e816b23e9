/*
 * Runs capability strings with embedded $<...> delays through apply_padding and compares the bytes
 * that come out, one table row per rule. Each row pairs a string with one of five rule sets, which
 * differ in flow control, speed and pad character, so the expected bytes follow from both.
 */
#include "platform/terminal/padding.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

struct Case {
  std::string_view what;
  std::string_view in;
  PaddingRules rules;
  // Multiplies a delay marked with *: $<1*> with 4 gives four pads, while the other rows pass 1.
  int affected;
  // An owning string, since rows build it with + and it can hold NUL bytes.
  std::string expected;
};

TEST(Padding, DelaysBecomePadCharactersOnlyWhereTheRulesAskForThem) {
  PaddingRules flow;  // vt100 and most others: xon, so advisory padding is not sent
  flow.flow_control = true;
  flow.baud = 9000;
  PaddingRules slow;  // no flow control, 9600 baud: 1 ms is about one character
  slow.baud = 9600;
  PaddingRules slow_pb = slow;  // padding only from 19200 baud on
  slow_pb.lowest_padded_baud = 19200;
  PaddingRules no_pad = slow;
  no_pad.lacks_pad_char = true;
  PaddingRules dollar = slow;
  dollar.pad_byte = '$';
  const Case cases[] = {
      {"advisory with xon", "\x1b[K$<3>", flow, 1, "\x1b[K"},
      {"mid-string", "\x1b[1m$<2>x", flow, 1, "\x1b[1mx"},
      {"mandatory even with xon", "\x1b[J$<10/>", flow, 1, "\x1b[J" + std::string(10, '\0')},
      {"advisory without xon", "\x1b[H$<5>", slow, 1, "\x1b[H" + std::string(5, '\0')},
      {"tenths", "a$<2.5>", slow, 1, "a" + std::string(2, '\0')},
      {"per line", "x$<1*>", slow, 4, "x" + std::string(4, '\0')},
      {"below pb", "x$<5>", slow_pb, 1, "x"},
      {"no pad character", "x$<5/>", no_pad, 1, "x"},
      {"own pad character", "x$<2>", dollar, 1, "x$$"},
      {"not a delay", "a$<b>c", slow, 1, "a$<b>c"},
      {"unclosed", "a$<5", slow, 1, "a$<5"},
      {"dollar alone", "$", slow, 1, "$"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(apply_padding(c.in, c.rules, c.affected), c.expected) << c.what;
}

}  // namespace
}  // namespace platform::terminal
