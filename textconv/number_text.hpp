// Numbers and bytes as text, written straight into an output buffer: the caller has made room.
// Both programs write every number they print through these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace textconv {

// "-9223372036854775808"
inline constexpr std::size_t longest_decimal = 20;
inline constexpr std::size_t hex_digits_per_byte = 2;

inline std::uint8_t* put_text(std::uint8_t* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

inline std::uint8_t* put_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

namespace detail {
// The two lower-case hexadecimal digits of each byte value, so that a listing line costs a few
// table reads rather than a division per digit.
inline constexpr std::size_t byte_values = 256;
inline constexpr std::array<char, 2 * byte_values> hex_pairs = [] {
  constexpr std::string_view digits = "0123456789abcdef";
  constexpr std::size_t base = 16;
  std::array<char, 2 * byte_values> pairs{};
  for (std::size_t value = 0; value < byte_values; ++value) {
    pairs[2 * value] = digits[value / base];
    pairs[2 * value + 1] = digits[value % base];
  }
  return pairs;
}();
// The two digits of each value 0 to 99: a number costs a table read per two digits.
inline constexpr std::size_t decimal_pair_values = 100;
extern const std::array<char, 2 * decimal_pair_values> decimal_pairs;
std::uint8_t* put_any_decimal(std::uint8_t* out, std::int64_t value);
}  // namespace detail

// Decimal digits, with a minus sign when negative.
inline std::uint8_t* put_decimal(std::uint8_t* out, std::int64_t value) {
  // Song numbers and record indexes have five digits: written in place, as they are three of
  // every row's fields.
  constexpr std::int64_t smallest_five_digits = 10000;
  constexpr std::int64_t largest_five_digits = 99999;
  constexpr auto hundred = static_cast<unsigned>(detail::decimal_pair_values);
  if (value < smallest_five_digits || value > largest_five_digits)
    return detail::put_any_decimal(out, value);
  const auto number = static_cast<unsigned>(value);
  out[0] = static_cast<std::uint8_t>('0' + number / (hundred * hundred));
  std::memcpy(out + 1, &detail::decimal_pairs[2 * (number / hundred % hundred)], 2);
  std::memcpy(out + 3, &detail::decimal_pairs[2 * (number % hundred)], 2);
  return out + 5;
}

// Exactly two, four or eight lower-case hexadecimal digits of `value`.
inline std::uint8_t* put_hex_byte(std::uint8_t* out, std::uint8_t value) {
  std::memcpy(out, &detail::hex_pairs[2 * std::size_t{value}], 2);
  return out + 2;
}
inline std::uint8_t* put_hex16(std::uint8_t* out, std::uint16_t value) {
  constexpr int byte_bits = 8;
  return put_hex_byte(put_hex_byte(out, static_cast<std::uint8_t>(value >> byte_bits)),
                      static_cast<std::uint8_t>(value));
}
inline std::uint8_t* put_hex32(std::uint8_t* out, std::uint32_t value) {
  constexpr int half_bits = 16;
  return put_hex16(put_hex16(out, static_cast<std::uint16_t>(value >> half_bits)),
                   static_cast<std::uint16_t>(value));
}

// Two lower-case hexadecimal digits for each byte, without separators.
std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes);

}  // namespace textconv
