// Mode V over whole rows: the units of the bytes in order, the end unit after the last. What each
// byte converts to on its own is checked against golden/vietnamese_bytes.txt.
#include <gtest/gtest.h>

#include "conversion_check.hpp"

namespace textconv_test {
namespace {

class VietnameseConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(VietnameseConversion, GivesTheExpectedUnits) {
  EXPECT_EQ(convert_checked(GetParam().row, textconv::LanguageMode::V), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VietnameseConversion,
    testing::Values(
        ConversionCase{"Empty", {}, units({})},
        ConversionCase{"NumberPassesThrough",
                       {0x32, 0x30, 0x30, 0x30, 0x31, 0x20},
                       units({0x0032, 0x0030, 0x0030, 0x0030, 0x0031, 0x0020})},
        ConversionCase{
            "LetterBetweenPlainBytes", {0x41, 0x5E, 0x42}, units({0x0041, 0x00C1, 0x0042})},
        ConversionCase{"EmptySlot1GivesZeroAndGoesOn", {0x5F, 0x41}, units({0x0000, 0x0041})},
        ConversionCase{"BothLetterRangesAndSlot22InOneRow",
                       {0x7B, 0x5E, 0xFF, 0x8F, 0x60},
                       units({0x00C0, 0x00C1, 0x1EF5, 0x0000, 0x00C0})},
        ConversionCase{"ZeroByte", {0x00, 0x41}, units({0x0000, 0x0041})}),
    case_name);

}  // namespace
}  // namespace textconv_test
