/*
 * Builds expected UTF-16 bytes and runs a conversion under checks. The output span ends exactly at
 * the computed capacity, with the guard bytes right behind it, so a write past the end shows up as
 * a changed guard byte.
 */
#include "conversion_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace textconv_test {
namespace {

constexpr std::size_t guard_bytes = 16;
constexpr std::uint8_t guard_value = 0xA5;

}  // namespace

// units({0x4F60}) gives 60 4F 00 00, and an empty list gives the end unit alone.
Bytes units(std::initializer_list<std::uint16_t> code_units) {
  Bytes bytes;
  for (const std::uint16_t unit : code_units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  bytes.insert(bytes.end(), {0x00, 0x00});
  return bytes;
}

Bytes convert_checked(const Bytes& row, textconv::LanguageMode mode) {
  const std::size_t capacity = textconv::code_units_capacity(row.size(), mode);
  Bytes buffer(capacity + guard_bytes, guard_value);
  const std::size_t written =
      textconv::convert_title_into(row, mode, std::span(buffer).first(capacity));

  EXPECT_LE(written, capacity);
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(capacity), buffer.end(),
                          [](std::uint8_t byte) { return byte == guard_value; }))
      << "bytes written past the capacity";
  // This drops the unused capacity and the guard bytes, so it has to follow the guard check.
  buffer.resize(written);
  EXPECT_EQ(textconv::convert_title(row, mode), buffer) << "convert_title disagrees";
  return buffer;
}

}  // namespace textconv_test
