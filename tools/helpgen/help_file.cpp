/*
 * Lays topics out as one string of bytes. The index and the texts grow side by side in a single
 * loop, since a record holds the offset where its text begins; that works because the index size
 * follows from the topic count.
 */
#include "help_file.h"

#include <cstdint>

#include "help/reader.h"

namespace helpgen {

namespace {

void append_le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string encode_help_file(const std::vector<FileTopic>& topics) {
  const std::string header = "*I\r\n";
  std::string texts;
  std::string index;
  // The extra record is the end record: two topics put the first text at 4 + 36 * 3 = 112.
  const std::size_t texts_start = header.size() + help::kRecordBytes * (topics.size() + 1);
  for (const FileTopic& topic : topics) {
    // Going through 16 bits keeps a negative number's two's complement: -1 is stored as FF FF.
    append_le(index, static_cast<std::uint16_t>(topic.number), 2);
    std::string name = topic.name;
    // Also cuts a longer name to the field, so the records keep their size.
    name.resize(help::kNameFieldBytes, '\0');
    index += name;
    append_le(index, static_cast<std::uint32_t>(texts_start + texts.size()), 4);
    for (std::size_t p = 0; p < topic.pages.size(); ++p) {
      if (p > 0) texts += "*P\r\n";
      for (const std::string& line : topic.pages[p]) texts += line + "\r\n";
    }
    texts += "*E\r\n";
  }
  append_le(index, 0, 2);
  index += std::string(help::kNameFieldBytes, '\0');
  append_le(index, static_cast<std::uint32_t>(help::kEndOfIndex), 4);
  return header + index + texts;
}

}  // namespace helpgen
