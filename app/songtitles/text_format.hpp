#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace songtitles {

namespace detail {

// Two characters for each value of a byte (hexadecimal) or of 0 to 99 (decimal), so that a
// listing line costs a few table reads rather than a division per digit.
template <std::size_t Base, std::size_t Count>
constexpr std::array<char, 2 * Count> digit_pairs() {
  std::array<char, 2 * Count> pairs{};
  for (std::size_t value = 0; value < Count; ++value) {
    pairs[2 * value] = "0123456789abcdef"[value / Base];
    pairs[2 * value + 1] = "0123456789abcdef"[value % Base];
  }
  return pairs;
}
inline constexpr auto hex_pairs = digit_pairs<16, 256>();
inline constexpr auto decimal_pairs = digit_pairs<10, 100>();

inline int decimal_length(std::uint32_t value) {
  int length = 1;
  for (std::uint32_t limit = 10; length < 10 && value >= limit; limit *= 10) ++length;
  return length;
}

}  // namespace detail

// Exactly two lower-case hexadecimal digits of `value`; returns the position after them.
inline char* put_hex_byte(char* out, std::uint8_t value) {
  std::memcpy(out, &detail::hex_pairs[2 * std::size_t{value}], 2);
  return out + 2;
}
inline char* put_hex16(char* out, std::uint16_t value) {
  return put_hex_byte(put_hex_byte(out, static_cast<std::uint8_t>(value >> 8)),
                      static_cast<std::uint8_t>(value));
}
inline char* put_hex32(char* out, std::uint32_t value) {
  return put_hex16(put_hex16(out, static_cast<std::uint16_t>(value >> 16)),
                   static_cast<std::uint16_t>(value));
}
// Decimal digits of a 32-bit value, with a minus sign when negative.
inline char* put_decimal(char* out, std::int32_t value) {
  // Record indexes and song numbers of a run have five digits.
  if (value >= 10000 && value <= 99999) {
    const auto number = static_cast<std::uint32_t>(value);
    out[0] = static_cast<char>('0' + number / 10000);
    std::memcpy(out + 1, &detail::decimal_pairs[2 * (number / 100 % 100)], 2);
    std::memcpy(out + 3, &detail::decimal_pairs[2 * (number % 100)], 2);
    return out + 5;
  }
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  char* const end = out + detail::decimal_length(magnitude);
  char* digit = end;
  while (magnitude >= 100) {
    digit -= 2;
    std::memcpy(digit, &detail::decimal_pairs[2 * (magnitude % 100)], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    std::memcpy(digit - 2, &detail::decimal_pairs[2 * magnitude], 2);
  } else {
    digit[-1] = static_cast<char>('0' + magnitude);
  }
  return end;
}

// A short line built from the pieces above, for the lines printed once per run. Pieces that
// would not fit are dropped; the lines of this tool are far shorter than the capacity.
class TextLine {
 public:
  static constexpr std::size_t capacity = 96;

  // Lower-case hexadecimal of the 32-bit pattern, zero-filled to at least `min_digits`.
  TextLine& hex(std::uint32_t value, std::size_t min_digits) {
    constexpr std::size_t all_digits = 8;
    char digits[all_digits];
    put_hex32(digits, value);
    std::size_t first = 0;
    while (first + min_digits < all_digits && digits[first] == '0') ++first;
    return text({digits + first, all_digits - first});
  }
  TextLine& decimal(std::int32_t value) {
    char digits[longest_decimal];
    return text({digits, static_cast<std::size_t>(put_decimal(digits, value) - digits)});
  }
  TextLine& text(std::string_view part) {
    if (part.size() <= capacity - size_) {
      std::memcpy(chars_ + size_, part.data(), part.size());
      size_ += part.size();
    }
    return *this;
  }
  std::string_view view() const { return {chars_, size_}; }

 private:
  // "-2147483648"
  static constexpr std::size_t longest_decimal = 11;

  char chars_[capacity];
  std::size_t size_ = 0;
};

}  // namespace songtitles
