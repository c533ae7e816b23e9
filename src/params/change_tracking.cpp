/*
 * Tells whether the parameter table has changed by comparing its lines with copies taken earlier,
 * and picks the warnings its LOGON value calls for. The copies must be recorded again after every
 * load or save, or the comparison runs against old text.
 */
#include "params/change_tracking.h"

#include "platform/dos/names.h"

namespace params {

namespace {

bool begins_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::dos::equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool missing(const std::optional<std::string_view>& value) {
  return !value || (!value->empty() && value->front() == ' ');
}

}  // namespace

void SavedState::record(const ParamTable& table) {
  // Creates the array, or replaces an earlier one, before it is filled with copies that later
  // edits to the table cannot reach.
  lines_.emplace();
  for (std::size_t i = 0; i < kParamCount; ++i) (*lines_)[i] = table.line(i);
}

bool SavedState::differs_from(const ParamTable& table) const {
  if (!lines_) return true;
  // An edit that is undone again counts as no change.
  for (std::size_t i = 0; i < kParamCount; ++i)
    if ((*lines_)[i] != table.line(i)) return true;
  return false;
}

void record_line_sums(const ParamTable& table, SavedState& saved) { saved.record(table); }

bool changed_since_saved(const ParamTable& table, const SavedState& saved) {
  return saved.differs_from(table);
}

std::vector<std::string_view> logon_warnings(const ParamTable& table) {
  std::vector<std::string_view> warnings;
  const std::optional<std::string_view> logon = read_param_value(table, key::kLogon);
  if (!logon) return warnings;
  // Only the beginning has to match, so "zebra" is checked as well.
  if (begins_ignoring_case(*logon, "ZEB") && missing(read_param_value(table, key::kPasswd)))
    warnings.push_back(kPasswdRequired);
  if (begins_ignoring_case(*logon, "PRODIGY") && missing(read_param_value(table, key::kNickname)))
    warnings.push_back(kNicknameRequired);
  return warnings;
}

}  // namespace params
