// Mode C: printable bytes, GBK two-byte codes and the bytes that fit neither.
#include <gtest/gtest.h>

#include "conversion_check.hpp"

namespace textconv_test {
namespace {

class GbkConversion : public testing::TestWithParam<ConversionCase> {};

// Going through convert_checked, each row also tests the capacity, the guard bytes and the
// agreement of the two entry points.
TEST_P(GbkConversion, GivesTheExpectedUnits) {
  EXPECT_EQ(convert_checked(GetParam().row, textconv::LanguageMode::C), GetParam().expected);
}

// A pair is looked up by its distance from code 81 40. For 82 30 the second byte is 16 below 40,
// so the lookup lands 16 slots before lead 82's row, inside that of lead 81. Where the distance
// falls outside the table, as for 81 3F or FF 40, the first byte stands alone and the second is
// read afresh. An empty slot gives 0000 and still uses up both bytes. A lead with no byte after it
// is dropped, and a zero byte at the end adds nothing beyond the end unit.
INSTANTIATE_TEST_SUITE_P(
    Rows, GbkConversion,
    testing::Values(
        ConversionCase{"Empty", {}, units({})},
        ConversionCase{"NumberAndHanzi",
                       {0x32, 0x30, 0x30, 0x30, 0x31, 0x20, 0xC4, 0xE3},
                       units({0x0032, 0x0030, 0x0030, 0x0030, 0x0031, 0x0020, 0x4F60})},
        ConversionCase{"PrintableEdges", {0x20, 0x7E}, units({0x0020, 0x007E})},
        ConversionCase{"FirstSlotPrintableTrailIsConsumed", {0x81, 0x40}, units({0x4E02})},
        ConversionCase{"LastTrailOfALeadRow", {0x81, 0xFE}, units({0x4FA2})},
        ConversionCase{"HorizontalBar", {0xA1, 0xAA}, units({0x2015})},
        ConversionCase{"EmDash", {0xA8, 0x44}, units({0x2014})},
        ConversionCase{"PrivateUseCode", {0xFE, 0x50}, units({0xE815})},
        ConversionCase{
            "UserDefinedSlotGivesZeroAndGoesOn", {0xAA, 0xA1, 0x41}, units({0x0000, 0x0041})},
        ConversionCase{"TrailByte7FSlotGivesZero", {0x81, 0x7F}, units({0x0000})},
        ConversionCase{"LoneTrailingLeadIsDropped", {0x41, 0xC4}, units({0x0041})},
        ConversionCase{"LoneLeadAlone", {0xC4}, units({})},
        ConversionCase{"ByteBelow40ReadsThePreviousLeadRow", {0x82, 0x30}, units({0x4F8C})},
        ConversionCase{"CodeJustBeforeTheTable", {0x81, 0x3F}, units({0x0081, 0x003F})},
        ConversionCase{"Lead80StandsAlone", {0x80, 0xC4, 0xE3}, units({0x0080, 0x4F60})},
        ConversionCase{"ControlByteStandsAlone", {0x0A, 0x41}, units({0x000A, 0x0041})},
        ConversionCase{"LeadFFBeforeTrail40StandsAlone",
                       {0xFF, 0x40, 0xC4, 0xE3},
                       units({0x00FF, 0x0040, 0x4F60})},
        ConversionCase{
            "LeadFFBeforeByteBelow40ReadsAZeroSlot", {0xFF, 0x30, 0x41}, units({0x0000, 0x0041})},
        ConversionCase{"ZeroBytes", {0x00, 0x41, 0x00}, units({0x0000, 0x0041})}),
    case_name);

}  // namespace
}  // namespace textconv_test
