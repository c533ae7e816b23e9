/*
 * Moves the parameter table to and from the text form of ZEB.CNF. Loading fills slots by position
 * and then records them as the saved state. For a save, cut_lines_to_read_back has to run before
 * format_param_file, which writes the lines as they stand, or one long line would shift those
 * after it at the next load.
 */
#include "params/param_file.h"

#include <algorithm>

#include "platform/dos/dir_entry.h"

namespace params {

namespace {
constexpr std::size_t kMaxDosDirectory = 63;
}  // namespace

void read_param_lines(platform::dos::TextReader& reader, ParamTable& table) {
  for (std::size_t i = 0; i < kParamCount; ++i) {
    std::optional<std::string> piece = reader.read_line(kPieceChars);
    if (!piece) return;
    // A full piece of 79 characters without a line feed is only part of a line; the rest arrives
    // as the next piece and takes the next slot.
    if (!piece->empty() && piece->back() == '\n') piece->pop_back();
    table.set_line(i, *piece);
  }
}

LoadOutcome load_param_file(ParamTable& table, const platform::dos::Dos& dos, SavedState& saved) {
  std::unique_ptr<platform::dos::TextReader> reader = dos.open_text(kParamFileName);
  if (!reader) {
    // Asked as DOS asks whether a name exists: a listing of it, whatever its kind.
    namespace attr = platform::dos::attr;
    const bool listed =
        !dos.list(kParamFileName, attr::kHidden | attr::kSystem | attr::kDirectory).empty();
    return listed ? LoadOutcome::unreadable : LoadOutcome::missing;
  }
  read_param_lines(*reader, table);
  saved.record(table);
  return LoadOutcome::loaded;
}

std::vector<std::size_t> cut_lines_to_read_back(ParamTable& table) {
  // A line feed would split the line, a carriage return is dropped on reading, a
  // Ctrl-Z ends the file.
  constexpr std::string_view kNotReadBack("\n\r\x1A", 3);
  std::vector<std::size_t> cut;
  for (std::size_t i = 0; i < kParamCount; ++i) {
    const std::string& line = table.line(i);
    // Without a match find_first_of gives npos, so the minimum is 78: an 80-character line keeps
    // 78.
    const std::size_t end = std::min(line.find_first_of(kNotReadBack), kMaxLineChars);
    if (end >= line.size()) continue;
    const std::string kept = line.substr(0, end);
    table.set_line(i, kept);
    cut.push_back(i + 1);
  }
  return cut;
}

std::string format_param_file(const ParamTable& table) {
  std::string bytes;
  for (std::size_t i = 0; i < kParamCount; ++i) {
    bytes += table.line(i);
    bytes += "\r\n";
  }
  return bytes;
}

ZebPathOutcome set_zeb_path(ParamTable& table, const platform::dos::Dos& dos) {
  std::optional<ParamValue> value = find_param_value(table, key::kZebPath);
  if (!value) return ZebPathOutcome::no_line;
  const std::string directory = dos.current_directory(dos.current_drive());
  const std::string path = std::string{dos.current_drive(), ':', '\\'} + directory;
  // The 63 excludes the drive prefix. After a standard "ZEB_PATH = " the value starts at 11, so 3
  // + 63 characters end at 77; a longer key part can pass 78.
  if (directory.size() > kMaxDosDirectory ||
      line_length_with(table, key::kZebPath, path.size()) > kMaxLineChars)
    return ZebPathOutcome::too_long;
  value->assign(path);
  return ZebPathOutcome::set;
}

}  // namespace params
