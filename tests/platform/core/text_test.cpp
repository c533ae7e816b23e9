#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Only a to z change: a byte above 127 is a PC character (0x82 is "é", 0xA4 "ñ"),
// whatever a locale would make of it.
TEST(AsciiUpper, ChangesTheLettersAToZAndNoOtherByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char want = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
    EXPECT_EQ(ascii_upper(c), want) << "byte " << b;
  }
  EXPECT_EQ(to_upper("c:\\zeb\\Zeb.cnf \x82\xA4"), "C:\\ZEB\\ZEB.CNF \x82\xA4");
}

TEST(IgnoringCase, ComparesLettersWithoutCaseAndEverythingElseExactly) {
  struct Case {
    std::string_view a, b;
    bool equal, begins;  // a equals b; a begins with b
  } cases[] = {
      {"PRODIGY", "prodigy", true, true},
      {"Prodigy Autologon", "PRODIGY", false, true},
      {"PRODIG", "PRODIGY", false, false},  // shorter than the prefix
      {"ZEB", "", false, true},
      {"", "", true, true},
      {"rem x", "REM", false, true},
      {"\x82", "\x90", false, false},  // "é" and "É" differ on the PC as well
      {"a[", "A{", false, false},      // '[' and '{' are 32 apart but no letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equals_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(begins_ignoring_case(c.a, c.b), c.begins) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace platform
