#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "textconv/convert_title.hpp"

namespace textconv_test {

using Bytes = std::vector<std::uint8_t>;

// One row and the bytes it must convert to, end unit included.
struct ConversionCase {
  std::string name;
  Bytes row;
  Bytes expected;
};

inline void PrintTo(const ConversionCase& conversion, std::ostream* out) {
  *out << conversion.name;
}

// Names the instantiated tests after their cases.
inline std::string case_name(const testing::TestParamInfo<ConversionCase>& info) {
  return info.param.name;
}

// The bytes of UTF-16 code units, low byte first, followed by the end unit.
Bytes units(std::initializer_list<std::uint16_t> code_units);

// Converts row through both entry points, into a buffer of exactly the row's capacity followed by
// guard bytes, checks that they agree and that the guard bytes are untouched, and returns the
// bytes written.
Bytes convert_checked(const Bytes& row, textconv::LanguageMode mode);

}  // namespace textconv_test
