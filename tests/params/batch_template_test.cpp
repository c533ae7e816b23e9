/*
 * Expands batch templates held in strings and compares the text that comes out. Markers %1 to %8
 * give way to parameter values, and lines that begin with rem are dropped. A copy line is kept
 * only if %2 on that same line brought in a history file name that is not blank; a mark in the
 * status word carries this and must be clear when the expansion ends. Long lines are taken in
 * pieces, which shows at the joints.
 */
#include "params/batch_template.h"

#include <gtest/gtest.h>

#include <map>

namespace params {
namespace {

using Values = std::map<std::string_view, std::string>;

// Each key must be one the table knows, because the result of the lookup is used at once.
// Parameters not named stay as a new table has them, and the cases still expect 0 for %6 and
// ZEB.OUT for %4 then.
ParamTable table_with(const Values& values) {
  ParamTable t;
  for (const auto& [k, v] : values) find_param_value(t, k)->assign(v);
  return t;
}

// Each call has its own status word, so a mark cannot pass from one case to the next.
std::string expand(const std::string& bxt, const Values& values) {
  const ParamTable t = table_with(values);
  StatusWord status;
  auto reader = platform::dos::text_reader_over(bxt);
  std::string out = expand_template(*reader, t, status);
  EXPECT_FALSE(status.history_armed()) << "the history mark never outlives a line";
  return out;
}

TEST(ExpandTemplate, Cases) {
  // Added to a value, these blanks must vanish from the output. Alone they make a value that is
  // blank but not empty, which has to count as no value for %8 and as no history file for a copy
  // line.
  const std::string pad35(30, ' ');
  // Each value has 3 + 32 = 35 characters, so the line built from three of them has 4 + 3 * 35 + 2
  // = 111 before its line end, although its template is short.
  const std::string v35a = "C:\\" + std::string(32, 'A');
  const std::string v35b = "C:\\" + std::string(32, 'B');
  struct Case {
    const char* name;
    // A piece holds at most 79 characters and is treated like a line of its own. After 78 x's the
    // % ends the first piece and its digit starts the next, so no marker is seen. After 79 a's the
    // next piece begins with "remainder" and is dropped, line end included.
    std::string bxt;
    Values values;
    std::string bat;
  } cases[] = {
      {"empty values take the blanks before them", "ZEB %6 %7 %8\r\n", {}, "ZEB 0\r\n"},
      {"values lose the blanks of their field",
       "CD %1\r\nZEB %3 %4\r\n",
       {{key::kZebPath, "C:\\ZEB" + pad35}, {key::kInfile, "IN.TXT" + pad35}},
       "CD C:\\ZEB\r\nZEB IN.TXT ZEB.OUT\r\n"},
      {"%7 with a Prodigy logon",
       "ZEB %6 %7 %8\r\n",
       {{key::kLogon, "PRODIGY"}, {key::kNickname, "SMITH"}},
       "ZEB 0 SMITH\r\n"},
      {"%7 compares LOGON with case",
       "ZEB %6 %7 %8\r\n",
       {{key::kLogon, "prodigy"}, {key::kNickname, "SMITH"}},
       "ZEB 0\r\n"},
      {"%7 with a padded PRODIGY logon",
       "X %7.\r\n",
       {{key::kLogon, "PRODIGY" + std::string(13, ' ')}, {key::kNickname, "SMITH" + pad35}},
       "X SMITH.\r\n"},
      {"all blanks take the line back to its start",
       "   %8\r\n",
       {{key::kProgramCall, pad35}},
       "\r\n"},
      {"no markers", "%9 %0 %A %\r\n", {}, "%9 %0 %A %\r\n"},
      {"%% then a marker", "%%1\r\n", {{key::kZebPath, "C:\\ZEB"}}, "%C:\\ZEB\r\n"},
      {"% and a letter before a marker", "%B%5\r\n", {}, "%BZEB.NEW\r\n"},
      {"marker digits 1 to 8",
       "%1|%2|%3|%4|%5|%6|%8\r\n",
       {{key::kZebPath, "Z"}, {key::kHistoryFile, "H"}, {key::kProgramCall, "P"}},
       "Z|H|ZEB.IN|ZEB.OUT|ZEB.NEW|0|P\r\n"},
      {"inserted text not scanned", "%8\r\n", {{key::kProgramCall, "RUN %1"}}, "RUN %1\r\n"},
      // DOS turns "%%" back into "%": values reach it as they stand, while %8 is a
      // command the user wrote for DOS itself.
      {"% doubled in values of %1 to %7",
       "%1 %2 %3 %4 %5 %6 %7 %8\r\n",
       {{key::kZebPath, "C:\\A%"},
        {key::kHistoryFile, "%%"},
        {key::kInfile, "Q%1.IN"},
        {key::kOutfile, "%"},
        {key::kNewfile, "%N%"},
        {key::kRetries, "1%"},
        {key::kLogon, "PRODIGY"},
        {key::kNickname, "S%"},
        {key::kProgramCall, "GO %1 %%"}},
       "C:\\A%% %%%% Q%%1.IN %% %%N%% 1%% S%% GO %1 %%\r\n"},
      {"rem lines dropped", "rem a\r\nREM b\r\nRemark c\r\n rem d\r\n", {}, " rem d\r\n"},
      {"copy with %2 and history set",
       "copy %4 %2\r\n",
       {{key::kHistoryFile, "HIST.TXT"}},
       "copy ZEB.OUT HIST.TXT\r\n"},
      {"copy with %2, history empty", "copy %4 %2\r\n", {}, ""},
      {"copy with %2, history blank", "COPY %4 %2\r\n", {{key::kHistoryFile, pad35}}, ""},
      {"copy without %2", "Copy A B\r\n", {{key::kHistoryFile, "HIST.TXT"}}, ""},
      {"%2 on an earlier line does not arm a later copy",
       "echo %2\r\ncopy A B\r\n",
       {{key::kHistoryFile, "H"}},
       "echo H\r\n"},
      {"%2 before a rem line still needs its own line",
       "echo %2\r\nrem x\r\ncopy A B\r\n",
       {{key::kHistoryFile, "H"}},
       "echo H\r\n"},
      {"%2 without copy always written", "TYPE %2\r\n", {}, "TYPE\r\n"},
      {"%8 making a copy line", "%8 X\r\n", {{key::kProgramCall, "COPY A"}}, ""},
      {"%8 making a copy line with history",
       "%8 %2\r\n",
       {{key::kProgramCall, "COPY A"}, {key::kHistoryFile, "H"}},
       "COPY A H\r\n"},
      {"last line without line end", "ECHO %6", {}, "ECHO 0"},
      {"empty template", "", {}, ""},
      {"Ctrl-Z ends the template",
       "A\r\n\x1A"
       "B\r\n",
       {},
       "A\r\n"},
      {"marker cut by a 79-character piece",
       std::string(78, 'x') + "%1 Y\r\n",
       {{key::kZebPath, "C:\\ZEB"}},
       std::string(78, 'x') + "%1 Y\r\n"},
      {"pieces of a long line join up",
       std::string(79, 'a') + "%6\r\n",
       {},
       std::string(79, 'a') + "0\r\n"},
      {"a rem piece inside a long line",
       std::string(79, 'a') + "remainder\r\n",
       {},
       std::string(79, 'a')},
      {"output longer than 81 characters written whole",
       "ZEB %1 %3 %4\r\n",
       {{key::kZebPath, v35a}, {key::kInfile, v35b}, {key::kOutfile, v35a}},
       "ZEB " + v35a + " " + v35b + " " + v35a + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.bxt, c.values), c.bat) << c.name;
}

TEST(ExpandTemplatePiece, DroppedCommentLeavesTheHistoryMark) {
  const ParamTable t;
  StatusWord status;
  // The mark is armed by hand to show which pieces clear it. A dropped comment yields no text and
  // leaves it armed, even with %2 in it, while the echo line is written and clears it.
  status.arm_history();
  EXPECT_EQ(expand_template_piece("rem %2\n", t, status), std::nullopt);
  EXPECT_TRUE(status.history_armed());
  EXPECT_EQ(expand_template_piece("echo\n", t, status), "echo\r\n");
  EXPECT_FALSE(status.history_armed());
}

}  // namespace
}  // namespace params
