#pragma once

#include <gtest/gtest.h>

#include <string>

namespace songcatalog_test {

// Names a parameterized test after its case's `name`.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

}  // namespace songcatalog_test
