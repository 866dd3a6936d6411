// Mode E: the row's bytes paired as they are, padded to an even count, then the end unit.
#include <gtest/gtest.h>

#include "conversion_check.hpp"

namespace textconv_test {
namespace {

using textconv::LanguageMode;

class PlainConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(PlainConversion, GivesTheExpectedBytes) {
  EXPECT_EQ(convert_checked(GetParam().row, LanguageMode::E), GetParam().expected);
}

// An odd count gets one zero byte before the two-byte end unit, so three bytes give 3 + 1 + 2 = 6
// and two give 2 + 2 = 4. A zero byte inside the row is data and does not end it.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlainConversion,
    testing::Values(
        ConversionCase{"Empty", {}, {0x00, 0x00}},
        ConversionCase{"OneByte", {0x41}, {0x41, 0x00, 0x00, 0x00}},
        ConversionCase{"EvenLength", {0x41, 0x42}, {0x41, 0x42, 0x00, 0x00}},
        ConversionCase{"OddLength", {0x41, 0x42, 0x43}, {0x41, 0x42, 0x43, 0x00, 0x00, 0x00}},
        ConversionCase{"HighBytesPassUnchanged",
                       {0x80, 0xC4, 0xE3, 0xFF},
                       {0x80, 0xC4, 0xE3, 0xFF, 0x00, 0x00}},
        ConversionCase{"ZeroByteInside", {0x41, 0x00, 0x42}, {0x41, 0x00, 0x42, 0x00, 0x00, 0x00}}),
    case_name);

TEST(PlainConversionModes, AnyOtherModeValueConvertsAsE) {
  // C4 E3 is a GBK code and 5E a Vietnamese letter byte, so a mode value wrongly taken for C or V
  // would change the result.
  const Bytes row = {0x41, 0xC4, 0xE3, 0x5E, 0x42};
  const Bytes plain = convert_checked(row, LanguageMode::E);
  // Lowercase c and v must not be folded into C and V.
  for (const char mode : {'X', 'c', 'v', '\0'}) {
    EXPECT_EQ(convert_checked(row, static_cast<LanguageMode>(mode)), plain)
        << "mode value " << int{mode};
  }
}

}  // namespace
}  // namespace textconv_test
