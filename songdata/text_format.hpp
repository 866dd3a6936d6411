#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace songdata {

namespace detail {

inline constexpr char hex_digits[] = "0123456789abcdef";

}  // namespace detail

// Exactly two lower-case hexadecimal digits of `value`; returns the position after them.
inline char* put_hex_byte(char* out, std::uint8_t value) {
  out[0] = detail::hex_digits[value >> 4];
  out[1] = detail::hex_digits[value & 0xF];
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
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  constexpr int most_digits = 10;
  char digits[most_digits];
  char* first = digits + most_digits;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const auto count = static_cast<std::size_t>(digits + most_digits - first);
  std::memcpy(out, first, count);
  return out + count;
}

// Fixed-format text built by hand: the listing has a thousand lines per run, and these cost
// a fraction of a formatted print.
class TextLine {
 public:
  static constexpr std::size_t capacity = 96;

  // Lower-case hexadecimal of the 32-bit pattern, zero-filled to at least `min_digits`.
  TextLine& hex(std::uint32_t value, int min_digits) {
    char digits[8];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (count < min_digits) digits[count++] = '0';
    while (count > 0) put(digits[--count]);
    return *this;
  }
  // Decimal, right-aligned in a field of `width` characters.
  TextLine& decimal(std::int64_t value, int width = 0) {
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[count++] = '-';
    for (int pad = width - count; pad > 0; --pad) put(' ');
    while (count > 0) put(digits[--count]);
    return *this;
  }
  TextLine& text(std::string_view part) {
    for (const char c : part) put(c);
    return *this;
  }
  std::string_view view() const { return {chars_, size_}; }

 private:
  void put(char c) {
    if (size_ < capacity) chars_[size_++] = c;
  }

  char chars_[capacity];
  std::size_t size_ = 0;
};

}  // namespace songdata
