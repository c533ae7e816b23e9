// The help file VIROZAZ.HLP: an index header line beginning "*I", 36-byte index records
// (number, name, text offset) closed by an end-of-index record or the end of the file,
// then the category texts, read in pieces of at most 79 bytes. The file is outside
// input: every lookup streams over it record by record, no offset in it is trusted, and
// long work over a huge or sparse file can be stopped from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "help/category.h"
#include "platform/dos/files.h"

namespace help {

// The reader's piece size: lines longer than this (line end included) come in pieces.
inline constexpr std::size_t kPieceBytes = 79;
inline constexpr std::size_t kRecordBytes = 36;
inline constexpr std::size_t kNameFieldBytes = 30;  // name and its NUL
inline constexpr std::int32_t kEndOfIndex = -1;

// What a help text keeps to so that each text line takes one row of the help window.
inline constexpr std::size_t kMaxNameChars = 29;
inline constexpr std::size_t kMaxShownCharsPerLine = 61;
inline constexpr std::size_t kMaxLinesPerPage = 17;
inline constexpr std::size_t kMaxCrossRefsPerPage = 30;

enum class LineKind {
  text,        // shown on one row
  page_break,  // "*P": the current page ends, the next begins after it
  end,         // "*E", or the end of the file reached while reading the line
};

struct HelpLine {
  LineKind kind = LineKind::end;
  std::string bytes;  // the piece as read, line end included
};

// Asked every so often during long work; true means: stop now. It may also throw, to
// unwind from the reader (which holds nothing that needs cleaning up).
using StopCheck = std::function<bool()>;

// How many bytes the reader takes from the file between two questions to its
// StopCheck: under a millisecond of reading, far below what a person notices.
inline constexpr std::int64_t kStopCheckBytes = 64 * 1024;

// Where a page turn came to rest.
struct PagePosition {
  int page = 0;
  std::int64_t offset = 0;  // first byte of that page
};

// Lookups and line reading over an open help file. The file stays the caller's.
//
// With a StopCheck, every lookup, page turn and line read asks it each time another
// `check_every` bytes have been read. Once it says stop, the HelpFile stays stopped and
// reads no more: lookups find nothing, a turn moves nowhere and every line is an end.
class HelpFile {
 public:
  explicit HelpFile(platform::dos::BinaryFile& file, StopCheck should_stop = {},
                    std::int64_t check_every = kStopCheckBytes)
      : file_(file), should_stop_(std::move(should_stop)), check_every_(check_every) {}

  // Whether the StopCheck has said stop: what the last call answered is then not a
  // property of the file ("not found" may just mean "not looked at").
  bool stopped() const { return stopped_; }

  // The first record carrying `number` decides: the file is moved to its text and the
  // offset returned. nullopt when the header line does not begin "*I", the index ends
  // first, `number` is 0 (no category), or the record's offset lies outside the file.
  std::optional<std::int64_t> find_by_number(Category number);

  // The same by name: the whole name, byte for byte. The header line is passed over
  // without being tested.
  std::optional<std::int64_t> find_by_name(std::string_view name);

  // The next piece of the text at the file position; an end once stopped.
  HelpLine read_line();

  // Moves to `category_start` and on past `wanted_page` page break lines, stopping at
  // the last page when the text ends first; the file is left at that page's start.
  // When stopped on the way, the last page start passed is where it rests.
  PagePosition turn_to_page(std::int64_t category_start, int wanted_page);

  bool seek(std::int64_t offset) { return file_.seek(offset); }
  std::int64_t tell() const { return file_.tell(); }

 private:
  struct Record {
    Category number;
    std::string_view name;
    std::int32_t offset;
  };

  // Visits the records from the start of the index until `matches` accepts one; that
  // record's text becomes the file position.
  template <typename Matches>
  std::optional<std::int64_t> find(bool require_header_mark, Matches matches);
  bool move_to_text(std::int32_t offset);
  // Counts what was read and asks the StopCheck each time another `check_every_`
  // bytes have gone by. The read that made it say stop is still used; the next one is not
  // made.
  void note_read(std::size_t bytes);

  platform::dos::BinaryFile& file_;
  StopCheck should_stop_;
  std::int64_t check_every_;
  std::int64_t unchecked_bytes_ = 0;
  bool stopped_ = false;
};

// A cross-reference on a text line: the target's name and the column where it stands,
// counted in characters shown before it on the line.
struct CrossRef {
  std::string name;
  int column = 0;
};

struct SplitLine {
  std::string shown;  // the line without its carets, line end kept
  std::vector<CrossRef> cross_refs;
};

// Divides a text line as the viewer shows it. "^^" is one caret shown (and leaves
// the marker alone, even inside an open cross-reference); a single caret flips
// `open_marker`, and the text shown since the caret before it is a cross-reference
// when the flag becomes clear. The caller keeps the flag from line to line, so an
// unpaired caret carries over into the following lines.
SplitLine split_line(std::string_view line, bool& open_marker);

}  // namespace help
