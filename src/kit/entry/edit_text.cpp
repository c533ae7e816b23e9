/*
 * Works on a text of fixed width padded with blanks, and keeps no state between calls. The query
 * functions turn a text and a position into a new position. The editing functions rewrite the text
 * but keep its length, so a position that was valid before an edit is still valid after it.
 */
#include "kit/entry/edit_text.h"

#include <algorithm>

namespace kit::entry {
namespace {

int length(std::string_view text) { return static_cast<int>(text.size()); }

bool is_word_char(char c) { return !is_word_separator(c); }

}  // namespace

std::string fit_to_width(std::string_view value, int width) {
  std::string copy(value.substr(0, static_cast<std::size_t>(width)));
  copy.resize(static_cast<std::size_t>(width), ' ');
  return copy;
}

bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool is_word_separator(char c) {
  const auto u = static_cast<unsigned char>(c);
  const bool punctuation = (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) ||
                           (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
  return c == ' ' || (punctuation && c != '_');
}

// In a width of 5, "AB   " gives 2, while "ABCDE" gives 4 because there is no position after the
// text. A blank text also gives 4, and an empty one 0.
int end_position(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return std::max(0, length(text) - 1);
  return std::min(static_cast<int>(last) + 1, length(text) - 1);
}

int clicked_position(std::string_view text, int pos) {
  const auto last = text.find_last_not_of(' ');
  const int after_text =
      last == std::string_view::npos ? 0 : std::min(static_cast<int>(last) + 1, length(text) - 1);
  return std::clamp(pos, 0, after_text);
}

// Separators are skipped first, then the word itself: in "ab, cd" position 4 goes back over the
// blank and the comma to 2, then to 0.
int previous_word_start(std::string_view text, int pos) {
  int p = std::min(pos, length(text));
  while (p > 0 && is_word_separator(text[static_cast<std::size_t>(p - 1)])) --p;
  while (p > 0 && is_word_char(text[static_cast<std::size_t>(p - 1)])) --p;
  return p;
}

int next_word_start(std::string_view text, int pos) {
  int p = std::max(pos, 0);
  while (p < length(text) && is_word_char(text[static_cast<std::size_t>(p)])) ++p;
  while (p < length(text) && is_word_separator(text[static_cast<std::size_t>(p)])) ++p;
  return p;
}

void delete_range(std::string& text, int from, int to) {
  from = std::clamp(from, 0, length(text));
  // The lower bound is the clamped `from`, so a reversed range removes nothing.
  to = std::clamp(to, from, length(text));
  const auto width = text.size();
  text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  text.resize(width, ' ');
}

void insert_at(std::string& text, int pos, char c) {
  if (pos < 0 || pos >= length(text)) return;
  text.insert(text.begin() + pos, c);
  text.pop_back();
}

void blank_from(std::string& text, int pos) {
  for (int p = std::max(pos, 0); p < length(text); ++p) text[static_cast<std::size_t>(p)] = ' ';
}

}  // namespace kit::entry
