/*
 * Checks that the logon named in the parameter table has the entry it depends on, and returns the
 * messages for what is missing.
 */
#include "params/logon_warnings.h"

#include <optional>

#include "platform/text.h"

namespace params {

namespace {

bool missing(const std::optional<std::string_view>& value) {
  return !value || (!value->empty() && value->front() == ' ');
}

}  // namespace

std::vector<std::string_view> logon_warnings(const ParamTable& table) {
  std::vector<std::string_view> warnings;
  const std::optional<std::string_view> logon = read_param_value(table, key::kLogon);
  if (!logon) return warnings;
  if (platform::begins_ignoring_case(*logon, logon::kZeb) &&
      missing(read_param_value(table, key::kPasswd)))
    warnings.push_back(kPasswdRequired);
  // Case is ignored here, while the batch template passes the nickname on only when the case
  // matches too.
  if (platform::begins_ignoring_case(*logon, logon::kProdigy) &&
      missing(read_param_value(table, key::kNickname)))
    warnings.push_back(kNicknameRequired);
  return warnings;
}

}  // namespace params
