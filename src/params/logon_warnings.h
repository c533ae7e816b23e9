// What the exit warns about before the save question: a logon that lacks the value
// it needs.
#pragma once

#include <string_view>
#include <vector>

#include "params/param_table.h"

namespace params {

inline constexpr std::string_view kPasswdRequired =
    "PASSWD entry required for ZEB logon.  Check Configuration Parameters\n";
inline constexpr std::string_view kNicknameRequired =
    "NICKNAME required for PRODIGY logon.  Check Startup Parameters\n";

// The warnings in order: a ZEB logon without a password, a Prodigy logon without a
// nickname. A value counts as missing when it begins with a blank, or when the table
// has no line for it at all (ZEB would find none either); an empty value does not.
// Without a LOGON value there is no logon to check.
std::vector<std::string_view> logon_warnings(const ParamTable& table);

}  // namespace params
