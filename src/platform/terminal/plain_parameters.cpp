#include "platform/terminal/plain_parameters.h"

#include <array>
#include <charconv>

namespace platform::terminal {

std::optional<std::string> fill_plain_parameters(std::string_view capability, int p1, int p2) {
  std::array<int, 2> params = {p1, p2};
  // The parameter language is a stack machine; the plain form never needs more than
  // two entries (a parameter and a constant).
  std::array<int, 2> stack{};
  std::size_t depth = 0;
  // Most results are short enough to live inside the string itself: no reserve, which
  // would put every one of them on the heap.
  std::string out;
  std::size_t i = 0;
  while (i < capability.size()) {
    const char c = capability[i];
    if (c == '$' && i + 1 < capability.size() && capability[i + 1] == '<') return std::nullopt;
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= capability.size()) return std::nullopt;
    const char op = capability[i + 1];
    i += 2;
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'i':
        ++params[0];
        ++params[1];
        break;
      case 'p': {
        if (i >= capability.size() || depth == stack.size()) return std::nullopt;
        const char n = capability[i++];
        if (n != '1' && n != '2') return std::nullopt;
        stack[depth++] = params[static_cast<std::size_t>(n - '1')];
        break;
      }
      case '{': {
        int value = 0;
        const char* first = capability.data() + i;
        const char* last = capability.data() + capability.size();
        if (first == last || *first < '0' || *first > '9') return std::nullopt;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end == last || *end != '}' || depth == stack.size())
          return std::nullopt;
        stack[depth++] = value;
        i = static_cast<std::size_t>(end - capability.data()) + 1;
        break;
      }
      case '+':
      case '-': {
        if (depth < 2) return std::nullopt;
        const int right = stack[--depth];
        stack[depth - 1] = op == '+' ? stack[depth - 1] + right : stack[depth - 1] - right;
        break;
      }
      case 'd': {
        if (depth == 0) return std::nullopt;
        char digits[16];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, stack[--depth]);
        if (error != std::errc()) return std::nullopt;
        out.append(digits, end);
        break;
      }
      case 'c':
        // tiparm sends a NUL character as something else; leave that case to it.
        if (depth == 0 || stack[depth - 1] == 0) return std::nullopt;
        out += static_cast<char>(stack[--depth]);
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace platform::terminal
