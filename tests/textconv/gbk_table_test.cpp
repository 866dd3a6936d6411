// The committed GBK table against the system's GBK decoder, slot by slot, with the departures
// listed in gbk_table_rules.hpp checked one by one. Skipped where the C library has no GBK
// decoder; golden/gbk_codes.txt checks the table everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "textconv/tables/gbk_to_unicode.hpp"
#include "tools/gbk_table/gbk_table_builder.hpp"
#include "tools/gbk_table/gbk_table_rules.hpp"
#include "tools/gbk_table/system_gbk_decoder.hpp"

namespace textconv_test {
namespace {

using gbk_table::GbkCode;
using gbk_table::OverrideKind;
using textconv::gbk_to_unicode;

constexpr std::size_t mismatches_shown = 20;

std::uint16_t table_value(GbkCode code) {
  return gbk_to_unicode[gbk_table::slot_of_code(code)];
}

// Lists the codes for which holds(code, value) fails, a few of them spelled out.
template <typename Holds>
std::string mismatches(Holds holds) {
  std::string listed;
  std::size_t count = 0;
  for (std::size_t slot = 0; slot < gbk_to_unicode.size(); ++slot) {
    const GbkCode code = gbk_table::code_of_slot(slot);
    if (!holds(code, gbk_to_unicode[slot])) {
      if (++count <= mismatches_shown) {
        listed += ' ' + gbk_table::code_text(code);
      }
    }
  }
  return count == 0 ? std::string{} : std::to_string(count) + " slots:" + listed;
}

TEST(GbkTable, MatchesTheSystemDecoderOutsideTheOverrides) {
  if (!gbk_table::SystemGbkDecoder::available()) {
    GTEST_SKIP() << "the C library has no iconv GBK decoder";
  }
  gbk_table::SystemGbkDecoder decoder;
  EXPECT_EQ(mismatches([&decoder](GbkCode code, std::uint16_t value) {
              return gbk_table::override_for(code).kind != OverrideKind::none ||
                     value == decoder.decode(code).value_or(0);
            }),
            "");
}

TEST(GbkTable, OverriddenSlotsHoldTheirRuleValues) {
  EXPECT_EQ(mismatches([](GbkCode code, std::uint16_t value) {
              const gbk_table::Override fixed = gbk_table::override_for(code);
              return fixed.kind == OverrideKind::none || value == fixed.value;
            }),
            "");
}

TEST(GbkTable, ZeroSlotsAreExactlyTheUnassignedCodes) {
  EXPECT_EQ(mismatches([](GbkCode code, std::uint16_t value) {
              return (value == 0) ==
                     (gbk_table::override_for(code).kind == OverrideKind::unassigned);
            }),
            "");
}

TEST(GbkTable, RulesCoverTheStatedNumberOfCodes) {
  std::map<OverrideKind, std::size_t> codes_of_kind;
  for (std::size_t slot = 0; slot < gbk_to_unicode.size(); ++slot) {
    ++codes_of_kind[gbk_table::override_for(gbk_table::code_of_slot(slot)).kind];
  }
  EXPECT_EQ(codes_of_kind[OverrideKind::unassigned], 2306U);
  EXPECT_EQ(codes_of_kind[OverrideKind::private_use], 95U);
  EXPECT_EQ(codes_of_kind[OverrideKind::swapped], 2U);
  EXPECT_EQ(std::count(gbk_to_unicode.begin(), gbk_to_unicode.end(), 0), 2306);
}

struct KnownSlot {
  GbkCode code;
  std::uint16_t value;
};

// Values written out here rather than taken from the rules, so that a wrong rule shows too.
TEST(GbkTable, HoldsKnownValuesAtTheEdgesOfEachDeparture) {
  const std::vector<KnownSlot> known = {
      // Ordinary codes.
      {0x8140, 0x4E02},
      {0xA1A1, 0x3000},
      {0xC4E3, 0x4F60},
      {0xD7F9, 0x5EA7},
      {0xFE4F, 0xFA29},
      // The two dashes.
      {0xA1AA, 0x2015},
      {0xA844, 0x2014},
      // Private Use Area codes.
      {0xA8BC, 0xE7C7},
      {0xA8BF, 0xE7C8},
      {0xA989, 0xE7E7},
      {0xA995, 0xE7F3},
      {0xFE50, 0xE815},
      {0xFE7E, 0xE843},
      {0xFE80, 0xE844},
      {0xFEA0, 0xE864},
      // Trail bytes 7F and FF, user-defined areas and unassigned codes.
      {0x817F, 0},
      {0xFEFF, 0},
      {0xAAA1, 0},
      {0xAFFE, 0},
      {0xF8A1, 0},
      {0xFEFE, 0},
      {0xA140, 0},
      {0xA7A0, 0},
      {0xA2AB, 0},
      {0xA2B0, 0},
      {0xA6F3, 0},
      {0xA958, 0},
      {0xA9FE, 0},
      {0xD7FA, 0},
      {0xD7FE, 0},
      // Neighbours of departures that keep the decoder's value.
      {0xA2AA, 0x2179},
      {0xA2B1, 0x2488},
      {0xA996, 0x3007},
      {0xA9A4, 0x2500}};
  for (const KnownSlot& slot : known) {
    EXPECT_EQ(table_value(slot.code), slot.value) << gbk_table::code_text(slot.code);
  }
}

}  // namespace
}  // namespace textconv_test
