// The lines as ZEB.CNF last held them, compared with the table on the way out.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "params/param_table.h"

namespace params {

// Texts, not sums of their characters, so that no edit escapes notice (two
// characters swapped keep a sum).
class SavedState {
 public:
  // Nothing recorded yet (no ZEB.CNF at start): every table counts as changed.
  bool recorded() const { return lines_.has_value(); }
  // The table's lines become the saved state (after a load, after an update).
  void record(const ParamTable& table);
  // Whether any line differs from its saved text, or nothing was recorded.
  bool differs_from(const ParamTable& table) const;

 private:
  std::optional<std::array<std::string, kParamCount>> lines_;
};

}  // namespace params
