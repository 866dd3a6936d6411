// Mode V: letter bytes read the Vietnamese table, every other byte passes as its own unit.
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
        ConversionCase{"LastLowLetter", {0x60}, units({0x00C0})},
        ConversionCase{"BytesAroundTheLetterRanges",
                       {0x01, 0x5D, 0x61, 0x7A},
                       units({0x0001, 0x005D, 0x0061, 0x007A})},
        ConversionCase{"FirstHighLetterRereadsSlot2", {0x7B, 0x7C}, units({0x00C0, 0x1EA2})},
        ConversionCase{"AroundTheEmptySlot22", {0x8E, 0x8F, 0x90}, units({0x1EC3, 0x0000, 0x1EAA})},
        ConversionCase{"LastBytesReadSlots133And134", {0xFE, 0xFF}, units({0x00CA, 0x1EF5})},
        ConversionCase{"ZeroByte", {0x00, 0x41}, units({0x0000, 0x0041})}),
    case_name);

}  // namespace
}  // namespace textconv_test
