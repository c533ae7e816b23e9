// The parameter table: 15 lines of text of the form KEY = value, mirroring ZEB.CNF
// line for line, and the key lookup through which every value is read and written.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace params {

inline constexpr std::size_t kParamCount = 15;
// Characters a slot holds (its buffer has room for one more, the terminating NUL).
inline constexpr std::size_t kLineCapacity = 81;
// Characters read from a text file at a time, the line feed counted among them.
inline constexpr std::size_t kPieceChars = 79;
// The longest line that reads back into one slot: its line feed must share the piece,
// or the line comes back split across two slots. Every line the program writes keeps
// within it.
inline constexpr std::size_t kMaxLineChars = kPieceChars - 1;

namespace key {
inline constexpr std::string_view kUserId = "USERID";
inline constexpr std::string_view kPasswd = "PASSWD";
inline constexpr std::string_view kCommPort = "COMM_PORT";
inline constexpr std::string_view kLogon = "LOGON";
inline constexpr std::string_view kNickname = "NICKNAME";
inline constexpr std::string_view kPDelay = "P_DELAY";
inline constexpr std::string_view kDDelay = "D_DELAY";
inline constexpr std::string_view kRetries = "RETRIES";
inline constexpr std::string_view kProdigyPath = "PRODIGY_PATH";
inline constexpr std::string_view kZebPath = "ZEB_PATH";
inline constexpr std::string_view kInfile = "INFILE";
inline constexpr std::string_view kOutfile = "OUTFILE";
inline constexpr std::string_view kNewfile = "NEWFILE";
inline constexpr std::string_view kHistoryFile = "HISTORY_FILE";
inline constexpr std::string_view kProgramCall = "PROGRAM_CALL";
}  // namespace key

// The LOGON values: how ZEB logs on to the service.
namespace logon {
inline constexpr std::string_view kProdigy = "PRODIGY";
inline constexpr std::string_view kZeb = "ZEB";
inline constexpr std::string_view kManual = "MANUAL";
}  // namespace logon

class ParamTable {
 public:
  // Every slot holds its built-in line.
  ParamTable();

  // Pre: i < kParamCount (0-based position).
  const std::string& line(std::size_t i) const { return lines_.at(i); }
  // Replaces a slot's whole text, cut to kLineCapacity characters.
  void set_line(std::size_t i, std::string_view text);

 private:
  std::array<std::string, kParamCount> lines_;
};

// The built-in line of a position ("LOGON = ZEB").
std::string_view builtin_line(std::size_t i);

// The value inside one slot: the text from two characters after the line's first "="
// to its end. It reads and writes the table in place, and stays usable for the run.
class ParamValue {
 public:
  ParamValue(ParamTable& table, std::size_t slot) : table_(&table), slot_(slot) {}

  // Empty when the line ends at its "=" or at the character behind it.
  std::string_view text() const;
  // Replaces the value, cut to the room the line has. A line that ends at its "="
  // first gets the blank that stands behind "=" in the standard form, so the value
  // reads back the same after a save and a load. Trailing blanks that would take the
  // line past kMaxLineChars are left off.
  void assign(std::string_view value);
  std::size_t slot() const { return slot_; }

 private:
  std::size_t offset() const;

  ParamTable* table_;
  std::size_t slot_;
};

// The value of the first line that begins with `key` (compared with case), or
// nullopt when no line begins with it. A first such line without "=" has no value
// text at all: the lookup answers nullopt for it, as for a missing key, and callers
// then neither read nor write that value.
std::optional<ParamValue> find_param_value(ParamTable& table, std::string_view key);
// The same lookup for reading only.
std::optional<std::string_view> read_param_value(const ParamTable& table, std::string_view key);
// How long the key's line would be with a value of `value_chars` characters, or
// nullopt when the lookup finds no value for the key.
std::optional<std::size_t> line_length_with(const ParamTable& table, std::string_view key,
                                            std::size_t value_chars);

}  // namespace params
