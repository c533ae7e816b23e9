// The VIROZAZ.HLP that the build makes from the supplied help texts, read through the
// reader as the viewer reads it: the limits of the format, and the layout rules that
// make the texts read well in the help window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "help/reader.h"
#include "support/memory_file.h"

namespace help_test {
namespace {

using testing_support::MemoryFile;

constexpr std::size_t kMaxRowBytes = help::kPieceBytes - 2;  // without CR LF

// Names and texts that the program itself shows: a help text quotes them exactly and
// never breaks one across two rows.
const std::vector<std::string_view> kProgramNames = {
    // main-menu items
    "View ZEB Parameter File", "Change Startup Parameters", "Change ZEB Configuration",
    "Update Parameter Files", "About ZEB",
    // form labels
    "PRODIGY USERID", "PRODIGY PASSWORD", "COMMUNICATIONS PORT", "PRINT DELAY", "CONTEXT DELAY",
    "LOGON TYPE", "PRODIGY PATH", "ZEB PATH", "INPUT QUOTE FILE", "ZEB OUTPUT FILE",
    "MISSING TICKER FILE", "QUOTE HISTORY FILE", "NEXT PROGRAM CALL", "LOGON RETRY COUNT",
    "PRODIGY NICKNAME",
    // choice-list items
    "Prodigy Autologon", "ZEB Logon", "Manual Logon", "COM1 - 3F8", "COM2 - 2F8", "COM3 - 3E8",
    "COM4 - 2E8"};

const std::vector<std::string_view> kProgramMessages = {
    "Save Configuration? ",
    "Saving Parameter Files",
    "Press Any Key To Continue",
    "ZEB Automatic Configuration",
    "Please Wait",
    "Auto Configuration",
    "Enter 6 character UserID.\nSee Help Text <F1>",
    "PASSWD entry required for ZEB logon.  Check Configuration Parameters",
    "NICKNAME required for PRODIGY logon.  Check Startup Parameters",
    "VIROZAZ could not locate the Prodigy Directory.  Check all configuration entries "
    "carefully before running ZEB.",
    "No help category defined.",
    "Press a key to continue.",
};

std::string built_help_file() {
  std::ifstream in(std::string(VIROZAZ_BINARY_DIR) + "/share/VIROZAZ.HLP", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct IndexEntry {
  int number;
  std::string name;
  std::int64_t offset;
};

// The records up to the end-of-index record, each checked to keep to the record layout.
std::vector<IndexEntry> index_of(const std::string& file) {
  std::vector<IndexEntry> out;
  std::size_t at = file.find('\n') + 1;
  EXPECT_EQ(file.substr(0, 2), "*I");
  EXPECT_LE(at, help::kPieceBytes);
  for (; at + help::kRecordBytes <= file.size(); at += help::kRecordBytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[at + i]); };
    const auto offset = static_cast<std::int32_t>(byte(32) | byte(33) << 8 | byte(34) << 16 |
                                                  static_cast<std::uint32_t>(byte(35)) << 24);
    if (offset == help::kEndOfIndex) return out;
    const std::string field = file.substr(at + 2, help::kNameFieldBytes);
    const std::size_t nul = field.find('\0');
    EXPECT_NE(nul, std::string::npos) << "a name of 30 characters at byte " << at;
    EXPECT_GT(nul, 0u) << "a record without name at byte " << at;
    out.push_back(
        {static_cast<std::int16_t>(byte(0) | byte(1) << 8), field.substr(0, nul), offset});
  }
  ADD_FAILURE() << "the index has no end-of-index record";
  return out;
}

// One row of a page: as the file holds it (carets included, no line end) and as shown.
struct Row {
  std::string raw;
  std::string shown;
  std::vector<help::CrossRef> refs;
  bool blank() const { return shown.find_first_not_of(' ') == std::string::npos; }
  bool table() const { return !blank() && shown.front() == ' '; }
};

struct Page {
  std::string where;  // topic and page, for the messages
  std::vector<Row> rows;
};

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// What a row is made of as far as wrapping goes: words, except that a cross-reference,
// a quoted text and a program name are one unit, and a cross-reference also holds to
// the word before it ("see ^Form Keys^").
struct Unit {
  std::size_t shown = 0;
  std::size_t bytes = 0;
  std::size_t words = 0;
};

std::vector<Unit> units_of(const Row& row) {
  // Split at the blanks that stand outside cross-references and quotations.
  std::vector<std::string> raw_units;
  std::string current;
  bool in_ref = false, in_quote = false;
  const std::string& r = row.raw;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '^' && i + 1 < r.size() && r[i + 1] == '^') {
      current += "^^";
      ++i;
      continue;
    }
    if (r[i] == '^') in_ref = !in_ref;
    if (r[i] == '"' && !in_ref) in_quote = !in_quote;
    if (r[i] == ' ' && !in_ref && !in_quote) {
      if (!current.empty()) raw_units.push_back(current);
      current.clear();
    } else {
      current += r[i];
    }
  }
  if (!current.empty()) raw_units.push_back(current);

  // Program names: their words, the first with anything before it, the last with
  // punctuation after it.
  for (std::size_t i = 0; i < raw_units.size(); ++i) {
    for (const std::string_view name : kProgramNames) {
      const std::vector<std::string> nw = words_of(name);
      if (i + nw.size() > raw_units.size()) continue;
      bool match = raw_units[i].ends_with(nw.front());
      for (std::size_t j = 1; match && j + 1 < nw.size(); ++j) match = raw_units[i + j] == nw[j];
      const std::string& last = raw_units[i + nw.size() - 1];
      match = match && last.starts_with(nw.back()) &&
              (last.size() == nw.back().size() || !is_alnum(last[nw.back().size()]));
      if (!match) continue;
      for (std::size_t j = 1; j < nw.size(); ++j) raw_units[i] += " " + raw_units[i + j];
      raw_units.erase(raw_units.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      raw_units.begin() + static_cast<std::ptrdiff_t>(i + nw.size()));
      break;
    }
  }
  for (std::size_t i = 1; i < raw_units.size();) {
    const std::string& u = raw_units[i];
    if (u.size() >= 2 && u[0] == '^' && u[1] != '^') {
      raw_units[i - 1] += " " + u;
      raw_units.erase(raw_units.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::vector<Unit> out;
  for (const std::string& u : raw_units) {
    bool open = false;
    const help::SplitLine s = help::split_line(u, open);
    out.push_back({s.shown.size(), u.size(), words_of(s.shown).size()});
  }
  return out;
}

// The rows of a block (rows between blank rows) that are not table rows.
std::vector<std::vector<const Row*>> paragraphs_of(const Page& page) {
  std::vector<std::vector<const Row*>> out;
  bool open = false;
  for (const Row& row : page.rows) {
    if (row.blank() || row.table()) {
      open = false;
      continue;
    }
    if (!open) out.emplace_back();
    out.back().push_back(&row);
    open = true;
  }
  return out;
}

class BuiltHelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = built_help_file();
    ASSERT_FALSE(bytes_.empty()) << "VIROZAZ.HLP was not built";
    MemoryFile file(bytes_);
    help::HelpFile help(file);
    for (const IndexEntry& e : index_of(bytes_)) {
      ASSERT_TRUE(help.seek(e.offset));
      read_text(help, e.name);
    }
    ASSERT_FALSE(pages_.empty());
  }

  // Reads a whole text from its start, checking every line against the limits of the
  // help window, and keeps its pages.
  void read_text(help::HelpFile& help, const std::string& topic) {
    bool open_marker = false;
    pages_.push_back({topic + ", page 1", {}});
    for (;;) {
      const help::HelpLine line = help.read_line();
      SCOPED_TRACE(pages_.back().where + ": " + line.bytes);
      if (line.kind == help::LineKind::end) {
        EXPECT_EQ(line.bytes, "*E\r\n") << "every text ends with its end line";
        return;
      }
      if (line.kind == help::LineKind::page_break) {
        pages_.push_back({topic + ", page " + std::to_string(pages_.size() + 1), {}});
        continue;
      }
      ASSERT_TRUE(line.bytes.ends_with("\r\n")) << "a line longer than 79 bytes";
      const help::SplitLine split = help::split_line(line.bytes, open_marker);
      EXPECT_FALSE(open_marker) << "a cross-reference left open";
      const std::string shown = split.shown.substr(0, split.shown.size() - 2);
      EXPECT_LE(shown.size(), help::kMaxShownCharsPerLine);
      for (const char c : shown) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "control byte";
      pages_.back().rows.push_back(
          {line.bytes.substr(0, line.bytes.size() - 2), shown, split.cross_refs});
    }
  }

  std::string bytes_;
  std::vector<Page> pages_;
};

TEST_F(BuiltHelpFile, EveryCategoryInUseIsFoundAndNoOther) {
  MemoryFile file(bytes_);
  help::HelpFile help(file);
  for (int n = -1; n <= 22; ++n) {
    SCOPED_TRACE(n);
    const bool in_use = n >= 1 && n <= 21 && n != 8;
    EXPECT_EQ(help.find_by_number(static_cast<help::Category>(n)).has_value(), in_use);
  }
}

TEST_F(BuiltHelpFile, EveryPageKeepsToTheLimitsAndEveryCrossReferenceResolves) {
  MemoryFile file(bytes_);
  help::HelpFile help(file);
  for (const IndexEntry& e : index_of(bytes_)) {
    SCOPED_TRACE(e.name);
    EXPECT_LE(e.name.size(), help::kMaxNameChars);
    // Unique numbers and names: each lookup lands on this very record's text.
    EXPECT_EQ(help.find_by_name(e.name), e.offset);
    if (e.number != 0) {
      EXPECT_EQ(help.find_by_number(static_cast<help::Category>(e.number)), e.offset);
    }
  }
  std::set<std::string> names;
  for (const Page& page : pages_) {
    SCOPED_TRACE(page.where);
    EXPECT_LE(page.rows.size(), help::kMaxLinesPerPage);
    std::size_t refs = 0;
    for (const Row& row : page.rows) {
      refs += row.refs.size();
      for (const help::CrossRef& r : row.refs) {
        EXPECT_EQ(row.shown.substr(static_cast<std::size_t>(r.column), r.name.size()), r.name);
        names.insert(r.name);
      }
    }
    EXPECT_LE(refs, help::kMaxCrossRefsPerPage);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(help.find_by_name(name).has_value());
  }
  EXPECT_GE(names.size(), 10u) << "the texts lead to one another";
}

// Cross-references look like the rest of the text, so every page says how to leave and
// leads to the topic that tells how to work the window.
TEST_F(BuiltHelpFile, EveryPageSaysHowToLeaveAndLeadsToUsingHelp) {
  for (const Page& page : pages_) {
    SCOPED_TRACE(page.where);
    const auto says = [&](auto&& pred) {
      return std::any_of(page.rows.begin(), page.rows.end(), pred);
    };
    EXPECT_TRUE(
        says([](const Row& r) { return r.shown.find("Esc closes help") != std::string::npos; }));
    EXPECT_TRUE(says([](const Row& r) {
      return std::any_of(r.refs.begin(), r.refs.end(),
                         [](const help::CrossRef& c) { return c.name == "Using Help"; });
    }));
  }
  std::string using_help;
  for (const Page& page : pages_)
    if (page.where.starts_with("Using Help,"))
      for (const Row& row : page.rows) using_help += row.shown + "\n";
  for (const char* told : {"Up, Down", "Left, Right", "Enter", "PgDn", "PgUp", "Esc", "click",
                           "wheel", "right button", "Ctrl-C", "Save Configuration?"}) {
    EXPECT_NE(using_help.find(told), std::string::npos) << "Using Help does not tell " << told;
  }
}

TEST_F(BuiltHelpFile, NoRowHoldsALoneWord) {
  for (const Page& page : pages_) {
    for (const Row& row : page.rows) {
      if (row.blank()) continue;
      EXPECT_GE(words_of(row.shown).size(), 2u) << page.where << ": " << row.shown;
    }
  }
}

// Rows between blank rows are either all table rows (indented) or all paragraph rows,
// and a paragraph's rows are filled: a row that could have taken the first word of the
// row after it shows where a paragraph runs on into the next without a blank row. The
// one exception is a last row of two words, made so that no word stands alone.
TEST_F(BuiltHelpFile, BlankRowsSetParagraphsAndTablesApart) {
  for (const Page& page : pages_) {
    SCOPED_TRACE(page.where);
    for (std::size_t i = 1; i < page.rows.size(); ++i) {
      const Row& above = page.rows[i - 1];
      const Row& row = page.rows[i];
      if (!above.blank() && !row.blank()) {
        EXPECT_EQ(above.table(), row.table())
            << "no blank row between\n  " << above.shown << "\n  " << row.shown;
      }
    }
    for (const auto& paragraph : paragraphs_of(page)) {
      for (std::size_t i = 1; i < paragraph.size(); ++i) {
        const Row& above = *paragraph[i - 1];
        const std::vector<Unit> units = units_of(*paragraph[i]);
        const bool fits =
            above.shown.size() + 1 + units.front().shown <= help::kMaxShownCharsPerLine &&
            above.raw.size() + 1 + units.front().bytes <= kMaxRowBytes;
        const bool balanced =
            i + 1 == paragraph.size() && units.size() == 2 && units.back().words == 1;
        EXPECT_FALSE(fits && !balanced)
            << "a row that could go on\n  " << above.shown << "\n  " << paragraph[i]->shown;
      }
    }
  }
}

// A name split over two rows: the first row ends with its first words, the next begins
// with the rest.
TEST_F(BuiltHelpFile, NoNameOfTheProgramIsBrokenAcrossRows) {
  for (const Page& page : pages_) {
    SCOPED_TRACE(page.where);
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
      const std::string& shown = page.rows[i].shown;
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '"') % 2, 0)
          << "a quotation runs over the row: " << shown;
      if (i + 1 == page.rows.size()) continue;
      const std::vector<std::string> end = words_of(shown);
      const std::vector<std::string> next = words_of(page.rows[i + 1].shown);
      for (const std::string_view name : kProgramNames) {
        const std::vector<std::string> nw = words_of(name);
        for (std::size_t cut = 1; cut < nw.size(); ++cut) {
          if (end.size() < cut || next.size() < nw.size() - cut) continue;
          bool split = end[end.size() - cut].ends_with(nw[0]);
          for (std::size_t j = 1; split && j < cut; ++j) split = end[end.size() - cut + j] == nw[j];
          for (std::size_t j = cut; split && j < nw.size(); ++j)
            split = next[j - cut].starts_with(nw[j]);
          EXPECT_FALSE(split) << "\"" << name << "\" broken after row: " << shown;
        }
      }
    }
  }
}

TEST_F(BuiltHelpFile, QuotedTextsAreTheProgramsOwn) {
  int quoted = 0;
  for (const Page& page : pages_) {
    for (const Row& row : page.rows) {
      for (std::size_t open = row.shown.find('"'); open != std::string::npos;) {
        const std::size_t close = row.shown.find('"', open + 1);
        if (close == std::string::npos) break;  // told by the test above
        const std::string text = row.shown.substr(open + 1, close - open - 1);
        ++quoted;
        const bool shown_by_program =
            std::any_of(kProgramMessages.begin(), kProgramMessages.end(),
                        [&](std::string_view m) { return m.find(text) != std::string_view::npos; });
        EXPECT_TRUE(shown_by_program) << page.where << ": \"" << text << "\"";
        open = row.shown.find('"', close + 1);
      }
    }
  }
  EXPECT_GE(quoted, 5) << "the texts quote what the program shows";
}

// Using Help tells that the names of other topics stand after the word "see"; that is
// how a reader tells them from the text around them. The "see" stands earlier in the
// same sentence ("see ^USERID^ and ^PASSWD^"), which may begin on an earlier row of
// the paragraph.
TEST_F(BuiltHelpFile, EveryCrossReferenceStandsAfterSee) {
  for (const Page& page : pages_) {
    std::string paragraph;  // the rows of the paragraph above, as shown
    for (const Row& row : page.rows) {
      if (row.blank() || row.table()) paragraph.clear();
      for (const help::CrossRef& r : row.refs) {
        const std::string before =
            paragraph + row.shown.substr(0, static_cast<std::size_t>(r.column));
        const std::size_t end = std::min(before.rfind(". "), before.rfind("; "));
        const std::vector<std::string> words =
            words_of(end == std::string::npos ? before : before.substr(end + 2));
        const bool after_see = std::any_of(words.begin(), words.end(), [](const std::string& w) {
          return w == "see" || w == "See" || w == "(see";
        });
        EXPECT_TRUE(after_see) << page.where << ": " << row.shown;
      }
      if (!row.blank() && !row.table()) paragraph += row.shown + " ";
    }
  }
}

}  // namespace
}  // namespace help_test
