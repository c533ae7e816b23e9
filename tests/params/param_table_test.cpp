/*
 * Checks the table of parameter lines itself, without files: its built-in values, the lookup of a
 * value by key, and writing a value into its line. A lookup takes the first line that begins with
 * the key and gives the text from two characters behind its "=". find_param_value gives a
 * reference through which the line can be changed, read_param_value just the text, and both must
 * agree on whether there is a value.
 */
#include "params/param_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace params {
namespace {

// Fills slots from 0 on; those beyond the list keep their built-in lines, which some lookups below
// rely on.
ParamTable table_of(const std::vector<std::string>& lines) {
  ParamTable t;
  for (std::size_t i = 0; i < lines.size(); ++i) t.set_line(i, lines[i]);
  return t;
}

TEST(ParamTable, BuiltInValues) {
  ParamTable t;
  struct Case {
    std::string_view key;
    const char* value;
  } cases[] = {
      {key::kUserId, ""},         {key::kPasswd, ""},       {key::kCommPort, ""},
      {key::kLogon, "ZEB"},       {key::kNickname, ""},     {key::kPDelay, "400"},
      {key::kDDelay, "400"},      {key::kRetries, "0"},     {key::kProdigyPath, ""},
      {key::kZebPath, ""},        {key::kInfile, "ZEB.IN"}, {key::kOutfile, "ZEB.OUT"},
      {key::kNewfile, "ZEB.NEW"}, {key::kHistoryFile, ""},  {key::kProgramCall, ""},
  };
  // The cases stand in slot order, so the index doubles as the slot expected for each key.
  for (std::size_t i = 0; i < kParamCount; ++i) {
    auto v = find_param_value(t, cases[i].key);
    ASSERT_TRUE(v) << cases[i].key;
    EXPECT_EQ(v->slot(), i) << cases[i].key;
    EXPECT_EQ(v->text(), cases[i].value) << cases[i].key;
    EXPECT_EQ(read_param_value(t, cases[i].key), cases[i].value) << cases[i].key;
  }
}

// The first line beginning with the key decides, even if it has no "=": a good line further down
// is not tried. A longer key such as LOGONX matches too. "logon = A" does not, so the lookup goes
// on to the built-in LOGON line in slot 3 and finds "ZEB".
TEST(ParamTable, LookupByLineBeginning) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string_view key;
    std::optional<std::string> value;
  } cases[] = {
      {"no blanks around =", {"USERID=ABC123"}, key::kUserId, "BC123"},
      {"trailing blanks kept", {"USERID = ABC   "}, key::kUserId, "ABC   "},
      {"ends at =", {"USERID ="}, key::kUserId, ""},
      {"ends after =", {"USERID=", "USERID = LATER"}, key::kUserId, ""},
      {"no = at all", {"USERID ABC", "USERID = LATER"}, key::kUserId, std::nullopt},
      {"first of two wins", {"LOGON = A", "LOGON = B"}, key::kLogon, "A"},
      {"longer key taken as well", {"LOGONX = A", "LOGON = B"}, key::kLogon, "A"},
      {"with case", {"logon = A"}, key::kLogon, "ZEB"},
      {"key gone", {"", "", "", "LOGIN = X"}, key::kLogon, std::nullopt},
      {"first = counts", {"USERID = A=B"}, key::kUserId, "A=B"},
  };
  for (const Case& c : cases) {
    ParamTable t = table_of(c.lines);
    EXPECT_EQ(read_param_value(t, c.key), c.value) << c.name;
    auto v = find_param_value(t, c.key);
    EXPECT_EQ(v.has_value(), c.value.has_value()) << c.name;
    if (v) {
      EXPECT_EQ(v->text(), *c.value) << c.name;
    }
  }
}

// A slot holds 81 characters, but only 78 read back. With the 69-character key part 9 are left, so
// "ABCDEF" and 14 blanks shrink to "ABCDEF" and 3 blanks. The 12 letters of "ABCDEFGHIJKL" stay
// whole and fill the line to 81, losing only the blanks. "USERID = " takes 9 characters, which
// leaves 72 for the long value.
TEST(ParamTable, AssignWritesTheValueInPlace) {
  const std::string long_key = "USERID" + std::string(60, 'k') + " = ";    // 69 characters
  const std::string longer_key = "USERID" + std::string(70, 'k') + " = ";  // 79 characters
  const std::string pad14(14, ' ');
  struct Case {
    std::string line;
    std::string value;
    std::string expected_line;
  } cases[] = {
      {"USERID = OLD VALUE", "NEW", "USERID = NEW"},
      {"USERID=ABC123", "XYZ", "USERID=AXYZ"},  // the character behind "=" stays
      {"USERID =", "ABC", "USERID = ABC"},      // gets the blank that reads back
      {"USERID=", "ABC", "USERID= ABC"},
      {"USERID = ", std::string(100, 'v'), "USERID = " + std::string(72, 'v')},  // cut to the slot
      // A damaged line's long key part: the blanks that fill the field give way so the
      // line stays readable (78 characters); its text never does.
      {long_key, "ABCDEF" + pad14, long_key + "ABCDEF   "},
      {long_key, std::string(20, ' '), long_key + std::string(9, ' ')},
      {long_key, "ABCDEFGHIJKL" + std::string(8, ' '), long_key + "ABCDEFGHIJKL"},
      {longer_key, "AB" + pad14,
       longer_key + "AB"},  // past the limit already: reported at the save
      {"USERID = ", "ABCDEF" + pad14, "USERID = ABCDEF" + pad14},  // room enough: kept whole
  };
  for (const Case& c : cases) {
    ParamTable t = table_of({c.line});
    auto v = find_param_value(t, key::kUserId);
    ASSERT_TRUE(v) << c.line;
    v->assign(c.value);
    EXPECT_EQ(t.line(0), c.expected_line) << c.line;
    EXPECT_EQ(t.line(1), "PASSWD = ") << "neighbours untouched";
  }
}

// The reference reads the line anew each time instead of keeping a copy, so two references to one
// key cannot drift apart.
TEST(ParamTable, ValueReferenceSeesLaterWrites) {
  ParamTable t;
  auto logon = find_param_value(t, key::kLogon);
  ASSERT_TRUE(logon);
  find_param_value(t, key::kLogon)->assign("PRODIGY");
  EXPECT_EQ(logon->text(), "PRODIGY");
  EXPECT_EQ(t.line(3), "LOGON = PRODIGY");
}

// This is the slot's own limit, above the 78 that a load reads back, so a line may fit the table
// and still need cutting before it is saved.
TEST(ParamTable, SetLineKeepsAtMost81Characters) {
  ParamTable t;
  t.set_line(14, std::string(90, 'x'));
  EXPECT_EQ(t.line(14), std::string(81, 'x'));
}

}  // namespace
}  // namespace params
