// The committed GBK table against golden/gbk_codes.txt: every listed code holds its code point and
// every other slot holds 0.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "golden_file.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"

namespace textconv_test {
namespace {

using textconv::gbk_to_unicode;
using Slots = std::array<std::uint16_t, textconv::gbk_table_size>;

constexpr unsigned bits_per_byte = 8;
constexpr std::uint32_t byte_mask = 0xFF;
constexpr std::uint32_t largest_code_unit = 0xFFFF;
// Limits the message only; the count goes on past it.
constexpr std::size_t mismatches_shown = 20;

// The inverse of the slot formula in golden_slots: slot 0 is the first lead with the first trail,
// and each full row of trails moves on to the next lead.
std::uint32_t code_of_slot(std::size_t slot) {
  const std::size_t lead = textconv::gbk_first_lead + slot / textconv::gbk_trails_per_lead;
  const std::size_t trail = textconv::gbk_first_trail + slot % textconv::gbk_trails_per_lead;
  return static_cast<std::uint32_t>(lead << bits_per_byte | trail);
}

// Four digits are a minimum, so the buffer has room for eight and the terminator: a faulty key
// above FFFF prints in full.
std::string hex4(std::uint32_t value) {
  std::array<char, sizeof "FFFFFFFF"> text{};
  std::snprintf(text.data(), text.size(), "%04X", static_cast<unsigned>(value));
  return text.data();
}

// The table that gbk_codes.txt describes; a code outside the table, a repeated code or a value
// that is 0 or no code unit fails the test.
Slots golden_slots() {
  // The zeros are the expected value of unlisted slots and also mark a slot as not yet filled.
  Slots slots{};
  for (const GoldenLine& line : read_golden_file("gbk_codes.txt")) {
    const std::uint32_t lead = line.key >> bits_per_byte;
    const std::uint32_t trail = line.key & byte_mask;
    // This has to be settled before the slot is computed: a trail below the first would land in
    // the previous lead's row, and a lead out of range would index outside the array.
    const bool in_table = line.key <= largest_code_unit && lead >= textconv::gbk_first_lead &&
                          lead <= textconv::gbk_last_lead && trail >= textconv::gbk_first_trail;
    if (!in_table || line.value == 0 || line.value > largest_code_unit) {
      ADD_FAILURE() << "gbk_codes.txt: " << hex4(line.key) << ' ' << hex4(line.value);
      continue;
    }
    const std::size_t slot = (lead - textconv::gbk_first_lead) * textconv::gbk_trails_per_lead +
                             (trail - textconv::gbk_first_trail);
    // A nonzero slot can only come from an earlier line, because lines with the value 0 were
    // rejected above.
    EXPECT_EQ(slots[slot], 0) << "gbk_codes.txt lists " << hex4(line.key) << " twice";
    slots[slot] = static_cast<std::uint16_t>(line.value);
  }
  return slots;
}

TEST(GbkGolden, TableHoldsExactlyTheListedCodePoints) {
  const Slots golden = golden_slots();
  std::string listed;
  std::size_t count = 0;
  for (std::size_t slot = 0; slot < golden.size(); ++slot) {
    // The increment stands after the comparison and before the limit, so every differing slot is
    // counted but only the first 20 are listed.
    if (gbk_to_unicode[slot] != golden[slot] && ++count <= mismatches_shown) {
      listed += ' ' + hex4(code_of_slot(slot)) + ": " + hex4(gbk_to_unicode[slot]) + " not " +
                hex4(golden[slot]) + ';';
    }
  }
  EXPECT_EQ(count, 0U) << "slots differing from gbk_codes.txt:" << listed;
}

}  // namespace
}  // namespace textconv_test
