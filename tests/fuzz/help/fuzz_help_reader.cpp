// The input is a help file. It is looked up by the number in its last two bytes, by the
// name of its first record and by every cross-reference met, as the viewer would follow
// them; every page is turned to and read to its end, every line split. The reader asks
// its stop check every 512 bytes here, and the check says stop at a call chosen by the
// input's size (or never); once stopped, the reader must read nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "help/reader.h"
#include "support/memory_file.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// Reads the text at `start` page by page and collects its cross-references.
void read_text(help::HelpFile& help, std::int64_t start, std::int64_t size,
               std::set<std::string>& names) {
  bool open_marker = false;
  for (int page = 0;; ++page) {
    const help::PagePosition at = help.turn_to_page(start, page);
    if (help.stopped()) return;
    require(at.page <= page && at.offset >= start && at.offset <= size);
    if (at.page < page) return;  // past the last page
    for (;;) {
      const help::HelpLine line = help.read_line();
      require(line.bytes.size() <= help::kPieceBytes);
      if (line.kind != help::LineKind::text) {
        if (line.kind == help::LineKind::end) return;
        break;
      }
      require(!line.bytes.empty());
      const help::SplitLine split = help::split_line(line.bytes, open_marker);
      require(split.shown.size() <= line.bytes.size());
      for (const help::CrossRef& r : split.cross_refs) {
        require(static_cast<std::size_t>(r.column) + r.name.size() <= split.shown.size());
        if (names.size() < 64) names.insert(r.name);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing_support::MemoryFile file(bytes);
  const std::size_t stop_at = size % 4;  // 0: never
  std::size_t checks = 0;
  constexpr std::int64_t kCheckEvery = 512;
  help::HelpFile help(
      file, [&] { return stop_at != 0 && ++checks >= stop_at; }, kCheckEvery);
  std::set<std::string> names;

  const auto number =
      static_cast<help::Category>(size >= 2 ? data[size - 2] | data[size - 1] << 8 : 1);
  for (const help::Category n : {number, help::Category{1}}) {
    if (const auto start = help.find_by_number(n)) read_text(help, *start, file.size(), names);
  }
  const std::size_t header_end = bytes.find('\n');
  if (header_end != std::string::npos && header_end + 1 + help::kRecordBytes <= size) {
    const std::string field = bytes.substr(header_end + 3, help::kNameFieldBytes);
    names.insert(field.substr(0, field.find('\0')));
  }
  std::set<std::string> followed;
  while (!names.empty() && followed.size() < 64) {
    const std::string name = *names.begin();
    names.erase(names.begin());
    if (!followed.insert(name).second) continue;
    if (const auto start = help.find_by_name(name)) read_text(help, *start, file.size(), names);
  }
  require(file.largest_request() <= help::kPieceBytes);
  if (help.stopped()) {
    const std::size_t requests = file.requests();
    require(!help.find_by_number(1) && !help.find_by_name(""));
    require(help.read_line().kind == help::LineKind::end);
    require(file.requests() == requests && checks == stop_at);
  }
  return 0;
}
