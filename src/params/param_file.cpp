#include "params/param_file.h"

namespace params {

namespace {
constexpr std::size_t kMaxDosDirectory = 63;
}  // namespace

void read_param_lines(platform::dos::TextReader& reader, ParamTable& table) {
  for (std::size_t i = 0; i < kParamCount; ++i) {
    std::optional<std::string> piece = reader.read_line(kPieceChars);
    if (!piece) return;
    if (!piece->empty() && piece->back() == '\n') piece->pop_back();
    table.set_line(i, *piece);
  }
}

bool load_param_file(ParamTable& table, const platform::dos::Dos& dos, SavedState& saved) {
  std::unique_ptr<platform::dos::TextReader> reader = dos.open_text(kParamFileName);
  if (!reader) return false;
  read_param_lines(*reader, table);
  record_line_sums(table, saved);
  return true;
}

std::string format_param_file(const ParamTable& table) {
  std::string bytes;
  for (std::size_t i = 0; i < kParamCount; ++i) {
    bytes += table.line(i);
    bytes += "\r\n";
  }
  return bytes;
}

bool set_zeb_path(ParamTable& table, const platform::dos::Dos& dos) {
  std::optional<ParamValue> value = find_param_value(table, key::kZebPath);
  if (!value) return false;
  const std::string directory = dos.current_directory(dos.current_drive());
  const std::string path = std::string{dos.current_drive(), ':', '\\'} + directory;
  if (directory.size() > kMaxDosDirectory ||
      line_length_with(table, key::kZebPath, path.size()) > kMaxLineChars)
    return false;
  value->assign(path);
  return true;
}

}  // namespace params
