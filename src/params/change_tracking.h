// Change tracking: the text of every line as last loaded or written, compared with
// the table on the way out, and the program-wide status word.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/param_table.h"

namespace params {

// The lines as ZEB.CNF last held them. Comparing texts, not sums of their
// characters, so that no edit escapes notice (two characters swapped keep a sum).
class SavedState {
 public:
  // Nothing recorded yet (no ZEB.CNF at start): every table counts as changed.
  bool recorded() const { return lines_.has_value(); }
  void record(const ParamTable& table);
  bool differs_from(const ParamTable& table) const;

 private:
  std::optional<std::array<std::string, kParamCount>> lines_;
};

// Records the table's lines as the saved state (after a load, after an update).
void record_line_sums(const ParamTable& table, SavedState& saved);
// Whether any line differs from its saved text, or nothing was recorded.
bool changed_since_saved(const ParamTable& table, const SavedState& saved);

// The program-wide marks: bit 0 the changed mark, bit 1 the history mark of the
// batch generation.
class StatusWord {
 public:
  static constexpr std::uint16_t kChangedMark = 0x0001;
  static constexpr std::uint16_t kHistoryMark = 0x0002;

  std::uint16_t bits() const { return bits_; }
  bool changed() const { return (bits_ & kChangedMark) != 0; }
  void set_changed() { bits_ |= kChangedMark; }
  void clear_changed() { bits_ &= static_cast<std::uint16_t>(~kChangedMark); }
  bool history_armed() const { return (bits_ & kHistoryMark) != 0; }
  void arm_history() { bits_ |= kHistoryMark; }
  void clear_history() { bits_ &= static_cast<std::uint16_t>(~kHistoryMark); }

 private:
  std::uint16_t bits_ = 0;
};

inline constexpr std::string_view kPasswdRequired =
    "PASSWD entry required for ZEB logon.  Check Configuration Parameters\n";
inline constexpr std::string_view kNicknameRequired =
    "NICKNAME required for PRODIGY logon.  Check Startup Parameters\n";

// The warnings that the exit shows before the save question, in order: a ZEB logon
// without a password, a Prodigy logon without a nickname. A value counts as missing
// when it begins with a blank, or when the table has no line for it at all (ZEB
// would find none either); an empty value does not. Without a LOGON value there is
// no logon to check.
std::vector<std::string_view> logon_warnings(const ParamTable& table);

}  // namespace params
