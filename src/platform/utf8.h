// UTF-8 encoding of one code point, for everything that writes glyphs to a terminal.
#pragma once

#include <string>

namespace platform {

void append_utf8(std::string& out, char32_t c);
inline std::string to_utf8(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

}  // namespace platform
