// Builds help files byte by byte for viewer scenarios: "*I" header, one index record
// per topic, the end-of-index record, then each topic's lines with CR LF and "*E".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct HelpTopic {
  std::int16_t number;
  std::string name;
  std::vector<std::string> lines;  // "*P" between pages
};

inline void put_le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string build_help_file(const std::vector<HelpTopic>& topics) {
  std::vector<std::string> texts;
  for (const auto& t : topics) {
    std::string text;
    for (const auto& l : t.lines) text += l + "\r\n";
    texts.push_back(text + "*E\r\n");
  }
  const std::string header = "*I\r\n";
  std::size_t offset = header.size() + 36 * (topics.size() + 1);
  std::string out = header;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    put_le(out, static_cast<std::uint16_t>(topics[i].number), 2);
    std::string name = topics[i].name;
    name.resize(30, '\0');
    out += name;
    put_le(out, static_cast<std::uint32_t>(offset), 4);
    offset += texts[i].size();
  }
  out += std::string(32, '\0');
  put_le(out, 0xFFFFFFFFu, 4);
  for (const auto& t : texts) out += t;
  return out;
}

}  // namespace testing_support
