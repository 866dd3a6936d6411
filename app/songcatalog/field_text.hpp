// The pieces a row is made of, written straight into the output: the caller has made room.
#pragma once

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

// Decimal digits, with a minus sign when negative.
std::uint8_t* put_decimal(std::uint8_t* out, std::int64_t value);

// Two lower-case hexadecimal digits for each byte, without separators.
std::uint8_t* put_hex_bytes(std::uint8_t* out, std::span<const std::uint8_t> bytes);

}  // namespace songcatalog
