/*
 * Prepares the inputs of the benchmarks: a scratch copy of the demo tree, and help files built as
 * strings. The generated files share one layout: a header, fixed-size index records closed by one
 * with number 0 and offset -1, then CRLF text ending in *E. As the record size is fixed, the
 * offset of the text can be computed before anything is written.
 */
#include "bench/fixtures.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kLinesPerPage = 17;
constexpr std::size_t kNameBytes = 30;

// Lowest byte first, whatever the host's order: 0x1234 in two bytes becomes 34 12.
void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The name is cut to 29 bytes and padded, so the field keeps at least one NUL. An offset of -1
// comes out as four FF bytes.
void put_record(std::string& out, std::int16_t number, std::string_view name, std::int32_t offset) {
  put_le(out, static_cast<std::uint16_t>(number), 2);
  std::string field(name.substr(0, kNameBytes - 1));
  field.resize(kNameBytes, '\0');
  out += field;
  put_le(out, static_cast<std::uint32_t>(offset), 4);
}

// Must equal what put_record writes, 2 + 30 + 4, or the text offsets point to the wrong place.
constexpr std::size_t kRecordBytes = 36;
constexpr std::string_view kHeader = "*I\r\n";

}  // namespace

std::filesystem::path demo_tree(const std::filesystem::path& source_dir,
                                const std::filesystem::path& binary_dir,
                                const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  // Deletes whatever `to` held, so each run starts from the same tree; pass only a folder that may
  // be lost.
  fs::remove_all(to);
  fs::create_directories(to);
  fs::copy(source_dir / "share/demo", to, fs::copy_options::recursive);
  fs::copy_file(source_dir / "share/ZEBRUN.BXT", to / "ZEB/ZEBRUN.BXT");
  fs::copy_file(binary_dir / "share/VIROZAZ.HLP", to / "ZEB/VIROZAZ.HLP");
  return to / "ZEB";
}

// For 3 records the text starts at 4 + 36 * 4 = 148: two decoys, the match and the end record come
// before it.
std::string index_scan_help(int records) {
  // Offsets are known before writing: header, the records, the end record, then text.
  const auto text_offset = static_cast<std::int32_t>(kHeader.size() + kRecordBytes * (records + 1));
  std::string out(kHeader);
  out.reserve(static_cast<std::size_t>(text_offset) + 64);
  for (int i = 0; i < records - 1; ++i) {
    // Numbers 2..32001, never the 1 that is looked up.
    put_record(out, static_cast<std::int16_t>(2 + i % 32000), "Decoy " + std::to_string(i),
               text_offset);
  }
  put_record(out, 1, "Found", text_offset);
  put_record(out, 0, "", -1);
  out += kIndexScanText;
  out += kCrLf;
  out += "*E";
  out += kCrLf;
  return out;
}

std::string end_of_page(int page) { return "End of page " + std::to_string(page) + "."; }

std::string paged_help(int pages) {
  std::string out(kHeader);
  // Two records precede the text, this one and the end record, which puts it at 4 + 72 = 76.
  put_record(out, 1, "Pages", static_cast<std::int32_t>(kHeader.size() + 2 * kRecordBytes));
  put_record(out, 0, "", -1);
  for (int p = 0; p < pages; ++p) {
    // *P separates pages, so the first has none before it: 3 pages take 2 marks.
    if (p > 0) {
      out += "*P";
      out += kCrLf;
    }
    // Sixteen filler lines; the end_of_page line makes the seventeenth.
    for (int line = 0; line < kLinesPerPage - 1; ++line) {
      out += "Page " + std::to_string(p) + ", line " + std::to_string(line) +
             ": a line of help text to read.";
      out += kCrLf;
    }
    out += end_of_page(p);
    out += kCrLf;
  }
  out += "*E";
  out += kCrLf;
  return out;
}

std::string long_page_line(int line) {
  return "Line " + std::to_string(line) + " of one long page.";
}

std::string long_page_help(int lines) {
  std::string out(kHeader);
  put_record(out, 1, "Long", static_cast<std::int32_t>(kHeader.size() + 2 * kRecordBytes));
  put_record(out, 0, "", -1);
  // No *P is written however many lines there are, which keeps the text a single page.
  for (int line = 0; line < lines; ++line) {
    out += long_page_line(line);
    out += kCrLf;
  }
  out += "*E";
  out += kCrLf;
  return out;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace bench
