// The Vietnamese table's shape: its repeated letters and empty slots are exactly the known ones,
// and every letter lies in the Latin blocks that hold Vietnamese letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace textconv_test {
namespace {

using textconv::vietnamese_to_unicode;
using Slots = std::vector<std::size_t>;

std::map<std::uint16_t, Slots> slots_by_value() {
  std::map<std::uint16_t, Slots> slots;
  for (std::size_t slot = 0; slot < vietnamese_to_unicode.size(); ++slot) {
    slots[vietnamese_to_unicode[slot]].push_back(slot);
  }
  return slots;
}

TEST(VietnameseTable, EmptySlotsAndRepeatsAreExactlyTheKnownOnes) {
  std::vector<Slots> repeats;
  Slots empty;
  for (const auto& [value, slots] : slots_by_value()) {
    if (value == 0) {
      empty = slots;
    } else if (slots.size() > 1) {
      repeats.push_back(slots);
    }
  }
  std::ranges::sort(repeats);
  EXPECT_EQ(empty, (Slots{1, 22}));
  EXPECT_EQ(repeats, (std::vector<Slots>{{7, 8}, {82, 87}, {99, 100}, {101, 102}}));
}

TEST(VietnameseTable, LettersLieInTheLatinBlocks) {
  for (std::size_t slot = 0; slot < vietnamese_to_unicode.size(); ++slot) {
    const std::uint16_t value = vietnamese_to_unicode[slot];
    const bool latin_1_or_extended = value >= 0x00C0 && value <= 0x01B0;
    const bool latin_extended_additional = value >= 0x1EA0 && value <= 0x1EF9;
    EXPECT_TRUE(value == 0 || latin_1_or_extended || latin_extended_additional) << "slot " << slot;
  }
  EXPECT_EQ(vietnamese_to_unicode[135], 0x1EF4);
}

}  // namespace
}  // namespace textconv_test
