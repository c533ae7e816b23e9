#include "app/info_screens.h"

#include <gtest/gtest.h>

#include "params/param_table.h"
#include "support/kit_fixture.h"

namespace key = platform::key;
using testing_support::attr_run;
using testing_support::KitFixture;
using testing_support::row_text;

namespace {

// Interior row r of the welcome window / About box (rows 6-19, columns 6-74), trailing
// blanks removed.
std::string interior_row(const platform::TextScreen& s, int r) {
  std::string t = row_text(s, 6 + r, 6, 69);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

std::string last_word(const std::string& row) { return row.substr(row.find_last_of(' ') + 1); }

TEST(Welcome, RowsTitleColoursAndShadow) {
  KitFixture f;
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(row_text(s, 5, 65, 9), "[VIROZAZ]");
    EXPECT_EQ(s.at(5, 65).attr, 0x1E);
    EXPECT_EQ(interior_row(s, 0), "");
    EXPECT_EQ(row_text(s, 7, 33, 16), "Zebquote Utility");
    EXPECT_EQ(row_text(s, 8, 25, 31), "Configuration and Setup Program");
    EXPECT_EQ(interior_row(s, 3), "");
    const char* ends[] = {"This", "your", "get", "text", "in", "screen."};
    for (int r = 4; r <= 9; ++r) EXPECT_EQ(last_word(interior_row(s, r)), ends[r - 4]) << r;
    EXPECT_EQ(interior_row(s, 4).substr(0, 10), "Welcome to");
    EXPECT_EQ(interior_row(s, 10), "");
    EXPECT_EQ(interior_row(s, 11), "      Press any key  to continue with the configuration.");
    EXPECT_EQ(interior_row(s, 12), "");
    EXPECT_EQ(interior_row(s, 13), "");
    EXPECT_TRUE(attr_run(s, 6, 5, 75, 0x1F));
    EXPECT_EQ(s.at(0, 0).attr, 0x37);  // cyan screen
    EXPECT_EQ(s.at(10, 76).attr, 0x00);  // drop shadow
    EXPECT_EQ(s.at(21, 7).attr, 0x00);
    EXPECT_FALSE(s.cursor.visible);
  });
  f.keyboard.key(key::kF1);  // an ordinary key here
  app::show_welcome(f.boxes, 0x07);
  EXPECT_EQ(f.kit.windows.active(), 0);
  EXPECT_EQ(f.screen().at(10, 40).attr, 0x37);
}

TEST(AboutBox, RowsTitleAndColours) {
  KitFixture f;
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(row_text(s, 5, 64, 10), "[Zebquote]");
    EXPECT_EQ(row_text(s, 6, 29, 23), "Version 3 - Release 2.2");
    EXPECT_EQ(interior_row(s, 1), "");
    const char* ends[] = {"the", "program,", "startup", "by",      "a",
                          "it",  "and",      "ZEB.DOC", "that", "downloading."};
    for (int r = 2; r <= 11; ++r) EXPECT_EQ(last_word(interior_row(s, r)), ends[r - 2]) << r;
    EXPECT_EQ(interior_row(s, 2).substr(0, 6), "ZEB322");
    EXPECT_EQ(interior_row(s, 12), "");
    EXPECT_EQ(interior_row(s, 13), "");
    EXPECT_EQ(s.at(5, 5).attr, 0x17);  // border
    EXPECT_EQ(s.at(8, 10).attr, 0x1F);  // interior
  });
  f.keyboard.key('x');
  app::about_box(f.boxes);
  EXPECT_EQ(f.kit.windows.active(), 0);
}

TEST(ParameterView, MasksThePasswordOnly) {
  struct Case {
    const char* line;
    const char* shown;
  };
  const Case cases[] = {
      {"PASSWD = SECRET              ", "PASSWD = ******              "},
      {"PASSWD = ", "PASSWD = "},
      {"PASSWD = A B  ", "PASSWD = ***  "},
      {"PASSWD=XY", "PASSWD=X*"},  // the value begins two after the "="
      {"PASSWD", "PASSWD"},
      {"USERID = ABC   ", "USERID = ABC   "},
  };
  for (const Case& c : cases) EXPECT_EQ(app::masked_line(c.line), c.shown) << c.line;
}

TEST(ParameterView, ListsTheFifteenLinesWithTheLegendBarClosed) {
  KitFixture f;
  params::ParamTable table;
  table.set_line(1, "PASSWD = ABCDEF              ");
  f.boxes.key_legend_bar(1);
  f.keyboard.probe([&] {
    const auto s = f.screen();
    EXPECT_EQ(row_text(s, 2, 29, 20), "[ZEB Parameter File]");
    EXPECT_EQ(s.at(2, 29).attr, 0x17);
    EXPECT_EQ(s.at(2, 9).ch, 0xDA);
    EXPECT_EQ(s.at(22, 69).ch, 0xD9);
    EXPECT_EQ(row_text(s, 3, 10, 59), std::string(59, ' '));
    EXPECT_EQ(row_text(s, 4, 10, 9), "USERID = ");
    EXPECT_EQ(row_text(s, 5, 10, 30), "PASSWD = ******" + std::string(15, ' '));
    EXPECT_EQ(row_text(s, 7, 10, 11), "LOGON = ZEB");
    EXPECT_EQ(row_text(s, 18, 10, 15), "PROGRAM_CALL = ");
    EXPECT_EQ(row_text(s, 20, 27, 25), "Press Any Key To Continue");
    EXPECT_TRUE(attr_run(s, 10, 10, 68, 0x17));
    EXPECT_EQ(row_text(s, 24, 0, 14), std::string(14, ' '));  // the bar is closed
    EXPECT_EQ(s.at(12, 70).attr, 0x07);  // no shadow
  });
  f.keyboard.key('x');
  app::view_parameter_file(f.boxes, table);
  EXPECT_TRUE(f.boxes.legend_bar_shown());
}

}  // namespace
