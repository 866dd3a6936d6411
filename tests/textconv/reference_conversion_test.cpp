// The conversions work on blocks of bytes where they can; here they are held against the
// conversion written out one byte at a time, on rows made to mix every kind of byte.
#include <gtest/gtest.h>

#include <random>

#include "conversion_check.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"
#include "textconv/tables/vietnamese_to_unicode.hpp"

namespace textconv_test {
namespace {

bool printable(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

void put(Bytes& out, std::uint16_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

Bytes reference_gbk(const Bytes& row) {
  Bytes out;
  for (std::size_t i = 0; i < row.size();) {
    if (printable(row[i])) {
      put(out, row[i++]);
    } else if (i + 1 == row.size()) {
      ++i;
    } else {
      const long slot = (long{row[i]} - 0x81) * 192 + (long{row[i + 1]} - 0x40);
      if (slot >= 0 && slot < 24192) {
        put(out, textconv::gbk_to_unicode[static_cast<std::size_t>(slot)]);
        i += 2;
      } else {
        put(out, row[i++]);
      }
    }
  }
  put(out, 0);
  return out;
}

Bytes reference_vietnamese(const Bytes& row) {
  Bytes out;
  for (const std::uint8_t c : row) {
    if (c >= 0x5E && c <= 0x60) {
      put(out, textconv::vietnamese_to_unicode[c - 0x5E]);
    } else if (c >= 0x7B) {
      put(out, textconv::vietnamese_to_unicode[c - 121]);
    } else {
      put(out, c);
    }
  }
  put(out, 0);
  return out;
}

// Rows in runs of one kind of byte: printable text, GBK codes (trail bytes of 40 and above as
// well as below), lead bytes 80 and FF, zero slots, control bytes.
Bytes random_row(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  Bytes row;
  const int length = std::uniform_int_distribution<int>(0, 300)(random);
  while (static_cast<int>(row.size()) < length) {
    const int kind = pick(0, 9);
    const int run = pick(1, 24);
    for (int k = 0; k < run; ++k) {
      switch (kind) {
        case 0:
        case 1:
          row.push_back(pick(0x20, 0x7E));
          break;
        case 2:
        case 3:
        case 4:
          row.insert(row.end(), {pick(0x81, 0xFE), pick(0x40, 0xFE)});
          break;
        case 5:
          row.insert(row.end(), {pick(0x81, 0xFE), pick(0x01, 0x3F)});
          break;
        case 6:
          row.push_back(pick(0, 1) == 0 ? 0x80 : 0xFF);
          break;
        case 7:
          row.insert(row.end(), {pick(0xAA, 0xAF), pick(0xA1, 0xFE)});
          break;
        case 8:
          row.push_back(pick(0x01, 0x1F));
          break;
        default:
          row.push_back(pick(0x00, 0xFF));
          break;
      }
    }
  }
  return row;
}

TEST(ReferenceConversion, BlockwiseConversionsMatchTheByteByByteOnes) {
  std::mt19937 random(20001);
  for (int n = 0; n < 3000; ++n) {
    const Bytes row = random_row(random);
    ASSERT_EQ(convert_checked(row, textconv::LanguageMode::C), reference_gbk(row)) << "row " << n;
    ASSERT_EQ(convert_checked(row, textconv::LanguageMode::V), reference_vietnamese(row))
        << "row " << n;
  }
}

// A row of characters of one byte each, the last one printable, needs its whole capacity: the
// blocks that finish it must store nothing past the end unit's place.
TEST(ReferenceConversion, RowsOfOneByteCharactersFillTheirCapacity) {
  const Bytes singles{0x01, 0x7F, 0x80, 0x1F, 0x0A, 0x80, 0x7F};
  for (std::size_t length = 1; length <= 48; ++length) {
    Bytes row;
    for (std::size_t k = 0; k + 1 < length; ++k) row.push_back(singles[k % singles.size()]);
    row.push_back('a');
    const Bytes converted = convert_checked(row, textconv::LanguageMode::C);
    ASSERT_EQ(converted, reference_gbk(row)) << "length " << length;
    ASSERT_EQ(converted.size(), textconv::code_units_capacity(length, textconv::LanguageMode::C));
  }
}

}  // namespace
}  // namespace textconv_test
