/*
 * Writes numbers as decimal digits and bytes as hexadecimal ones at `out`, returning the position
 * after the last byte written so that calls can be chained.
 */
#include "app/songcatalog/field_text.hpp"

#include <array>

namespace songcatalog {

namespace {

constexpr std::uint64_t decimal_base = 10;
constexpr int nibble_bits = 4;
constexpr unsigned nibble_mask = 0xF;
constexpr std::string_view hex_digits = "0123456789abcdef";

}  // namespace

std::uint8_t* put_decimal(std::uint8_t* out, std::int64_t value) {
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    // Unsigned negation wraps, so the lowest value gives 9223372036854775808, where signed
    // negation would overflow.
    magnitude = 0 - magnitude;
  }
  std::array<std::uint8_t, longest_decimal> digits;
  std::size_t first = digits.size();
  // Digits come lowest first, so the array fills from its end. The body runs once even for 0,
  // giving "0".
  do {
    digits[--first] = static_cast<std::uint8_t>('0' + magnitude % decimal_base);
    magnitude /= decimal_base;
  } while (magnitude != 0);
  return put_bytes(out, std::span(digits).subspan(first));
}

std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    *out++ = static_cast<std::uint8_t>(hex_digits[byte >> nibble_bits]);
    *out++ = static_cast<std::uint8_t>(hex_digits[byte & nibble_mask]);
  }
  return out;
}

}  // namespace songcatalog
