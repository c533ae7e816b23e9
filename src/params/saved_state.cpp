/*
 * Copies the table's lines when recording, so later edits to the table leave the copy alone and
 * show in the comparison.
 */
#include "params/saved_state.h"

namespace params {

void SavedState::record(const ParamTable& table) {
  lines_.emplace();
  for (std::size_t i = 0; i < kParamCount; ++i) (*lines_)[i] = table.line(i);
}

bool SavedState::differs_from(const ParamTable& table) const {
  if (!lines_) return true;
  for (std::size_t i = 0; i < kParamCount; ++i)
    if ((*lines_)[i] != table.line(i)) return true;
  return false;
}

}  // namespace params
