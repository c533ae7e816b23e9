// Help files byte by byte, as the file format lays them out: the worked example of the
// format, which the generator must build to the byte, and the damaged files that the
// generator would never write. Well-formed files for a scenario come from the
// generator's own encoder (helpgen::encode_help_file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace help_test {

inline std::string le16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

inline std::string le32(std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  return out;
}

// One 36-byte index record; the name is cut or NUL-filled to its 30-byte field.
inline std::string record(int number, std::string_view name, std::int64_t offset) {
  std::string field(name.substr(0, 30));
  field.resize(30, '\0');
  return le16(number) + field + le32(offset);
}

inline std::string end_record() { return record(0, "", -1); }

// The worked example of the file format: 209 bytes, categories 1 and 6.
inline std::string worked_example() {
  return "*I\r\n" + record(1, "First Topic", 112) + record(6, "Second Topic", 178) + end_record() +
         "Page one of the first topic.\r\n"
         "*P\r\n"
         "See ^Second Topic^ and ^^.\r\n"
         "*E\r\n"
         "Text of the second topic.\r\n"
         "*E\r\n";
}

}  // namespace help_test
