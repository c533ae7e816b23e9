// The plain form filled in directly must give exactly what tiparm gives, and anything
// beyond it must be left to tiparm.
#include "platform/terminal/plain_parameters.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

namespace platform::terminal {
namespace {

struct Case {
  const char* what;
  const char* capability;
  bool plain;  // filled in here; otherwise left to tiparm
};

const Case kCases[] = {
    {"cup of xterm and the console", "\x1b[%i%p1%d;%p2%dH", true},
    {"hpa", "\x1b[%i%p1%dG", true},
    {"vpa", "\x1b[%i%p1%dd", true},
    {"a count", "\x1b[%p1%dC", true},
    {"rep", "%p1%c\x1b[%p2%{1}%-%db", true},
    {"an offset added, as a character", "\x1b=%p1%{32}%+%c%p2%{32}%+%c", true},
    {"columns first", "\x1b&a%p2%dc%p1%dY", true},
    {"an escaped percent", "%%%p1%d", true},
    {"%i after the first use", "%p1%d%i;%p2%d", true},
    {"padding", "\x1b[%i%p1%d;%p2%dH$<5>", false},
    {"a condition", "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", false},
    {"a character constant", "\x1bY%p1%' '%+%c%p2%' '%+%c", false},
    {"a width", "\x1b[%p1%2d", false},
    {"termcap style, no %p", "\x1b[%d;%dH", false},
    {"a third parameter", "%p3%d", false},
    {"a constant with a sign", "%p1%{-1}%+%d", false},
    {"a percent at the end", "abc%", false},
};

TEST(PlainParameters, SameAsTiparmAndOnlyForThePlainForm) {
  for (const Case& c : kCases) {
    // The digit count changes between 9 and 10 and between 99 and 100. In the offset row p2 ends
    // at 223, so 223 + 32 = 255 still fits a byte, while p1 reaches 255 + 32 = 287, where the cut
    // to one byte must match tiparm's.
    for (const int p1 : {1, 2, 9, 10, 24, 99, 100, 199, 255}) {
      for (const int p2 : {1, 5, 10, 79, 80, 100, 223}) {
        const std::optional<std::string> got = fill_plain_parameters(c.capability, p1, p2);
        // A mismatch ends the whole test, so below this an empty result means a form rightly left
        // to tiparm.
        ASSERT_EQ(got.has_value(), c.plain) << c.what;
        if (!got) continue;
        // tiparm returns a pointer into storage it reuses, so the text is compared before the next
        // call.
        const char* expected = tiparm(c.capability, p1, p2);
        ASSERT_NE(expected, nullptr) << c.what;
        EXPECT_EQ(*got, expected) << c.what << " with " << p1 << ", " << p2;
      }
    }
  }
}

TEST(PlainParameters, ANulCharacterIsLeftToTiparm) {
  // A NUL would end tiparm's C string early, so 0 for %c is refused; the unused second parameter
  // may be 0.
  EXPECT_FALSE(fill_plain_parameters("%p1%c", 0, 0).has_value());
  EXPECT_EQ(fill_plain_parameters("%p1%c", 'x', 0), "x");
}

}  // namespace
}  // namespace platform::terminal
