#include "params/batch_template.h"

#include "platform/text.h"

namespace params {

namespace {

std::string_view value_of(const ParamTable& table, std::string_view key) {
  return read_param_value(table, key).value_or(std::string_view());
}

// The text a marker digit ('1' to '8') stands for.
std::string_view replacement(char digit, const ParamTable& table) {
  switch (digit) {
    case '1':
      return value_of(table, key::kZebPath);
    case '2':
      return value_of(table, key::kHistoryFile);
    case '3':
      return value_of(table, key::kInfile);
    case '4':
      return value_of(table, key::kOutfile);
    case '5':
      return value_of(table, key::kNewfile);
    case '6':
      return value_of(table, key::kRetries);
    case '7':
      // With case: only a LOGON of exactly "PRODIGY..." passes the nickname on.
      return value_of(table, key::kLogon).starts_with(logon::kProdigy)
                 ? value_of(table, key::kNickname)
                 : std::string_view();
    default:
      return value_of(table, key::kProgramCall);
  }
}

}  // namespace

std::optional<std::string> expand_template_piece(std::string_view piece, const ParamTable& table,
                                                 StatusWord& status) {
  if (platform::begins_ignoring_case(piece, "rem")) return std::nullopt;
  const bool line_end = !piece.empty() && piece.back() == '\n';
  if (line_end) piece.remove_suffix(1);

  std::string out;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    const char next = i + 1 < piece.size() ? piece[i + 1] : '\0';
    if (c != '%' || next < '1' || next > '8') {
      out += c;
      continue;
    }
    const std::string_view value = replacement(next, table);
    if (next == '8') {
      out += value;
    } else {
      for (const char v : value) {
        out += v;
        if (v == '%') out += '%';  // DOS makes "%%" one "%" again
      }
    }
    // Takes away the blanks that fill a value to its field width and, for an empty
    // value, the blanks that stood before the marker.
    out.erase(out.find_last_not_of(' ') + 1);
    if (next == '2') {
      const std::string_view history = value_of(table, key::kHistoryFile);
      if (!history.empty() && history.front() != ' ') status.arm_history();
    }
    ++i;
  }

  if (platform::begins_ignoring_case(out, "copy") && !status.history_armed()) return std::nullopt;
  status.clear_history();
  if (line_end) out += "\r\n";
  return out;
}

bool expand_template(platform::dos::TextReader& bxt, const ParamTable& table, StatusWord& status,
                     const std::function<void(std::string_view)>& write,
                     const std::function<bool()>& should_stop) {
  // Often enough to stop within a few milliseconds, seldom enough to cost nothing.
  constexpr unsigned kPiecesBetweenQuestions = 256;
  unsigned pieces = 0;
  while (std::optional<std::string> piece = bxt.read_line(kPieceChars)) {
    if (should_stop && ++pieces % kPiecesBetweenQuestions == 0 && should_stop()) return false;
    if (std::optional<std::string> out = expand_template_piece(*piece, table, status)) write(*out);
  }
  return true;
}

std::string expand_template(platform::dos::TextReader& bxt, const ParamTable& table,
                            StatusWord& status) {
  std::string bytes;
  expand_template(bxt, table, status, [&bytes](std::string_view out) { bytes += out; });
  return bytes;
}

}  // namespace params
