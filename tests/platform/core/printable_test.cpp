/*
 * Checks that printable leaves readable text alone and writes each byte of a control character or
 * of broken UTF-8 as \x and two upper-case hex digits.
 */
#include "platform/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlBytesAndBrokenUtf8AreEscapedTextStays) {
  struct Case {
    std::string_view outside;
    std::string_view shown;
  };
  // A backslash already in the text is not doubled. The last case gives its length, 7, because a
  // view made from the bare literal would end at the zero byte.
  const Case cases[] = {
      {"/srv/dos/c/ZEB", "/srv/dos/c/ZEB"},
      {"C:\\ZEB FILES", "C:\\ZEB FILES"},
      {"X\x1b]0;PWNED\x07", "X\\x1B]0;PWNED\\x07"},  // a title-setting sequence
      {"tab\there\nnew", "tab\\x09here\\x0Anew"},
      {"del\x7f", "del\\x7F"},
      {"caf\xc3\xa9 \xe2\x95\x94", "caf\xc3\xa9 \xe2\x95\x94"},  // é and a box corner
      {"c1 \xc2\x9b", "c1 \\xC2\\x9B"},                          // U+009B, the 8-bit CSI
      {"lone \x9b", "lone \\x9B"},
      {"cut \xe2\x95", "cut \\xE2\\x95"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {std::string_view("nul\0end", 7), "nul\\x00end"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::printable(c.outside), c.shown) << c.shown;
}

}  // namespace
