// Names of parameterised cases, so that ctest and GoogleTest's messages show a case's
// name instead of a dump of its bytes. Each case type also gets a PrintTo beside it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names a case after its `name` member, which must be letters, digits and '_' only.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& p) {
  return std::string(p.param.name);
}

}  // namespace testing_support
