// The output buffer: the capacity each mode needs, refusal of a smaller buffer, and no write past
// the capacity whatever the row holds.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>

#include "conversion_check.hpp"

namespace textconv_test {
namespace {

using textconv::LanguageMode;

constexpr std::array all_modes = {LanguageMode::C, LanguageMode::E, LanguageMode::V};
// A 255-byte title after the six-byte number prefix.
constexpr std::size_t longest_row = 261;

TEST(OutputBuffer, LongestRowsFillTheirCapacityExactly) {
  const Bytes printable(longest_row, 0x41);
  EXPECT_EQ(convert_checked(printable, LanguageMode::C).size(), 2 * longest_row + 2);
  const Bytes letters(longest_row, 0xFF);
  EXPECT_EQ(convert_checked(letters, LanguageMode::V).size(), 2 * longest_row + 2);
  EXPECT_EQ(convert_checked(printable, LanguageMode::E).size(), longest_row + 3);
}

TEST(OutputBuffer, TooSmallBufferIsLeftUntouched) {
  const Bytes row = {0x32, 0x30, 0xC4, 0xE3, 0x5E, 0x41};
  for (const LanguageMode mode : all_modes) {
    const std::size_t capacity = textconv::code_units_capacity(row.size(), mode);
    Bytes buffer(capacity - 1, 0xA5);
    EXPECT_EQ(textconv::convert_title_into(row, mode, buffer), 0U) << static_cast<char>(mode);
    EXPECT_EQ(buffer, Bytes(capacity - 1, 0xA5)) << static_cast<char>(mode);
    EXPECT_EQ(textconv::convert_title_into({}, mode, {}), 0U) << static_cast<char>(mode);
  }
}

TEST(OutputBuffer, CapacityOfAnImpossibleRowSaturates) {
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  for (const LanguageMode mode : all_modes) {
    EXPECT_EQ(textconv::code_units_capacity(most - 1, mode), most) << static_cast<char>(mode);
  }
}

// Every row of one or two bytes, in every mode: written within the capacity, an even count of
// bytes ending with the end unit.
TEST(OutputBuffer, EveryShortRowStaysWithinItsCapacity) {
  for (const LanguageMode mode : all_modes) {
    for (unsigned first = 0; first <= 0xFF; ++first) {
      for (unsigned second = 0; second <= 0x100; ++second) {
        Bytes row = {static_cast<std::uint8_t>(first)};
        if (second <= 0xFF) {
          row.push_back(static_cast<std::uint8_t>(second));
        }
        const Bytes units = convert_checked(row, mode);
        ASSERT_GE(units.size(), 2U);
        ASSERT_EQ(units.size() % 2, 0U);
        ASSERT_EQ(units[units.size() - 2], 0);
        ASSERT_EQ(units.back(), 0);
        if (testing::Test::HasFailure()) {
          FAIL() << "mode " << static_cast<char>(mode) << ", row " << first << ' ' << second;
        }
      }
    }
  }
}

}  // namespace
}  // namespace textconv_test
