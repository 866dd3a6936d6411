// The pieces a row is made of, written straight into the output: the caller has made room.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace songcatalog {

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

// Two lower-case hexadecimal digits for each byte, without separators.
std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes);

}  // namespace songcatalog
