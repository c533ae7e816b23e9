/*
 * Finds a category's text through the index and then hands it out line by line. Both lookups share
 * find, which rewinds, passes the header and tests one record at a time; on a match the file
 * stands at the text, ready for read_line. Reads are counted in note_read, whose stopped_ flag
 * ends lookups and page turns and is never cleared. split_line works apart from the file, on bytes
 * already read.
 */
#include "help/reader.h"

namespace help {

namespace {

// Starts at the high byte and shifts an unsigned value, so a set top bit does no harm; four bytes
// of FF give -1, the end-of-index mark.
std::int32_t little_endian_32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int32_t>(v);
}

Category little_endian_16(const char* p) {
  const auto v = static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                            (static_cast<unsigned char>(p[1]) << 8));
  return static_cast<Category>(v);
}

// A name field without its NUL is taken whole rather than read past.
std::string_view name_in_field(std::string_view field) { return field.substr(0, field.find('\0')); }

bool begins_with(std::string_view bytes, std::string_view marker) {
  return bytes.substr(0, marker.size()) == marker;
}

}  // namespace

template <typename Matches>
std::optional<std::int64_t> HelpFile::find(bool require_header_mark, Matches matches) {
  if (stopped_ || !file_.seek(0)) return std::nullopt;
  bool hit_eof = false;
  const std::string header = file_.read_line(kPieceBytes, hit_eof);
  note_read(header.size());
  if (require_header_mark && !begins_with(header, "*I")) return std::nullopt;

  // One record at a time: the index may be as long as the file.
  while (!stopped_) {
    const std::string raw = file_.read(kRecordBytes);
    note_read(raw.size());
    // A short read means the file has ended, so the fixed offsets below never reach past the
    // record.
    if (raw.size() < kRecordBytes) return std::nullopt;
    const Record record{
        little_endian_16(raw.data()),
        name_in_field(std::string_view(raw.data() + 2, kNameFieldBytes)),
        little_endian_32(raw.data() + 2 + kNameFieldBytes),
    };
    // Tested before the match, so a closing record is not taken for a category even if its number
    // or name fits.
    if (record.offset == kEndOfIndex) return std::nullopt;
    if (matches(record)) {
      if (!move_to_text(record.offset)) return std::nullopt;
      return record.offset;
    }
  }
  return std::nullopt;
}

bool HelpFile::move_to_text(std::int32_t offset) {
  // An offset before the start or behind the end of the file leads to no text; one
  // inside the index is read where it points.
  return offset >= 0 && offset <= file_.size() && file_.seek(offset);
}

std::optional<std::int64_t> HelpFile::find_by_number(Category number) {
  if (number == 0) return std::nullopt;
  return find(true, [number](const Record& r) { return r.number == number; });
}

std::optional<std::int64_t> HelpFile::find_by_name(std::string_view name) {
  return find(false, [name](const Record& r) { return r.name == name; });
}

void HelpFile::note_read(std::size_t bytes) {
  unchecked_bytes_ += static_cast<std::int64_t>(bytes);
  if (!should_stop_ || unchecked_bytes_ < check_every_) return;
  unchecked_bytes_ = 0;
  if (should_stop_()) stopped_ = true;
}

HelpLine HelpFile::read_line() {
  if (stopped_) return {LineKind::end, {}};
  bool hit_eof = false;
  HelpLine line{LineKind::text, file_.read_line(kPieceBytes, hit_eof)};
  note_read(line.bytes.size());
  // Text read along with the end of the file still goes back in bytes, though the kind says end.
  if (hit_eof || begins_with(line.bytes, "*E")) {
    line.kind = LineKind::end;
  } else if (begins_with(line.bytes, "*P")) {
    line.kind = LineKind::page_break;
  }
  return line;
}

PagePosition HelpFile::turn_to_page(std::int64_t category_start, int wanted_page) {
  if (stopped_ || !file_.seek(category_start)) return {0, file_.tell()};
  PagePosition reached{0, category_start};
  while (reached.page < wanted_page) {
    const HelpLine line = read_line();
    if (line.kind == LineKind::end) break;
    if (line.kind == LineKind::page_break) reached = {reached.page + 1, file_.tell()};
  }
  // The loop may have read on through the last page, so go back to where it begins.
  file_.seek(reached.offset);
  return reached;
}

// With the flag clear, "See ^ZEB^ now" is shown as "See ZEB now" with one cross-reference, ZEB at
// column 4: the first caret sets the flag, the second clears it.
SplitLine split_line(std::string_view line, bool& open_marker) {
  SplitLine out;
  out.shown.reserve(line.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t caret = line.find('^', from);
    if (caret == std::string_view::npos) {
      out.shown.append(line.substr(from));
      return out;
    }
    if (caret + 1 < line.size() && line[caret + 1] == '^') {
      // The length takes in the first caret of the pair; the search goes on behind the second.
      out.shown.append(line.substr(from, caret + 1 - from));
      from = caret + 2;
      continue;
    }
    const std::string_view piece = line.substr(from, caret - from);
    const int column = static_cast<int>(out.shown.size());
    out.shown.append(piece);
    open_marker = !open_marker;
    if (!open_marker) out.cross_refs.push_back({std::string(piece), column});
    from = caret + 1;
  }
}

}  // namespace help
