/*
 * Drives the help viewer with scripted keys, clicks and wheel turns and checks the text screen at
 * chosen points of the script. A typical test writes a help file, sets the current category, calls
 * begin() to queue the opening F1, queues further input and then() probes, and calls run(), which
 * plays the script by reading a key. Probes run in script order, so a test gathers what they see
 * in locals captured by reference and compares them after run(). A script must end with input that
 * closes the viewer, which would otherwise still be waiting. The helpers share one geometry: 17
 * interior rows of 62 columns from row 4, column 9, and the page prompt in the border row 21.
 */
#include "help/viewer/viewer.h"

#include <gtest/gtest.h>

#include "help/help_bytes.h"
#include "help_file.h"
#include "platform/dos/temp_tree.h"
#include "support/kit_fixture.h"
#include "support/screen_grid.h"

namespace key = platform::key;
using helpgen::FileTopic;
using testing_support::Grid;
using testing_support::kCursorHidden;
using testing_support::row_text;
using testing_support::shows;

namespace {

// Fills the five border cells left of a four-letter prompt, so that "PgDn" or "PgUp" alone makes
// the same nine columns as "PgUp/PgDn".
const std::string kBorder5(5, '\xC4');

// A help viewer over a help file in a temporary current directory, opened by F1 while
// something waits for a key.
struct ViewerTest : ::testing::Test {
  // make_drives() reads tree while dos is being initialised, which works because tree is declared,
  // and so constructed, before dos.
  ViewerTest()
      : dos(make_drives(), 'C', "", std::nullopt),
        viewer(f.kit, dos,
               help::make_definition("virozaz.hlp", key::kF1, 0x4F, 0x4F, 0x4F, 0x4F, {})) {
    help::define_help(f.kit, viewer);
    // The backdrop uses attribute 0x37, which the first test expects in the cells beside and below
    // the window.
    f.kit.windows.base().fill({' ', 0x37});
  }
  platform::dos::DriveTable make_drives() {
    platform::dos::DriveTable t;
    t.add('C', tree.root());
    return t;
  }
  // The file is written in upper case although the definition names it in lower case; the viewer's
  // lookup has to bring the two together.
  void write_help(const std::vector<FileTopic>& topics) {
    tree.write("VIROZAZ.HLP", helpgen::encode_help_file(topics));
  }
  // F1 is the first key of a script: pressed while a screen waits for a key. The
  // script's further keys drive the viewer, whose return hands F1 on.
  void begin() { f.keyboard.key(key::kF1); }
  // Reading one key plays the queued script: F1 opens the viewer, the viewer consumes the input up
  // to its closing key, and only then does read() return F1. Everything the script needs must be
  // queued before this call.
  void run() { EXPECT_EQ(f.kit.keys.read(), key::kF1); }
  std::string interior(const platform::TextScreen& s, int r) { return row_text(s, 4 + r, 9, 62); }
  std::string line(const platform::TextScreen& s, int r) {
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) leaves an
    // empty string. Tests can therefore compare an empty row with "".
    std::string t = interior(s, r);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  std::string prompt(const platform::TextScreen& s) { return row_text(s, 21, 60, 9); }
  // Runs `check` on the screen at this point of the script.
  void then(std::function<void(const platform::TextScreen&)> check) {
    // The probe keeps its own copy of check, but whatever check captured by reference must live
    // until run() has played the script.
    f.keyboard.probe([this, check] { check(f.screen()); });
  }

  // The order of these members matters: dos is built from tree, and viewer from f.kit and dos.
  // Destruction runs the other way, so the viewer goes before what it was built on.
  dos_test::TempTree tree;
  testing_support::KitFixture f;
  platform::dos::Dos dos;
  help::HelpViewer viewer;
};

// Gives n pages of one line each, numbered from 1: pages_of(3) holds "Page 1", "Page 2" and "Page
// 3".
std::vector<std::vector<std::string>> pages_of(int n) {
  std::vector<std::vector<std::string>> pages;
  for (int p = 0; p < n; ++p) pages.push_back({"Page " + std::to_string(p + 1)});
  return pages;
}

TEST_F(ViewerTest, WindowTitleTextAndEscGivesTheScreenBack) {
  write_help({{3, "Startup", {{"Line one", "Line two"}}}});
  f.help.set_current(3);
  begin();
  // Taken after begin() but before run(), when F1 is queued and no window has been drawn yet, so
  // it is the screen that Esc must bring back.
  const auto before = f.screen();
  // The window in help colour 1 without a shadow; the bottom border unbroken, for
  // there is one page only.
  const Grid window = Grid(3, 8)
                          .text({
                              "┌───────────────────────────[ Help ]───────────────────────────┐",
                              "│Line one                                                      │",
                              "│Line two                                                      │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "│                                                              │",
                              "└──────────────────────────────────────────────────────────────┘",
                          })
                          .attrs({
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrcc",
                              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
                          })
                          .legend({{'r', 0x4F}, {'c', 0x37}})
                          .cursor(kCursorHidden);
  // The attribute rows reach two columns right of the window and one row below it, all expected in
  // the backdrop's 0x37. A shadow would change those cells and fail here.
  then([&](const auto& s) { EXPECT_TRUE(shows(s, window)); });
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_EQ(f.screen(), before);
  EXPECT_EQ(f.help.current(), 3);
}

TEST_F(ViewerTest, PagePromptsAndTurningPagesWithNothingAtTheEnds) {
  write_help({{1, "Three", pages_of(3)}});
  f.help.set_current(1);
  begin();
  std::vector<std::pair<std::string, std::string>> seen;
  // Each record pairs the page's first line with the prompt. A key that does nothing shows up as
  // the same pair twice in a row.
  auto record = [&](const auto& s) { seen.emplace_back(line(s, 0), prompt(s)); };
  then(record);
  f.keyboard.key(key::kPgUp);  // nothing on the first page
  then(record);
  f.keyboard.key(key::kPgDn);
  then(record);
  f.keyboard.key(key::kPgDn);
  then(record);
  f.keyboard.key(key::kPgDn);  // nothing on the last page
  then(record);
  f.keyboard.key(key::kPgUp);
  then(record);
  f.keyboard.key(key::kEsc);
  run();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Page 1", kBorder5 + "PgDn"}, {"Page 1", kBorder5 + "PgDn"}, {"Page 2", "PgUp/PgDn"},
      {"Page 3", kBorder5 + "PgUp"}, {"Page 3", kBorder5 + "PgUp"}, {"Page 2", "PgUp/PgDn"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ViewerTest, AFullRowLeavesTheNextRowEmptyAndAnEighteenthLineScrolls) {
  // The interior is 62 columns wide. The 62 letters fill row 0, so the cursor has already wrapped
  // when the line end comes, and row 1 stays empty. The 61 letters leave one column free, so
  // "next" follows directly on row 4.
  std::vector<std::string> lines = {std::string(62, 'W'), "after", std::string(61, 'x'), "next"};
  write_help({{1, "Wide", {lines}}});
  std::vector<std::string> long_page;
  // Eighteen lines are one more than the 17 rows. The page scrolls once, "row 1" is lost, and rows
  // 0 to 16 show "row 2" to "row 18". The end of the last line must not scroll the page a second
  // time.
  for (int i = 1; i <= 18; ++i) long_page.push_back("row " + std::to_string(i));
  write_help({{1, "Wide", {lines}}, {2, "Long", {long_page}}});
  f.help.set_current(1);
  begin();
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), std::string(62, 'W'));
    EXPECT_EQ(line(s, 1), "");
    EXPECT_EQ(line(s, 2), "after");
    EXPECT_EQ(line(s, 3), std::string(61, 'x'));
    EXPECT_EQ(line(s, 4), "next");
  });
  f.keyboard.key(key::kEsc);
  run();
  f.help.set_current(2);
  begin();
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "row 2");
    EXPECT_EQ(line(s, 16), "row 18");
  });
  f.keyboard.key(key::kEsc);
  run();
}

// Shows how the category is chosen: a current category other than 0 is used as it is, while 0
// falls back to the stack, where zeros are skipped too. When that yields nothing to show, one of
// three messages takes the place of the text.
TEST_F(ViewerTest, CategoryChoiceAndTheThreeMessages) {
  struct Case {
    const char* name;
    bool write_file;
    help::Category current;
    // Pushed from left to right, so the last entry ends on top: with {9, 0} the search meets 0
    // first, passes over it and finds 9.
    std::vector<help::Category> stack;
    std::string first_row;
  };
  const Case cases[] = {
      {"no category", true, 0, {}, "No help category defined."},
      {"zero on the stack only", true, 0, {0, 0}, "No help category defined."},
      {"stack fallback skips zeros", true, 0, {9, 0}, "Nine"},
      {"missing file", false, 9, {}, "Help file not found:    VIROZAZ.HLP"},
      {"unknown number", true, -7, {}, "Help category not found:   -7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the file of the case before, without which "missing file" would find it.
    // Removing a file that does not exist is no error, so the first case passes here too.
    std::filesystem::remove(tree / "VIROZAZ.HLP");
    if (c.write_file) write_help({{9, "Nine", {{"Nine"}}}});
    for (help::Category entry : c.stack) {
      f.help.set_current(entry);
      f.help.push();
    }
    // Set after the pushes, because the loop above uses the current category to carry each entry
    // to the stack.
    f.help.set_current(c.current);
    begin();
    then([&](const auto& s) {
      EXPECT_EQ(line(s, 0), c.first_row);
      if (c.first_row != "Nine") {
        EXPECT_EQ(line(s, 1), "Press a key to continue.");
      }
    });
    // One key is enough both to leave the page and to answer a message. The check for an exhausted
    // script shows that it was consumed.
    f.keyboard.key(key::kEsc);
    run();
    EXPECT_TRUE(f.keyboard.exhausted());
    // Empties the stack, so that an entry such as the 9 cannot serve as the fallback of a later
    // case.
    while (f.help.pop()) {
    }
  }
}

TEST_F(ViewerTest, F1InsideTheViewerNeitherNestsNorCloses) {
  write_help({{1, "One", {{"Only"}}}});
  f.help.set_current(1);
  begin();
  int windows_seen = 0;
  f.keyboard.key(key::kF1);
  then([&](const auto& s) {
    // Becomes 1 when the title stands in its place. The eight characters of "[ Help ]" are centred
    // in a window 64 wide that starts at column 8: 8 + (64 - 8) / 2 = 36.
    windows_seen = row_text(s, 3, 36, 8) == "[ Help ]";
    EXPECT_EQ(line(s, 0), "Only");
  });
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_EQ(windows_seen, 1);
  // A nested viewer would need a second Esc, so no window may remain after the single one in the
  // script.
  EXPECT_EQ(f.kit.windows.active(), 0);
}

TEST_F(ViewerTest, CrossReferencesInOneColumnMoveOnlyUpAndDownAndAreFollowed) {
  // Topics numbered 0 are reached by name here: the text between a pair of carets is the name
  // looked up. The carets themselves take no room on the screen, so "Alpha" starts four columns
  // in.
  write_help({{1, "Index", {{"See ^Alpha^ first", "and ^Beta^ then"}}},
              {0, "Alpha", {{"Alpha text"}}},
              {0, "Beta", {{"Beta text"}}}});
  f.help.set_current(1);
  begin();
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "See Alpha first");
    EXPECT_EQ(s.cursor.row, 4);
    EXPECT_EQ(s.cursor.col, 9 + 4);  // the bar on the first cross-reference
  });
  f.keyboard.keys({key::kRight, key::kLeft});  // one column: nothing
  then([&](const auto& s) { EXPECT_EQ(s.cursor.row, 4); });
  f.keyboard.key(key::kDown);
  then([&](const auto& s) { EXPECT_EQ(s.cursor.row, 5); });
  f.keyboard.key(key::kEnter);
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "Beta text");
    // The index had text on this row, so an empty row proves that following a reference clears the
    // old page.
    EXPECT_EQ(line(s, 1), "");
  });
  // Esc leaves the viewer from the topic followed to and does not go back to the index; otherwise
  // run() would want more keys than the script holds.
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_TRUE(f.keyboard.exhausted());
}

TEST_F(ViewerTest, CrossReferencesInTwoColumnsMoveAllFourWays) {
  write_help({{1, "Index", {{"^One^      ^Two^"}}}, {0, "Two", {{"Two text"}}}});
  f.help.set_current(1);
  begin();
  // "One" has no topic in the file. Had Right not moved the bar, Enter would bring up the
  // not-found message instead of "Two text".
  f.keyboard.keys({key::kRight, key::kEnter});
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "Two text"); });
  f.keyboard.key(key::kEsc);
  run();
}

// The first page has a bar to move and the second has none, so the page keys are tried in both
// states, and PgUp must draw the reference's page again.
TEST_F(ViewerTest, PagingFromAPageWithCrossReferences) {
  write_help({{1, "Paged", {{"^Ref^ on page one"}, {"second page"}}}, {0, "Ref", {{"r"}}}});
  f.help.set_current(1);
  begin();
  f.keyboard.key(key::kPgDn);
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "second page");
    EXPECT_EQ(prompt(s), kBorder5 + "PgUp");
  });
  f.keyboard.key(key::kPgUp);
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "Ref on page one"); });
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_EQ(f.kit.windows.active(), 0);
  // A key left pushed back would be taken by the next read as if it had been typed.
  EXPECT_FALSE(f.kit.keys.pushed_waiting());
}

TEST_F(ViewerTest, AMissingTargetShowsTheMessageWhereItStoodThenTheFirstPage) {
  write_help({{1, "Paged", {{"first page"}, {"go ^Nowhere^ now"}}}});
  f.help.set_current(1);
  begin();
  // The only reference on the second page is under the bar as soon as the page is shown, so Enter
  // needs no arrow key first.
  f.keyboard.keys({key::kPgDn, key::kEnter});
  then([&](const auto& s) {
    // The message begins in the column where "Nowhere" began. The "go " before it stays, and the "
    // now" after it is gone.
    EXPECT_EQ(line(s, 0), "go Help category not found:   Nowhere");
    EXPECT_EQ(line(s, 1), "Press a key to continue.");
  });
  // The key that answers the message leads to page 1 of the topic, not back to page 2, where the
  // reference stood.
  f.keyboard.key('x');
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "first page");
    EXPECT_EQ(prompt(s), kBorder5 + "PgDn");
  });
  f.keyboard.key(key::kEsc);
  run();
}

TEST_F(ViewerTest, AnUnpairedCaretCarriesOverIntoTheNextLine) {
  // The caret after "open" finds no partner on its line, so the next line begins inside a
  // reference, which ends at the caret after "Target". Enter reaches the topic "Target", so "here"
  // is no part of the name looked up.
  write_help({{1, "Odd", {{"open ^here", "Target^ rest"}}}, {0, "Target", {{"reached"}}}});
  f.help.set_current(1);
  begin();
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "open here");
    EXPECT_EQ(line(s, 1), "Target rest");
  });
  f.keyboard.key(key::kEnter);
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "reached"); });
  f.keyboard.key(key::kEsc);
  run();
}

using Button = platform::MouseEvent::Button;
using Kind = platform::MouseEvent::Kind;

// The help window's interior starts at screen row 4, column 9.
constexpr int kTop = 4;
// Must agree with interior() and with Grid(3, 8) in the first test, whose border takes row 3 and
// column 8.
constexpr int kLeft = 9;

TEST_F(ViewerTest, AClickOnACrossReferenceFollowsItAndElsewhereDoesNothing) {
  write_help({{1, "Index", {{"See ^Alpha^ first", "and ^Beta^ then"}}},
              {0, "Alpha", {{"Alpha text"}}},
              {0, "Beta", {{"Beta text"}}}});
  f.help.set_current(1);
  begin();
  // Columns count the text as shown, without carets: in "and Beta then" the name covers offsets 4
  // to 7, so offset 8 just misses it. The middle click does land on the "B", and is ignored for
  // its button alone.
  f.keyboard
      .click(kTop, kLeft + 1)      // "See": no cross-reference
      .click(kTop + 1, kLeft + 8)  // just right of "Beta"
      .click(kTop + 5, kLeft + 4)  // an empty row
      .click(1, 1)                 // outside the help window
      .click(kTop + 1, kLeft + 4, Button::middle);
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "See Alpha first");
    EXPECT_EQ(s.cursor.row, kTop);  // the bar has not moved
  });
  f.keyboard.click(kTop + 1, kLeft + 7);  // the last letter of "Beta"
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "Beta text"); });
  f.keyboard.key(key::kEsc);
  run();
}

TEST_F(ViewerTest, TheWheelTurnsPagesWithOrWithoutCrossReferences) {
  // The middle page has a reference and the outer two have none, so the wheel is tried both with a
  // bar on the page and without one.
  write_help({{1, "Three", {{"Page 1"}, {"^Ref^ on page 2"}, {"Page 3"}}}, {0, "Ref", {{"r"}}}});
  f.help.set_current(1);
  begin();
  std::vector<std::string> seen;
  auto record = [&](const auto& s) { seen.push_back(line(s, 0)); };
  f.keyboard.wheel(Kind::wheel_up, 10, 30);  // nothing before the first page
  then(record);
  f.keyboard.wheel(Kind::wheel_down, 10, 30);
  then(record);
  f.keyboard.wheel(Kind::wheel_down, 0, 0);  // anywhere on the screen
  then(record);
  f.keyboard.wheel(Kind::wheel_down, 10, 30);  // nothing after the last
  then(record);
  f.keyboard.wheel(Kind::wheel_up, 10, 30);
  then(record);
  f.keyboard.wheel(Kind::wheel_up, 10, 30);
  then(record);
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_EQ(seen, (std::vector<std::string>{"Page 1", "Ref on page 2", "Page 3", "Page 3",
                                            "Ref on page 2", "Page 1"}));
}

// The prompt stands in columns 60 to 68 of row 21.
TEST_F(ViewerTest, AClickOnThePromptIsTheKeyItShows) {
  // What a column does depends on the page. Pages 1 and 3 show five border cells and then one key
  // name in columns 65 to 68. Page 2 has "PgUp" in 60 to 63, the "/" in 64 and "PgDn" in 65 to 68.
  // Column 60 therefore does nothing on page 3 but turns back from page 2.
  write_help({{1, "Three", pages_of(3)}});
  f.help.set_current(1);
  begin();
  std::vector<std::string> seen;
  auto record = [&](const auto& s) { seen.push_back(line(s, 0)); };
  f.keyboard.click(21, 64);  // a border character before "PgDn"
  then(record);
  f.keyboard.click(21, 65);
  then(record);
  f.keyboard.click(21, 64);  // the "/" of "PgUp/PgDn"
  then(record);
  f.keyboard.click(21, 68);
  then(record);
  f.keyboard.click(21, 60);  // a border character before "PgUp"
  then(record);
  f.keyboard.click(21, 66);
  then(record);
  f.keyboard.click(21, 60);
  then(record);
  f.keyboard.click(21, 69);  // right of the prompt
  then(record);
  f.keyboard.key(key::kEsc);
  run();
  EXPECT_EQ(seen, (std::vector<std::string>{"Page 1", "Page 2", "Page 2", "Page 3", "Page 3",
                                            "Page 2", "Page 1", "Page 1"}));
}

TEST_F(ViewerTest, TheRightButtonClosesItAsEscDoes) {
  struct Case {
    const char* name;
    std::vector<FileTopic> topics;
    help::Category category;
  };
  // The three cases are the three states in which the viewer waits: a page without references, a
  // page with a bar, and a message, which category 5 brings up because the file has no such topic.
  const Case cases[] = {
      {"plain page", {{1, "One", {{"Only"}}}}, 1},
      {"page with cross-references", {{1, "One", {{"^Two^"}}}, {0, "Two", {{"t"}}}}, 1},
      {"message", {{1, "One", {{"Only"}}}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_help(c.topics);
    f.help.set_current(c.category);
    begin();
    const auto before = f.screen();
    f.keyboard.click(12, 30, Button::right);
    run();
    EXPECT_EQ(f.screen(), before);
    EXPECT_FALSE(f.kit.keys.pushed_waiting());
  }
}

std::vector<std::string> numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST_F(ViewerTest, ALongPageShowsItsLastSeventeenRowsAndTurnsAsAnyOther) {
  std::vector<std::string> lines = numbered(10000);
  lines.insert(lines.begin() + 5000, "see ^Far^ here");  // scrolled away long before the end
  write_help({{1, "Long", {lines, {"next page"}}}, {0, "Far", {{"far"}}}});
  f.help.set_current(1);
  begin();
  auto long_page_shown = [&](const auto& s) {
    for (int r = 0; r < 17; ++r) EXPECT_EQ(line(s, r), "line " + std::to_string(9984 + r));
    EXPECT_EQ(prompt(s), kBorder5 + "PgDn");
  };
  then(long_page_shown);
  f.keyboard.key(key::kPgDn);
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "next page");
    EXPECT_EQ(line(s, 1), "");
  });
  f.keyboard.key(key::kPgUp);
  then(long_page_shown);
  f.keyboard.key(key::kEsc);
  run();
}

TEST_F(ViewerTest, AHelpTextWithoutLineEndsIsShownInPiecesToTheEndOfTheFile) {
  // The text runs to the end of the file with no line end: pieces of 79 bytes, each a
  // line, the last one (cut off by the end of the file) not shown.
  std::string text;
  // Grows to 79 * 300 + 40 = 23740 bytes: 300 whole pieces and a rest of 40 that is not shown. As
  // 62 = 2 * 26 + 10, each screen row starts ten letters after the one above, so a shifted row
  // cannot pass.
  for (int i = 0; text.size() < 79 * 300 + 40; ++i) text += static_cast<char>('a' + i % 26);
  // The text offset is the 4 bytes of "*I" with its line end plus two index records of 36 bytes,
  // 76 in all, so the text begins right after the end record.
  tree.write("VIROZAZ.HLP",
             "*I\r\n" + help_test::record(1, "Flat", 4 + 72) + help_test::end_record() + text);
  f.help.set_current(1);
  begin();
  then([&](const auto& s) {
    // 300 pieces shown as one stream wrapped at 62 columns: the last 17 rows of it.
    const std::string shown = text.substr(0, 79 * 300);
    // Rounds up: 23700 characters make 382 full rows and one of 16. Row 0 of the window then
    // starts at 366 * 62 = 22692 and row 16 at 23684, where substr gives just the 16 that are
    // left.
    const std::size_t rows = (shown.size() + 61) / 62;
    for (int r = 0; r < 17; ++r) {
      const std::size_t from = (rows - 17 + static_cast<std::size_t>(r)) * 62;
      EXPECT_EQ(line(s, r), shown.substr(from, 62)) << r;
    }
    EXPECT_EQ(prompt(s), std::string(9, '\xC4'));
  });
  f.keyboard.key(key::kEsc);
  run();
}

TEST_F(ViewerTest, ATypedCtrlCStopsALongPageEarlyAndThenLeaves) {
  write_help({{1, "Long", {numbered(100000)}}});
  f.help.set_current(1);
  begin();
  // By the time this probe runs, the viewer has stopped writing and waits for a key. The poll
  // merely noticed the Ctrl-C; the key itself is still in the script and is read next.
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 16), "line 512");  // stopped where it first looked
    EXPECT_EQ(f.keyboard.interrupt_polls(), 1);
  });
  f.keyboard.key(key::kCtrlC);
  run();
  // run() still received its F1, so the viewer closed in the ordinary way, and the wish to leave
  // outlasts it.
  EXPECT_TRUE(f.kit.keys.leaving());
  EXPECT_EQ(f.kit.windows.active(), 0);
}

// A huge index (a sparse file of a gigabyte): the search for the category stops at
// the first poll that finds a Ctrl-C waiting, and the viewer closes without claiming
// that the category is missing; the Ctrl-C then leaves.
TEST_F(ViewerTest, ATypedCtrlCStopsTheSearchOfAHugeIndexAndThenLeaves) {
  const std::filesystem::path help = tree.write("VIROZAZ.HLP", "*I\r\n");
  // The added bytes read as zeros, which makes nearly 30 million index records of 36 bytes, none
  // of them for category 1 and none an end record. Without the poll the search would have to read
  // through them all.
  std::filesystem::resize_file(help, std::uintmax_t{1} << 30);
  f.help.set_current(1);
  begin();
  then([&](const auto& s) {
    EXPECT_EQ(f.keyboard.interrupt_polls(), 1);
    // Rows without text mean that neither a topic nor the not-found message was written.
    for (int r = 0; r < 17; ++r) EXPECT_EQ(line(s, r), "") << r;
  });
  f.keyboard.key(key::kCtrlC);
  run();
  EXPECT_EQ(f.kit.windows.active(), 0);
  EXPECT_EQ(f.kit.keys.read(), key::kEsc);  // the Ctrl-C, read after the viewer closed
  EXPECT_TRUE(f.kit.keys.leaving());
}

TEST_F(ViewerTest, PagesAreTurnedWithinTheTextShownAfterACrossReference) {
  write_help({{1, "First", {{"first 1"}, {"first 2 ^Second^"}, {"first 3"}}},
              {0, "Second", {{"second 1"}, {"second 2"}}}});
  f.help.set_current(1);
  begin();
  // Follows the reference from page 2 of "First", so a page position carried over into "Second"
  // would show up as the wrong first page.
  f.keyboard.keys({key::kPgDn, key::kEnter});
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "second 1"); });
  f.keyboard.key(key::kPgDn);
  then([&](const auto& s) {
    EXPECT_EQ(line(s, 0), "second 2");
    // Only "PgUp" is offered: "second 2" is the last page of its own topic, although the topic
    // left behind had a third page.
    EXPECT_EQ(prompt(s), kBorder5 + "PgUp");
  });
  f.keyboard.key(key::kPgUp);
  then([&](const auto& s) { EXPECT_EQ(line(s, 0), "second 1"); });
  f.keyboard.key(key::kEsc);
  run();
}

TEST_F(ViewerTest, AWalkThroughManyPagesShowsEachAndComesBack) {
  write_help({{1, "Many", pages_of(300)}});
  f.help.set_current(1);
  begin();
  std::vector<std::string> seen;
  // 299 steps lead from page 1 to page 300, and the second loop takes as many back to page 1.
  for (int i = 0; i < 299; ++i) {
    f.keyboard.key(key::kPgDn);
    then([&](const auto& s) { seen.push_back(line(s, 0)); });
  }
  for (int i = 0; i < 299; ++i) {
    f.keyboard.key(key::kPgUp);
    then([&](const auto& s) { seen.push_back(line(s, 0)); });
  }
  f.keyboard.key(key::kEsc);
  run();
  // Asserted rather than expected, because the loop below indexes seen up to 597.
  ASSERT_EQ(seen.size(), 598u);
  for (int i = 0; i < 299; ++i) {
    // Page 1 is not recorded before the first PgDn, so entry 0 is "Page 2" and entry 298 is "Page
    // 300". The way back starts at entry 299 with "Page 299" and ends at entry 597 with "Page 1".
    EXPECT_EQ(seen[static_cast<std::size_t>(i)], "Page " + std::to_string(i + 2));
    EXPECT_EQ(seen[static_cast<std::size_t>(299 + i)], "Page " + std::to_string(299 - i));
  }
}

}  // namespace
