#include "forms/validators.h"

namespace forms {
namespace {

constexpr int kUserIdLength = 6;
constexpr int kMostRetries = 9;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the number at the start of `text` lies in 0..kMostRetries. Digits past the
// point where the number is already too big are read without growing it, so no
// length of input can overflow.
bool leading_number_in_range(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i)
    if (value <= kMostRetries) value = value * 10 + (text[i] - '0');
  return value <= kMostRetries && !(negative && value != 0);
}

}  // namespace

int validate_user_id(boxes::Boxes& boxes, std::string_view edit_copy) {
  const auto blank = edit_copy.find(' ');
  const auto count = blank == std::string_view::npos ? edit_copy.size() : blank;
  if (count == kUserIdLength) return 0;
  boxes.kit().beep();
  boxes.warning_box(kUserIdWarning);
  return 1;
}

int validate_retry_count(kit::Kit& kit, std::string_view edit_copy) {
  const bool letter_first = !edit_copy.empty() && is_letter(edit_copy.front());
  if (leading_number_in_range(edit_copy) && !letter_first) return 0;
  kit.beep();
  return 1;
}

}  // namespace forms
