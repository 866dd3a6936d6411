#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tests_support {

// Names a parameterized test after its case's `name`.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

}  // namespace tests_support
