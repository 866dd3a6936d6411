// Numbers and bytes as text, written straight into an output buffer: the caller has made room.
// Both programs write every number they print through these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

// A number as decimal text that counts up by one. A run's song numbers and record indexes rise
// by one a row: moving the text on costs a few instructions where writing it anew costs tens.
class DecimalCounter {
 public:
  // A text this long or shorter is put with one store of this many bytes.
  static constexpr std::size_t short_text = 8;

  explicit DecimalCounter(std::int64_t value) noexcept { set(value); }

  std::span<const std::uint8_t> text() const noexcept { return std::span(digits_).first(length_); }

  // Writes the text at `out`, which has room for short_text bytes at least, and returns the end
  // of the text.
  std::uint8_t* put(std::uint8_t* out) const noexcept {
    if (length_ <= short_text) {
      std::memcpy(out, digits_.data(), short_text);
    } else {
      std::memcpy(out, digits_.data(), length_);
    }
    return out + length_;
  }

  // Saturates at the largest value.
  void increment() noexcept {
    // The text of a negative number is written anew: it does not count up digit by digit.
    if (value_ < 0 || value_ == std::numeric_limits<std::int64_t>::max()) {
      set(value_ < 0 ? value_ + 1 : value_);
      return;
    }
    ++value_;
    std::size_t k = length_;
    while (k > 0 && digits_[k - 1] == '9') digits_[--k] = '0';
    if (k > 0) {
      ++digits_[k - 1];
      return;
    }
    // 99…9 became 100…0: one digit more.
    digits_[length_++] = '0';
    digits_[0] = '1';
  }

 private:
  void set(std::int64_t value) noexcept {
    value_ = value;
    length_ = static_cast<std::size_t>(put_decimal(digits_.data(), value) - digits_.data());
  }

  // The text from the first byte; the bytes after it are there for put's one store.
  std::array<std::uint8_t, longest_decimal + short_text> digits_{};
  std::size_t length_ = 0;
  std::int64_t value_ = 0;
};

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
