/*
 * Runs one row through three textconv conversions and holds the results against each other, so a
 * test that checks the returned bytes covers all three. The bytes from convert_title_into are the
 * reference: convert_title must equal them whole, convert_title_units only up to the first zero
 * unit. Failures go through EXPECT macros, which do not stop the test, so a result is returned
 * even then.
 */
#include "conversion_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace textconv_test {
namespace {

constexpr std::size_t guard_bytes = 16;
constexpr std::uint8_t guard_value = 0xA5;

// The bytes of `converted` before its first unit of two zero bytes.
Bytes first_zero_unit(const Bytes& converted) {
  // Steps by whole units, so 41 00 00 4E has no zero unit although its middle bytes are both zero.
  std::size_t end = 0;
  while (end + 1 < converted.size() && (converted[end] != 0 || converted[end + 1] != 0)) end += 2;
  return Bytes(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(end));
}

// convert_title_units into a buffer of exactly the row's capacity followed by guard bytes.
Bytes units_before_zero_unit(const Bytes& row, textconv::LanguageMode mode) {
  const std::size_t capacity = textconv::code_units_capacity(row.size(), mode);
  Bytes buffer(capacity + guard_bytes, guard_value);
  // This call gets a bare pointer and no size, so only the guard bytes can show an overrun.
  const std::size_t written = textconv::convert_title_units(row, mode, buffer.data());
  EXPECT_LE(written, capacity);
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(capacity), buffer.end(),
                          [](std::uint8_t byte) { return byte == guard_value; }))
      << "convert_title_units wrote past the capacity";
  // After a failed EXPECT_LE the clamp keeps guard bytes out of the result.
  buffer.resize(std::min(written, capacity));
  return buffer;
}

}  // namespace

Bytes units(std::initializer_list<std::uint16_t> code_units) {
  Bytes bytes;
  for (const std::uint16_t unit : code_units) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // The end unit is added here, so callers leave it out: {0x4F60} gives 60 4F 00 00.
  bytes.insert(bytes.end(), {0x00, 0x00});
  return bytes;
}

Bytes convert_checked(const Bytes& row, textconv::LanguageMode mode) {
  const std::size_t capacity = textconv::code_units_capacity(row.size(), mode);
  Bytes buffer(capacity + guard_bytes, guard_value);
  // The span stops at the capacity, so the guard bytes lie outside what the conversion is offered.
  const std::size_t written =
      textconv::convert_title_into(row, mode, std::span(buffer).first(capacity));

  EXPECT_LE(written, capacity);
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(capacity), buffer.end(),
                          [](std::uint8_t byte) { return byte == guard_value; }))
      << "bytes written past the capacity";
  buffer.resize(written);
  EXPECT_EQ(textconv::convert_title(row, mode), buffer) << "convert_title disagrees";
  EXPECT_EQ(units_before_zero_unit(row, mode), first_zero_unit(buffer))
      << "convert_title_units disagrees";
  return buffer;
}

}  // namespace textconv_test
