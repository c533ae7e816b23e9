// Reading a composed screen the way a person does: rows of text, attribute runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace testing_support {

// Characters of `row` from `col`, `len` cells (to the end of the row by default).
inline std::string row_text(const platform::TextScreen& s, int row, int col = 0, int len = -1) {
  if (len < 0) len = platform::TextScreen::kCols - col;
  std::string out;
  for (int c = col; c < col + len && c < platform::TextScreen::kCols; ++c)
    out += static_cast<char>(s.at(row, c).ch);
  return out;
}

// True when every cell of row `row`, columns first..last, has attribute `attr`.
inline bool attr_run(const platform::TextScreen& s, int row, int first, int last,
                     std::uint8_t attr) {
  for (int c = first; c <= last; ++c)
    if (s.at(row, c).attr != attr) return false;
  return true;
}

// The column where `text` starts on `row`, or -1.
inline int find_on_row(const platform::TextScreen& s, int row, const std::string& text) {
  const auto pos = row_text(s, row).find(text);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

}  // namespace testing_support
