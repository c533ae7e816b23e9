#include "params/param_table.h"

#include <algorithm>

namespace params {

namespace {

constexpr std::array<std::string_view, kParamCount> kBuiltinLines = {
    "USERID = ",         "PASSWD = ",       "COMM_PORT = ",    "LOGON = ZEB",
    "NICKNAME = ",       "P_DELAY = 400",   "D_DELAY = 400",   "RETRIES = 0",
    "PRODIGY_PATH = ",   "ZEB_PATH = ",     "INFILE = ZEB.IN", "OUTFILE = ZEB.OUT",
    "NEWFILE = ZEB.NEW", "HISTORY_FILE = ", "PROGRAM_CALL = ",
};

// The slot whose line belongs to `key` and holds an "=", with the place of the "=".
std::optional<std::pair<std::size_t, std::size_t>> locate(const ParamTable& table,
                                                          std::string_view key) {
  for (std::size_t i = 0; i < kParamCount; ++i) {
    const std::string& line = table.line(i);
    if (line.compare(0, key.size(), key) != 0) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return std::make_pair(i, eq);
  }
  return std::nullopt;
}

}  // namespace

ParamTable::ParamTable() {
  for (std::size_t i = 0; i < kParamCount; ++i) lines_[i] = kBuiltinLines[i];
}

void ParamTable::set_line(std::size_t i, std::string_view text) {
  lines_.at(i) = text.substr(0, kLineCapacity);
}

std::string_view builtin_line(std::size_t i) { return kBuiltinLines.at(i); }

std::size_t ParamValue::offset() const {
  const std::string& line = table_->line(slot_);
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line.size() : std::min(eq + 2, line.size());
}

std::string_view ParamValue::text() const {
  return std::string_view(table_->line(slot_)).substr(offset());
}

void ParamValue::assign(std::string_view value) {
  std::string line = table_->line(slot_);
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return;  // the slot was given a line of another shape
  line.resize(std::max(line.size(), eq + 2), ' ');
  line.resize(eq + 2);
  // The blanks that fill a value to its field width give way where the line would
  // grow past what a load reads back whole (a damaged line's long key part); other
  // characters stay, and the update reports a line it has to cut.
  if (line.size() + value.size() > kMaxLineChars) {
    const std::size_t room = kMaxLineChars > line.size() ? kMaxLineChars - line.size() : 0;
    const std::size_t text_end = value.find_last_not_of(' ') + 1;  // 0 when all blanks
    value = value.substr(0, std::max(room, text_end));
  }
  line.append(value);
  table_->set_line(slot_, line);
}

std::optional<ParamValue> find_param_value(ParamTable& table, std::string_view key) {
  const auto found = locate(table, key);
  if (!found) return std::nullopt;
  return ParamValue(table, found->first);
}

std::optional<std::string_view> read_param_value(const ParamTable& table, std::string_view key) {
  const auto found = locate(table, key);
  if (!found) return std::nullopt;
  const std::string& line = table.line(found->first);
  return std::string_view(line).substr(std::min(found->second + 2, line.size()));
}

std::optional<std::size_t> line_length_with(const ParamTable& table, std::string_view key,
                                            std::size_t value_chars) {
  const auto found = locate(table, key);
  if (!found) return std::nullopt;
  // A line that ends at its "=" gets a blank behind it when a value is assigned.
  return found->second + 2 + value_chars;
}

}  // namespace params
