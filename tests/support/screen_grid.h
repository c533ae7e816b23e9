// Expected screens written as a person reads them: rows of text from a corner of the
// screen, under them rows of attribute letters with a legend, and the cursor; compared
// cell by cell with a composed screen.
//
//   EXPECT_TRUE(shows(screen, Grid(9, 20)
//                                 .text({
//                                     "┌──────[Warning!!!]──────┐",
//                                     "│                        │",
//                                 })
//                                 .attrs({
//                                     "aaaaaaabbbbbbbbbbbbaaaaaaa",
//                                     "aaaaaaaaaaaaaaaaaaaaaaaaaa",
//                                 })
//                                 .legend({{'a', 0x1F}, {'b', 0x1E}})
//                                 .cursor(kCursorHidden)));
//
// (A trailing comma keeps clang-format to one row a line.)
//
// Text is UTF-8, a code point a cell, each standing for the code page 437 byte that the
// terminal shows as that glyph (box drawing, shades, arrows); a cell is compared by the
// glyph it shows, so a NUL and a blank are alike. An attribute letter ' ' leaves that
// cell unchecked. Text and attribute rows both start at `left`; either may be shorter
// than the other, or missing: what is not written is not checked.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace testing_support {

// Where the cursor stands and whether it shows; a hidden cursor's place is not checked.
struct CursorMark {
  bool visible = true;
  int row = 0;
  int col = 0;
};
inline constexpr CursorMark kCursorHidden{false};
inline constexpr CursorMark cursor_at(int row, int col) { return {true, row, col}; }

class Grid;
::testing::AssertionResult shows(const platform::TextScreen& s, const Grid& g);

// Rows from (top, left) of the screen down.
class Grid {
 public:
  Grid(int top, int left) : top_(top), left_(left) {}
  Grid& text(std::vector<std::string> rows) {
    text_ = std::move(rows);
    return *this;
  }
  Grid& attrs(std::vector<std::string> rows) {
    attrs_ = std::move(rows);
    return *this;
  }
  Grid& legend(std::map<char, std::uint8_t> letters) {
    legend_ = std::move(letters);
    return *this;
  }
  Grid& cursor(CursorMark mark) {
    cursor_ = mark;
    return *this;
  }

 private:
  friend ::testing::AssertionResult shows(const platform::TextScreen& s, const Grid& g);
  int top_;
  int left_;
  std::vector<std::string> text_;
  std::vector<std::string> attrs_;
  std::map<char, std::uint8_t> legend_;
  std::optional<CursorMark> cursor_;
};

namespace grid_detail {

// The code points of a UTF-8 text; a byte that begins no valid sequence stands for
// itself, so a mistake shows in the failure message instead of vanishing.
inline std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c = b & (0x3Fu >> extra);
    for (std::size_t k = 1; k <= extra; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

inline char32_t glyph_of(std::uint8_t cp437) { return platform::terminal::kCp437ToUnicode[cp437]; }

inline std::string shown(const std::vector<char32_t>& glyphs) {
  std::string out;
  for (const char32_t c : glyphs) platform::append_utf8(out, c);
  return out;
}

inline std::string hex(std::uint8_t a) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[a >> 4], kHex[a & 0xF]};
}

// One row of a block in the failure message: the row as expected, and as the screen
// has it when that differs.
inline void put_row(std::string& out, int row, const std::string& expected,
                    const std::string& actual) {
  const std::string number = std::to_string(row);
  const std::string pad(number.size() < 3 ? 3 - number.size() : 0, ' ');
  if (expected == actual) {
    out += "  " + pad + number + "          |" + expected + "|\n";
  } else {
    out += "> " + pad + number + " expected |" + expected + "|\n";
    out += "        actual |" + actual + "|\n";
  }
}

}  // namespace grid_detail

// Whether the screen shows the grid; when not, the message gives the expected and the
// actual rows of text and of attribute letters ('?' for an attribute not in the legend)
// and the cursor.
inline ::testing::AssertionResult shows(const platform::TextScreen& s, const Grid& g) {
  using namespace grid_detail;
  int differing = 0;
  int first_row = -1, first_col = -1;
  auto differ = [&](int r, int c) {
    if (differing++ == 0) {
      first_row = r;
      first_col = c;
    }
  };
  std::string problems;
  auto in_screen = [&](int r, int c) {
    if (platform::TextScreen::contains(r, c)) return true;
    problems += "the grid reaches (" + std::to_string(r) + ", " + std::to_string(c) +
                "), outside the screen\n";
    return false;
  };

  std::string text_block;
  for (std::size_t i = 0; i < g.text_.size(); ++i) {
    const int r = g.top_ + static_cast<int>(i);
    const std::vector<char32_t> want = code_points(g.text_[i]);
    std::vector<char32_t> have;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const int c = g.left_ + static_cast<int>(k);
      if (!in_screen(r, c)) break;
      have.push_back(glyph_of(s.at(r, c).ch));
      if (have.back() != want[k]) differ(r, c);
    }
    put_row(text_block, r, shown(want), shown(have));
  }

  std::string attr_block;
  std::map<std::uint8_t, char> letter_of;
  for (const auto& [letter, attr] : g.legend_) letter_of.emplace(attr, letter);
  for (std::size_t i = 0; i < g.attrs_.size(); ++i) {
    const int r = g.top_ + static_cast<int>(i);
    const std::string& want = g.attrs_[i];
    std::string have;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const int c = g.left_ + static_cast<int>(k);
      if (!in_screen(r, c)) break;
      const std::uint8_t attr = s.at(r, c).attr;
      const auto known = letter_of.find(attr);
      if (want[k] == ' ') {
        have += ' ';
        continue;
      }
      have += known == letter_of.end() ? '?' : known->second;
      const auto wanted = g.legend_.find(want[k]);
      if (wanted == g.legend_.end()) {
        problems += std::string("the letter '") + want[k] + "' is not in the legend\n";
      } else if (wanted->second != attr) {
        differ(r, c);
        if (known == letter_of.end())
          problems += "(" + std::to_string(r) + ", " + std::to_string(c) + ") has attribute 0x" +
                      hex(attr) + "\n";
      }
    }
    put_row(attr_block, r, want, have);
  }

  std::string cursor_line;
  if (g.cursor_) {
    const platform::Cursor& c = s.cursor;
    const bool place_matters = g.cursor_->visible;
    if (c.visible != g.cursor_->visible ||
        (place_matters && (c.row != g.cursor_->row || c.col != g.cursor_->col))) {
      ++differing;
      auto said = [](bool visible, int row, int col) {
        return std::string(visible ? "shown" : "hidden") + " at (" + std::to_string(row) + ", " +
               std::to_string(col) + ")";
      };
      cursor_line = "cursor: expected " +
                    (g.cursor_->visible ? said(true, g.cursor_->row, g.cursor_->col) : "hidden") +
                    ", actual " + said(c.visible, c.row, c.col) + "\n";
    }
  }

  if (differing == 0 && problems.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "the screen differs from the grid in " << differing << " place(s)";
  if (first_row >= 0) failure << ", first at row " << first_row << ", column " << first_col;
  failure << "; rows from " << g.top_ << ", columns from " << g.left_ << ":\n";
  if (!text_block.empty()) failure << "text:\n" << text_block;
  if (!attr_block.empty()) {
    failure << "attributes (";
    for (const auto& [letter, attr] : g.legend_) failure << letter << " 0x" << hex(attr) << ", ";
    failure << "? another):\n" << attr_block;
  }
  return failure << cursor_line << problems;
}

}  // namespace testing_support
