/*
 * Words the small-terminal notice and wraps text greedily, storing the open line once the next
 * word does not fit.
 */
#include "platform/terminal/too_small_notice.h"

#include <algorithm>

namespace platform::terminal {

std::string too_small_notice(int rows, int cols) {
  return std::string(kTooSmallNotice) + "; this one has " + std::to_string(cols) + " columns and " +
         std::to_string(rows) +
         " rows. Enlarge the window to go on where you left off, or press Ctrl-C to leave "
         "without saving.";
}

std::vector<std::string> wrap_words(std::string_view text, int width) {
  // A width of 0 would keep the splitting loop below from ending.
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end;
    if (word.empty()) break;
    // At width 5, "ab" and "cd" share a line: 2 + 1 + 2 = 5.
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    // At width 3, "abcdefg" stores "abc" and "def"; "g" stays open for the next word to join.
    while (word.size() > w) {
      lines.emplace_back(word.substr(0, w));
      word.remove_prefix(w);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace platform::terminal
