// Mode V against golden/vietnamese_bytes.txt, written from the letter table as data: every byte
// value, converted as a row of its own, gives the unit listed for it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversion_check.hpp"
#include "golden_file.hpp"
#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace textconv_test {
namespace {

constexpr std::size_t byte_values = 256;

TEST(VietnameseGolden, EveryByteGivesItsListedUnit) {
  const std::vector<GoldenLine> lines = read_golden_file("vietnamese_bytes.txt");
  ASSERT_EQ(lines.size(), byte_values);
  for (std::size_t byte = 0; byte < byte_values; ++byte) {
    const GoldenLine& line = lines[byte];
    ASSERT_EQ(line.key, byte) << "vietnamese_bytes.txt lists the bytes in order";
    const auto unit = static_cast<std::uint16_t>(line.value);
    EXPECT_EQ(convert_checked({static_cast<std::uint8_t>(byte)}, textconv::LanguageMode::V),
              units({unit}))
        << "byte " << testing::PrintToString(static_cast<std::uint8_t>(byte));
  }
}

// No byte reads the table's last slot, so the conversion cannot show it.
TEST(VietnameseGolden, LastSlotKeepsItsLetter) {
  EXPECT_EQ(textconv::vietnamese_to_unicode[textconv::vietnamese_table_size - 1], 0x1EF4);
}

}  // namespace
}  // namespace textconv_test
