/*
 * Gives is_word_separator literal characters: blank and punctuation must separate; underscore,
 * letters, digits, tab and byte 0x80 must not.
 */
#include "kit/entry/edit_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WordSeparators, BlankAndAsciiPunctuationButNotTheUnderscore) {
  for (char c : std::string(" !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~"))
    EXPECT_TRUE(kit::entry::is_word_separator(c)) << c;
  for (char c : std::string("_azAZ09\t\x80")) EXPECT_FALSE(kit::entry::is_word_separator(c)) << c;
}

}  // namespace
