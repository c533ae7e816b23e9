/*
 * Checks when a parameter table counts as unsaved and when logging on calls for a warning.
 * SavedState keeps a record of a table's lines and later compares another state of the table with
 * it, StatusWord holds two independent marks as bits, and logon_warnings looks at the logon,
 * password and nickname values. Values are entered through find_param_value, so the tests change
 * lines the way an edit does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "params/logon_warnings.h"
#include "params/saved_state.h"
#include "params/status_word.h"

namespace params {
namespace {

TEST(ChangeTracking, NothingRecordedCountsAsChanged) {
  ParamTable t;
  SavedState saved;
  EXPECT_TRUE(saved.differs_from(t));
  saved.record(t);
  EXPECT_FALSE(saved.differs_from(t));
}

// The comparison has to look at the texts themselves: "BBCDEE" is "ABCDEF" with A one up and F one
// down, so a sum of the characters would call them equal. Going back to the recorded text counts
// as unchanged again.
TEST(ChangeTracking, ComparesLineTexts) {
  const std::string blanks(14, ' ');
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    bool changed;
  } cases[] = {
      {"same text retyped", "ABCDEF" + blanks, "ABCDEF" + blanks, false},
      {"two characters swapped keep the sum", "ABCDEF" + blanks, "BACDEF" + blanks, true},
      {"one up, one down by the same amount", "ABCDEF", "BBCDEE", true},
      {"blanks added behind", "ABCDEF", "ABCDEF" + blanks, true},
  };
  for (const Case& c : cases) {
    ParamTable t;
    find_param_value(t, key::kUserId)->assign(c.before);
    SavedState saved;
    saved.record(t);
    find_param_value(t, key::kUserId)->assign(c.after);
    EXPECT_EQ(saved.differs_from(t), c.changed) << c.name;
    find_param_value(t, key::kUserId)->assign(c.before);
    EXPECT_FALSE(saved.differs_from(t)) << c.name << ": changed back";
  }
}

TEST(ChangeTracking, EverySlotIsCompared) {
  ParamTable t;
  SavedState saved;
  saved.record(t);
  for (std::size_t i = 0; i < kParamCount; ++i) {
    // A fresh copy each round makes slot i the only difference from the record.
    ParamTable edited = t;
    edited.set_line(i, t.line(i) + "x");
    EXPECT_TRUE(saved.differs_from(edited)) << "slot " << i;
  }
}

// Changed is worth 1 and history 2, so both give 3, and clearing one must leave the other
// standing.
TEST(StatusWord, MarksAreBitsZeroAndOne) {
  StatusWord s;
  EXPECT_EQ(s.bits(), 0);
  s.set_changed();
  s.arm_history();
  EXPECT_EQ(s.bits(), 3);
  s.clear_changed();
  EXPECT_EQ(s.bits(), 2);
  EXPECT_TRUE(s.history_armed());
  s.clear_history();
  EXPECT_EQ(s.bits(), 0);
}

// A value made of blanks warns, an empty one does not, and the logon name matches in either case
// but only as a whole.
TEST(LogonWarnings, PasswordAndNicknameChecks) {
  using W = std::vector<std::string_view>;
  const std::string blank20(20, ' ');
  struct Case {
    const char* name;
    std::string logon, passwd, nickname;
    W warnings;
  } cases[] = {
      {"built-in table", "ZEB", "", "", W{}},
      {"ZEB, blank password", "ZEB" + std::string(17, ' '), blank20, "", W{kPasswdRequired}},
      {"zeb in lower case", "zeb", " ", "", W{kPasswdRequired}},
      {"ZEB, password set", "ZEB", "pw", " ", W{}},
      {"prodigy in lower case, blank nickname", "prodigy", " ", blank20, W{kNicknameRequired}},
      {"PRODIGY, empty nickname", "PRODIGY", " ", "", W{}},
      {"PRODIGY, nickname set", "PRODIGY", "", "SMITH", W{}},
      {"MANUAL never warns", "MANUAL", " ", " ", W{}},
      {"PROD is not PRODIGY", "PROD", " ", " ", W{}},
  };
  for (const Case& c : cases) {
    ParamTable t;
    find_param_value(t, key::kLogon)->assign(c.logon);
    find_param_value(t, key::kPasswd)->assign(c.passwd);
    find_param_value(t, key::kNickname)->assign(c.nickname);
    EXPECT_EQ(logon_warnings(t), c.warnings) << c.name;
  }
}

TEST(LogonWarnings, MissingLinesCountAsMissingEntries) {
  ParamTable t;
  t.set_line(1, "PASSWORD");  // no PASSWD line any more
  EXPECT_EQ(logon_warnings(t), std::vector<std::string_view>{kPasswdRequired});
  // PASSWD is still missing here, yet without a logon neither check applies.
  t.set_line(3, "");  // no LOGON line: no logon to check
  EXPECT_TRUE(logon_warnings(t).empty());
}

}  // namespace
}  // namespace params
