/*
 * Copies a string while replacing each delay marker with pad bytes that take about as long to
 * send. Delays are held as whole tenths of a millisecond until they are turned into a byte count.
 */
#include "platform/terminal/padding.h"

namespace platform::terminal {
namespace {

// Bits that carry one character on the line, as curses counts them.
constexpr long kBitsPerCharacter = 9;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string apply_padding(std::string_view s, const PaddingRules& rules, int affected) {
  std::string out;
  out.reserve(s.size());
  // A negative lowest_padded_baud passes this test at any ordinary speed, while zero turns
  // advisory padding off.
  const bool advisory_needed = !rules.flow_control && rules.lowest_padded_baud != 0 &&
                               rules.baud >= rules.lowest_padded_baud;
  std::size_t i = 0;
  while (i < s.size()) {
    const bool delay_starts = s[i] == '$' && i + 2 < s.size() && s[i + 1] == '<' &&
                              (is_digit(s[i + 2]) || s[i + 2] == '.') &&
                              s.find('>', i + 2) != std::string_view::npos;
    if (!delay_starts) {
      out += s[i++];
      continue;
    }
    i += 2;
    // Tenths of a millisecond: one decimal place counts, further ones do not.
    long tenths = 0;
    while (i < s.size() && is_digit(s[i])) tenths = tenths * 10 + (s[i++] - '0');
    tenths *= 10;
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (i < s.size() && is_digit(s[i])) tenths += s[i++] - '0';
      while (i < s.size() && is_digit(s[i])) ++i;
    }
    bool mandatory = false;
    while (i < s.size() && (s[i] == '*' || s[i] == '/')) {
      if (s[i] == '*') tenths *= affected;
      if (s[i] == '/') mandatory = true;
      ++i;
    }
    // delay_starts has already found a '>' that the loops above cannot step over, so find()
    // succeeds here.
    i = s.find('>', i) + 1;
    if (tenths <= 0 || !(mandatory || advisory_needed) || rules.lacks_pad_char) continue;
    // At 38400 baud, "$<5>" gives 50 * 38400 / 90000 = 21 bytes; the fraction is dropped.
    const long count = tenths * rules.baud / (kBitsPerCharacter * 10000);
    out.append(static_cast<std::size_t>(count), rules.pad_byte);
  }
  return out;
}

}  // namespace platform::terminal
