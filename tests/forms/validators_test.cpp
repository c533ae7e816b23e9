/*
 * Runs the user ID and retry count checks on tables of texts, each filled with blanks to its
 * field's width, 20 or 35, as the forms store them. An answer of 0 accepts the text and 1 refuses
 * it. The user ID check also puts up a warning box that waits for a key, so its test must script
 * one for each refusal; the retry count check only beeps.
 */
#include "forms/validators.h"

#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "support/case_names.h"

namespace key = platform::key;
using forms_testing::FormsFixture;
using forms_testing::padded;
using testing_support::row_text;

namespace {

struct ValidatorCase {
  const char* name;
  std::string text;
  int want;
};

// GoogleTest finds this by its name and prints the case's name in failure messages.
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

class UserId : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(UserId, SixCharactersBeforeTheFirstBlank) {
  const ValidatorCase& c = GetParam();
  FormsFixture f;
  int warnings = 0;
  // An accepted ID must ask for no key, so none is queued.
  if (c.want != 0)
    f.keyboard
        .probe([&] {
          const auto s = f.screen();
          warnings += row_text(s, 9, 34, 12) == "[Warning!!!]";
          EXPECT_EQ(row_text(s, 11, 21, 25), "Enter 6 character UserID.");
          EXPECT_EQ(row_text(s, 12, 21, 18), "See Help Text <F1>");
        })
        .key(key::kEnter);
  EXPECT_EQ(forms::validate_user_id(f.boxes, padded(c.text, 20)), c.want);
  // The expected answer doubles as the number of boxes: one for a refusal, none otherwise.
  EXPECT_EQ(warnings, c.want);
  EXPECT_EQ(f.display.beeps, c.want * 2);  // its own bell, then the warning box's
  EXPECT_TRUE(f.keyboard.exhausted());
}

// The first blank must stand at index 6 exactly. "ABCDEFG" has it at 7 and " ABC12" at 0, so both
// fail, while "ABC123 XYZ" passes whatever follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserId,
    ::testing::Values(ValidatorCase{"Empty", "", 1}, ValidatorCase{"Five", "ABCDE", 1},
                      ValidatorCase{"Six", "ABC123", 0}, ValidatorCase{"Seven", "ABCDEFG", 1},
                      ValidatorCase{"TwentyWithoutBlank", "ABCDEFGHIJKLMNOPQRST", 1},
                      ValidatorCase{"SixThenBlankAndMore", "ABC123 XYZ", 0},
                      ValidatorCase{"LeadingBlank", " ABC12", 1}),
    testing_support::case_name<ValidatorCase>);

class RetryCount : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P(RetryCount, ANumberFromZeroToNineNotStartingWithALetter) {
  const ValidatorCase& c = GetParam();
  FormsFixture f;
  EXPECT_EQ(forms::validate_retry_count(f.kit, padded(c.text, 35)), c.want);
  EXPECT_EQ(f.display.beeps, c.want);  // and no message: a box would wait for a key
}

// 4294967299 is 2^32 + 3 and would pass as 3 if it wrapped in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetryCount,
    ::testing::Values(ValidatorCase{"Zero", "0", 0}, ValidatorCase{"Nine", "9", 0},
                      ValidatorCase{"Blank", "", 0}, ValidatorCase{"Ten", "10", 1},
                      ValidatorCase{"MinusOne", "-1", 1}, ValidatorCase{"PlusThree", "+3", 0},
                      ValidatorCase{"LeadingLetter", "A3", 1},
                      ValidatorCase{"DigitThenLetters", "3TIMES", 0},
                      ValidatorCase{"BlankThenLetter", " X", 0},
                      ValidatorCase{"BlankThenDigit", "  7", 0},
                      ValidatorCase{"ManyDigits", "99999999999999999999999999999999999", 1},
                      ValidatorCase{"WrapsToSmallIfOverflowing", "4294967299", 1},
                      ValidatorCase{"LeadingZeros", "00000000000000000000000000000000005", 0}),
    testing_support::case_name<ValidatorCase>);

}  // namespace
